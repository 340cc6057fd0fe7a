// The match countdown on the HUD's countdown text: 45 seconds of game time, one callback when
// they run out. The label lags the count by a second (see CountdownClock).
#pragma once

#include "panels/countdown_clock.h"
#include "platform/engine/component.h"

#include <functional>

namespace burrow {
class Text;
}

namespace burrow::match {
class MatchState;
}

namespace burrow::panels {

class CountDown : public Behaviour {
  BURROW_COMPONENT(CountDown)
 public:
  // Runs the match's TimeOverCallBack (what the end of the time means) the first time only.
  void TimeOver();
  // A minute more (nothing in the match offers it yet).
  void PlusTimeCallBack() { Clock.PlusTime(); }

  int Totaltime() const { return Clock.Totaltime; }
  float Intervaletime() const { return Clock.Intervaletime; }

  CountdownClock Clock;
  Handle<burrow::Text> CountdownText;  // the text on its own node
  bool IsTimeOver = false;
  match::MatchState* Match = nullptr;  // the match it counts down, given by the HUD

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  burrow::Text& Label() const;  // EngineError without the HUD's text
};

}  // namespace burrow::panels
