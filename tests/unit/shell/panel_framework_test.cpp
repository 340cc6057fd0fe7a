// The panel framework: the "_Inter" pass and its registry, the finds, show and hide, and
// handler wiring, on small templates written for each case.
#include "shell_fixture.h"

#include "platform/engine/node.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/slider.h"
#include "shell/panels/base_panel.h"
#include "shell/panels/find_tool.h"
#include "shell/panels/ui_behaviours.h"
#include "shell/panels/ui_widget_tool.h"

#include <gmock/gmock.h>

#include <fstream>

namespace burrow::shell {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each case writes a JSON template into a private content root, instantiates it under a canvas
// node and checks the resulting nodes, the registry and the captured log. A panel's Start fills
// the shared registry, and GetChild and the handler calls then read from it, so those cases call
// Start first. Show, Hide and the finds work without it, on the panel's own canvas group or on the
// node tree. Expected errors are compared as whole ordered lists, so an extra message fails a case
// as surely as a missing one.
std::filesystem::path TempRoot() {
  // The process id keeps parallel test processes apart and the counter keeps cases within one
  // process apart, so no case meets another's templates.
  static int counter = 0;
  auto dir = std::filesystem::temp_directory_path() /
             ("burrow-shell-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(dir);
  return dir;
}

class PanelTest : public testing::GameTest {
 protected:
  // The directory is created while the base's argument is evaluated, so it exists before the
  // engine is built on it. The world owns both nodes; registry_ and canvas_ only point into it.
  PanelTest() : GameTest(TempRoot()) {
    Node& services = engine_.world().CreateNode("Services");
    registry_ = &services.AddComponent<UIWidgetTool>();
    canvas_ = &engine_.world().CreateNode("Canvas");
  }
  // This body runs before the base destroys engine_, so the root path can still be read. The
  // error_code overload keeps a failed removal from throwing out of a destructor.
  ~PanelTest() override {
    std::error_code ignored;
    std::filesystem::remove_all(engine_.resources().root(), ignored);
  }
  // Instantiates a template given as JSON under the canvas.
  Handle<Node> Build(const std::string& json) {
    // A new name per call, "T0" then "T1", so a second Build in one case does not overwrite the
    // first template.
    const std::string path = "T" + std::to_string(templates_++);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before Instantiate reads it.
    std::ofstream(engine_.resources().root() / (path + ".json")) << json;
    return engine_.resources().Instantiate(path, canvas_, false);
  }
  std::vector<std::string> Errors() { return log_.Matching("[error]"); }

  UIWidgetTool* registry_;
  Node* canvas_;
  int templates_ = 0;
};

constexpr const char* kPanel = R"({"name": "Shop", "components": [{"type": "CanvasGroup"}], "children": [
  {"name": "Buy_Inter", "components": [{"type": "Button"}]},
  {"name": "Off_Inter", "active": false},
  {"name": "Row", "children": [{"name": "Buy_Inter"}, {"name": "Price_Inter"}]},
  {"name": "Inner", "components": [{"type": "CanvasGroup"}], "children": [{"name": "Deep_Inter"}]},
  {"name": "Volume_Inter", "components": [{"type": "Slider"}]}
]})";

TEST_F(PanelTest, InterPassRegistersActiveChildrenUnderTheirNearestCanvasGroup) {
  BasePanel panel(Build(kPanel));
  panel.Start();
  const auto& shop = registry_->AllChild.at("Shop");
  std::vector<std::string> names;
  for (const auto& [name, node] : shop) names.push_back(name);
  // Tree order and alphabetical order give the same list here, so this does not tell which of the
  // two the map follows.
  EXPECT_THAT(names, ElementsAre("Buy_Inter", "Price_Inter", "Volume_Inter"));
  // The first "Buy_Inter" in depth-first order won; the second was reported and ignored.
  EXPECT_EQ(shop.at("Buy_Inter")->parent()->name(), "Shop");
  EXPECT_THAT(log_.Matching("已经注册了"), ElementsAre("[info] Shop下的Buy_Inter已经注册了"));
  // The nested group holds its own child.
  EXPECT_TRUE(registry_->AllChild.at("Inner").contains("Deep_Inter"));
  EXPECT_FALSE(panel.GetChild("Deep_Inter"));
  // The inactive child was skipped.
  EXPECT_FALSE(panel.GetChild("Off_Inter"));
  // Each failed GetChild adds one error, so the list follows the order of the two lookups above.
  // The duplicate's message is logged at info level and stays out of it.
  EXPECT_THAT(Errors(), ElementsAre("[error] Shop下的Deep_Inter没有注册", "[error] Shop下的Off_Inter没有注册"));
}

TEST_F(PanelTest, SecondStartAddsBehavioursThatFindEveryChildRegisteredAlready) {
  BasePanel panel(Build(kPanel));
  panel.Start();
  // The first Start already reported the duplicate "Buy_Inter" once; without clearing, the count
  // below would be 6.
  log_.Clear();
  panel.Start();
  EXPECT_EQ(log_.Matching("已经注册了").size(), 5u);  // each of the five active "_Inter" nodes again
  EXPECT_EQ(panel.GetChild("Buy_Inter")->GetComponents<UIBehaviours>().size(), 2u);
}

TEST_F(PanelTest, RegistryTreatsDestroyedNodesAndClearedEntriesAsMissing) {
  BasePanel panel(Build(kPanel));
  panel.Start();
  Handle<Node> price = panel.GetChild("Price_Inter");
  ASSERT_TRUE(price);
  engine_.world().DestroyImmediate(price.Get());
  EXPECT_FALSE(registry_->GetChild("Shop", "Price_Inter"));
  EXPECT_FALSE(registry_->GetChild("Nowhere", "Buy_Inter"));
  // The nodes themselves stay alive, so the next lookup fails because of the registry alone.
  registry_->AllChild.clear();
  EXPECT_FALSE(panel.GetChild("Buy_Inter"));
  EXPECT_THAT(Errors(), ElementsAre("[error] Shop下的Price_Inter没有注册", "[error] Nowhere下的Buy_Inter没有注册",
                                    "[error] Shop下的Buy_Inter没有注册"));
  // Reaching a missing child's behaviours fails the caller's step cleanly.
  EXPECT_THROW(panel.AddBtnOnClick("Buy_Inter", [] {}), EngineError);
}

TEST_F(PanelTest, HandlersAttachInOrderAndAMissingWidgetIsReported) {
  BasePanel panel(Build(kPanel));
  panel.Start();
  std::vector<std::string> clicks;
  panel.AddBtnOnClick("Buy_Inter", [&] { clicks.push_back("first"); });
  panel.AddBtnOnClick("Buy_Inter", [&] { clicks.push_back("second"); });
  // Invoke runs the handlers before it returns, so the order can be checked without running a
  // frame.
  panel.GetChild("Buy_Inter")->GetComponent<Button>()->onClick().Invoke();
  EXPECT_THAT(clicks, ElementsAre("first", "second"));

  float volume = -1;
  panel.AddSliderValueChange("Volume_Inter", [&](float v) { volume = v; });
  panel.GetChild("Volume_Inter")->GetComponent<Slider>()->SetValue(0.5f);
  EXPECT_FLOAT_EQ(volume, 0.5f);

  // Both children are registered but lack the widget asked for. That is logged and the call
  // returns, whereas a child missing from the registry makes it throw.
  panel.AddBtnOnClick("Price_Inter", [] {});
  panel.AddSliderValueChange("Buy_Inter", [](float) {});
  EXPECT_THAT(Errors(), ElementsAre("[error] Price_Inter不存在Button", "[error] Buy_Inter不存在Slider"));
}

TEST_F(PanelTest, ShowAndHideSetAlphaAndPointerBlocking) {
  BasePanel panel(Build(kPanel));
  panel.Hide();
  EXPECT_EQ(panel.P_CanvasGroup()->alpha(), 0.0f);
  EXPECT_FALSE(panel.P_CanvasGroup()->blocksRaycasts());
  EXPECT_TRUE(panel.P_Node()->activeSelf());  // hidden, never deactivated
  panel.Show();
  EXPECT_EQ(panel.P_CanvasGroup()->alpha(), 1.0f);
  EXPECT_TRUE(panel.P_CanvasGroup()->blocksRaycasts());
}

TEST_F(PanelTest, PanelWithoutCanvasGroupHasAnEmptyOneAndShowFailsCleanly) {
  BasePanel panel(Build(R"({"name": "Bare"})"));
  EXPECT_FALSE(panel.P_CanvasGroup());
  EXPECT_THROW(panel.Show(), EngineError);
}

TEST_F(PanelTest, ToFindChildNeedsExactlyOneActiveMatch) {
  const Handle<Node> root = Build(R"({"name": "Rabbit", "children": [
    {"name": "Body", "children": [{"name": "Entity"}, {"name": "Pos"}]},
    {"name": "Shadow", "active": false, "children": [{"name": "Pos"}]},
    {"name": "Entity"}]})");
  struct Case {
    std::string name;
    int count;
    bool found;
  };
  // "Pos" counts once because its other copy sits under the inactive "Shadow", which is not
  // counted itself either. "Entity" occurs under "Body" and directly under the root. "Rabbit"
  // shows that the root is a candidate too.
  for (const Case& c : {Case{"Pos", 1, true}, Case{"Entity", 2, false}, Case{"Tail", 0, false},
                        Case{"Rabbit", 1, true}, Case{"Shadow", 0, false}}) {
    const Handle<Node> found = FindTool::ToFindChild(root.Get(), c.name);
    // The count belongs to the latest find and must start from zero each time: "Tail" gives 0
    // straight after "Entity" gave 2.
    EXPECT_EQ(FindTool::Count(engine_), c.count) << c.name;
    EXPECT_EQ(static_cast<bool>(found), c.found) << c.name;
    if (found) {
      EXPECT_EQ(found->name(), c.name);
    }
  }
  EXPECT_THAT(Errors(), ElementsAre("[error] Rabbit下存在同名的孩子Entity", "[error] 没有在Rabbit下找到孩子Tail",
                                    "[error] 没有在Rabbit下找到孩子Shadow"));
}

TEST_F(PanelTest, FindUIComponentTakesTheComponentOfTheOneMatch) {
  const Handle<Node> root = Build(kPanel);
  // The node is found but has no Button, so the result is null and no error is logged, as the list
  // at the end confirms.
  EXPECT_TRUE(FindUITool::FindUIComponent<Button>(root.Get(), "Volume_Inter") == nullptr);
  EXPECT_TRUE(FindUITool::FindUIComponent<Slider>(root.Get(), "Volume_Inter"));
  // Only one of the two has a Button, yet the find still fails: the name must be unique before the
  // component matters.
  EXPECT_FALSE(FindUITool::FindUIComponent<Button>(root.Get(), "Buy_Inter"));  // two of them
  EXPECT_TRUE(FindUITool::FindCanvas(engine_, "Canvas"));
  EXPECT_THAT(Errors(), ElementsAre("[error] Shop下存在同名的孩子Buy_Inter"));
}

}  // namespace
}  // namespace burrow::shell
