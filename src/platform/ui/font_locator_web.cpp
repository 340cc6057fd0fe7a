// The browser has no system fonts to ask for: the page bundles the CJK font, cut down to the
// characters the game's texts use (scripts/web).
#include "platform/ui/font_locator.h"

#include "platform/engine/log.h"

namespace burrow {

inline constexpr const char* kBundledUiFont = "/fonts/burrow-ui.ttf";

std::optional<FontSelection> LocateCjkFont() {
  auto selection = LocateFontFile(kBundledUiFont);
  if (selection) log::Info("UI font: {} ({}#0)", kPreferredUiFontFamily, kBundledUiFont);
  return selection;
}

}  // namespace burrow
