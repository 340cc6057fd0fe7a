/*
 * Small behaviours driven by messages, enabling and clicks. Awake ties message names to methods,
 * so a template's button has to send exactly these strings; the privacy buttons then go straight
 * to the native layer, while the notice changes the engine's time scale, which the whole game
 * shares.
 */
#include "frontend/start_components.h"

#include "frontend/native_calls.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/node.h"
#include "platform/engine/world.h"
#include "platform/ui/button.h"

#include <string>

namespace burrow::frontend {

// ---------------------------------------------------------------- YinSi

void YinSi::Awake() {
  OnMessage("Quit", [this] { Quit(); });
  OnMessage("Hide", [this] { Hide(); });
  OnMessage("Kefu", [this] { Kefu(); });
  OnMessage("More", [this] { More(); });
}

void YinSi::Quit() { native_calls::QuitGame(world().engine()); }
void YinSi::Hide() { native_calls::PrivacyPolicy(world().engine()); }
void YinSi::Kefu() { native_calls::CustomerService(world().engine()); }
void YinSi::More() { native_calls::MoreGames(world().engine()); }

// ---------------------------------------------------------------- TipsPanel

void TipsPanel::Awake() {
  OnMessage("Click", [this] { Click(); });
}

// Done on enabling and not in Awake, so the game freezes again each time the notice is shown.
void TipsPanel::OnEnable() { world().engine().time().SetTimeScale(0.0f); }

void TipsPanel::Click() {
  // Sets normal speed outright; a different scale from before the notice is not restored.
  world().engine().time().SetTimeScale(1.0f);
  node().SetActive(false);
  log::Info("{}", node().name());
}

// ---------------------------------------------------------------- DynamicBtn

void DynamicBtn::Start() {
  Buttons.clear();
  for (int i = 0; i < 3; ++i) {
    const std::string name = "Button" + std::to_string(i);
    const Handle<Node> found = world().Find(name);
    const Handle<Button> button = found ? found->GetComponent<Button>() : Handle<Button>();
    // A missing test button is skipped rather than leaving a hole the loop below would use.
    if (!button) {
      log::Error("DynamicBtn: no button \"{}\"", name);
      continue;
    }
    Buttons.push_back(button);
  }
  // The captured j is the place in Buttons: with "Button1" missing, "Button2" logs 1.
  for (std::size_t j = 0; j < Buttons.size(); ++j)
    Buttons[j]->onClick().AddListener([j] { log::Info("当前点击的按钮{}", j); });
}

}  // namespace burrow::frontend
