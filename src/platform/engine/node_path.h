// Nodes by a path of names "A/B/C": an active node named C that has an ancestor named B,
// which in turn has an ancestor named A. The ancestors need not be direct parents, so a path
// names a node by the panels or groups it sits in ("PausePanel/CloseBtn_Inter") without
// spelling out every level. A path without '/' is a plain name.
#pragma once

#include "platform/engine/handle.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace burrow {

class Node;
class World;

// Every active node of all loaded scenes that the path names, depth first in scene order.
std::vector<Node*> FindActiveByPath(const World& world, std::string_view path);

// The one node the path names; otherwise why not ("no active node ...", "3 active nodes ...").
std::variant<Node*, std::string> FindOneActiveByPath(const World& world, std::string_view path);

// Whether `node` is named by `path` (its own activity is not checked).
bool MatchesPath(const Node& node, std::string_view path);

}  // namespace burrow
