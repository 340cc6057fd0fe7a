/*
 * Builds the failure notice as a node tree of canvas, bar and label, and picks the scene to go to
 * afterwards. The component sits on the bar and counts down in Update until it removes the whole
 * tree. Only one notice is up at a time, because Show first looks for the bar by its node name.
 */
#include "shell/loading/load_failed_notice.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/node.h"
#include "platform/engine/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace burrow::shell {

void LoadFailedNotice::Show(World& world) {
  // Written to the log too, so a run shows what the player read.
  log::Info("notice: {}", kText);
  // The name must stay the one given to the bar below, or a second failure would stack another
  // notice on the first.
  if (const Handle<Node> shown = world.Find("LoadFailedNotice")) {
    if (const auto notice = shown->GetComponent<LoadFailedNotice>()) notice->remaining_ = kSeconds;
    return;
  }
  // Its own canvas over every other, kept across the scene switch that follows.
  Node& root = world.CreateNode("LoadFailedCanvas");
  world.MarkPersistent(root);
  root.AddComponent<RectTransform>();
  Canvas& canvas = root.AddComponent<Canvas>();
  canvas.SetSortingOrder(1000);
  canvas.SetScaleWithScreen(true);
  canvas.SetPortraitScaling({{720, 1280}, 0, 1280});

  Node& bar = world.CreateNode("LoadFailedNotice", &root);
  RectTransform& rect = bar.AddComponent<RectTransform>();
  // Anchored and pivoted at the top centre, so the offset of -40 puts the bar's top edge 40 units
  // below the canvas's top.
  rect.SetAnchors(Vec2(0.5f, 1), Vec2(0.5f, 1));
  rect.SetPivot(Vec2(0.5f, 1));
  rect.SetSizeDelta(Vec2(760, 64));
  rect.SetAnchoredPosition(Vec2(0, -40));
  // A portrait screen is narrower than the bar: it keeps inside it, below the top buttons.
  rect.SetPortraitPlacement({Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -140), Vec2(680, 64)});
  Image& back = bar.AddComponent<Image>();
  back.SetColor(Vec4(0.45f, 0.05f, 0.05f, 0.85f));
  back.SetRaycastTarget(false);
  bar.AddComponent<LoadFailedNotice>();

  Node& label = world.CreateNode("LoadFailedText", &bar);
  RectTransform& labelRect = label.AddComponent<RectTransform>();
  labelRect.SetAnchors(Vec2(0), Vec2(1));
  labelRect.SetSizeDelta(Vec2(-24, 0));
  Text& text = label.AddComponent<Text>();
  text.SetText(std::string(kText));
  text.SetFontSize(30);
  text.SetAlignment(Text::Alignment::MiddleCenter);
  text.SetColor(Vec4(1));
  text.SetRaycastTarget(false);
}

void LoadFailedNotice::Update() {
  remaining_ -= world().engine().time().unscaledDeltaTime();
  // The root is the canvas made in Show, so bar and label go with it.
  if (remaining_ <= 0) world().Destroy(node().root());
}

std::string SceneAfterFailedLoad(const std::string& from, const std::string& failed) {
  constexpr const char* kStartScene = "StartScene";
  // A scene that has just failed to load is not tried again: from "StartScene" with "StartScene"
  // failed gives "". From "BattleScene" with another scene failed gives "StartScene".
  if (!from.empty() && from != failed && from != "BattleScene") return from;
  return failed == kStartScene ? std::string() : std::string(kStartScene);
}

}  // namespace burrow::shell
