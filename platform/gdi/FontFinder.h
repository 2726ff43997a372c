#pragma once
// The system's list of installed fonts, as FontCache asks it: which face file
// best fits a family, a weight and a slant, and which one has a character
// that a face lacks. Each system has its implementation in its own folder
// (platform/posix: fontconfig).

#include <cstdint>
#include <memory>
#include <string>

namespace gdi {

// A face file the system chose.
struct FoundFace {
  std::string file;
  int index = 0;  // the face within the file
  std::string family;
  // The style the file lacks, for FreeType to make: bold was asked for and
  // the face is lighter than semibold; italic was asked for and it is upright.
  bool embolden = false;
  bool oblique = false;
};

class FontFinder {
 public:
  FontFinder();
  ~FontFinder();
  FontFinder(const FontFinder&) = delete;
  FontFinder& operator=(const FontFinder&) = delete;

  // The best face for family at weight (OpenType, 1 to 1000; 0 is regular)
  // and slant. False when the system has none at all.
  bool Find(const std::string& family, std::int32_t weight, bool italic, FoundFace* face);
  // As Find, with the character ranked first: false unless the face found
  // really has it.
  bool FindWith(const std::string& family, std::int32_t weight, bool italic, char32_t codePoint,
                FoundFace* face);

 private:
  struct System;
  std::unique_ptr<System> system_;
};

}  // namespace gdi
