// Animator controllers as content ("Animations/RabbitController.json"):
//   {"parameters": {"StateIndex": 0},
//    "clips": [{"name": "Idle", "path": "Animations/Rabbit/Idle"},          a clip file
//              {"name": "Walk", "gltf": "Models/Rabbit", "animation": "Walk", "loop": true},
//              {"name": "OpenDoor", "length": 0.6, "curves": [...]}],      inline
//    "states": [{"name": "Idle", "clip": "Idle", "speed": 1}, ...],
//    "defaultState": "Idle",                                  (default: the first state)
//    "transitions": [{"from": "*", "to": "OpenDoor", "duration": 0.1,
//                     "conditions": [{"parameter": "StateIndex", "equals": 3}]},
//                    {"from": "Hop", "to": "Idle", "atEnd": true}]}
// A clip entry from a file or glTF may add "events" and, for glTF, "loop" (glTF has no loop
// flag). Conditions: "equals", "notEquals", "greater", "less" with an integer. A transition
// fires when all its conditions hold (and, with "atEnd", once its source state's clip has
// played to its end); "from": "*" is any state. Any-state transitions never re-enter the
// current state unless "toSelf": true. "duration" is the cross-fade in seconds (default 0.1).
// A one-shot clip holds its last pose until a transition leaves its state.
#pragma once

#include "platform/anim/animation_clip.h"
#include "platform/engine/content.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace burrow {

struct AnimatorCondition {
  enum class Mode { Equals, NotEquals, Greater, Less };
  int parameter = 0;  // index into the controller's parameters
  Mode mode = Mode::Equals;
  int value = 0;
  bool Holds(int current) const;
};

struct AnimatorTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  float duration = 0.1f;
  bool atEnd = false;
  bool toSelf = false;
};

struct AnimatorStateSpec {
  std::string name;
  int clip = 0;  // index into the controller's clips
  float speed = 1;
};

struct AnimatorParameterSpec {
  std::string name;
  int defaultValue = 0;
};

struct AnimatorControllerAsset {
  std::string name;
  std::vector<AnimatorParameterSpec> parameters;
  std::vector<std::shared_ptr<const ClipData>> clips;
  std::vector<AnimatorStateSpec> states;
  int defaultState = 0;
  std::vector<AnimatorTransition> transitions;  // any-state ones first, then in file order

  int FindParameter(std::string_view name) const;  // -1 when none
  int FindState(std::string_view name) const;      // -1 when none
};

// Loads the clip that a controller's "clips" entry names by "path" or "gltf" (the library
// reads files through the resources); it raises ContentError on failure.
using ClipLoader = std::function<std::shared_ptr<const ClipData>(const ContentFields& entry)>;

// Raises ContentError naming `file` and the JSON pointer.
AnimatorControllerAsset ParseController(const std::string& file, std::string_view text, const ClipLoader& loadClip);

}  // namespace burrow
