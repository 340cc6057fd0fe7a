/*
 * Loads scenes written as JSON, at once or asynchronously, and checks which nodes exist, which are
 * awake and which scene is active at each stage. An asynchronous load reads and preloads in the
 * background, can build its trees detached, and swaps scenes only when activation is allowed.
 * Tests that wait for it step frames with short sleeps, up to a fixed limit, so a stuck load fails
 * an expectation instead of hanging. A final test covers per-engine state.
 */
#include "engine_fixture.h"

#include "platform/engine/async_operation.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <thread>
#include <utility>
#include <mutex>
#include <set>

namespace burrow::testing {
namespace {

class SceneTest : public EngineTest {
 protected:
  void SetUp() override {
    // First.json names this type, so it has to be registered before any test loads that scene.
    engine_.registry().Register<Recorder>();
    WriteContent("Scenes/First.json", R"({"name": "First", "nodes": [
        {"name": "Canvas", "tag": "Canvas"},
        {"name": "Keeper", "components": [{"type": "Recorder"}]}]})");
    WriteContent("Scenes/Second.json", R"({"name": "Second", "nodes": [
        {"name": "Canvas", "tag": "Canvas", "children": [{"name": "Panel"}]}]})");
    // A number in place of a name makes the scene readable as JSON but invalid as content.
    WriteContent("Scenes/Broken.json", R"({"name": "Broken", "nodes": [{"name": 3}]})");
  }
};

TEST_F(SceneTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
  ASSERT_TRUE(engine_.scenes().LoadScene("First"));
  EXPECT_EQ(engine_.scenes().activeSceneName(), "First");
  // Both scenes have a node tagged Canvas, so a handle to this particular one is needed to see the
  // old node go.
  Handle<Node> firstCanvas = world().FindWithTag("Canvas");

  auto load = engine_.scenes().LoadSceneAsync("Second");
  load->SetAllowSceneActivation(false);
  for (int i = 0; i < 200 && load->progress() < 0.9f; ++i) {
    engine_.Frame();
    // Frames advance only simulated time; the sleep gives background reading some real time to
    // finish.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Further frames must not move the load past 0.9 or activate it while activation is held.
  Frames(5);
  EXPECT_FLOAT_EQ(load->progress(), 0.9f);
  EXPECT_FALSE(load->isDone());
  EXPECT_EQ(engine_.scenes().activeSceneName(), "First");
  EXPECT_TRUE(firstCanvas);

  load->SetAllowSceneActivation(true);
  // One frame is enough, since only the activation itself was outstanding.
  engine_.Frame();
  EXPECT_TRUE(load->isDone());
  EXPECT_TRUE(load->succeeded());
  EXPECT_FLOAT_EQ(load->progress(), 1.0f);
  EXPECT_EQ(engine_.scenes().activeSceneName(), "Second");
  EXPECT_FALSE(firstCanvas) << "the old scene's nodes are destroyed";
  EXPECT_TRUE(world().Find("Panel"));
}

// Blocks the preload on a promise so that the stages of a held load can be seen one by one:
// nothing built while the preload runs, then four sleeping nodes, then the wake at activation.
TEST_F(SceneTest, AHeldLoadBuildsItsTreesAsleepWhileItWaitsAndItsActivationWakesThem) {
  std::vector<std::string> journal;
  // Registers a factory under a name of its own, so components made from the scene file write to
  // this test's journal.
  engine_.registry().Register("Sleeper", [&journal](Node& node) -> Component& {
    return node.AddComponent<Recorder>(&journal, "r");
  });
  WriteContent("Scenes/Roots.json", R"({"name": "Roots", "nodes": [
      {"name": "A", "components": [{"type": "Sleeper"}]}, {"name": "B"}, {"name": "C", "children": [{"name": "D"}]}]})");
  // The trees are built once the preload has read what they use, not beside it (a run in real
  // time: fixed-step ones build regardless, to replay frame for frame).
  engine_.scenes().SetReadsFinishNextFrame(false);
  std::promise<void> release;
  // A shared future can be copied into the preloader's lambda and waited on more than once, which
  // a plain future does not allow.
  std::shared_future<void> released = release.get_future().share();
  engine_.scenes().AddPreloader("Sleeper", [released](const ContentFields&) -> std::shared_ptr<const void> {
    released.wait();
    return nullptr;
  });
  // Releases the blocked preloader on every way out. If an assertion returned early without this,
  // the preload would wait forever. The flag keeps the destructor from setting the promise a
  // second time, which would throw.
  struct Release {
    std::promise<void>& promise;
    bool done = false;
    void operator()() { if (!std::exchange(done, true)) promise.set_value(); }
    ~Release() { (*this)(); }
  } releasePreload{release};
  ASSERT_TRUE(engine_.scenes().LoadScene("First"));
  const std::size_t before = world().nodeCount();
  auto load = engine_.scenes().LoadSceneAsync("Roots");
  load->SetAllowSceneActivation(false);
  // Progress reaches 0.9 while the preloader is still blocked, so that value does not mean the
  // preload has finished.
  for (int i = 0; i < 500 && load->progress() < 0.9f; ++i) {  // read: the preload runs
    engine_.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  Frames(10);
  EXPECT_EQ(world().nodeCount(), before) << "nothing built while the preload runs";
  releasePreload();
  // Four nodes are expected: the roots A, B and C, and D below C.
  for (int i = 0; i < 500 && world().nodeCount() < before + 4; ++i) {
    engine_.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  Frames(10);
  // Built, detached: nothing woke, nothing is found, the old scene runs on.
  EXPECT_EQ(world().nodeCount(), before + 4);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(world().Find("A"));
  EXPECT_EQ(engine_.scenes().activeSceneName(), "First");

  load->SetAllowSceneActivation(true);
  engine_.Frame();
  EXPECT_TRUE(load->succeeded());
  EXPECT_EQ(engine_.scenes().activeSceneName(), "Roots");
  EXPECT_TRUE(world().Find("D"));
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.Awake"), 1) << "built once, woken at activation";
}

TEST_F(SceneTest, AHeldLoadWhoseTreeFailsToBuildFailsAtActivationAndLeavesNothingBehind) {
  // "Good" comes before the missing template and "Late" after it, so the failure strikes with part
  // of the scene already built, and that part has to be removed.
  WriteContent("Scenes/HalfBad.json", R"({"name": "HalfBad", "nodes": [
      {"name": "Good"}, {"name": "Bad", "template": "Props/Nowhere"}, {"name": "Late"}]})");
  ASSERT_TRUE(engine_.scenes().LoadScene("First"));
  const std::size_t before = world().nodeCount();
  auto load = engine_.scenes().LoadSceneAsync("HalfBad");
  load->SetAllowSceneActivation(false);
  Frames(10);
  EXPECT_FALSE(log_.Contains("cannot load scene")) << "reported when it would have activated";
  load->SetAllowSceneActivation(true);
  engine_.Frame();
  EXPECT_TRUE(load->isDone());
  EXPECT_FALSE(load->succeeded());
  // Exactly one line, although the build had already failed during the held frames.
  EXPECT_EQ(log_.Matching("cannot load scene \"HalfBad\"").size(), 1u);
  EXPECT_EQ(engine_.scenes().activeSceneName(), "First");
  EXPECT_TRUE(world().Find("Keeper"));
  // Gives any destruction deferred to the end of a frame the chance to finish before nodes are
  // counted.
  Frames(1);
  EXPECT_EQ(world().nodeCount(), before);
}

TEST_F(SceneTest, PersistentNodesSurviveSceneLoads) {
  ASSERT_TRUE(engine_.scenes().LoadScene("First"));
  Handle<Node> keeper = world().Find("Keeper");
  // Keeper belongs to the scene file like any other node; only this mark carries it through the
  // next load.
  world().MarkPersistent(*keeper);
  Handle<Node> canvas = world().FindWithTag("Canvas");
  ASSERT_TRUE(engine_.scenes().LoadScene("Second"));
  EXPECT_TRUE(keeper);
  EXPECT_TRUE(keeper->GetComponent<Recorder>());
  EXPECT_FALSE(canvas);
  EXPECT_TRUE(world().Find("Keeper"));
  ASSERT_TRUE(engine_.scenes().LoadScene("First"));
  // One Canvas shows that Second's was destroyed and First's was created anew.
  EXPECT_EQ(world().FindAllWithTag("Canvas").size(), 1u);
}

TEST_F(SceneTest, BadOrMissingSceneFailsTheLoadAndKeepsTheCurrentScene) {
  ASSERT_TRUE(engine_.scenes().LoadScene("First"));
  EXPECT_FALSE(engine_.scenes().LoadScene("Broken"));
  EXPECT_TRUE(log_.Contains("[error] cannot load scene \"Broken\": Scenes/Broken.json#/nodes/0/name: expected a string"));
  auto missing = engine_.scenes().LoadSceneAsync("Nowhere");
  // Holding activation does not hold a failure: a load that cannot succeed still becomes done.
  missing->SetAllowSceneActivation(false);
  for (int i = 0; i < 200 && !missing->isDone(); ++i) {
    engine_.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(missing->isDone());
  EXPECT_FALSE(missing->succeeded());
  EXPECT_EQ(engine_.scenes().activeSceneName(), "First");
  EXPECT_TRUE(world().Find("Keeper"));
}

// What the loading thread preloaded for a component, and whether it was still held when
// the component woke.
struct PreloadJournal {
  // Guards the set and the weak pointer, which preloaders write from the loading thread.
  std::mutex mutex;
  std::set<std::string> preloaded;
  // Weak, so it can tell whether someone else still holds the preloaded object without keeping it
  // alive itself.
  std::weak_ptr<const void> held;
  bool heldAtWake = false;
};

class Meshy : public Component {
  BURROW_COMPONENT(Meshy)
 public:
  // Static because the registry builds these components without arguments. While it is null,
  // waking records nothing.
  static inline PreloadJournal* journal = nullptr;

 protected:
  void Awake() override {
    if (journal) journal->heldAtWake = !journal->held.expired();
  }
};

TEST_F(SceneTest, PreloadersSeeTheScenesComponentsItsTemplatesAndTheListedOnesBeforeItWakes) {
  engine_.registry().Register<Meshy>();
  PreloadJournal journal;
  Meshy::journal = &journal;
  engine_.scenes().AddPreloader("Meshy", [&journal](const ContentFields& fields) -> std::shared_ptr<const void> {
    std::lock_guard lock(journal.mutex);
    journal.preloaded.insert(fields.String("mesh"));
    auto kept = std::make_shared<int>(1);
    // Overwritten by each preload, so it follows only the most recent object.
    journal.held = kept;
    return kept;
  });
  WriteContent("Props/Inner.json", R"({"name": "Inner", "components": [{"type": "Meshy", "mesh": "inner"}]})");
  WriteContent("Props/Listed.json", R"({"name": "Listed", "components": [{"type": "Meshy", "mesh": "listed"}]})");
  // The scene reaches Meshy in three ways: directly on Top, through Nested's template, and through
  // the preload list. That list also names a missing template and a path outside the root, neither
  // of which may fail the load.
  WriteContent("Scenes/Third.json", R"({"name": "Third",
      "settings": {"preload": ["Props/Listed", "Props/Nowhere", "../Outside"]},
      "nodes": [{"name": "Top", "components": [{"type": "Meshy", "mesh": "top"}],
                 "children": [{"name": "Nested", "template": "Props/Inner"}]}]})");
  // What only the running game can name (the player's choice) comes from a list asked as the
  // load begins; a list that fails is reported and the rest of the preload goes on.
  WriteContent("Props/Chosen.json", R"({"name": "Chosen", "components": [{"type": "Meshy", "mesh": "chosen"}]})");
  engine_.scenes().AddPreloadList("Third", [] { return std::vector<std::string>{"Props/Chosen"}; });
  engine_.scenes().AddPreloadList("Third", []() -> std::vector<std::string> { throw EngineError("nothing chosen"); });
  WriteContent("Props/Other.json", R"({"name": "Other", "components": [{"type": "Meshy", "mesh": "other"}]})");
  // Registered for another scene's name, so "other" must not turn up among the preloaded meshes.
  engine_.scenes().AddPreloadList("Elsewhere", [] { return std::vector<std::string>{"Props/Other"}; });
  ASSERT_TRUE(engine_.scenes().LoadScene("First"));

  auto load = engine_.scenes().LoadSceneAsync("Third");
  for (int i = 0; i < 500 && !load->isDone(); ++i) {
    engine_.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(load->succeeded());
  // Stops later wakes from writing to this test's local journal.
  Meshy::journal = nullptr;
  EXPECT_EQ(journal.preloaded, (std::set<std::string>{"top", "inner", "listed", "chosen"}));
  EXPECT_TRUE(log_.Contains("nothing chosen"));
  EXPECT_TRUE(journal.heldAtWake) << "what a preloader returns is kept until the scene woke";
  EXPECT_FALSE(journal.held.expired()) << "and while it runs, for the templates it instantiates later";
  // A listed template that is missing is no error of the load: only building it would be.
  EXPECT_FALSE(log_.Contains("Nowhere"));
  EXPECT_FALSE(log_.Contains("Outside"));
  EXPECT_TRUE(world().Find("Nested"));
  ASSERT_TRUE(engine_.scenes().LoadScene("First"));
  EXPECT_TRUE(journal.held.expired()) << "let go once another scene replaced it";
}

// The operation is taken by value, so the coroutine shares ownership and it stays alive for the
// whole wait.
Routine AwaitLoad(std::shared_ptr<AsyncOperation> load, bool& seen) {
  co_await load;
  seen = true;
}

TEST_F(SceneTest, RoutineCanAwaitAnAsyncLoad) {
  ASSERT_TRUE(engine_.scenes().LoadScene("First"));
  Node& host = world().CreateNode("Host");
  // The load destroys the nodes of the old scene, and a routine ends with its node. Without this
  // mark the await would never resume.
  world().MarkPersistent(host);
  auto& recorder = host.AddComponent<Recorder>();
  bool seen = false;
  recorder.StartRoutine(AwaitLoad(engine_.scenes().LoadSceneAsync("Second"), seen));
  for (int i = 0; i < 500 && !seen; ++i) {
    engine_.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(seen);
  EXPECT_EQ(engine_.scenes().activeSceneName(), "Second");
}

}  // namespace
}  // namespace burrow::testing

namespace burrow::testing {
namespace {

struct MatchCounters {
  int presses = 0;
};

TEST(EngineStateTest, MadeOnFirstUseAndFreshInEveryEngine) {
  {
    Engine engine(EngineConfig{});
    // The first call creates the object and later calls return the same one, so the 3 written here
    // is read back on the next line.
    engine.State<MatchCounters>().presses = 3;
    EXPECT_EQ(engine.State<MatchCounters>().presses, 3);
    // State and Service share one store, so both give the same object for a type.
    EXPECT_EQ(&engine.State<MatchCounters>(), &engine.Service<MatchCounters>());
  }
  // The first engine was destroyed at the end of the block; a count of 0 here shows that its state
  // did not outlive it.
  Engine next(EngineConfig{});
  EXPECT_EQ(next.State<MatchCounters>().presses, 0);
}

}  // namespace
}  // namespace burrow::testing
