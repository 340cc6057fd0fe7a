/*
 * Drives an engine frame by frame and checks when a component's callbacks run, in what order, and
 * what survives failures and destruction. Recorders append label and callback name to a journal
 * vector that the test owns, so an expected list is the exact call sequence. A test builds nodes
 * in the fixture's world, often clears the journal to drop the set-up calls, runs frames and
 * compares what is left. Later tests turn to handles, the link from world to engine, the clock and
 * the random range.
 */
#include "engine_fixture.h"

#include <gmock/gmock.h>

#include <functional>
#include <utility>

namespace burrow::testing {
namespace {

using ::testing::ElementsAre;

class LifecycleTest : public EngineTest {};

TEST_F(LifecycleTest, FirstFrameRunsAwakeEnableStartUpdateLateUpdateInOrder) {
  std::vector<std::string> journal;
  Node& node = world().CreateNode("A");
  node.AddComponent<Recorder>(&journal, "a");
  node.AddComponent<Recorder>(&journal, "b");
  // No frame has run yet: adding a component to an active node wakes and enables it inside
  // AddComponent, so a is finished before b is touched.
  EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"));
  journal.clear();
  engine_.Frame();
  // The frame goes phase by phase, not component by component: both starts come before the first
  // update, and both updates before the first late update.
  EXPECT_THAT(journal, ElementsAre("a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"));
}

TEST_F(LifecycleTest, InactiveNodeWakesWhenFirstActivatedAndStartsOnce) {
  std::vector<std::string> journal;
  Node& parent = world().CreateNode("Parent");
  // Switched off before the child exists, so the recorder is added below an inactive parent and
  // its wake is held back, although the child itself was not deactivated.
  parent.SetActive(false);
  Node& child = world().CreateNode("Child", &parent);
  child.AddComponent<Recorder>(&journal, "c");
  Frames(2);
  EXPECT_TRUE(journal.empty());
  parent.SetActive(true);
  EXPECT_THAT(journal, ElementsAre("c.Awake", "c.OnEnable"));
  engine_.Frame();
  parent.SetActive(false);
  parent.SetActive(true);
  // Drops whatever the off and on switch logged. The next frame then shows that a recorder which
  // has already started gets no second Start.
  journal.clear();
  engine_.Frame();
  EXPECT_THAT(journal, ElementsAre("c.Update", "c.LateUpdate"));
}

TEST_F(LifecycleTest, DisabledBehaviourIsNotUpdatedAndStartWaitsForEnable) {
  std::vector<std::string> journal;
  Node& node = world().CreateNode("A");
  auto& recorder = node.AddComponent<Recorder>(&journal, "a");
  recorder.SetEnabled(false);
  // Clears the calls made by adding and disabling, so the two frames that follow must add nothing
  // at all.
  journal.clear();
  Frames(2);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(recorder.started());
  recorder.SetEnabled(true);
  engine_.Frame();
  // OnEnable comes from SetEnabled itself, before the frame. Start was held back while the
  // recorder was disabled and now runs just ahead of its first update.
  EXPECT_THAT(journal, ElementsAre("a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsAndUpdatesNextFrame) {
  std::vector<std::string> journal;
  Node& node = world().CreateNode("A");
  auto& spawner = node.AddComponent<Recorder>(&journal, "a");
  spawner.onUpdate = [&] {
    // The frame count already reads 1 during the first frame's updates. Without this test the
    // second frame would add another recorder and the expected list below would not hold.
    if (engine_.time().frameCount() == 1) node.AddComponent<Recorder>(&journal, "late");
  };
  engine_.Frame();
  // The late recorder wakes inside a's update, because AddComponent does that at once, but it gets
  // no Start, Update or LateUpdate in the frame that added it.
  EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable", "a.Start", "a.Update", "late.Awake", "late.OnEnable",
                                   "a.LateUpdate"));
  journal.clear();
  engine_.Frame();
  // The newcomer's Start runs before a's update, since pending starts are dealt with ahead of the
  // whole update pass; within the later phases it follows a, in order of adding.
  EXPECT_THAT(journal, ElementsAre("late.Start", "a.Update", "late.Update", "a.LateUpdate", "late.LateUpdate"));
}

// Updates nothing: the base version takes it out of the pass while the pass runs.
class Silent : public Behaviour {
  BURROW_COMPONENT(Silent)
};

// Updates and keeps updating, doing nothing.
class Busy : public Behaviour {
  BURROW_COMPONENT(Busy)
 protected:
  // The empty override is what counts: it keeps the component in the update pass, where it
  // separates the recorders on either side of it.
  void Update() override {}
};

TEST_F(LifecycleTest, ChangesMadeDuringThePassApplyToTheRestOfIt) {
  struct Case {
    const char* name;
    std::function<void(World&, std::vector<Recorder*>&)> change;  // made in b's update
    // The update lines expected from the very frame in which the change is made.
    std::vector<std::string> updates;
  };
  // The indices in r follow the labels, so r[2] is c and r[0] is a. Disabling or destroying c in
  // b's update removes c.Update, while d must still be reached. Destroying a removes nothing, as a
  // had its turn before b, and it must not make the pass skip c. Disabling b itself leaves
  // b.Update in place, because that call is already under way.
  const std::vector<Case> cases = {
      {"nothing", [](World&, auto&) {}, {"a.Update", "b.Update", "c.Update", "d.Update"}},
      {"a later one disabled", [](World&, auto& r) { r[2]->SetEnabled(false); }, {"a.Update", "b.Update", "d.Update"}},
      {"a later one destroyed at once", [](World& w, auto& r) { w.DestroyImmediate(*r[2]); },
       {"a.Update", "b.Update", "d.Update"}},
      {"an earlier one destroyed at once", [](World& w, auto& r) { w.DestroyImmediate(*r[0]); },
       {"a.Update", "b.Update", "c.Update", "d.Update"}},
      {"itself disabled", [](World&, auto& r) { r[1]->SetEnabled(false); }, {"a.Update", "b.Update", "c.Update", "d.Update"}},
  };
  // Side by side the recorders are called as one run of their type; between busy ones of
  // another type each is called on its own.
  for (const bool sideBySide : {true, false})
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (sideBySide ? ", side by side" : ", between others"));
    std::vector<std::string> journal;
    std::vector<Recorder*> recorders;
    Node& node = world().CreateNode(c.name);
    for (const char* label : {"a", "b", "c", "d"}) {
      recorders.push_back(&node.AddComponent<Recorder>(&journal, label));
      if (sideBySide) node.AddComponent<Silent>(); else node.AddComponent<Busy>();
    }
    engine_.Frame();  // starts them; the silent ones leave the pass during it
    journal.clear();
    bool changed = false;
    recorders[1]->onUpdate = [&] {
      // Exchange returns the old flag: false on the first call, so the change is made, and true
      // afterwards. A repeat would use pointers to a component that may already be destroyed.
      if (!std::exchange(changed, true)) c.change(world(), recorders);
    };
    engine_.Frame();
    // Leaves the update lines alone. The dot matters: "a.LateUpdate" ends with "Update" but not
    // with ".Update", so it is erased along with the disable and destroy lines.
    std::erase_if(journal, [](const std::string& line) { return !line.ends_with(".Update"); });
    EXPECT_EQ(journal, c.updates);
    // The recorders point at this round's journal, which is about to go out of scope. Left alive,
    // they would be updated in the next round and write to a dead vector.
    world().DestroyImmediate(node);
  }
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrameAndHandlesTurnFalse) {
  std::vector<std::string> journal;
  Node& parent = world().CreateNode("Parent");
  Node& child = world().CreateNode("Child", &parent);
  auto& recorder = child.AddComponent<Recorder>(&journal, "c");
  // Handles are taken while the objects live; the plain references above dangle once the tree is
  // destroyed and must not be used after that frame.
  Handle<Node> parentHandle(&parent);
  Handle<Node> childHandle(&child);
  Handle<Recorder> recorderHandle(&recorder);
  engine_.Frame();
  journal.clear();

  // The recorder asks for its own parent node to be destroyed while its update is running, which
  // works because Destroy marks the tree and leaves the removal until later.
  recorder.onUpdate = [&] { world().Destroy(parent); };
  engine_.Frame();
  // The frame finished normally (late update ran) before the tree went.
  EXPECT_THAT(journal, ElementsAre("c.Update", "c.LateUpdate", "c.OnDisable", "c.OnDestroy"));
  EXPECT_FALSE(parentHandle);
  EXPECT_FALSE(childHandle);
  EXPECT_FALSE(recorderHandle);
  EXPECT_FALSE(world().Find("Child"));
  // Reaching through a handle whose target is gone raises an error instead of touching freed
  // memory.
  EXPECT_THROW(childHandle->name(), EngineError);
}

TEST_F(LifecycleTest, DestroyedComponentLeavesItsNode) {
  std::vector<std::string> journal;
  Node& node = world().CreateNode("A");
  auto& recorder = node.AddComponent<Recorder>(&journal, "a");
  engine_.Frame();
  world().Destroy(recorder);
  // No frame has run since Destroy, so the component still exists here, yet lookup already passes
  // over it. The next frame takes it off the node and out of the world's count.
  EXPECT_TRUE(node.GetComponent<Recorder>() == nullptr) << "a component marked for destruction is not found";
  engine_.Frame();
  EXPECT_TRUE(node.components().empty());
  EXPECT_EQ(world().behaviourCount(), 0u);
}

TEST_F(LifecycleTest, OneThrowingUpdateDoesNotStopTheOthers) {
  std::vector<std::string> journal;
  Node& node = world().CreateNode("Faulty");
  std::vector<Recorder*> recorders;
  for (const char* label : {"e", "f", "g", "h", "i"}) recorders.push_back(&node.AddComponent<Recorder>(&journal, label));
  // Only f throws, in both frames. It sits between the others, so g, h and i show that the pass
  // goes on after the exception.
  recorders[1]->onUpdate = [] { throw EngineError("boom"); };
  Frames(2);
  for (const char* label : {"e", "g", "h", "i"})
    EXPECT_EQ(std::count(journal.begin(), journal.end(), std::string(label) + ".Update"), 2) << label;
  // The second frame's is a repeat, held for a count.
  EXPECT_EQ(log_.Matching("[error] Update of Recorder on 'Faulty' failed: boom").size(), 1u);
}

// Derives from a declared behaviour without declaring itself.
class QuietRecorder : public Recorder {
 public:
  using Recorder::Recorder;
  int updates = 0;

 protected:
  // Replaces the recorder's journal entry with a counter, which tells apart whose Update was
  // called.
  void Update() override { ++updates; }
};

TEST_F(LifecycleTest, ASubclassThatDoesNotDeclareItselfRunsItsOwnUpdate) {
  std::vector<std::string> journal;
  Node& node = world().CreateNode("Quiet");
  std::vector<QuietRecorder*> quiet;
  for (int i = 0; i < 5; ++i) quiet.push_back(&node.AddComponent<QuietRecorder>(&journal, "q"));
  Frames(2);
  for (const QuietRecorder* q : quiet) EXPECT_EQ(q->updates, 2);
  // Were the base's Update called for these five, q.Update lines would appear and the counters
  // would stay at 0. LateUpdate is inherited and still writes: 5 components over 2 frames make 10
  // lines.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "q.Update"), 0);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "q.LateUpdate"), 10);
}

TEST_F(LifecycleTest, UsingADestroyedHandleInACallbackFailsThatCallbackOnly) {
  std::vector<std::string> journal;
  Handle<Node> gone(&world().CreateNode("Gone"));
  world().DestroyImmediate(*gone);
  Node& node = world().CreateNode("User");
  auto& user = node.AddComponent<Recorder>(&journal, "u");
  // The node is already gone when Start reaches through the handle, so the callback throws. The
  // error ends that Start alone, and the component still gets its update in the same frame.
  user.onStart = [&] { gone->SetActive(true); };
  engine_.Frame();
  EXPECT_TRUE(log_.Contains("[error] Start of Recorder on 'User' failed: handle to a destroyed"));
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "u.Update"), 1);
}

TEST_F(LifecycleTest, EmptyHandleRaisesAndTestsFalse) {
  Handle<Node> empty;
  EXPECT_FALSE(empty);
  EXPECT_THROW(empty->name(), EngineError);
  EXPECT_TRUE(world().CreateNode("A").GetComponent<Recorder>() == nullptr);
}

// A component reaches the engine its node lives in through its world; a bare world has none.
TEST_F(LifecycleTest, AComponentReachesItsEngineThroughItsWorld) {
  Node& node = world().CreateNode("Holder");
  EXPECT_EQ(&node.AddComponent<Recorder>().world().engine(), &engine_);
  World bare;
  // Asking a world without an engine raises an error, so the caller gets no null or dangling
  // engine to work with.
  EXPECT_THROW(bare.engine(), EngineError);
}

TEST_F(LifecycleTest, TimeScaleZeroStopsScaledTimeButNotUnscaled) {
  engine_.time().SetTimeScale(0);
  Frames(60);
  EXPECT_FLOAT_EQ(engine_.time().deltaTime(), 0);
  EXPECT_FLOAT_EQ(engine_.time().time(), 0);
  // Sixty frames add up to one second, so a fixture frame is 1/60 s. The tolerance allows for
  // rounding in the sum.
  EXPECT_NEAR(engine_.time().unscaledTime(), 1.0, 1e-4);
  EXPECT_NEAR(engine_.time().realtimeSinceStartup(), 1.0, 1e-4);
  EXPECT_EQ(engine_.time().frameCount(), 60);
}

TEST_F(LifecycleTest, RandomRangeExcludesTheMaximum) {
  std::set<int> seen;
  // With 1000 draws from three values, missing one of them by chance is practically impossible, so
  // the set can be compared exactly.
  for (int i = 0; i < 1000; ++i) seen.insert(engine_.random().Range(0, 3));
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
  // An empty range gives back its minimum; it does not raise an error.
  EXPECT_EQ(engine_.random().Range(5, 5), 5);
}

}  // namespace
}  // namespace burrow::testing
