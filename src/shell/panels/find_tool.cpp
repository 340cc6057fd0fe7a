/*
 * Walks the active part of a node tree and builds a strict search by name on it. A search succeeds
 * only on exactly one match.
 */
#include "shell/panels/find_tool.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace burrow::shell {
namespace {

// Visits a node before copying its children, so children the visitor adds to that very node are
// walked as well.
void Walk(Node& node, const std::function<void(Node&)>& visit) {
  visit(node);
  // A copy: a visitor may add nodes.
  const std::vector<Node*> children = node.children();
  for (Node* child : children)
    if (child->activeSelf()) Walk(*child, visit);
}

}  // namespace

void ForEachActiveInTree(Node& root, const std::function<void(Node&)>& visit) { Walk(root, visit); }

namespace {
struct FindToolStatics {
  std::int32_t Count = 0;
};
}  // namespace

std::int32_t& FindTool::Count(Engine& engine) { return engine.State<FindToolStatics>().Count; }

// Goes through the whole tree even after a match, since only a full count reveals duplicates: two
// nodes of the name give count 2, an error line and an empty handle. `found` is used only when the
// count is 1.
Handle<Node> FindTool::ToFindChild(Node& parent, std::string_view childName) {
  std::int32_t& count = Count(parent.world().engine());
  count = 0;
  Node* found = nullptr;
  ForEachActiveInTree(parent, [&](Node& node) {
    if (node.name() != childName) return;
    found = &node;
    ++count;
  });
  if (count == 1) return Handle<Node>(found);
  // The parent in its default text form, which shows its name.
  if (count > 1)
    log::Error("{}下存在同名的孩子{}", parent.name(), childName);
  else
    log::Error("没有在{}下找到孩子{}", parent.name(), childName);
  return {};
}

Handle<Node> FindUITool::FindCanvas(Engine& engine, std::string_view name) { return engine.world().Find(name); }

}  // namespace burrow::shell
