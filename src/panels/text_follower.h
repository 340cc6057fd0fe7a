// The base of the HUD's small text decorations: finds its text below its node at its first
// frame and follows it after every update of each frame has written it.
#pragma once

#include "platform/engine/component.h"

#include <string>

namespace burrow {
class Text;
}

namespace burrow::panels {

class TextFollower : public Behaviour {
 public:
  // Content field: "text", the name of the descendant holding the text.
  void Deserialize(const ContentFields& fields) override;

 protected:
  explicit TextFollower(std::string textName) : textName_(std::move(textName)) {}
  void Start() override;
  void LateUpdate() override;

  // Once, when the text is found.
  virtual void Found(Text&) {}
  // Every frame, with what the frame wrote.
  virtual void Follow(Text& text) = 0;

 private:
  std::string textName_;
  Handle<Text> text_;
};

}  // namespace burrow::panels
