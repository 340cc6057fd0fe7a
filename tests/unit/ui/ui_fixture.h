// An engine with the input and UI modules installed as the game installs them, and helpers
// to build a UI from JSON and press fingers through the real input queue.
#pragma once

#include "../engine/engine_fixture.h"

#include "platform/engine/module_context.h"
#include "platform/engine/resources.h"
#include "platform/input/input.h"
#include "platform/input/input_module.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_module.h"
#include "platform/ui/ui_system.h"

namespace burrow::testing {

class UiTest : public EngineTest {
 protected:
  UiTest() {
    options_.headless = true;
    ModuleContext context{engine_, options_, nullptr};
    InstallInput(context);
    InstallUi(context);
    engine_.scenes();  // the scene the fixture's nodes go into
    world().SetActiveScene(world().CreateScene("Test"));
  }

  // Instantiates a template given as JSON text; fails the test when it does not load.
  Node& Build(const std::string& json) {
    static int counter = 0;
    const std::string path = "UiTest/T" + std::to_string(counter++);
    WriteContent(path + ".json", json);
    const auto node = engine_.resources().Instantiate(path);
    if (!node) throw std::runtime_error("template did not load: " + json);
    return *node;
  }
  Node& Named(const std::string& name) { return *world().Find(name); }

  Input& input() { return engine_.Service<Input>(); }
  UiSystem& ui() { return engine_.Service<UiSystem>(); }
  EventSystem& events() { return engine_.Service<EventSystem>(); }

  // A press and release at one point, run through frames until delivered.
  void Tap(Vec2 at, int finger = 0) {
    input().PointerDown(finger, at);
    input().PointerUp(finger, at);
    Frames(2);
  }

  ModuleOptions options_;
};

// A full-screen canvas wrapper: `children` is a JSON array of nodes.
inline std::string CanvasJson(const std::string& children) {
  return R"({"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": )" +
         children + "}";
}

// A node at a screen rect (anchored to the canvas's lower-left corner, pivot lower-left).
inline std::string RectJson(float x, float y, float w, float h) {
  return R"({"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [)" +
         std::to_string(x) + ", " + std::to_string(y) + R"(], "sizeDelta": [)" + std::to_string(w) + ", " +
         std::to_string(h) + "]}";
}

// Records the pointer events its node receives as "<label>.<event>".
class PointerProbe : public Behaviour,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IDragHandler {
  BURROW_COMPONENT(PointerProbe)
 public:
  PointerProbe(std::vector<std::string>* journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  void OnPointerDown(const PointerEvent&) override { Note("down"); }
  void OnPointerUp(const PointerEvent&) override { Note("up"); }
  void OnPointerClick(const PointerEvent&) override { Note("click"); }
  void OnDrag(const PointerEvent& e) override {
    Note("drag");
    lastDrag = e.position;
  }
  Vec2 lastDrag{0};

 private:
  void Note(const char* what) { journal_->push_back(label_ + "." + what); }
  std::vector<std::string>* journal_;
  std::string label_;
};

}  // namespace burrow::testing
