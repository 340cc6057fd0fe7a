/*
 * Checks the world's lookups by name and tag, the walk over a node's descendants, and component
 * searches through children. The trees are built directly with CreateNode, so no content files are
 * involved. Activity matters throughout: a node that is off, or sits under one that is off, is
 * hidden from the world's finds.
 */
#include "engine_fixture.h"

namespace burrow::testing {
namespace {

class FindTest : public EngineTest {};

TEST_F(FindTest, FindsSeeActiveNodesOnly) {
  Node& door = world().CreateNode("Door1");
  door.SetTag("Door");
  Node& hidden = world().CreateNode("Door2");
  hidden.SetTag("Door");
  hidden.SetActive(false);
  Node& parentOff = world().CreateNode("Off");
  // Door3 is never switched off itself; it drops out of the finds only because its parent is
  // inactive.
  Node& underOff = world().CreateNode("Door3", &parentOff);
  underOff.SetTag("Door");
  parentOff.SetActive(false);

  EXPECT_EQ(world().Find("Door1").TryGet(), &door);
  EXPECT_FALSE(world().Find("Door2"));
  EXPECT_FALSE(world().Find("Door3"));
  EXPECT_EQ(world().FindWithTag("Door").TryGet(), &door);
  EXPECT_EQ(world().FindAllWithTag("Door").size(), 1u);

  parentOff.SetActive(true);
  hidden.SetActive(true);
  const auto all = world().FindAllWithTag("Door");
  // The result follows creation order, not activation order: Door3 became active again before
  // Door2 but still comes last.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].TryGet(), &door);
  EXPECT_EQ(all[1].TryGet(), &hidden);
  EXPECT_EQ(all[2].TryGet(), &underOff);
}

TEST_F(FindTest, RenameAndRetagUpdateTheIndex) {
  Node& node = world().CreateNode("Door1");
  node.SetTag("Door");
  // The old name must stop matching as well as the new one starting to, or a stale entry would
  // keep returning this node.
  node.SetName("Door1Open");
  EXPECT_FALSE(world().Find("Door1"));
  EXPECT_TRUE(world().Find("Door1Open"));
  node.SetTag("Prop");
  EXPECT_FALSE(world().FindWithTag("Door"));
  EXPECT_TRUE(world().FindWithTag("Prop"));
  world().DestroyImmediate(node);
  EXPECT_FALSE(world().FindWithTag("Prop"));
  EXPECT_FALSE(world().Find("Door1Open"));
}

TEST_F(FindTest, DescendantsWalkDepthFirstInChildOrder) {
  Node& root = world().CreateNode("root");
  Node& a = world().CreateNode("a", &root);
  world().CreateNode("a1", &a);
  world().CreateNode("a2", &a);
  Node& b = world().CreateNode("b", &root);
  world().CreateNode("b1", &b);
  std::vector<std::string> order;
  // The root itself is not visited. Each child's subtree is finished before its next sibling, so
  // a1 and a2 come before b.
  root.ForEachDescendant([&](Node& n) { order.push_back(n.name()); });
  EXPECT_EQ(order, (std::vector<std::string>{"a", "a1", "a2", "b", "b1"}));
  EXPECT_EQ(root.FindChild("b").TryGet(), &b);
  // FindChild looks at direct children only, and a1 is a grandchild.
  EXPECT_FALSE(root.FindChild("a1"));
}

TEST_F(FindTest, ComponentLookupsThroughChildren) {
  std::vector<std::string> journal;
  Node& root = world().CreateNode("root");
  Node& child = world().CreateNode("child", &root);
  Node& off = world().CreateNode("off", &root);
  child.AddComponent<Recorder>(&journal, "c");
  off.AddComponent<Recorder>(&journal, "o");
  off.SetActive(false);
  EXPECT_EQ(root.GetComponentInChildren<Recorder>()->node().name(), "child");
  EXPECT_EQ(root.GetComponentsInChildren<Recorder>().size(), 1u);
  // Passing true includes components on inactive nodes, which adds the one under "off".
  EXPECT_EQ(root.GetComponentsInChildren<Recorder>(true).size(), 2u);
}

}  // namespace
}  // namespace burrow::testing
