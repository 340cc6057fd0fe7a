// The loading screen: loads the next engine scene in the background with its activation
// held, shows progress as a filled bar and a percentage, holds the finished scene for one
// real second at "100%", then lets it in. A tip from a table of five rotates meanwhile. The
// bar follows the load's real work and then the hold, so it fills as the scene comes in. When
// the load fails, it shows a notice and calls `onLoadFailed`.
#pragma once

#include "platform/engine/async_operation.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace burrow {
class Engine;
class Image;
class Text;
}  // namespace burrow

namespace burrow::shell {

struct TipMsgList {
  // One table per engine, empty until the first loading screen fills it.
  static std::map<std::string, std::string>& TipMsgs(Engine& engine);
  // Assigns the five tips; calling it again overwrites the same five.
  static void AddTipMsgs(Engine& engine);
};

// The label for a load progress: "0%" to "89%"; from 0.9 on the step shows "100%" instead.
std::string ProgressLabel(float progress);

// Where the bar heads: most of it the load's work done, the rest the share of the hold that
// has passed (both 0 to 1), so it is full just as the scene is let in.
float LoadBarTarget(float workDone, float holdPassed);
// The bar one frame of `dt` seconds later: eased toward `target`, never back.
float EaseLoadBar(float shown, float target, float dt);

class AsyncProgressBar : public Behaviour {
  BURROW_COMPONENT(AsyncProgressBar)
 public:
  // Content fields: "loadingBar" and "loadingText" (names of descendants with a filled
  // Image and a Text), "showTime" (seconds per tip, default 3).
  void Deserialize(const ContentFields& fields) override;

  std::string nextSceneName;
  Handle<Image> loadingBar;
  Handle<Text> loadingText;
  std::shared_ptr<AsyncOperation> operation;
  std::function<void()> onLoadFailed;
  Handle<Text> TipMsgText;
  std::int32_t RandomValue = 1;
  float ShowTimer = 0;
  float ShowTime = 3;

  Routine AsyncLoading();
  void ShowTipMsg();
  // The bar's step, every frame: it keeps moving while the routine waits out the hold.
  void ShowLoadBar();

 protected:
  void Start() override;
  void Update() override;

 private:
  void DrawTip();
  std::string loadingBarName_ = "LoadingBar";
  std::string loadingTextName_ = "LoadingText";
  float barShown_ = 0;
  float holdStart_ = -1;  // real time the hold began, -1 before it
};

}  // namespace burrow::shell
