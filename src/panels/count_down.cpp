/*
 * Drives the countdown text from Clock and runs the match's time-over callback when the clock
 * reports the end. Update passes on the frame time and rewrites the text only when the tick
 * carries a label.
 */
#include "panels/count_down.h"

#include "match/match_state.h"
#include "platform/engine/node.h"
#include "platform/engine/engine.h"
#include "platform/ui/text.h"

namespace burrow::panels {
void CountDown::Awake() {
  IsTimeOver = false;
  CountdownText = node().GetComponent<burrow::Text>();
}

// A tick gives a label only once a second has run out, so the opening 00:45 is written here.
void CountDown::Start() { Label().SetText(CountdownClock::Label(Clock.Totaltime)); }

void CountDown::Update() {
  const CountdownTick tick = Clock.Tick(Engine::Current().time().deltaTime());
  if (tick.label) Label().SetText(*tick.label);
  if (tick.timeOver) TimeOver();
}

void CountDown::TimeOver() {
  if (IsTimeOver) return;
  // Marked first: a callback that fails is not run again every frame.
  IsTimeOver = true;
  const std::function<void()> callback = Match ? Match->TimeOverCallBack() : nullptr;
  if (!callback) throw EngineError("CountDown: the time ran out with no time-over callback registered");
  callback();
}

burrow::Text& CountDown::Label() const {
  if (!CountdownText) throw EngineError("CountDown: the HUD has no countdown text \"CountDown_Inter\"");
  return *CountdownText;
}

}  // namespace burrow::panels
