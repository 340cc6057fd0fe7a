// The game's side of the wire to the phone's native layer (the Android activity). One
// persistent node "AndroidObj" carries the AndroidTool singleton: outgoing calls become named
// Java methods (through platform/native), and the native layer answers with by-name messages
// to that node ("AdSuccessCallBack", "SetVersion").
//
//   bridge::AndroidTool::single(engine).Ad2Func();                 // an interstitial advert
//   bridge::AndroidTool::single(engine).CallAdEvent(bridge::AndroidToolEnum::VideoClick,
//                                                   bridge::AdCallBack([] { /* reward */ }));
//
// Every call runs on the engine's main thread. There is one per engine, made on first use in
// the engine the caller runs in (its node's, its panel's), and its node survives scene changes.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace burrow {
class Engine;
class Node;
}

namespace burrow::bridge {

// The advert kinds; the value travels on the wire in decimal.
enum class AndroidToolEnum : std::int32_t {
  None = 0,
  VideoClick = 1,
  whosyourdaddy = 2,
  KillAll = 3,
  TP = 4,
  NBWeapon = 5,
  Respawn = 6,
};
inline constexpr int kAndroidToolEnumCount = 7;

// "VideoClick" for VideoClick; "" for a value outside the kinds.
std::string_view AndroidToolEnumName(AndroidToolEnum kind);

// A callback without arguments that may hold several subscribers, run in subscription order.
// Subscribers are compared by identity: a copy of an AdCallBack holds the same subscribers,
// so it can be used to remove them again.
class AdCallBack {
 public:
  AdCallBack() = default;
  // One subscriber (an empty function makes an empty callback).
  AdCallBack(std::function<void()> subscriber);  // NOLINT: implicit, like a delegate

  AdCallBack& operator+=(const AdCallBack& other);
  // Removes every subscriber of `other`.
  AdCallBack& operator-=(const AdCallBack& other);

  bool empty() const { return subscribers_.empty(); }
  std::size_t size() const { return subscribers_.size(); }
  // Runs the subscribers of this moment in order; a subscriber may change the registry.
  void operator()() const;

 private:
  std::vector<std::shared_ptr<const std::function<void()>>> subscribers_;
};

class AndroidTool : public Behaviour {
  BURROW_COMPONENT(AndroidTool)
 public:
  // Node name, and the Java method names of the wire.
  static constexpr std::string_view objName = "AndroidObj";
  static constexpr std::string_view gameVideo1 = "GameVideo1";
  static constexpr std::string_view gameVideo2 = "ChaPing";
  static constexpr std::string_view gameVideo3 = "BtnChaPing";
  static constexpr std::string_view gameVideo4 = "KeFu";
  static constexpr std::string_view gameVideo5 = "MoreGame";
  static constexpr std::string_view gameVideo6 = "LumoToAndroidExit";
  static constexpr std::string_view gameVideo7 = "TimerAD";
  static constexpr std::string_view gameVideo8 = "DeleteAllAD";
  static constexpr std::string_view Version = "Version";
  static constexpr std::string_view YinSi = "Hide";
  static constexpr std::string_view Quit = "QuitGame";
  // Preferences key of the distribution channel.
  static constexpr std::string_view kVersionKey = "VersionNum";

  // The engine's one: on first use (or after its node was destroyed) makes the node
  // "AndroidObj" in `engine`, marks it persistent and adds the component.
  static AndroidTool& single(Engine& engine);
  // The engine's one, or an empty handle before the first single(engine).
  static Handle<AndroidTool> Existing(Engine& engine);

  // Outgoing calls: a log line, then the Java method (nothing comes back through the call).
  void Ad1Func(AndroidToolEnum kind);  // "GameVideo1" with the kind in decimal
  void Ad2Func();                      // "ChaPing": interstitial
  void Ad3Func();                      // "BtnChaPing"
  void KeFu();
  void MoreGame();
  void QuitGame();
  void YinSiButton();   // "Hide": the privacy policy
  void ExitCallBack();  // "LumoToAndroidExit"
  void TimerAD();
  void DeleteAllAD();
  void IniVersion();  // "Version": asks for the channel, answered by SetVersion

  // Callback registry. CallAdEvent replaces the kind's callback, then requests the video.
  void CallAdEvent(AndroidToolEnum kind, AdCallBack callBack);
  void RemoveEvent(AndroidToolEnum kind, const AdCallBack& callBack);
  // The callback registered for a kind (empty when none, or for a value outside the kinds).
  AdCallBack RegisteredCallBack(AndroidToolEnum kind) const;

  // Entry points of the native layer (also reachable as by-name messages to "AndroidObj").
  // AdSuccessCallBack raises EngineError, changing nothing, for text that is no decimal
  // 32-bit number, a number outside the kinds, or a kind without callback
  // ("此委托没有数据<kind name>"); delivered as a message, the failure is one error line.
  void AdSuccessCallBack(std::string_view iStr);
  void SetVersion(std::string_view channel);

  // The channel last reported by the native layer, "" when none.
  std::string GetVersion() const;
  // Shows the channel's buttons: "Vivo" the customer-service one, "Oppo" both; never hides.
  void UpdateVersion(Node& kefu, Node& moregame) const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Send(std::string_view logLine, std::string_view method);

  std::map<std::int32_t, AdCallBack> actions;
};

// The interstitial on a button: its "ShowAD" message (bound to a click in a template).
class ButtonShowAD : public Behaviour {
  BURROW_COMPONENT(ButtonShowAD)
 public:
  void ShowAD();

 protected:
  void Awake() override;
};

// The interstitial whenever its node is activated (or the component enabled).
class EnableShowAD : public Behaviour {
  BURROW_COMPONENT(EnableShowAD)

 protected:
  void OnEnable() override;
};

}  // namespace burrow::bridge
