/*
 * Exercises the bridge between the game and the phone's Java side in both directions, with a
 * recorder in place of the native layer. Outgoing calls on AndroidTool are logged and land in the
 * recorder, where their method and argument are compared. Incoming reports are queued on the
 * recorder and reach the tool's node by name on the next frame, where a success report runs the
 * callback registered for its advert kind. The channel name travels the same way but is kept in
 * the preferences store. The tool lives on a persistent node, created on first use.
 */
#include "bridge/android_tool.h"
#include "bridge/bridge_module.h"

#include "platform/engine/content.h"
#include "platform/native/native_module.h"
#include "platform/native/recording_native_layer.h"
#include "platform/prefs/prefs_store.h"

#include "../engine/engine_fixture.h"

#include <gmock/gmock.h>

namespace burrow::testing {
namespace {

using bridge::AdCallBack;
using bridge::AndroidTool;
using bridge::AndroidToolEnum;
using native::NativeCall;
using native::NativeMessage;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class AndroidToolTest : public EngineTest {
 protected:
  // The recorder is installed before a test can touch AndroidTool, so even the first call is
  // captured. The preferences live under the test's own root, which lets a test open the same file
  // a second time.
  AndroidToolTest() : phone_(native::InstallNativeRecorder(engine_)) {
    engine_.AddService(std::make_shared<PrefsStore>(root_ / "prefs.db"));
    world().SetActiveScene(world().CreateScene("SelectScene"));
  }
  PrefsStore& prefs() { return engine_.Service<PrefsStore>(); }
  // A callback from the phone, delivered the way the native layer does: next frame, by name.
  void Reply(std::string method, std::string argument) {
    // The node name must match the one the tool gives itself, because delivery looks the receiver
    // up by name. The frame that follows is what delivers the message; without it the reply would
    // stay queued.
    phone_.Reply(NativeMessage{"AndroidObj", std::move(method), std::move(argument)});
    Frames(1);
  }
  // Info lines alone, so that errors logged in the same frame do not disturb an exact comparison.
  std::vector<std::string> Info() const { return log_.Matching("[info] "); }

  // A reference to the recorder that the engine was given, not a copy, so the calls seen here are
  // those the tool made.
  native::RecordingNativeLayer& phone_;
};

TEST_F(AndroidToolTest, FirstUseMakesOnePersistentNodeThatOutlivesSceneChanges) {
  EXPECT_FALSE(AndroidTool::Existing(engine_));
  AndroidTool& tool = AndroidTool::single(engine_);
  tool.Ad2Func();
  AndroidTool::single(engine_).Ad2Func();
  EXPECT_EQ(&AndroidTool::single(engine_), &tool);

  // Counts the roots of every scene, so a duplicate left in the active scene would be found as
  // well as one in the persistent scene.
  int named = 0;
  for (const auto& scene : world().scenes())
    for (Node* root : scene->roots()) named += root->name() == "AndroidObj";
  EXPECT_EQ(named, 1);
  EXPECT_EQ(tool.node().scene(), &world().persistentScene());

  world().UnloadNonPersistentScenes();
  world().SetActiveScene(world().CreateScene("BattleScene"));
  Frames(1);
  ASSERT_TRUE(AndroidTool::Existing(engine_));
  EXPECT_EQ(&AndroidTool::single(engine_), &tool);
  // One request from each of the two Ad2Func calls above; changing scene neither repeats nor loses
  // any.
  EXPECT_EQ(phone_.CountOf("ChaPing"), 2);
}

TEST_F(AndroidToolTest, EachOutgoingCallLogsItsLineThenCallsItsJavaMethod) {
  struct Case {
    void (AndroidTool::*call)();
    const char* logLine;
    const char* method;
  };
  // The log text and the Java method name are separate contracts, and the names do not always
  // match: YinSiButton, for one, calls "Hide".
  const Case cases[] = {
      {&AndroidTool::Ad2Func, "插屏广告", "ChaPing"},
      {&AndroidTool::Ad3Func, "按钮插屏广告", "BtnChaPing"},
      {&AndroidTool::KeFu, "联系客服", "KeFu"},
      {&AndroidTool::MoreGame, "更多精彩", "MoreGame"},
      {&AndroidTool::QuitGame, "退出游戏", "QuitGame"},
      {&AndroidTool::YinSiButton, "隐私政策", "Hide"},
      {&AndroidTool::ExitCallBack, "退出广告", "LumoToAndroidExit"},
      {&AndroidTool::TimerAD, "计时广告", "TimerAD"},
      {&AndroidTool::DeleteAllAD, "删除广告", "DeleteAllAD"},
      {&AndroidTool::IniVersion, "选择版本", "Version"},
  };
  AndroidTool& tool = AndroidTool::single(engine_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    // Both records are cleared for each row, so the exact match proves one call and one line per
    // operation. The first use of the tool lies outside the loop and cannot add to either.
    phone_.Clear();
    log_.Clear();
    (tool.*c.call)();
    // std::nullopt means called without an argument, which is distinct from an empty string.
    EXPECT_THAT(phone_.calls(), ElementsAre(NativeCall{c.method, std::nullopt}));
    EXPECT_THAT(Info(), ElementsAre(std::string("[info] ") + c.logLine));
  }

  phone_.Clear();
  log_.Clear();
  tool.Ad1Func(AndroidToolEnum::Respawn);
  // The advert kind crosses as its enum number in decimal, so Respawn is sent as "6", while the
  // log shows its name. Renumbering the enum would break what the phone receives.
  EXPECT_THAT(phone_.calls(), ElementsAre(NativeCall{"GameVideo1", "6"}));
  EXPECT_THAT(Info(), ElementsAre("[info] 视频广告Respawn"));
}

// The replies name ordinary methods of the tool, so the phone can trigger an operation just as a
// button does; each reply ends in the matching outgoing call.
TEST_F(AndroidToolTest, ArgumentlessOperationsAnswerByNameOnTheNode) {
  AndroidTool::single(engine_);
  Reply("KeFu", "");
  Reply("DeleteAllAD", "");
  EXPECT_THAT(phone_.calls(), ElementsAre(NativeCall{"KeFu", std::nullopt}, NativeCall{"DeleteAllAD", std::nullopt}));
}

TEST_F(AndroidToolTest, VideoSuccessRunsTheRegisteredCallbackEveryTime) {
  AndroidTool& tool = AndroidTool::single(engine_);
  int f = 0;
  tool.CallAdEvent(AndroidToolEnum::VideoClick, AdCallBack([&] { ++f; }));
  EXPECT_THAT(phone_.calls(), ElementsAre(NativeCall{"GameVideo1", "1"}));
  EXPECT_TRUE(log_.Contains("[info] 视频广告VideoClick"));

  // The phone reports the same number that the request carried, and that number selects the
  // callback.
  Reply("AdSuccessCallBack", "1");
  EXPECT_EQ(f, 1);
  Reply("AdSuccessCallBack", "1");
  EXPECT_EQ(f, 2) << "the entry is not cleared by a report";
  EXPECT_THAT(log_.Matching("[error]"), IsEmpty());
}

TEST_F(AndroidToolTest, TheRecorderCanAnswerLikeThePhone) {
  // The answer echoes the kind it was asked for, as a successful video would. It is queued like
  // any reply, so the reward arrives one frame later and never inside CallAdEvent.
  phone_.AnswerWith("GameVideo1", [](std::optional<std::string_view> kind) {
    return NativeMessage{"AndroidObj", "AdSuccessCallBack", std::string(kind.value_or(""))};
  });
  int rewarded = 0;
  AndroidTool::single(engine_).CallAdEvent(AndroidToolEnum::NBWeapon, AdCallBack([&] { ++rewarded; }));
  EXPECT_EQ(rewarded, 0) << "nothing comes back through the call itself";
  Frames(1);
  EXPECT_EQ(rewarded, 1);
}

TEST_F(AndroidToolTest, CallAdEventReplacesAndRemoveEventRemovesSubscribers) {
  AndroidTool& tool = AndroidTool::single(engine_);
  std::vector<std::string> ran;
  const AdCallBack f([&] { ran.push_back("f"); });
  const AdCallBack g([&] { ran.push_back("g"); });
  tool.CallAdEvent(AndroidToolEnum::VideoClick, f);
  // Registering a kind again replaces its callback instead of adding to it, so only g runs.
  tool.CallAdEvent(AndroidToolEnum::VideoClick, g);
  tool.AdSuccessCallBack("1");
  EXPECT_THAT(ran, ElementsAre("g"));

  // Several subscribers run in order; removing one leaves the others.
  AdCallBack both = f;
  // Appending to a copy leaves f itself with one subscriber, so it can still name the one to
  // remove below. Removal must recognise f inside the combined callback.
  both += g;
  tool.CallAdEvent(AndroidToolEnum::TP, both);
  ran.clear();
  tool.AdSuccessCallBack("4");
  EXPECT_THAT(ran, ElementsAre("f", "g"));
  tool.RemoveEvent(AndroidToolEnum::TP, f);
  ran.clear();
  tool.AdSuccessCallBack("4");
  EXPECT_THAT(ran, ElementsAre("g"));

  // The last subscriber gone, the kind has no callback again.
  tool.RemoveEvent(AndroidToolEnum::TP, g);
  EXPECT_TRUE(tool.RegisteredCallBack(AndroidToolEnum::TP).empty());
  // An emptied kind behaves like one never registered: a report for it is an error, not a silent
  // no-op.
  EXPECT_THROW(tool.AdSuccessCallBack("4"), EngineError);
}

// The callback overwrites its own entry in the middle of its run, so the tool must not depend on
// that entry while the call is in progress. The first report runs the old callback and the second
// the new one, leaving each counter at 1.
TEST_F(AndroidToolTest, ACallbackMayReplaceItselfWhileItRuns) {
  AndroidTool& tool = AndroidTool::single(engine_);
  int first = 0, second = 0;
  tool.CallAdEvent(AndroidToolEnum::KillAll, AdCallBack([&] {
                     ++first;
                     tool.CallAdEvent(AndroidToolEnum::KillAll, AdCallBack([&] { ++second; }));
                   }));
  tool.AdSuccessCallBack("3");
  tool.AdSuccessCallBack("3");
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(AndroidToolTest, BadSuccessReportsLogOneErrorAndChangeNothing) {
  AndroidTool& tool = AndroidTool::single(engine_);
  int ran = 0;
  tool.CallAdEvent(AndroidToolEnum::VideoClick, AdCallBack([&] { ++ran; }));

  struct Case {
    const char* text;
    const char* error;
  };
  // Three stages can fail: a valid kind may have no callback ("2"), a whole number may lie outside
  // the enum ("9", "-1"), and the text may not be read as a number at all. "99999999999" belongs
  // to the last group because it does not fit a 32-bit int.
  const Case cases[] = {
      {"2", "此委托没有数据whosyourdaddy"},  // a kind without callback
      {"0", "此委托没有数据None"},
      {"9", "no advert kind 9"},
      {"-1", "no advert kind -1"},
      {"", "is no decimal"},
      {"abc", "is no decimal"},
      {"1x", "is no decimal"},
      {"1.0", "is no decimal"},
      {"+-1", "is no decimal"},
      {"99999999999", "is no decimal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    log_.Clear();
    // Sent through the node, the failure ends as one logged error naming the node, and the frame
    // loop carries on.
    Reply("AdSuccessCallBack", c.text);
    const auto errors = log_.Matching("[error]");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], ::testing::HasSubstr(c.error));
    EXPECT_THAT(errors[0], ::testing::HasSubstr("AndroidObj"));
  }
  EXPECT_EQ(ran, 0);
  // Only VideoClick, number 1, may still hold its single subscriber; a bad report must not create
  // entries for other kinds.
  for (int kind = 0; kind < bridge::kAndroidToolEnumCount; ++kind)
    EXPECT_EQ(tool.RegisteredCallBack(static_cast<AndroidToolEnum>(kind)).size(), kind == 1 ? 1u : 0u);

  // Called directly, the failure is an EngineError, never an escape the caller cannot catch.
  EXPECT_THROW(tool.AdSuccessCallBack("nine"), EngineError);
  // The phone's own formatting is still read.
  tool.AdSuccessCallBack(" 1\n");
  EXPECT_EQ(ran, 1);
}

TEST_F(AndroidToolTest, ChannelIsStoredAndShowsItsButtons) {
  AndroidTool& tool = AndroidTool::single(engine_);
  EXPECT_EQ(tool.GetVersion(), "");

  struct Case {
    const char* channel;  // nullptr: nothing stored
    bool kefu, more;
  };
  // Oppo shows both buttons, Vivo only the first; an unknown channel and a missing one show
  // neither.
  const Case cases[] = {{"Oppo", true, true}, {"Vivo", true, false}, {"Other", false, false}, {nullptr, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.channel ? c.channel : "(none)");
    if (c.channel) {
      Reply("SetVersion", c.channel);
      EXPECT_EQ(prefs().GetString("VersionNum"), c.channel);
      EXPECT_EQ(tool.GetVersion(), c.channel);
    } else {
      // Removes what the previous row stored, otherwise "Other" would still be read here.
      prefs().DeleteKey("VersionNum");
    }
    Node& kefu = world().CreateNode("KeFuBtn");
    Node& more = world().CreateNode("MoreGameBtn");
    // Both start hidden because UpdateVersion only ever switches buttons on; a button left visible
    // would pass whatever the channel.
    kefu.SetActive(false);
    more.SetActive(false);
    log_.Clear();
    tool.UpdateVersion(kefu, more);
    EXPECT_TRUE(log_.Contains("[info] zzz更新版本配置"));
    EXPECT_EQ(kefu.activeSelf(), c.kefu);
    EXPECT_EQ(more.activeSelf(), c.more);
  }

  // Nothing is ever hidden: a shown button stays shown on another channel.
  Node& kefu = world().CreateNode("KeFuBtn");
  Node& more = world().CreateNode("MoreGameBtn");
  // The last row deleted the key, so this stores a channel that shows no button.
  tool.SetVersion("Other");
  tool.UpdateVersion(kefu, more);
  EXPECT_TRUE(kefu.activeSelf());
  EXPECT_TRUE(more.activeSelf());
}

TEST_F(AndroidToolTest, ChannelPersistsAcrossLaunches) {
  AndroidTool::single(engine_).SetVersion("Vivo");
  // A second store on the same file sees the value while the first is still open, so SetVersion
  // has written it through without waiting for a shutdown.
  EXPECT_EQ(PrefsStore(root_ / "prefs.db").GetString("VersionNum"), "Vivo");
}

TEST_F(AndroidToolTest, AdvertComponentsRequestAnInterstitial) {
  bridge::RegisterBridgeComponents(engine_.registry());
  Node& button = world().CreateNode("PauseBtn");
  button.AddComponent<bridge::ButtonShowAD>();
  EXPECT_EQ(phone_.CountOf("ChaPing"), 0);
  EXPECT_EQ(button.SendMessage("ShowAD"), 1) << "a template's click binding reaches it by name";
  EXPECT_EQ(phone_.CountOf("ChaPing"), 1);

  Node& panel = world().CreateNode("WinPanel");
  panel.SetActive(false);
  panel.AddComponent<bridge::EnableShowAD>();
  // The component is added while its panel is inactive, so no enable happens and the count stays
  // at the button's one request.
  EXPECT_EQ(phone_.CountOf("ChaPing"), 1) << "not while its node is inactive";
  panel.SetActive(true);
  EXPECT_EQ(phone_.CountOf("ChaPing"), 2);
  panel.SetActive(false);
  panel.SetActive(true);
  EXPECT_EQ(phone_.CountOf("ChaPing"), 3) << "each activation asks again";
}

}  // namespace
}  // namespace burrow::testing
