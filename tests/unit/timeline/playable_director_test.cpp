/*
 * Plays timelines written as JSON through whole engine frames and checks the director's state and
 * playhead, the nodes its tracks move or switch, and the messages its markers send. The fixture
 * installs the timeline module and registers the logging component first, since content names
 * components by type. A test then builds the nodes to bind, makes a director, calls Play and steps
 * frames of 1/60 s. Received messages carry the frame number, so timing is compared exactly and
 * not within a tolerance.
 */
#include "platform/timeline/director_system.h"
#include "platform/timeline/playable_director.h"
#include "platform/timeline/timeline_module.h"

#include "../engine/engine_fixture.h"

namespace burrow::testing {
namespace {

using timeline::PlayableDirector;
using timeline::PlayState;

// Notes each signal it receives with the frame it arrived in.
class SignalLog : public Behaviour {
  BURROW_COMPONENT(SignalLog)
 public:
  std::vector<std::string> received;
  // Lets a test run code in the middle of signal delivery, such as stopping the director. It may
  // be empty.
  std::function<void()> onStop;

 protected:
  // Only the names registered here are handled. A marker with another method, such as "Unheard"
  // below, finds no taker on this node and is reported.
  void Awake() override {
    for (const char* method : {"Open", "Close", "BattleTimerOverCallBack"})
      OnMessage(method, [this, method](std::string_view argument) {
        // `method` is captured by value: it points to a string literal, which outlives the loop,
        // while the loop variable does not.
        received.push_back(fmt::format("{}({})@{}", method, argument, Engine::Current().time().frameCount()));
      });
    // Logged without a frame number, and before the hook, so the entry is there even when the hook
    // stops the director.
    OnMessage("StopIt", [this] {
      received.push_back("StopIt");
      if (onStop) onStop();
    });
  }
};

class DirectorTest : public EngineTest {
 protected:
  // Both steps need the engine that the base fixture has already built. Without the registration,
  // the "SignalLog" entry in a content file would name an unknown component.
  DirectorTest() {
    timeline::InstallTimeline(engine_);
    engine_.registry().Register<SignalLog>();
  }

  // A director on a node "TimeLine" playing the asset written to Timelines/<name>.json.
  PlayableDirector& Director(const std::string& name, const std::string& json, bool playOnAwake = false) {
    WriteContent("Timelines/" + name + ".json", json);
    // The node stays out of the scene until the asset and the play-on-awake flag are set, so the
    // director enters it fully configured.
    Node& node = world().CreateDetachedNode("TimeLine");
    auto& director = node.AddComponent<PlayableDirector>();
    director.SetAsset("Timelines/" + name);
    director.SetPlayOnAwake(playOnAwake);
    // Attaching needs an active scene, so one is made when the test has none yet.
    if (!world().activeScene()) world().SetActiveScene(world().CreateScene("Battle"));
    world().AttachRoot(node, *world().activeScene());
    return director;
  }
};

// At 1/60 s a frame, scaled time t is reached in frame 60 t after a play outside any frame.
TEST_F(DirectorTest, SignalsFireAtTheirTimeInOrder) {
  Node& receiver = world().CreateNode("Receiver");
  auto& log = receiver.AddComponent<SignalLog>();
  // The markers are out of time order on purpose, within a track and across tracks. Delivery goes
  // by time, and at the shared time of 1 s the first track's "Close" comes before the second
  // track's "Open".
  auto& director = Director("Signals", R"({"duration": 2, "tracks": [
      {"type": "signal", "binding": "Receiver", "markers": [
        {"time": 1, "method": "Close", "argument": "b"}, {"time": 0, "method": "Open", "argument": "a"}]},
      {"type": "signal", "binding": "Receiver", "markers": [{"time": 1, "method": "Open", "argument": "c"},
        {"time": 0.5, "method": "BattleTimerOverCallBack"}]}]})");
  director.Play();
  EXPECT_EQ(director.state(), PlayState::Playing);
  // The marker at 0 s is not sent by Play itself but in the first frame that advances the
  // playhead, hence "@1".
  Frames(29);
  EXPECT_EQ(log.received, (std::vector<std::string>{"Open(a)@1"}));
  Frames(1);
  EXPECT_EQ(log.received.back(), "BattleTimerOverCallBack()@30");
  Frames(30);
  EXPECT_EQ(log.received, (std::vector<std::string>{"Open(a)@1", "BattleTimerOverCallBack()@30", "Close(b)@60",
                                                    "Open(c)@60"}));
  // Frame 120 is 2.0 s, the given duration. With no wrap mode set, the director stops there by
  // itself.
  Frames(60);
  EXPECT_EQ(director.state(), PlayState::Stopped);
  EXPECT_EQ(log.received.size(), 4u);
  EXPECT_TRUE(log_.Lines().empty());
}

// The frame counter runs on at scale 0 but the playhead does not. The marker at 0.5 s needs 30
// moving frames, so it arrives in frame 100 + 30 = 130.
TEST_F(DirectorTest, PlaysOnScaledTime) {
  Node& receiver = world().CreateNode("Receiver");
  auto& log = receiver.AddComponent<SignalLog>();
  auto& director = Director("Scaled", R"({"tracks": [
      {"type": "signal", "binding": "Receiver", "markers": [{"time": 0.5, "method": "Open"}]}]})");
  director.Play();
  engine_.time().SetTimeScale(0);
  Frames(100);
  EXPECT_FLOAT_EQ(director.time(), 0);
  EXPECT_TRUE(log.received.empty());
  engine_.time().SetTimeScale(1);
  Frames(30);
  EXPECT_EQ(log.received, (std::vector<std::string>{"Open()@130"}));
}

// While the timeline plays, the track decides the node's state: outside its span the node is off
// even if it started on. After the end, "revert" brings back the state from before the play,
// "active" and "inactive" force one, and "leave" keeps the last.
TEST_F(DirectorTest, ActivationTrackShowsTheNodeDuringItsSpan) {
  struct Case {
    const char* postPlayback;
    bool initiallyActive;
    bool afterwards;
  };
  const Case cases[] = {{"revert", false, false}, {"revert", true, true}, {"active", false, true},
                        {"inactive", true, false}, {"leave", false, true}};
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.postPlayback);
    Node& canvas = world().CreateNode("Canvas");
    Node& timer = world().CreateNode("StartTimer", &canvas);
    timer.SetActive(c.initiallyActive);
    // The span runs to the end, so "leave" leaves the node on.
    auto& director = Director("Activation" + std::to_string(round++),
                              fmt::format(R"({{"duration": 1, "tracks": [{{"type": "activation", "binding": "Canvas/StartTimer",
                                          "postPlayback": "{}", "clips": [{{"start": 0.25, "end": 1}}]}}]}})",
                                          c.postPlayback));
    director.Play();
    Frames(1);
    EXPECT_FALSE(timer.activeSelf()) << "before the span";
    // Frame 14 is about 0.233 s, just short of the span. Frame 15 is 0.25 s and the start counts
    // as inside.
    Frames(13);
    EXPECT_FALSE(timer.activeSelf());
    Frames(1);
    EXPECT_TRUE(timer.activeSelf());
    // Frame 59 is the last one before the end at 1 s; the frame after it stops the director and
    // applies the post-playback state.
    Frames(44);
    EXPECT_TRUE(timer.activeSelf());
    EXPECT_EQ(director.state(), PlayState::Playing);
    Frames(1);
    EXPECT_EQ(director.state(), PlayState::Stopped);
    EXPECT_EQ(timer.activeSelf(), c.afterwards);
    // Removed at once, because a second "Canvas/StartTimer" in the next round would make the
    // binding ambiguous, and a binding that names two nodes is refused.
    world().DestroyImmediate(canvas);
    world().DestroyImmediate(director.node());
  }
}

// The last key has no rotation, so the position curve has three keys and the rotation curve two.
// Each is sampled from its own keys.
TEST_F(DirectorTest, TransformTrackFliesTheBoundNodeSmoothly) {
  Node& camera = world().CreateNode("MainCharCamera");
  auto& director = Director("FlyBy", R"({"tracks": [{"type": "transform", "binding": "MainCharCamera", "space": "world",
      "keys": [{"time": 0, "position": [0, 6, -8], "rotation": [30, 0, 0]},
               {"time": 1, "position": [4, 6, 0], "rotation": [30, 90, 0]},
               {"time": 2, "position": [0, 2, 4]}]}]})");
  director.SetWrapMode(timeline::WrapMode::Hold);
  director.Play();
  Frames(60);
  EXPECT_TRUE(ApproxEqual(camera.transform().position(), Vec3(4, 6, 0)));
  EXPECT_LT(glm::length(camera.transform().eulerAngles() - Vec3(30, 90, 0)), 1e-3f);
  // Steps along the way stay small: no jumps between frames.
  Vec3 last = camera.transform().position();
  // 60 of these frames fly the last leg and 30 hold its end. The leg is about 6.9 units long, or
  // 0.115 a frame on average, so 0.2 leaves room for the faster middle of a smooth curve but
  // catches a jump.
  for (int i = 0; i < 90; ++i) {
    Frames(1);
    EXPECT_LT(glm::length(camera.transform().position() - last), 0.2f);
    last = camera.transform().position();
  }
  EXPECT_TRUE(ApproxEqual(camera.transform().position(), Vec3(0, 2, 4)));
  EXPECT_EQ(director.state(), PlayState::Playing) << "hold keeps the last pose";
}

// The track names no space, and local is the default: the key (0, 1, 0) under a parent at x = 100
// ends up at (100, 1, 0) in the world. The only key is at 0 s, which makes the duration 0 as well,
// yet the pose is still written.
TEST_F(DirectorTest, LocalSpaceMovesRelativeToTheParent) {
  Node& rig = world().CreateNode("Rig");
  rig.transform().SetPosition({100, 0, 0});
  Node& camera = world().CreateNode("Cam", &rig);
  auto& director = Director("Local", R"({"tracks": [{"type": "transform", "binding": "Rig/Cam",
      "keys": [{"time": 0, "position": [0, 1, 0]}]}]})");
  director.Play();
  Frames(1);
  EXPECT_TRUE(ApproxEqual(camera.transform().position(), Vec3(100, 1, 0)));
}

// The battle plays its opening first and builds the player (with its camera) after.
TEST_F(DirectorTest, NodesCreatedAfterPlayInTheSameFrameAreBound) {
  auto& director = Director("Opening", R"({"duration": 1, "tracks": [{"type": "transform", "binding": "MainCharCamera",
      "space": "world", "keys": [{"time": 0, "position": [0, 6, -8]}]}]})");
  Node& system = world().CreateNode("CharSystem");
  Node* camera = nullptr;
  // Runs inside frame 1, with Play called before the camera exists. Names must therefore be looked
  // up later in the frame than Play; a lookup in Play would log that the binding is no node.
  system.AddComponent<Recorder>().onStart = [&] {
    director.Play();
    camera = &world().CreateNode("MainCharCamera");
  };
  Frames(1);
  ASSERT_NE(camera, nullptr);
  EXPECT_TRUE(ApproxEqual(camera->transform().position(), Vec3(0, 6, -8)));
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(DirectorTest, PlayOnAwakeFromContentAndSignalsToItsOwnNode) {
  // Neither the track nor the marker has a binding, so the signal goes to the director's own node,
  // where the SignalLog sits.
  WriteContent("Timelines/Opening.json", R"({"duration": 1, "tracks": [
      {"type": "signal", "markers": [{"time": 0.5, "method": "BattleTimerOverCallBack"}]}]})");
  WriteContent("Battle/TimeLine.json", R"({"name": "TimeLine", "tag": "TimeLine", "components": [
      {"type": "PlayableDirector", "asset": "Timelines/Opening", "wrapMode": "loop"},
      {"type": "SignalLog"}]})");
  const Handle<Node> node = engine_.resources().Instantiate("Battle/TimeLine");
  ASSERT_TRUE(node);
  auto director = node->GetComponent<PlayableDirector>();
  auto log = node->GetComponent<SignalLog>();
  // The content file does not mention it: play-on-awake is on by default.
  EXPECT_TRUE(director->playOnAwake());
  EXPECT_EQ(director->wrapMode(), timeline::WrapMode::Loop);
  // Played at its first frame, it advances from the second.
  Frames(151);
  // A loop of 1 s is 60 frames, so the marker comes back at 31, 91 and 151. It must fire again in
  // each round although it was already passed.
  EXPECT_EQ(log->received, (std::vector<std::string>{"BattleTimerOverCallBack()@31", "BattleTimerOverCallBack()@91",
                                                     "BattleTimerOverCallBack()@151"}));
}

// A director without an asset is left alone in silence when it wakes, even with play-on-awake at
// its default. An explicit Play without a usable asset is an error, as a later test shows.
TEST_F(DirectorTest, PlayOnAwakeTurnedOffOrWithoutAssetStaysStopped) {
  Node& node = world().CreateNode("TimeLine");
  auto& bare = node.AddComponent<PlayableDirector>();
  WriteContent("Timelines/Any.json", R"({"duration": 1, "tracks": []})");
  auto& cancelled = node.AddComponent<PlayableDirector>();
  cancelled.SetAsset("Timelines/Any");
  cancelled.SetPlayOnAwake(false);
  Frames(2);
  EXPECT_EQ(bare.state(), PlayState::Stopped);
  EXPECT_EQ(cancelled.state(), PlayState::Stopped);
  EXPECT_TRUE(log_.Lines().empty());
}

// A bad field fails the whole instantiation: the handle comes back empty, and the log line gives
// the file, the JSON pointer to the field and the accepted values.
TEST_F(DirectorTest, BadDirectorFieldIsAContentError) {
  WriteContent("Bad.json", R"({"name": "TimeLine", "components": [{"type": "PlayableDirector", "wrapMode": "bounce"}]})");
  EXPECT_FALSE(engine_.resources().Instantiate("Bad"));
  EXPECT_TRUE(log_.Contains("Bad.json#/components/0/wrapMode: unknown wrap mode 'bounce' (none, hold, loop)"));
}

// A track that cannot be bound is dropped with one line and the rest play on. An ambiguous name is
// refused as well, so neither "Twin" is moved.
TEST_F(DirectorTest, BindingFailuresAreLoggedAndTheOtherTracksPlay) {
  Node& receiver = world().CreateNode("Receiver");
  auto& log = receiver.AddComponent<SignalLog>();
  world().CreateNode("Twin");
  world().CreateNode("Twin");
  auto& director = Director("Broken", R"({"tracks": [
      {"type": "activation", "binding": "Nobody", "clips": [{"start": 0, "end": 1}]},
      {"type": "transform", "binding": "Twin", "keys": [{"time": 0, "position": [1, 1, 1]}]},
      {"type": "activation", "binding": "Canvas/Missing", "clips": [{"start": 0, "end": 1}]},
      {"type": "signal", "binding": "Receiver", "markers": [{"time": 0, "method": "Open"}, {"time": 0, "method": "Unheard"}]}]})");
  director.Play();
  Frames(1);
  EXPECT_EQ(log.received, (std::vector<std::string>{"Open()@1"}));
  // The order of the lines is part of the check. Activation tracks are bound before transform
  // tracks, so /tracks/2 comes ahead of /tracks/1, and the undelivered marker follows once signals
  // are sent.
  EXPECT_EQ(log_.Lines(), (std::vector<std::string>{
                              "[error] timeline \"Timelines/Broken\": /tracks/0 binds \"Nobody\", which is no node",
                              "[error] timeline \"Timelines/Broken\": /tracks/2 binds \"Canvas/Missing\", which is no node",
                              "[error] timeline \"Timelines/Broken\": /tracks/1 binds \"Twin\", which names 2 nodes",
                              "[error] timeline \"Timelines/Broken\": /tracks/3/markers/1 (Unheard at 0 s): no component of 'Receiver' handles it",
                          }));
}

// Play does not throw here. It leaves the director stopped with a duration of 0, and the log names
// both the missing timeline and the director that wanted it.
TEST_F(DirectorTest, MissingAssetIsAnErrorLineNotAPlay) {
  Node& node = world().CreateNode("TimeLine");
  auto& director = node.AddComponent<PlayableDirector>();
  director.SetAsset("Timelines/Nowhere");
  director.Play();
  EXPECT_EQ(director.state(), PlayState::Stopped);
  EXPECT_EQ(director.duration(), 0);
  EXPECT_TRUE(log_.Contains("[error] timeline not found: \"Timelines/Nowhere\""));
  EXPECT_TRUE(log_.Contains("[error] PlayableDirector on 'TimeLine' has no timeline to play (\"Timelines/Nowhere\")"));
}

TEST_F(DirectorTest, PauseStopAndDeactivationHoldThePlayhead) {
  Node& receiver = world().CreateNode("Receiver");
  auto& log = receiver.AddComponent<SignalLog>();
  auto& director = Director("Pause", R"({"duration": 2, "tracks": [
      {"type": "signal", "binding": "Receiver", "markers": [{"time": 1, "method": "Open"}]}]})");
  EXPECT_FLOAT_EQ(director.duration(), 2);
  // 30 frames run, 30 paused, 15 run, 60 inactive and 15 run add up to frame 150, of which 60
  // moved the playhead. That is 1 s, where the marker sits.
  director.Play();
  Frames(30);
  director.Pause();
  Frames(30);
  EXPECT_NEAR(director.time(), 0.5f, 1e-5f);
  director.Play();  // resumes
  Frames(15);
  director.node().SetActive(false);
  Frames(60);
  EXPECT_NEAR(director.time(), 0.75f, 1e-5f);
  EXPECT_TRUE(log.received.empty());
  director.node().SetActive(true);
  Frames(15);
  EXPECT_EQ(log.received, (std::vector<std::string>{"Open()@150"}));
  // Stop differs from Pause in that it sends the playhead back to 0, so the next Play passes the
  // marker a second time.
  director.Stop();
  EXPECT_EQ(director.state(), PlayState::Stopped);
  EXPECT_FLOAT_EQ(director.time(), 0);
  director.Play();  // from the start: the marker fires again
  Frames(60);
  EXPECT_EQ(log.received.size(), 2u);
}

// Seeking to 0.75 s does not send the marker at 0.5 s afterwards. 15 frames later the playhead is
// at 1 s, which is both the last marker and the default duration, and the marker there is still
// sent.
TEST_F(DirectorTest, SetTimeSkipsEarlierMarkers) {
  Node& receiver = world().CreateNode("Receiver");
  auto& log = receiver.AddComponent<SignalLog>();
  auto& director = Director("Seek", R"({"tracks": [{"type": "signal", "binding": "Receiver", "markers": [
      {"time": 0.5, "method": "Open"}, {"time": 1, "method": "Close"}]}]})");
  director.SetTime(0.75f);
  director.Play();
  Frames(15);
  EXPECT_EQ(log.received, (std::vector<std::string>{"Close()@15"}));
}

// After a stop from inside a handler nothing more may be sent, not even "Open" at the same time.
// OnFinished is meant for reaching the end, so a stop does not call it.
TEST_F(DirectorTest, HandlerThatStopsTheDirectorEndsTheRound) {
  Node& receiver = world().CreateNode("Receiver");
  auto& log = receiver.AddComponent<SignalLog>();
  bool finished = false;
  auto& director = Director("Stopper", R"({"tracks": [{"type": "signal", "binding": "Receiver", "markers": [
      {"time": 0.5, "method": "StopIt"}, {"time": 0.5, "method": "Open"}, {"time": 1, "method": "Close"}]}]})");
  director.OnFinished([&] { finished = true; });
  log.onStop = [&] { director.Stop(); };
  director.Play();
  Frames(120);
  EXPECT_EQ(log.received, (std::vector<std::string>{"StopIt"}));
  EXPECT_FALSE(finished);
  log.onStop = nullptr;
  director.Play();
  Frames(60);
  EXPECT_TRUE(finished);
  // One entry from the stopped round and three from the full one, which began at 0 again because
  // Stop had rewound the playhead.
  EXPECT_EQ(log.received.size(), 4u);
}

// The camera goes away in mid-flight, after its binding was made. The track is skipped without an
// error line and the director still runs to its end at 1 s, inside the 70 frames.
TEST_F(DirectorTest, DestroyedBoundNodesAreSkipped) {
  Node& camera = world().CreateNode("MainCharCamera");
  auto& director = Director("Gone", R"({"tracks": [{"type": "transform", "binding": "MainCharCamera",
      "keys": [{"time": 0, "position": [0, 0, 0]}, {"time": 1, "position": [1, 0, 0]}]}]})");
  director.Play();
  Frames(10);
  world().Destroy(camera);
  Frames(60);
  EXPECT_EQ(director.state(), PlayState::Stopped);
  EXPECT_TRUE(log_.Lines().empty());
}

}  // namespace
}  // namespace burrow::testing
