// Finding a face with fontconfig. fontconfig always answers with some face,
// so the answer is checked: a family that is not installed falls back to
// the Japanese Gothic rather than to whatever fontconfig ranks first, and a
// face asked for a character must have it.
#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <memory>
#include <mutex>

#include "kelvo/platform/freetype_faces.h"
#include "kelvo/platform/text.h"

namespace kelvo::platform::fonts {
namespace {

constexpr const char* kFallbackFamily = "IPAGothic";

// fontconfig's set-up is not safe to race.
std::mutex lookupLock;

struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// fontconfig keeps its configuration in itself; it is released at exit so
// that nothing it made outlives the process's own clean-up.
bool Initialised() {
  static const bool initialised = [] {
    if (FcInit() == FcFalse) return false;
    std::atexit(FcFini);
    return true;
  }();
  return initialised;
}

bool HasFamily(FcPattern* match, std::string_view name) {
  FcChar8* family = nullptr;
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
    if (EqualAsciiIgnoringCase(reinterpret_cast<const char*>(family), name)) return true;
  }
  return false;
}

struct CharSetDeleter {
  void operator()(FcCharSet* set) const { FcCharSetDestroy(set); }
};
using CharSet = std::unique_ptr<FcCharSet, CharSetDeleter>;

// `characters`, when given, ranks the faces that have them first: fontconfig
// weighs coverage above the family.
Pattern Match(const char* family, int weight, bool italic, bool japanese,
              const FcCharSet* characters = nullptr) {
  if (!Initialised()) return nullptr;
  FcConfig* config = nullptr;  // the current one
  Pattern pattern(FcPatternCreate());
  if (!pattern) return nullptr;
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(weight));
  FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  if (japanese) FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  if (characters != nullptr) FcPatternAddCharSet(pattern.get(), FC_CHARSET, characters);
  FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  return Pattern(FcFontMatch(config, pattern.get(), &result));
}

bool Describe(FcPattern* match, int weight, bool italic, FaceFile& found) {
  FcChar8* path = nullptr;
  FcChar8* family = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &path) != FcResultMatch) return false;
  if (FcPatternGetString(match, FC_FAMILY, 0, &family) != FcResultMatch) return false;
  int index = 0;
  FcPatternGetInteger(match, FC_INDEX, 0, &index);
  int matchedWeight = FC_WEIGHT_REGULAR;
  FcPatternGetInteger(match, FC_WEIGHT, 0, &matchedWeight);
  int matchedSlant = FC_SLANT_ROMAN;
  FcPatternGetInteger(match, FC_SLANT, 0, &matchedSlant);
  found.path = reinterpret_cast<const char*>(path);
  found.family = reinterpret_cast<const char*>(family);
  found.index = index;
  // fontconfig's synthetic-style rules, where installed, mark a face that
  // lacks the style (embolden, a shearing matrix) and report the style as met.
  FcBool embolden = FcFalse;
  FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden);
  FcMatrix* matrix = nullptr;
  const bool sheared = FcPatternGetMatrix(match, FC_MATRIX, 0, &matrix) == FcResultMatch &&
                       matrix != nullptr && matrix->xy != 0;
  found.needsEmbolden = weight >= 600 && (embolden == FcTrue || matchedWeight < FC_WEIGHT_DEMIBOLD);
  found.needsOblique = italic && (sheared || matchedSlant == FC_SLANT_ROMAN);
  return true;
}

}  // namespace

bool FindFace(const char* name, int weight, bool italic, FaceFile& found) {
  std::lock_guard guard(lookupLock);
  try {
    if (name != nullptr && *name != '\0') {
      Pattern match = Match(name, weight, italic, false);
      if (match && HasFamily(match.get(), name)) return Describe(match.get(), weight, italic, found);
    }
    Pattern fallback = Match(kFallbackFamily, weight, italic, true);
    return fallback && Describe(fallback.get(), weight, italic, found);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool FindFaceWith(char32_t character, const std::string& family, int weight, bool italic,
                  FaceFile& found) {
  std::lock_guard guard(lookupLock);
  try {
    if (!Initialised()) return false;
    CharSet wanted(FcCharSetCreate());
    if (!wanted || FcCharSetAddChar(wanted.get(), character) == FcFalse) return false;
    Pattern match = Match(family.c_str(), weight, italic, false, wanted.get());
    FcCharSet* has = nullptr;
    if (!match || FcPatternGetCharSet(match.get(), FC_CHARSET, 0, &has) != FcResultMatch ||
        FcCharSetHasChar(has, character) == FcFalse) {
      return false;
    }
    return Describe(match.get(), weight, italic, found);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace kelvo::platform::fonts
