// The dark band behind the HUD's tip line: shown only while the line has text, and as wide
// as the text, so an empty line leaves the house in view and a tip reads over any wall.
#pragma once

#include "platform/engine/component.h"

namespace burrow {
class Image;
class Text;
}  // namespace burrow

namespace burrow::panels {

class TipLineBackdrop : public Behaviour {
  BURROW_COMPONENT(TipLineBackdrop)
 public:
  // Content fields: "text" (the name of the descendant whose text it backs) and "padding"
  // (pixels beyond the text on each side).
  void Deserialize(const ContentFields& fields) override;

 protected:
  void Start() override;
  // After every update of the frame has written the line.
  void LateUpdate() override;

 private:
  std::string textName_ = "TipMessage_Inter";
  float padding_ = 120;
  Handle<Text> text_;
  Handle<Image> band_;
};

}  // namespace burrow::panels
