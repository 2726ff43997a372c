#pragma once
// Turns font descriptions into rasterised faces. fontconfig picks the face
// file for a name, weight and slant ("Arial" is Liberation Sans, which has
// Arial's metrics; any other name gets the nearest face installed); FreeType
// renders it. A character the face lacks (a monster's name in Japanese, say)
// is drawn from the installed face that fontconfig finds for it, at the same
// size and style. Faces are kept for the whole run, keyed by the description, so
// the drawing helpers, which create and delete a font object on every call,
// find the same face and its already-rendered glyphs each time.
//
// The cache is not an object of the drawing layer: it is never counted among
// the live objects.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/FontFinder.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GlyphFace.h"

struct FT_LibraryRec_;

namespace gdi {

class FontCache {
 public:
  static FontCache& Instance();

  // The face for a description. Null only when no usable font is installed
  // at all (a message says so once); text in such a font draws nothing.
  GlyphFace* Resolve(const LogFont& font);

  // Faces opened so far.
  std::size_t FaceCount() const { return faces_.size(); }

  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

 private:
  FontCache();
  ~FontCache();

  // A face file chosen for a name, weight and slant.
  struct Match {
    std::string name;
    std::int32_t weight = 0;
    bool italic = false;
    bool found = false;
    std::string file;
    int index = 0;
    std::string family;
    bool embolden = false;
    bool oblique = false;
  };

  struct Entry {
    std::string name;
    std::int32_t height = 0;
    std::int32_t width = 0;
    std::int32_t weight = 0;
    bool italic = false;
    std::unique_ptr<GlyphFace> face;
  };

  // A face other than `primary` that has the character, sized and styled
  // like it; null when no installed face has it.
  struct FallbackEntry {
    std::string file;
    int index = 0;
    GlyphFace::Style style;
    std::unique_ptr<GlyphFace> face;
  };
  GlyphFace* FindFallback(const GlyphFace& primary, const std::string& name, std::int32_t weight,
                          bool italic, char32_t codePoint);

  const Match& FindFile(std::string_view name, std::int32_t weight, bool italic);
  // The bytes of a face file, read once and shared by its faces; null, and
  // said once on stderr, when the file cannot be read.
  std::shared_ptr<const std::string> FileBytes(const std::string& file);
  std::unique_ptr<GlyphFace> Open(const Match& match, const LogFont& font);
  static bool Matches(const Entry& e, const LogFont& font);

  FT_LibraryRec_* library_ = nullptr;
  FontFinder finder_;
  std::vector<Match> matches_;
  std::vector<Entry> faces_;
  std::vector<FallbackEntry> fallbacks_;
  struct FileEntry {
    std::string file;
    std::shared_ptr<const std::string> bytes;  // null when it could not be read
  };
  std::vector<FileEntry> files_;
  std::size_t last_ = 0;  // the entry found last, tried first
  bool warned_ = false;
};

}  // namespace gdi
