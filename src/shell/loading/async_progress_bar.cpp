#include "shell/loading/async_progress_bar.h"

#include "platform/engine/content.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/loading/load_failed_notice.h"
#include "shell/panels/find_tool.h"

namespace burrow::shell {

namespace {
struct TipMsgListStatics {
  std::map<std::string, std::string> TipMsgs;
};
}  // namespace

std::map<std::string, std::string>& TipMsgList::TipMsgs() { return Engine::Current().State<TipMsgListStatics>().TipMsgs; }

void TipMsgList::AddTipMsgs() {
  auto& tips = TipMsgs();
  tips["LoadingTip1"] = "找不到AI时可以寻求提示哦";
  tips["LoadingTip2"] = "提示AI位置时记得看红色箭头哦";
  tips["LoadingTip3"] = "别忘了你可以变身的哦";
  tips["LoadingTip4"] = "躲藏模式长期呆着不动会触发警告暴露位置哦";
  tips["LoadingTip5"] = "躲藏模式一定时间内会触发警告暴露位置哦";
}

std::string ProgressLabel(float progress) {
  return std::to_string(static_cast<int>(progress * 100.0f)) + "%";
}

void AsyncProgressBar::Deserialize(const ContentFields& fields) {
  loadingBarName_ = fields.String("loadingBar", loadingBarName_);
  loadingTextName_ = fields.String("loadingText", loadingTextName_);
  ShowTime = fields.Float("showTime", ShowTime);
}

void AsyncProgressBar::DrawTip() { RandomValue = Engine::Current().random().Range(1, 6); }

void AsyncProgressBar::Start() {
  loadingBar = FindUITool::FindUIComponent<Image>(node(), loadingBarName_);
  loadingText = FindUITool::FindUIComponent<Text>(node(), loadingTextName_);
  TipMsgText = FindUITool::FindUIComponent<Text>(node(), "TipText");
  DrawTip();
  if (TipMsgList::TipMsgs().empty()) TipMsgList::AddTipMsgs();
  loadingBar->SetFillAmount(0);
  StartRoutine(AsyncLoading());
}

void AsyncProgressBar::Update() { ShowTipMsg(); }

Routine AsyncProgressBar::AsyncLoading() {
  operation = Engine::Current().scenes().LoadSceneAsync(nextSceneName);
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
    loadingBar->SetFillAmount(progress);
    loadingText->SetText(ProgressLabel(progress));
    if (progress >= 0.9f) {
      loadingBar->SetFillAmount(1);
      loadingText->SetText("100%");
      co_await WaitRealSeconds{1.0f};
      operation->SetAllowSceneActivation(true);
    }
    co_await WaitFrame{};
  }
}

void AsyncProgressBar::ShowTipMsg() {
  ShowTimer += Engine::Current().time().deltaTime();
  std::string tip = "Tips: " + TipMsgList::TipMsgs()["LoadingTip" + std::to_string(RandomValue)];
  // Written to the log when it changes, so a run shows what the player read.
  if (tip != TipMsgText->text()) log::Info(tip);
  TipMsgText->SetText(std::move(tip));
  if (ShowTimer >= ShowTime) {
    DrawTip();
    ShowTimer = 0;
  }
}

}  // namespace burrow::shell
