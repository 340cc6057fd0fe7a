// Finds the font file the UI draws with. The game's texts are mostly Chinese, so the system
// font must cover zh-cn; WenQuanYi Micro Hei is preferred because the bootstrap installs it
// on every machine, which keeps layouts the same everywhere.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace burrow {

inline constexpr std::string_view kPreferredUiFontFamily = "WenQuanYi Micro Hei";

struct FontLocation {
  std::string path;
  int face_index = 0;  // the face inside a collection (.ttc)
  std::string family;  // as fontconfig names it; empty for a file given by path
  bool operator==(const FontLocation&) const = default;
};

struct FontSelection {
  FontLocation regular;
  std::optional<FontLocation> bold;  // a real bold face of the same family, when installed
};

// Asks fontconfig for a scalable font that covers Chinese, preferring kPreferredUiFontFamily,
// and for a bold face of the family it found. Logs an error line and yields nothing when no
// installed font covers Chinese.
std::optional<FontSelection> LocateCjkFont();

// A font given by file path (face `face_index`); nothing, with an error line, when the file
// cannot be read. Bold is synthesised for it.
std::optional<FontSelection> LocateFontFile(const std::string& path, int face_index = 0);

// The explicit file when `explicit_path` is not empty, the system CJK font otherwise.
std::optional<FontSelection> LocateUiFont(const std::string& explicit_path);

}  // namespace burrow
