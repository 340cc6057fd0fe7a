/*
 * Turns a sound's clip path into a short line on screen. CaptionSound looks the path up in a fixed
 * table, checks the player's setting, then finds or builds the bar on the current scene's canvas
 * and hands it the text. The bar counts down by itself and goes inactive, ready for the next
 * caption.
 */
#include "shell/services/captions.h"

#include "platform/engine/engine.h"
#include "platform/engine/node.h"
#include "platform/engine/world.h"
#include "platform/ui/text.h"
#include "shell/flow/scene_lookup.h"
#include "shell/panels/find_tool.h"
#include "shell/services/game_settings.h"
#include "shell/services/resources_factory.h"

#include <array>
#include <utility>

namespace burrow::shell {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kCaptions{{
    {"Audios/RingDown", "[警报] 寻找者被叫到你这里来了!"},
    {"Audios/SeekerIn", "[警报] 寻找者进场了!"},
    {"Audios/OpenDoor", "[开门声]"},
    {"Audios/DisAppear", "[变身] 身体渐渐消失"},
    {"Audios/Appear", "[变回] 身体重新出现"},
    {"Audios/GameWin", "[胜利]"},
    {"Audios/GameOver", "[失败]"},
}};

struct CaptionState {
  Handle<Node> bar;  // on the canvas of the scene it was shown in; gone with that scene
};

Handle<CaptionBar> CurrentBar(Engine& engine) {
  Handle<Node>& bar = engine.State<CaptionState>().bar;
  // A reference into the engine's state, so a bar built below is remembered for the next caption.
  if (!bar) {
    const Handle<Node> canvas = FindSceneCanvas(engine);
    if (!canvas) return {};
    bar = ResourcesFactory::GetInstance(engine).GetUIPanel("UI/CaptionBar", canvas.Get());
    if (!bar) return {};
  }
  bar->SetAsLastSibling();  // over every panel
  return bar->GetComponent<CaptionBar>();
}

}  // namespace

std::optional<std::string_view> CaptionFor(std::string_view clipPath) {
  for (const auto& [clip, caption] : kCaptions)
    if (clip == clipPath) return caption;
  return std::nullopt;
}

void CaptionSound(Engine& engine, std::string_view clipPath) {
  const std::optional<std::string_view> caption = CaptionFor(clipPath);
  // Decided before the bar is fetched, so a sound without a caption never builds one.
  if (!caption || !Settings(engine).current().captions) return;
  if (const Handle<CaptionBar> bar = CurrentBar(engine)) bar->Show(*caption);
}

void CaptionBar::Show(std::string_view text) {
  node().SetActive(true);
  if (const auto label = FindUITool::FindUIComponent<Text>(node(), "CaptionText")) label->SetText(std::string(text));
  // A new caption replaces the text and restarts the full time, whatever was left of the last one.
  remaining_ = kSeconds;
}

void CaptionBar::Update() {
  remaining_ -= world().engine().time().unscaledDeltaTime();
  if (remaining_ <= 0) node().SetActive(false);
}

}  // namespace burrow::shell
