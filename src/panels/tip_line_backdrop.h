// The dark band behind the HUD's tip line: shown only while the line has text, and as wide
// as the text, so an empty line leaves the house in view and a tip reads over any wall.
#pragma once

#include "panels/text_follower.h"

namespace burrow {
class Image;
}

namespace burrow::panels {

class TipLineBackdrop : public TextFollower {
  BURROW_COMPONENT(TipLineBackdrop)
 public:
  TipLineBackdrop() : TextFollower("TipMessage_Inter") {}
  // Content fields: "text" (the tip line) and "padding" (pixels beyond the text each side).
  void Deserialize(const ContentFields& fields) override;

 protected:
  void Follow(Text& text) override;

 private:
  float padding_ = 120;
};

}  // namespace burrow::panels
