/*
 * Turns a path into a font selection, without family or bold, once the file opens for reading; an
 * empty explicit path goes to the system's lookup instead.
 */
#include "platform/ui/font_locator.h"

#include <fstream>

#include "platform/engine/log.h"

namespace burrow {

std::optional<FontSelection> LocateFontFile(const std::string& path, int face_index) {
  if (!std::ifstream(path, std::ios::binary).good()) {
    log::Error("font file cannot be read: {}", path);
    return std::nullopt;
  }
  return FontSelection{FontLocation{path, face_index, {}}, std::nullopt};
}

std::optional<FontSelection> LocateUiFont(const std::string& explicit_path) {
  return explicit_path.empty() ? LocateCjkFont() : LocateFontFile(explicit_path);
}

}  // namespace burrow
