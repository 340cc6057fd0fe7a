/*
 * Turns the game's requests into named native methods and routes the native layer's named messages
 * back to stored callbacks. An advert request stores its callback under the kind's number and
 * sends that number as decimal text; the success message brings the number back, and the same map
 * yields the callback to run. Awake fills that map and binds the message names, so it has to run
 * before a message can be answered. The distribution channel takes a separate path: SetVersion
 * writes it to the preferences, from which UpdateVersion later decides which buttons to show.
 */
#include "bridge/android_tool.h"

#include "platform/engine/engine.h"
#include "platform/engine/error.h"
#include "platform/engine/log.h"
#include "platform/engine/node.h"
#include "platform/engine/world.h"
#include "platform/native/native.h"
#include "platform/prefs/prefs_store.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fmt/format.h>

namespace burrow::bridge {

namespace {

// Indexed by the enumeration's value, so the order must match AndroidToolEnum. A kind added with
// the count raised but no name here would still compile and get an empty name.
constexpr std::array<std::string_view, kAndroidToolEnumCount> kKindNames = {
    "None", "VideoClick", "whosyourdaddy", "KillAll", "TP", "NBWeapon", "Respawn"};

// The engine's tool lives on a node of that engine, which also holds the handle to it: a
// new engine starts without one.
struct AndroidToolStatics {
  // Becomes invalid when the node is destroyed, which is how single() knows to make another.
  Handle<AndroidTool> single;
};

Handle<AndroidTool>& Single(Engine& engine) { return engine.State<AndroidToolStatics>().single; }

// A decimal 32-bit integer with an optional sign and surrounding blanks, as the phone sends
// it; anything else is refused.
std::int32_t ParseKind(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  std::string_view digits = text;
  // std::from_chars reads a leading minus but not a plus, so the plus is taken off by hand.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  std::int32_t value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The whole text must be used up: "12x" stops at the x and is refused, and "4294967296" fails as
  // out of range. The last test catches "+-5": once the plus is gone, "-5" would parse, but the
  // moved start shows that a sign was already taken. The empty check comes first, so front() is
  // not reached on "+" or blank text.
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() ||
      (digits.data() != text.data() && digits.front() == '-'))
    throw EngineError(fmt::format("AdSuccessCallBack: '{}' is no decimal 32-bit number", text));
  return value;
}

}  // namespace

std::string_view AndroidToolEnumName(AndroidToolEnum kind) {
  const auto value = static_cast<std::int32_t>(kind);
  // A cast can produce a value outside the kinds, negative ones included, so both ends are checked
  // before indexing.
  if (value < 0 || value >= kAndroidToolEnumCount) return {};
  return kKindNames[static_cast<std::size_t>(value)];
}

// --- AdCallBack -------------------------------------------------------------------------

AdCallBack::AdCallBack(std::function<void()> subscriber) {
  if (subscriber) subscribers_.push_back(std::make_shared<const std::function<void()>>(std::move(subscriber)));
}

// Duplicates are kept: a callback added twice runs twice. The function objects are shared with
// `other`, not cloned, which is what lets operator-= recognise them later.
AdCallBack& AdCallBack::operator+=(const AdCallBack& other) {
  // Inserting a vector's own range into itself is undefined, so `a += a` needs this copy;
  // subscribers x, y then become x, y, x, y.
  const auto copy = other.subscribers_;  // `other` may be this one
  subscribers_.insert(subscribers_.end(), copy.begin(), copy.end());
  return *this;
}

// Compares pointers, not what the functions do: two callbacks built separately from the same
// lambda don't remove each other. A subscriber that was added twice loses both entries at once.
AdCallBack& AdCallBack::operator-=(const AdCallBack& other) {
  const auto copy = other.subscribers_;
  std::erase_if(subscribers_, [&](const auto& s) { return std::find(copy.begin(), copy.end(), s) != copy.end(); });
  return *this;
}

// An exception from one subscriber leaves the loop, so those after it don't run.
void AdCallBack::operator()() const {
  const auto snapshot = subscribers_;  // a subscriber may replace or remove this callback
  for (const auto& subscriber : snapshot) (*subscriber)();
}

// --- AndroidTool ------------------------------------------------------------------------

AndroidTool& AndroidTool::single(Engine& engine) {
  Handle<AndroidTool>& single = Single(engine);
  if (!single) {
    World& world = engine.world();
    Node& node = world.CreateNode(std::string(objName));
    world.MarkPersistent(node);
    single = Handle<AndroidTool>(&node.AddComponent<AndroidTool>());
  }
  return *single;
}

Handle<AndroidTool> AndroidTool::Existing(Engine& engine) { return Single(engine); }

void AndroidTool::Awake() {
  actions.clear();
  // Gives kinds 0 to 6 an empty callback each, so that AdSuccessCallBack can tell an unknown
  // number (no entry) from a known kind with nothing registered (empty entry).
  for (std::int32_t kind = 0; kind < kAndroidToolEnumCount; ++kind) actions.emplace(kind, AdCallBack());

  // What the native layer may call by name on this node.
  OnMessage("AdSuccessCallBack", [this](std::string_view arg) { AdSuccessCallBack(arg); });
  OnMessage("SetVersion", [this](std::string_view arg) { SetVersion(arg); });
  OnMessage("Ad2Func", std::function<void()>([this] { Ad2Func(); }));
  OnMessage("Ad3Func", std::function<void()>([this] { Ad3Func(); }));
  OnMessage("KeFu", std::function<void()>([this] { KeFu(); }));
  OnMessage("MoreGame", std::function<void()>([this] { MoreGame(); }));
  OnMessage("QuitGame", std::function<void()>([this] { QuitGame(); }));
  OnMessage("YinSiButton", std::function<void()>([this] { YinSiButton(); }));
  OnMessage("ExitCallBack", std::function<void()>([this] { ExitCallBack(); }));
  OnMessage("TimerAD", std::function<void()>([this] { TimerAD(); }));
  OnMessage("DeleteAllAD", std::function<void()>([this] { DeleteAllAD(); }));
  OnMessage("IniVersion", std::function<void()>([this] { IniVersion(); }));
}

void AndroidTool::OnDestroy() {
  Handle<AndroidTool>& single = Single(world().engine());
  // Clears the engine's handle only if it still refers to this component; destroying some other
  // AndroidTool must not drop the current one.
  if (single.TryGet() == this) single = {};
}

void AndroidTool::Send(std::string_view logLine, std::string_view method) {
  log::Info(logLine);
  native::Call(method);
}

// VideoClick goes out as "1", and the success message must carry the same number to reach its
// callback.
void AndroidTool::Ad1Func(AndroidToolEnum kind) {
  log::Info("视频广告{}", AndroidToolEnumName(kind));
  native::Call(gameVideo1, std::to_string(static_cast<std::int32_t>(kind)));
}

void AndroidTool::Ad2Func() { Send("插屏广告", gameVideo2); }
void AndroidTool::Ad3Func() { Send("按钮插屏广告", gameVideo3); }
void AndroidTool::KeFu() { Send("联系客服", gameVideo4); }
void AndroidTool::MoreGame() { Send("更多精彩", gameVideo5); }
void AndroidTool::QuitGame() { Send("退出游戏", Quit); }
void AndroidTool::YinSiButton() { Send("隐私政策", YinSi); }
void AndroidTool::ExitCallBack() { Send("退出广告", gameVideo6); }
void AndroidTool::TimerAD() { Send("计时广告", gameVideo7); }
void AndroidTool::DeleteAllAD() { Send("删除广告", gameVideo8); }
void AndroidTool::IniVersion() { Send("选择版本", Version); }

// The callback is stored before the request, so even an answer that arrives during the call finds
// it. There is one slot per kind: if a second request of the same kind is made before the first is
// answered, both answers run the second callback.
void AndroidTool::CallAdEvent(AndroidToolEnum kind, AdCallBack callBack) {
  actions[static_cast<std::int32_t>(kind)] = std::move(callBack);
  Ad1Func(kind);
}

// Works only with a copy of the registered callback or of one of its parts, as subscribers match
// by identity. The map entry stays, possibly empty.
void AndroidTool::RemoveEvent(AndroidToolEnum kind, const AdCallBack& callBack) {
  const auto it = actions.find(static_cast<std::int32_t>(kind));
  if (it != actions.end()) it->second -= callBack;
}

// Returns a copy: adding or removing subscribers on it leaves the registry as it is.
AdCallBack AndroidTool::RegisteredCallBack(AndroidToolEnum kind) const {
  const auto it = actions.find(static_cast<std::int32_t>(kind));
  return it == actions.end() ? AdCallBack() : it->second;
}

void AndroidTool::AdSuccessCallBack(std::string_view iStr) {
  const std::int32_t value = ParseKind(iStr);
  const auto it = actions.find(value);
  if (it == actions.end()) throw EngineError(fmt::format("AdSuccessCallBack: no advert kind {}", value));
  if (it->second.empty())
    throw EngineError(fmt::format("此委托没有数据{}", AndroidToolEnumName(static_cast<AndroidToolEnum>(value))));
  // The entry stays: a later report of the same kind runs it again.
  const AdCallBack callBack = it->second;
  callBack();
}

// Stores the text unchecked; UpdateVersion compares it exactly, case included.
void AndroidTool::SetVersion(std::string_view channel) {
  world().engine().Service<PrefsStore>().SetString(kVersionKey, channel);
}

std::string AndroidTool::GetVersion() const { return world().engine().Service<PrefsStore>().GetString(kVersionKey, ""); }

// For any other channel, "" included, both nodes keep the state they had.
void AndroidTool::UpdateVersion(Node& kefu, Node& moregame) const {
  log::Info("zzz更新版本配置");
  const std::string channel = GetVersion();
  if (channel == "Vivo") {
    kefu.SetActive(true);
  } else if (channel == "Oppo") {
    moregame.SetActive(true);
    kefu.SetActive(true);
  }
}

// --- Companions -------------------------------------------------------------------------

void ButtonShowAD::Awake() { OnMessage("ShowAD", std::function<void()>([this] { ShowAD(); })); }

void ButtonShowAD::ShowAD() { AndroidTool::single(world().engine()).Ad2Func(); }

void EnableShowAD::OnEnable() { AndroidTool::single(world().engine()).Ad2Func(); }

}  // namespace burrow::bridge
