/*
 * Finds nodes by matching a slash-separated path from its last name upwards. The path is split
 * into views, each candidate is compared with the last name, and its ancestors are then checked
 * against the rest. The views point into the caller's path, which must outlive them.
 */
#include "platform/engine/node_path.h"

#include "platform/engine/node.h"
#include "platform/engine/scene.h"
#include "platform/engine/world.h"

#include <fmt/format.h>

namespace burrow {
namespace {

// Returns at least one name, so callers may use back(): "A/B" gives A and B, and an empty path
// gives one empty name.
std::vector<std::string_view> Split(std::string_view path) {
  std::vector<std::string_view> names;
  std::size_t begin = 0;
  while (true) {
    const std::size_t slash = path.find('/', begin);
    names.push_back(path.substr(begin, slash == std::string_view::npos ? std::string_view::npos : slash - begin));
    if (slash == std::string_view::npos) return names;
    begin = slash + 1;
  }
}

// The nearest matching ancestor for each name, innermost first: taking the nearest never
// loses a match that a farther one would have allowed.
bool AncestorsMatch(const Node& node, const std::vector<std::string_view>& names) {
  const Node* at = node.parent();
  // For A/B/C, i takes 1 (B) and then 0 (A); the last name is left to the caller. A single name
  // skips the loop and matches.
  for (std::size_t i = names.size() - 1; i-- > 0;) {
    while (at && at->name() != names[i]) at = at->parent();
    if (!at) return false;
    at = at->parent();
  }
  return true;
}

void Collect(Node& node, const std::vector<std::string_view>& names, std::vector<Node*>& out) {
  // Prunes the whole subtree, so nothing below an inactive node is visited.
  if (!node.activeInHierarchy()) return;
  if (node.name() == names.back() && AncestorsMatch(node, names)) out.push_back(&node);
  for (Node* child : node.children()) Collect(*child, names, out);
}

}  // namespace

bool MatchesPath(const Node& node, std::string_view path) {
  const auto names = Split(path);
  return node.name() == names.back() && AncestorsMatch(node, names);
}

std::vector<Node*> FindActiveByPath(const World& world, std::string_view path) {
  const auto names = Split(path);
  std::vector<Node*> found;
  for (const auto& scene : world.scenes())
    for (Node* root : scene->roots()) Collect(*root, names, found);
  return found;
}

std::variant<Node*, std::string> FindOneActiveByPath(const World& world, std::string_view path) {
  const auto found = FindActiveByPath(world, path);
  if (found.empty()) return fmt::format("no active node named \"{}\"", path);
  if (found.size() > 1) return fmt::format("{} active nodes named \"{}\"", found.size(), path);
  return found.front();
}

}  // namespace burrow
