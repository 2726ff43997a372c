#pragma once
// The font of the program's hidden service window: the one place where a face
// name, a size in points, bold and italic become a font description, and where
// text is measured. The sprite toolkit sets it, reads the description back
// from its device context, and measures text with it.

#include <string>
#include <string_view>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiHandles.h"

namespace platform {

class FormFont {
 public:
  static FormFont& Instance();

  // Points become pixels at 96 dots per inch. The new font is selected into
  // Hdc() at once; the one it replaces is deleted.
  void Set(const std::string& name, double points, bool bold, bool italic);

  // A memory device context that always holds the current font (at start-up:
  // "MS Sans Serif", 12 points).
  gdi::HDC Hdc();

  // Width and height in pixels of a text in the current font.
  float TextWidth(std::string_view text);
  float TextHeight(std::string_view text);

  FormFont(const FormFont&) = delete;
  FormFont& operator=(const FormFont&) = delete;

 private:
  FormFont();
  ~FormFont();
  gdi::OwnedDC dc_;
  gdi::OwnedFont font_;  // deleted before dc_, once previous_ is back in it
  gdi::HFONT previous_ = nullptr;
};

}  // namespace platform
