// Small scene queries the shell shares.
#pragma once

#include "platform/engine/handle.h"

#include <string>

namespace burrow {
class Engine;
class Node;
}

namespace burrow::shell {

// The node tagged "Canvas" of the engine's active scene (any loaded scene's as a fallback);
// empty, with an error line, when there is none.
Handle<Node> FindSceneCanvas(Engine& engine);

// The engine's active scene name, "" before the first load.
std::string ActiveSceneName(Engine& engine);

}  // namespace burrow::shell
