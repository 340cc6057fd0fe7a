// Clips written as JSON, standalone ("Animations/Rabbit/Hop.json") or inline in a controller:
//   {"name": "Hop", "length": 0.5, "loop": false,
//    "curves": [{"bone": "Body",
//                "position": {"times": [0, 0.5], "values": [[0, 0, 0], [0, 0.2, 0]]},
//                "rotation": {"times": [...], "values": [[x, y, z, w], ...]},   quaternions
//                "euler":    {"times": [...], "values": [[ex, ey, ez], ...]},   or degrees
//                "scale":    {"times": [...], "values": [...], "interpolation": "step"}}],
//    "events": [{"time": 0.25, "function": "HopTop", "string": "optional argument"}]}
// "interpolation" is "linear" (default; spherical for rotations), "step" or "cubic" (three
// values per key: in-tangent, value, out-tangent). "length" defaults to the last key.
// Errors are ContentError naming the file and the JSON pointer.
#pragma once

#include "platform/anim/animation_clip.h"
#include "platform/engine/content.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace burrow {

// Parses text as JSON; raises ContentError naming `file` when it is not.
nlohmann::json ParseAnimJson(const std::string& file, std::string_view text);

// A clip from its JSON object. `fallbackName` names a clip that has no "name".
ClipData ParseClip(const ContentFields& fields, std::string_view fallbackName);

// The "events" array of an object (empty when absent).
std::vector<AnimationEvent> ParseEvents(const ContentFields& fields);

}  // namespace burrow
