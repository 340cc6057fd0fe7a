/*
 * Loads the next scene in the background while the screen shows a bar, a percentage and a changing
 * tip. Start resolves the widgets, then starts AsyncLoading, which drives the load and the label;
 * Update moves the tip and the bar each frame. The two sides share `operation` and `holdStart_`:
 * the routine sets them, the bar only reads them. `nextSceneName` has to be set before Start, as
 * the routine loads it.
 */
#include "shell/loading/async_progress_bar.h"

#include "platform/engine/content.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/loading/load_failed_notice.h"
#include "shell/panels/find_tool.h"

#include <algorithm>

namespace burrow::shell {

namespace {
struct TipMsgListStatics {
  std::map<std::string, std::string> TipMsgs;
};
}  // namespace

std::map<std::string, std::string>& TipMsgList::TipMsgs(Engine& engine) { return engine.State<TipMsgListStatics>().TipMsgs; }

void TipMsgList::AddTipMsgs(Engine& engine) {
  auto& tips = TipMsgs(engine);
  tips["LoadingTip1"] = "找不到AI时可以寻求提示哦";
  tips["LoadingTip2"] = "提示AI位置时记得看红色箭头哦";
  tips["LoadingTip3"] = "别忘了你可以变身的哦";
  tips["LoadingTip4"] = "躲藏模式长期呆着不动会触发警告暴露位置哦";
  tips["LoadingTip5"] = "躲藏模式一定时间内会触发警告暴露位置哦";
}

// Truncates, not rounds: 0.456 gives "45%".
std::string ProgressLabel(float progress) {
  return std::to_string(static_cast<int>(progress * 100.0f)) + "%";
}

namespace {
constexpr float kHoldSeconds = 1.0f;
constexpr float kWorkShare = 0.9f;
constexpr float kBarEasePerSecond = 10.0f;
}  // namespace

// Load finished and half the hold passed: 0.9 * 1 + 0.1 * 0.5 = 0.95. Clamping keeps a hold that
// runs past its second from pushing the bar beyond 1.
float LoadBarTarget(float workDone, float holdPassed) {
  return kWorkShare * std::clamp(workDone, 0.0f, 1.0f) + (1 - kWorkShare) * std::clamp(holdPassed, 0.0f, 1.0f);
}

// Covers a share of the remaining gap: from 0.5 toward 1 with dt 0.02 the share is 0.2, giving
// 0.6. From dt 0.1 on the share is capped at 1, so a slow frame lands on the target and not past
// it.
float EaseLoadBar(float shown, float target, float dt) {
  if (target <= shown) return shown;
  return shown + (target - shown) * std::min(1.0f, dt * kBarEasePerSecond);
}

void AsyncProgressBar::Deserialize(const ContentFields& fields) {
  loadingBarName_ = fields.String("loadingBar", loadingBarName_);
  loadingTextName_ = fields.String("loadingText", loadingTextName_);
  ShowTime = fields.Float("showTime", ShowTime);
}

void AsyncProgressBar::DrawTip() { RandomValue = world().engine().random().Range(1, 6); }

void AsyncProgressBar::Start() {
  loadingBar = FindUITool::FindUIComponent<Image>(node(), loadingBarName_);
  loadingText = FindUITool::FindUIComponent<Text>(node(), loadingTextName_);
  TipMsgText = FindUITool::FindUIComponent<Text>(node(), "TipText");
  DrawTip();
  if (TipMsgList::TipMsgs(world().engine()).empty()) TipMsgList::AddTipMsgs(world().engine());
  loadingBar->SetFillAmount(0);
  StartRoutine(AsyncLoading());
}

void AsyncProgressBar::Update() {
  ShowTipMsg();
  ShowLoadBar();
}

void AsyncProgressBar::ShowLoadBar() {
  // Empty until the routine has requested the scene.
  if (!operation) return;
  const Time& time = world().engine().time();
  const float hold = holdStart_ < 0 ? 0.0f : (time.realtimeSinceStartup() - holdStart_) / kHoldSeconds;
  barShown_ = EaseLoadBar(barShown_, LoadBarTarget(operation->workDone(), hold), time.unscaledDeltaTime());
  loadingBar->SetFillAmount(barShown_);
}

Routine AsyncProgressBar::AsyncLoading() {
  operation = world().engine().scenes().LoadSceneAsync(nextSceneName);
  // Held back at once, so the scene cannot come in before the hold below has passed.
  operation->SetAllowSceneActivation(false);
  for (;;) {
    if (operation->isDone()) {
      // A scene that cannot load (its error line names the file) must not hold the player at
      // 100% for ever: a notice, and whoever opened this screen takes the game elsewhere.
      if (!operation->succeeded()) {
        LoadFailedNotice::Show(world());
        if (onLoadFailed) onLoadFailed();
      }
      co_return;
    }
    const float progress = operation->progress();
    loadingText->SetText(ProgressLabel(progress));
    if (progress >= 0.9f) {
      loadingText->SetText("100%");
      // Set only once: if the load is still not done after activation is allowed, the loop comes
      // through here again, and the bar's hold share must not restart.
      if (holdStart_ < 0) holdStart_ = world().engine().time().realtimeSinceStartup();
      co_await WaitRealSeconds{kHoldSeconds};
      operation->SetAllowSceneActivation(true);
    }
    co_await WaitFrame{};
  }
}

// The number picks the key, so 3 reads "LoadingTip3"; operator[] would insert an empty text for a
// number outside the table. A new number is drawn after the text is set, so it shows from the next
// frame.
void AsyncProgressBar::ShowTipMsg() {
  ShowTimer += world().engine().time().deltaTime();
  std::string tip = "Tips: " + TipMsgList::TipMsgs(world().engine())["LoadingTip" + std::to_string(RandomValue)];
  // Written to the log when it changes, so a run shows what the player read.
  if (tip != TipMsgText->text()) log::Info(tip);
  TipMsgText->SetText(std::move(tip));
  if (ShowTimer >= ShowTime) {
    DrawTip();
    ShowTimer = 0;
  }
}

}  // namespace burrow::shell
