// Rules for the names inside a bundle and for bundle names, and how log lines show them.
#pragma once

#include <string>
#include <string_view>

namespace burrow {

// A path inside a bundle ("MainChar/Rabbit3.json"): parts separated by '/', none of them
// empty, "." or "..", no leading '/', no drive prefix ("C:"), no backslash and no NUL.
// Such a path can never leave the folder it is resolved against.
bool IsSafeEntryPath(std::string_view path);

// A bundle's name is also its file name in a bundle folder: 1 to 255 letters, digits, '_',
// '-' or '.', not starting with '.' ("cube_wall.001").
bool IsBundleName(std::string_view name);

// The path without the extension of its last part: "MainChar/Rabbit3.json" -> "MainChar/Rabbit3",
// "Walls/cube.001.json" -> "Walls/cube.001". A part like ".hidden" has no extension.
std::string_view StemOf(std::string_view path);

// `text` in single quotes for a log line, with control bytes written as \xNN.
std::string Quoted(std::string_view text);

}  // namespace burrow
