/*
 * Turns font descriptions into GlyphFace objects through caches kept for the whole run. faces_ is
 * keyed by the full description, matches_ holds the file chosen for a name, weight and slant, and
 * files_ holds each file's bytes shared by its faces. Resolve tries the requested face, then any
 * sans face, and stores even a failure. Each face it returns gets a callback that sends a missing
 * character to FindFallback, whose faces are kept in fallbacks_ by file, index and style.
 */
#include "platform/gdi/FontCache.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace gdi {

namespace {

constexpr double kDefaultEmPixels = 16;  // 12 points at 96 dots per inch
constexpr std::int64_t kMaxPixels = 4096;

// Ignores ASCII case only, and the lengths must match, so "ARIAL" equals "arial" but "Arial " with
// a trailing space does not.
bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

// The usual Windows faces and the free faces made with the same metrics, so
// the game's text keeps its widths whatever fontconfig's own aliases say.
struct Alias {
  const char* windows;
  const char* free;
};
constexpr Alias kAliases[] = {
    {"Arial", "Liberation Sans"},
    {"Arial Narrow", "Liberation Sans Narrow"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
};

// A listed Windows name becomes its free face with the same metrics, case ignored. An empty name
// asks for the generic sans-serif family.
std::string FamilyToAsk(std::string_view name) {
  for (const Alias& alias : kAliases) {
    if (SameName(name, alias.windows)) return alias.free;
  }
  if (name.empty()) return "sans-serif";
  return std::string(name);
}

}  // namespace

FontCache& FontCache::Instance() {
  static FontCache cache;
  return cache;
}

FontCache::FontCache() {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) == 0) library_ = library;
}

FontCache::~FontCache() {
  faces_.clear();  // every face closes before the library goes
  fallbacks_.clear();
  if (library_) FT_Done_FreeType(library_);
}

bool FontCache::Matches(const Entry& e, const LogFont& font) {
  return e.height == font.height && e.width == font.width && e.weight == font.weight &&
         e.italic == font.italic && SameName(e.name, font.faceName);
}

GlyphFace* FontCache::Resolve(const LogFont& font) {
  // The entry found last is tried first, so repeated calls with one description skip the linear
  // search.
  if (last_ < faces_.size() && Matches(faces_[last_], font)) return faces_[last_].face.get();
  for (std::size_t i = 0; i < faces_.size(); ++i) {
    if (Matches(faces_[i], font)) {
      last_ = i;
      return faces_[i].face.get();
    }
  }

  std::unique_ptr<GlyphFace> face;
  if (const Match& m = FindFile(font.faceName, font.weight, font.italic); m.found) {
    face = Open(m, font);
  }
  if (!face || !face->Ok()) {
    // The chosen file would not open: any sans face will do.
    if (const Match& m = FindFile("", font.weight, font.italic); m.found) face = Open(m, font);
  }
  // With neither file usable, a null face is stored, and the warning is printed only once for the
  // whole run.
  if (!face || !face->Ok()) {
    face.reset();
    if (!warned_) {
      std::fprintf(stderr, "Morrowgate: no usable font found for \"%s\"; text will not show.\n",
                   font.faceName.c_str());
      warned_ = true;
    }
  }
  if (face) {
    // The raw pointer stays valid when the unique_ptr moves into faces_, because the face object
    // itself does not move.
    face->SetFallback([this, primary = face.get(), name = font.faceName, weight = font.weight,
                       italic = font.italic](char32_t codePoint) {
      return FindFallback(*primary, name, weight, italic, codePoint);
    });
  }
  // A failure is kept too, so it is not retried on every call.
  faces_.push_back(
      {font.faceName, font.height, font.width, font.weight, font.italic, std::move(face)});
  // last_ names the new entry even when its face is null, so a repeat of a failed description
  // returns null at once.
  last_ = faces_.size() - 1;
  return faces_.back().face.get();
}

const FontCache::Match& FontCache::FindFile(std::string_view name, std::int32_t weight,
                                            bool italic) {
  // A failed lookup is cached too, with found left false, so the system is asked only once for
  // each name, weight and slant.
  for (const Match& m : matches_) {
    if (m.weight == weight && m.italic == italic && SameName(m.name, name)) return m;
  }
  Match m;
  m.name = std::string(name);
  m.weight = weight;
  m.italic = italic;

  FoundFace found;
  // Only the request is translated. The Match keeps the caller's spelling, which later lookups
  // compare against.
  if (finder_.Find(FamilyToAsk(name), weight, italic, &found)) {
    m.found = true;
    m.file = std::move(found.file);
    m.index = found.index;
    m.family = std::move(found.family);
    m.embolden = found.embolden;
    m.oblique = found.oblique;
  }
  matches_.push_back(std::move(m));
  return matches_.back();
}

GlyphFace* FontCache::FindFallback(const GlyphFace& primary, const std::string& name,
                                   std::int32_t weight, bool italic, char32_t codePoint) {
  FoundFace found;
  // No fallback when the best face for the character is the primary's own file.
  if (!finder_.FindWith(FamilyToAsk(name), weight, italic, codePoint, &found) ||
      found.file == primary.File()) {
    return nullptr;
  }
  GlyphFace::Style style = primary.GetStyle();
  style.embolden = found.embolden;
  style.oblique = found.oblique;
  const std::string& path = found.file;
  const int index = found.index;

  // A fallback is shared when file, index and every style field agree, so primaries of one size
  // and style reuse one fallback face.
  const auto same = [&](const FallbackEntry& e) {
    return e.file == path && e.index == index && e.style.emPixels == style.emPixels &&
           e.style.cellHeight == style.cellHeight && e.style.averageWidth == style.averageWidth &&
           e.style.embolden == style.embolden && e.style.oblique == style.oblique;
  };
  auto entry = std::find_if(fallbacks_.begin(), fallbacks_.end(), same);
  if (entry == fallbacks_.end()) {
    fallbacks_.push_back({path, index, style,
                          std::make_unique<GlyphFace>(library_, FileBytes(path), path, index,
                                                      std::move(found.family), style)});
    entry = fallbacks_.end() - 1;
  }
  GlyphFace* face = entry->face.get();
  // A fallback that failed to open, or that lacks the glyph, yields null.
  return face->Ok() && face->HasGlyph(codePoint) ? face : nullptr;
}

std::unique_ptr<GlyphFace> FontCache::Open(const Match& match, const LogFont& font) {
  GlyphFace::Style style;
  const std::int64_t height = font.height;
  // A negative height asks for the em size, so -16 gives 16 pixels. A positive height asks for the
  // cell height. Either way 5000 is capped at 4096, and 0 gives the 16-pixel default.
  if (height < 0) {
    style.emPixels = static_cast<double>(std::min(-height, kMaxPixels));
  } else if (height > 0) {
    style.emPixels = static_cast<double>(std::min(height, kMaxPixels));
    style.cellHeight = true;
  } else {
    style.emPixels = kDefaultEmPixels;
  }
  // Only the magnitude of the width counts: -10 and 10 both give 10, capped at 4096.
  style.averageWidth = static_cast<std::int32_t>(std::min(
      std::llabs(static_cast<std::int64_t>(font.width)), static_cast<long long>(kMaxPixels)));
  style.embolden = match.embolden;
  style.oblique = match.oblique;
  return std::make_unique<GlyphFace>(library_, FileBytes(match.file), match.file, match.index,
                                     match.family, style);
}

std::shared_ptr<const std::string> FontCache::FileBytes(const std::string& file) {
  // Each path is read at most once. A file that failed is kept with null bytes, so it returns null
  // again without a second message.
  for (const FileEntry& entry : files_) {
    if (entry.file == file) return entry.bytes;
  }
  std::string problem;
  std::shared_ptr<const std::string> bytes = GlyphFace::ReadFile(file, &problem);
  if (!bytes) {
    std::fprintf(stderr, "Morrowgate: the font file '%s' cannot be used: %s.\n", file.c_str(),
                 problem.c_str());
  }
  files_.push_back({file, bytes});
  return bytes;
}

}  // namespace gdi
