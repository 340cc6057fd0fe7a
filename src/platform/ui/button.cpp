/*
 * Reads a button's click bindings from content and carries out a click: log line first, then code
 * listeners, then the by-name messages.
 */
#include "platform/ui/button.h"

#include "platform/engine/content.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace burrow {

void Button::Deserialize(const ContentFields& fields) {
  DeserializeSelectable(fields);
  // A present "onClick" replaces the whole list, even when it is empty; an absent one keeps the
  // calls already held.
  if (fields.Has("onClick")) {
    messageCalls_.clear();
    for (const ContentFields& call : fields.Objects("onClick")) {
      MessageCall entry{call.String("node"), call.String("method"), call.String("argument")};
      if (entry.node.empty()) call.Fail("node", "a click message needs a node name");
      if (entry.method.empty()) call.Fail("method", "a click message needs a method");
      messageCalls_.push_back(std::move(entry));
    }
  }
  clickLog_ = fields.String("clickLog", clickLog_);
}

void Button::OnPointerClick(const PointerEvent&) {
  if (!IsInteractable()) return;
  if (!clickLog_.empty()) log::Info(clickLog_);
  // A listener may destroy this button (a scene change): the calls are copied first.
  const auto calls = messageCalls_;
  // No member is read after this call, since the listeners may have destroyed the button; the loop
  // uses the local copy and the engine.
  onClick_.Invoke();
  for (const MessageCall& call : calls) Engine::Current().SendMessage(call.node, call.method, call.argument);
}

}  // namespace burrow
