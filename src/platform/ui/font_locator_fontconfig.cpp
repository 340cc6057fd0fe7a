// The system's CJK font, through fontconfig (desktops and Android).
#include "platform/ui/font_locator.h"

#include <fontconfig/fontconfig.h>

#include <fstream>
#include <memory>

#include "platform/engine/log.h"

namespace burrow {
namespace {

// CoversChinese asks for this exact tag, and FindRegular also puts it in its pattern, so ranking
// and filtering agree.
constexpr const char* kChineseLang = "zh-cn";

struct ConfigDeleter {
  void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct FontSetDeleter {
  void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
using ConfigPtr = std::unique_ptr<FcConfig, ConfigDeleter>;
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;
using FontSetPtr = std::unique_ptr<FcFontSet, FontSetDeleter>;

bool IsReadable(const std::string& path) { return std::ifstream(path, std::ios::binary).good(); }

// Fontconfig keeps ownership of the string it hands out, so the text is copied here; the location
// can then outlive the pattern and the font set. A missing property gives an empty string.
std::string StringOf(FcPattern* font, const char* object) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(font, object, 0, &value) != FcResultMatch || value == nullptr) return {};
  return reinterpret_cast<const char*>(value);
}

// The getter writes only on a match, so a font without the property keeps `fallback`.
int IntOf(FcPattern* font, const char* object, int fallback) {
  int value = fallback;
  FcPatternGetInteger(font, object, 0, &value);
  return value;
}

// Only an exact match counts: a font that has Chinese for another territory alone, such as zh-tw,
// is refused.
bool CoversChinese(FcPattern* font) {
  FcLangSet* langs = nullptr;
  return FcPatternGetLangSet(font, FC_LANG, 0, &langs) == FcResultMatch && langs != nullptr &&
         FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>(kChineseLang)) == FcLangEqual;
}

bool IsScalable(FcPattern* font) {
  FcBool scalable = FcFalse;
  return FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable;
}

// Fontconfig can list a file that cannot be opened now. Nothing is returned then, and FindRegular
// goes on to its next candidate.
std::optional<FontLocation> LocationOf(FcPattern* font) {
  FontLocation location{StringOf(font, FC_FILE), IntOf(font, FC_INDEX, 0), StringOf(font, FC_FAMILY)};
  if (location.path.empty() || !IsReadable(location.path)) return std::nullopt;
  return location;
}

// Fonts in fontconfig's order of preference for `pattern` (family before language, so the
// preferred family comes first when installed).
FontSetPtr Sort(FcConfig* config, FcPattern* pattern) {
  // Both substitutions have to come before the sort: they apply the user's configuration and fill
  // in the properties the pattern leaves open, which the matching relies on.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  // FcFalse turns trimming off, so fonts that add no new characters stay in the list and remain
  // available as candidates.
  return FontSetPtr(FcFontSort(config, pattern, FcFalse, nullptr, &result));
}

std::optional<FontLocation> FindRegular(FcConfig* config) {
  PatternPtr pattern(FcPatternCreate());
  // Fontconfig needs a terminated string, which data() gives only because the constant views a
  // whole literal.
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(kPreferredUiFontFamily.data()));
  FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>(kChineseLang));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_REGULAR);
  FontSetPtr fonts = Sort(config, pattern.get());
  if (!fonts) return std::nullopt;
  // Sorting ranks fonts but leaves out none for lacking Chinese, so each one is checked and the
  // first that passes every test wins.
  for (int i = 0; i < fonts->nfont; ++i) {
    FcPattern* font = fonts->fonts[i];
    if (!CoversChinese(font) || !IsScalable(font)) continue;
    if (auto location = LocationOf(font)) return location;
  }
  return std::nullopt;
}

// Only a face that really is bold and of the same family: anything else would change the
// look of bold runs, and synthetic bold of the regular face is the better fallback.
std::optional<FontLocation> FindBold(FcConfig* config, const FontLocation& regular) {
  PatternPtr pattern(FcPatternCreate());
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(regular.family.c_str()));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_BOLD);
  FontSetPtr fonts = Sort(config, pattern.get());
  if (!fonts || fonts->nfont == 0) return std::nullopt;
  // Only the best match is tried. If it fails a test, there is no bold face and the regular one is
  // thickened instead.
  FcPattern* font = fonts->fonts[0];
  // A font that states no weight counts as regular and is refused; demibold is the lightest
  // accepted.
  if (IntOf(font, FC_WEIGHT, FC_WEIGHT_REGULAR) < FC_WEIGHT_DEMIBOLD || !IsScalable(font)) return std::nullopt;
  auto location = LocationOf(font);
  // The sort can put another family first, or the regular face itself, so both are ruled out by
  // comparison.
  if (!location || location->family != regular.family || *location == regular) return std::nullopt;
  return location;
}

}  // namespace

std::optional<FontSelection> LocateCjkFont() {
  ConfigPtr config(FcInitLoadConfigAndFonts());
  if (!config) {
    log::Error("fontconfig could not load its configuration; no UI font");
    return std::nullopt;
  }
  auto regular = FindRegular(config.get());
  if (!regular) {
    log::Error("no installed font covers Chinese (zh-cn); install fonts-wqy-microhei or give a font file");
    return std::nullopt;
  }
  // A missing regular face has already ended the search; a missing bold one just leaves `bold`
  // empty.
  FontSelection selection{*regular, FindBold(config.get(), *regular)};
  log::Info("UI font: {} ({}#{}){}", regular->family, regular->path, regular->face_index,
            selection.bold ? ", with a bold face" : "");
  return selection;
}

}  // namespace burrow
