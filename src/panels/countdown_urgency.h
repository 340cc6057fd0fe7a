// The countdown's last seconds in red: the label turns to `color` once it reads `from` seconds
// or fewer, so a glance at the top of the screen tells how close the end is.
#pragma once

#include "panels/text_follower.h"
#include "platform/engine/math.h"

#include <optional>
#include <string_view>

namespace burrow::panels {

// The seconds an "mm:ss" label shows; nothing for any other text.
std::optional<int> LabelSeconds(std::string_view label);

class CountdownUrgency : public TextFollower {
  BURROW_COMPONENT(CountdownUrgency)
 public:
  CountdownUrgency() : TextFollower("CountDown_Inter") {}
  // Content fields: "text" (the label), "from" (seconds), "color".
  void Deserialize(const ContentFields& fields) override;

 protected:
  void Found(Text& text) override;
  void Follow(Text& text) override;

 private:
  int from_ = 10;
  Vec4 color_{1.0f, 0.35f, 0.35f, 1.0f};
  Vec4 calm_{1, 1, 1, 1};  // the label's own colour
};

}  // namespace burrow::panels
