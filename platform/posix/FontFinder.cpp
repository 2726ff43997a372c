#include "platform/gdi/FontFinder.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>

namespace gdi {

struct FontFinder::System {
  FcConfig* config = nullptr;  // our own, so it is freed at exit
};

namespace {

// The pattern for a face request; null when fontconfig has no memory.
FcPattern* Request(const std::string& family, std::int32_t weight, bool italic) {
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return nullptr;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(
      pattern, FC_WEIGHT,
      weight <= 0 ? FC_WEIGHT_REGULAR : FcWeightFromOpenType(std::min(weight, 1000)));
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  return pattern;
}

// Fills face from fontconfig's best match; false when it names no file.
bool Describe(FcPattern* best, std::int32_t weight, bool italic, FoundFace* face) {
  FcChar8* file = nullptr;
  if (FcPatternGetString(best, FC_FILE, 0, &file) != FcResultMatch || !file) return false;
  face->file = reinterpret_cast<const char*>(file);
  int index = 0;
  FcPatternGetInteger(best, FC_INDEX, 0, &index);
  face->index = index;
  FcChar8* family = nullptr;
  if (FcPatternGetString(best, FC_FAMILY, 0, &family) == FcResultMatch && family) {
    face->family = reinterpret_cast<const char*>(family);
  }
  int gotWeight = FC_WEIGHT_REGULAR;
  int gotSlant = FC_SLANT_ROMAN;
  FcPatternGetInteger(best, FC_WEIGHT, 0, &gotWeight);
  FcPatternGetInteger(best, FC_SLANT, 0, &gotSlant);
  // Only when the face file lacks the style: FreeType's synthesis is cheap.
  face->embolden = weight >= 600 && gotWeight < FC_WEIGHT_DEMIBOLD;
  face->oblique = italic && gotSlant == FC_SLANT_ROMAN;
  return true;
}

// fontconfig's best face for the request, which it takes; null when none.
FcPattern* BestMatch(FcConfig* config, FcPattern* request) {
  FcConfigSubstitute(config, request, FcMatchPattern);
  FcDefaultSubstitute(request);
  FcResult result = FcResultNoMatch;
  FcPattern* best = FcFontMatch(config, request, &result);
  FcPatternDestroy(request);
  return best;
}

}  // namespace

FontFinder::FontFinder() : system_(std::make_unique<System>()) {
  system_->config = FcInitLoadConfigAndFonts();
}

FontFinder::~FontFinder() {
  if (system_->config) FcConfigDestroy(system_->config);
}

bool FontFinder::Find(const std::string& family, std::int32_t weight, bool italic,
                      FoundFace* face) {
  FcPattern* pattern = Request(family, weight, italic);
  if (!pattern) return false;
  FcPattern* best = BestMatch(system_->config, pattern);
  if (!best) return false;
  const bool found = Describe(best, weight, italic, face);
  FcPatternDestroy(best);
  return found;
}

bool FontFinder::FindWith(const std::string& family, std::int32_t weight, bool italic,
                          char32_t codePoint, FoundFace* face) {
  FcPattern* pattern = Request(family, weight, italic);
  FcCharSet* wanted = FcCharSetCreate();
  if (!pattern || !wanted) {
    if (pattern) FcPatternDestroy(pattern);
    if (wanted) FcCharSetDestroy(wanted);
    return false;
  }
  // fontconfig ranks covering the character above the family.
  FcCharSetAddChar(wanted, codePoint);
  FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
  FcCharSetDestroy(wanted);
  FcPattern* best = BestMatch(system_->config, pattern);
  if (!best) return false;
  FcCharSet* covered = nullptr;
  const bool found = FcPatternGetCharSet(best, FC_CHARSET, 0, &covered) == FcResultMatch &&
                     covered && FcCharSetHasChar(covered, codePoint) &&
                     Describe(best, weight, italic, face);
  FcPatternDestroy(best);
  return found;
}

}  // namespace gdi
