// The match countdown on the HUD's countdown text: 45 seconds of game time, one callback when
// they run out. The label lags the count by a second (see CountdownClock).
#pragma once

#include "panels/countdown_clock.h"
#include "platform/engine/component.h"

#include <functional>

namespace burrow {
class Text;
}

namespace burrow::panels {

class CountDown : public Behaviour {
  BURROW_COMPONENT(CountDown)
 public:
  // What the end of the time means; set by the battle flow at match start, emptied at its end.
  static std::function<void()>& TimeOverCallBack();

  // Runs the callback the first time only.
  void TimeOver();
  // A minute more (nothing in the match offers it yet).
  void PlusTimeCallBack() { Clock.PlusTime(); }

  int Totaltime() const { return Clock.Totaltime; }
  float Intervaletime() const { return Clock.Intervaletime; }

  CountdownClock Clock;
  Handle<burrow::Text> CountdownText;
  bool IsTimeOver = false;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  burrow::Text& Label() const;  // EngineError without the HUD's text
};

}  // namespace burrow::panels
