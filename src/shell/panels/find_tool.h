// Recursive search for exactly one active node by name below (and including) a parent.
#pragma once

#include "platform/engine/handle.h"
#include "platform/engine/node.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace burrow {
class Engine;
}

namespace burrow::shell {

// `root` and its active descendants, depth first, children in order; an inactive node and
// everything under it are skipped. `root` itself is visited whatever its own state.
void ForEachActiveInTree(Node& root, const std::function<void(Node&)>& visit);

class FindTool {
 public:
  // Matches of the last search (one count per engine).
  static std::int32_t& Count(Engine& engine);

  // The one node named `childName` in `parent`'s active tree (`parent` included). None or
  // several: an error line and an empty handle.
  static Handle<Node> ToFindChild(Node& parent, std::string_view childName);
};

class FindUITool {
 public:
  // The T on the one node named `childName` below `parent`; empty when the search failed
  // or the node has no T.
  template <class T>
  static Handle<T> FindUIComponent(Node& parent, std::string_view childName) {
    const Handle<Node> child = FindTool::ToFindChild(parent, childName);
    return child ? child->GetComponent<T>() : Handle<T>();
  }

  // The first active node of that name among all loaded scenes of `engine`.
  static Handle<Node> FindCanvas(Engine& engine, std::string_view name);
};

}  // namespace burrow::shell
