/*
 * Exercises the two-way link between game code and the phone. Outgoing calls go through the
 * installed layer, which here either records them or logs them as the desktop does. Incoming
 * messages are posted, from any thread, and wait until a frame starts; then they are delivered by
 * node name and method name to handlers a component registered. Safe-area reports travel the same
 * way but keep only the latest value. A layer has to be installed before the first call.
 */
#include "platform/native/desktop_native_layer.h"
#include "platform/native/native.h"
#include "platform/native/native_module.h"
#include "platform/native/native_mailbox.h"
#include "platform/native/recording_native_layer.h"

#include "../engine/engine_fixture.h"

#include <thread>

namespace burrow::testing {
namespace {

using native::NativeCall;
using native::NativeMessage;

// The bridge's side of the wire: what came back, and in which frame.
class Bridge : public Behaviour {
  BURROW_COMPONENT(Bridge)
 public:
  std::vector<std::string> received;
  // Written into each received line, which shows whether a message came before or after that
  // frame's Update.
  int updates = 0;

 protected:
  void Awake() override {
    OnMessage("AdSuccessCallBack", [this](std::string_view kind) { Note("AdSuccessCallBack", kind); });
    OnMessage("SetVersion", [this](std::string_view channel) { Note("SetVersion", channel); });
  }
  void Update() override { ++updates; }

 private:
  void Note(const char* method, std::string_view argument) {
    received.push_back(fmt::format("{}({}) frame {} after {} updates", method, argument,
                                   Engine::Current().time().frameCount(), updates));
  }
};

class NativeTest : public EngineTest {
 protected:
  // The node name is the address the posted messages use, so it must stay AndroidObj for them to
  // arrive.
  Bridge& MakeBridge() { return world().CreateNode("AndroidObj").AddComponent<Bridge>(); }
};

TEST_F(NativeTest, RecorderKeepsEveryCallWithItsArgument) {
  auto& phone = native::InstallNativeRecorder(engine_);
  EXPECT_EQ(native::Layer().backend(), "recorder");
  native::Call("ChaPing");
  native::Call("GameVideo1", "1");
  native::Call("GameVideo1", "");
  native::Call("QuitGame");
  // A call without an argument is recorded as nullopt and stays distinct from one with an empty
  // string.
  EXPECT_EQ(phone.calls(), (std::vector<NativeCall>{{"ChaPing", std::nullopt},
                                                    {"GameVideo1", "1"},
                                                    {"GameVideo1", ""},
                                                    {"QuitGame", std::nullopt}}));
  EXPECT_EQ(phone.CountOf("GameVideo1"), 2);
  EXPECT_FALSE(engine_.quitRequested()) << "the recorder only records";
}

TEST_F(NativeTest, CallbackArrivesByNameAtTheStartOfTheNextFrame) {
  native::InstallNativeRecorder(engine_);
  Bridge& bridge = MakeBridge();
  Frames(1);
  native::PostMessage({"AndroidObj", "SetVersion", "Oppo"});
  EXPECT_TRUE(bridge.received.empty()) << "not before the next frame";
  Frames(1);
  // One frame has run before the post, so the message lands in frame 2 while the counter still
  // reads 1: delivery comes ahead of that frame's Update.
  EXPECT_EQ(bridge.received, (std::vector<std::string>{"SetVersion(Oppo) frame 2 after 1 updates"}));
  Frames(3);
  EXPECT_EQ(bridge.received.size(), 1u) << "delivered once";
}

TEST_F(NativeTest, RecorderAnswersTheWayThePhoneWould) {
  auto& phone = native::InstallNativeRecorder(engine_);
  Bridge& bridge = MakeBridge();
  // The function sees the argument of each GameVideo1 call and returns the message to send back,
  // or nullopt for silence. Here \"1\" is answered and \"0\" is not; ChaPing has no answer set,
  // and Reply sends a message without any call.
  phone.AnswerWith("GameVideo1", [](std::optional<std::string_view> kind) -> std::optional<NativeMessage> {
    if (!kind || *kind == "0") return std::nullopt;  // an advert that did not load
    return NativeMessage{"AndroidObj", "AdSuccessCallBack", std::string(*kind)};
  });
  native::Call("GameVideo1", "1");
  native::Call("GameVideo1", "0");
  native::Call("ChaPing");
  phone.Reply({"AndroidObj", "SetVersion", "Vivo"});
  Frames(1);
  EXPECT_EQ(bridge.received, (std::vector<std::string>{"AdSuccessCallBack(1) frame 1 after 0 updates",
                                                       "SetVersion(Vivo) frame 1 after 0 updates"}));
}

TEST_F(NativeTest, UndeliverableCallbacksAreErrorLines) {
  native::InstallNativeRecorder(engine_);
  Bridge& bridge = MakeBridge();
  // An inactive node is treated like a missing one, so both posts end in the same kind of error
  // line.
  bridge.node().SetActive(false);
  native::PostMessage({"AndroidObj", "SetVersion", "Oppo"});
  native::PostMessage({"Nobody", "SetVersion", "Oppo"});
  Frames(1);
  EXPECT_TRUE(bridge.received.empty());
  EXPECT_EQ(log_.Lines(), (std::vector<std::string>{
                              "[error] message SetVersion to 'AndroidObj': no active node of that name",
                              "[error] message SetVersion to 'Nobody': no active node of that name"}));
}

TEST_F(NativeTest, ControlBytesFromThePhoneAreEscapedInTheLog) {
  native::InstallNativeRecorder(engine_);
  native::PostMessage({"Evil\x1b[2J\nNode", "Set\rVersion\x7f", "x"});
  // Six bytes, given by length because of the NUL. The last two, C2 85, are well-formed UTF-8 for
  // the control character U+0085 and are still escaped, whereas the readable Chinese name below
  // goes through unchanged.
  native::PostMessage({std::string("A\0B\xff\xc2\x85", 6), "\tSetVersion", "x"});
  native::PostMessage({"兔子", "SetVersion", "x"});
  Frames(1);
  EXPECT_EQ(log_.Lines(), (std::vector<std::string>{
                              "[error] message Set\\rVersion\\x7f to 'Evil\\x1b[2J\\nNode': no active node of that name",
                              "[error] message \\tSetVersion to 'A\\x00B\\xff\\xc2\\x85': no active node of that name",
                              "[error] message SetVersion to '兔子': no active node of that name"}));
}

TEST_F(NativeTest, CallbacksPostedFromOtherThreadsAllArrive) {
  native::InstallNativeRecorder(engine_);
  Bridge& bridge = MakeBridge();
  std::vector<std::thread> javaThreads;
  // Four threads with 50 messages each make the 200 expected below. t is captured by value because
  // the loop goes on changing it.
  for (int t = 0; t < 4; ++t)
    javaThreads.emplace_back([t] {
      for (int i = 0; i < 50; ++i) native::PostMessage({"AndroidObj", "SetVersion", fmt::format("{}-{}", t, i)});
    });
  // These frames can run while the threads are still posting, so delivery and posting may overlap.
  for (int frame = 0; frame < 20; ++frame) Frames(1);
  // Joining first means every post is in before the last frame, which picks up what the earlier
  // ones missed. Only the total is checked, not the order between threads.
  for (auto& thread : javaThreads) thread.join();
  Frames(1);
  EXPECT_EQ(bridge.received.size(), 200u);
}

TEST_F(NativeTest, DesktopLogsCallsAndQuitsOnQuitGame) {
  native::NativeLayer& layer = native::InstallNative(engine_, {native::Backend::Desktop});
  EXPECT_EQ(layer.backend(), "desktop");
  native::Call("ChaPing");
  native::Call("GameVideo1", "1");
  native::Call("KeFu");
  EXPECT_FALSE(engine_.quitRequested());
  // The GameVideo1 call above left nothing in the mailbox, so desktop play gets no reward
  // callback.
  EXPECT_EQ(native::NativeMailbox::Process().pending(), 0u) << "no advert is ever reported watched";
  native::Call("QuitGame");
  EXPECT_TRUE(engine_.quitRequested());
  EXPECT_EQ(engine_.exitCode(), 0);
  EXPECT_EQ(log_.Lines(), (std::vector<std::string>{"[info] native ChaPing()", "[info] native GameVideo1(1)",
                                                    "[info] native KeFu()", "[info] native QuitGame()"}));
}

TEST_F(NativeTest, PlatformBackendOffThePhoneIsTheDesktop) {
  EXPECT_EQ(native::InstallNative(engine_).backend(), "desktop");
  // A second install swaps the backend but delivers once per frame still.
  native::InstallNativeRecorder(engine_);
  Bridge& bridge = MakeBridge();
  native::PostMessage({"AndroidObj", "SetVersion", "Other"});
  Frames(1);
  EXPECT_EQ(bridge.received.size(), 1u);
}

TEST_F(NativeTest, NamesThatAreNoJavaMethodAreRefusedOnEveryBackend) {
  auto& phone = native::InstallNativeRecorder(engine_);
  // A refused name is logged and never reaches the recorder. The quotes in the message make a
  // space or an empty name visible.
  native::Call("Game Video1", "1");
  native::Call("");
  EXPECT_TRUE(phone.calls().empty());
  EXPECT_EQ(log_.Lines(), (std::vector<std::string>{"[error] native call refused: \"Game Video1\" is not a Java method name",
                                                    "[error] native call refused: \"\" is not a Java method name"}));
}

TEST_F(NativeTest, SafeAreaReportsReachTheHandlerAsTheLatestState) {
  native::InstallNativeRecorder(engine_);
  // A report made before the handler exists (the activity lays out before the game starts).
  native::PostSafeArea({10, 0, 0, 0});
  std::vector<ScreenInsets> seen;
  native::OnSafeArea(engine_, [&seen](const ScreenInsets& insets) { seen.push_back(insets); });
  EXPECT_TRUE(seen.empty()) << "handed over at the start of a frame, not at once";
  Frames(1);
  EXPECT_EQ(seen, (std::vector<ScreenInsets>{{10, 0, 0, 0}}));
  // Two reports within a frame (a rotation): only the latest counts; none: nothing again.
  std::thread([] {
    native::PostSafeArea({132, 0, 0, 0});
    native::PostSafeArea({0, 0, 132, 63});
  }).join();
  // The first frame hands over the second report; the other shows that an unchanged state is not
  // handed over again.
  Frames(2);
  EXPECT_EQ(seen, (std::vector<ScreenInsets>{{10, 0, 0, 0}, {0, 0, 132, 63}}));
  // A frame takes up this all-zero report, so it is not left waiting when the test ends.
  native::PostSafeArea({});
  Frames(1);
}

TEST_F(NativeTest, NoLayerInstalledIsAnEngineError) {
  // A missing layer throws, unlike a bad method name, which only logs.
  EXPECT_THROW(native::Call("ChaPing"), EngineError);
}

}  // namespace
}  // namespace burrow::testing
