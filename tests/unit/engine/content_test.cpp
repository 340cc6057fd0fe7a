#include "engine_fixture.h"

namespace burrow::testing {
namespace {

// Has a number, a string and a colour to read, each with a fallback that differs from the member's
// initial value, so a default taken from Deserialize can be told from a field never read.
class Probe : public Behaviour {
  BURROW_COMPONENT(Probe)
 public:
  float speed = 0;
  std::string label;
  Vec4 colour{0};
  bool awakeSawFields = false;
  void Deserialize(const ContentFields& fields) override {
    speed = fields.Float("speed", 1.5f);
    label = fields.String("label", "none");
    colour = fields.Color("colour", Vec4(1));
  }

 protected:
  // The fallback label is "none", so an empty label here means that Deserialize has not run yet,
  // unless the JSON itself gives an empty string.
  void Awake() override { awakeSawFields = label != ""; }
};

class ContentTest : public EngineTest {
 protected:
  void SetUp() override { engine_.registry().Register<Probe>(); }
};

TEST_F(ContentTest, TemplateInstantiatesWithFieldsTransformsAndNestedTemplates) {
  WriteContent("Props/Cup.json", R"({"name": "Cup", "tag": "ShapeShifting", "scale": [2, 2, 2],
      "components": [{"type": "Probe", "speed": 4, "label": "cup", "colour": "#FF000080"}],
      "children": [{"name": "Handle", "position": [0.5, 0, 0]}]})");
  // Both children use the same template. The first overrides only its position and the second its
  // name and rotation; whatever they leave out, such as the tag, comes from Cup.json.
  WriteContent("Rooms/Kitchen.json", R"({"name": "Kitchen", "children": [
      {"template": "Props/Cup", "position": [1, 0, 0]},
      {"template": "Props/Cup", "name": "Cup2", "rotation": [0, 90, 0]}]})");
  Handle<Node> kitchen = engine_.resources().Instantiate("Rooms/Kitchen", Vec3(0, 0, 10), Quat(1, 0, 0, 0));
  ASSERT_TRUE(kitchen);
  ASSERT_EQ(kitchen->childCount(), 2u);
  Node& cup = kitchen->child(0);
  EXPECT_EQ(cup.name(), "Cup");
  EXPECT_EQ(cup.tag(), "ShapeShifting");
  // The child's offset (1, 0, 0) adds to the root placement (0, 0, 10) passed to Instantiate,
  // giving (1, 0, 10).
  EXPECT_TRUE(ApproxEqual(cup.transform().position(), Vec3(1, 0, 10)));
  EXPECT_TRUE(ApproxEqual(cup.transform().localScale(), Vec3(2, 2, 2)));
  auto probe = cup.GetComponent<Probe>();
  ASSERT_TRUE(probe);
  EXPECT_FLOAT_EQ(probe->speed, 4);
  EXPECT_EQ(probe->label, "cup");
  // The last two hex digits of #FF000080 are alpha: 0x80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(probe->colour.w, 128 / 255.0f, 1e-6);
  EXPECT_TRUE(probe->awakeSawFields) << "components wake after their fields are read";
  EXPECT_EQ(kitchen->child(1).name(), "Cup2");
  EXPECT_NEAR(kitchen->child(1).transform().eulerAngles().y, 90, 1e-3);
  // Cup2 replaced the name but not the tag, so both cups are found.
  EXPECT_EQ(world().FindAllWithTag("ShapeShifting").size(), 2u);
}

TEST_F(ContentTest, AComponentMayStartDisabled) {
  WriteContent("Heart.json", R"({"name": "Heart", "components": [{"type": "Probe", "enabled": false}]})");
  const Handle<Node> heart = engine_.resources().Instantiate("Heart");
  ASSERT_TRUE(heart);
  Frames(1);
  Probe& probe = *heart->GetComponent<Probe>();
  EXPECT_FALSE(probe.enabled());
  probe.SetEnabled(true);
  Frames(1);
  EXPECT_TRUE(probe.enabled());
  // A wrong type for "enabled" fails the whole load; it does not fall back to enabled.
  WriteContent("Bad.json", R"({"name": "X", "components": [{"type": "Probe", "enabled": "no"}]})");
  EXPECT_FALSE(engine_.resources().Instantiate("Bad"));
  EXPECT_TRUE(log_.Contains("Bad.json#/components/0/enabled: expected a boolean, got string"));
}

TEST_F(ContentTest, InstantiateUnderParentKeepsLocalPlacementOrWorldPose) {
  WriteContent("UI/Panel.json", R"({"name": "Panel", "position": [5, 0, 0]})");
  Node& canvas = world().CreateNode("Canvas");
  canvas.transform().SetPosition({100, 0, 0});
  // With false the file's position counts as local to the canvas: 100 + 5 = 105.
  Handle<Node> local = engine_.resources().Instantiate("UI/Panel", &canvas, false);
  EXPECT_TRUE(ApproxEqual(local->transform().position(), Vec3(105, 0, 0)));
  // With true the file's position is the world position, so x stays 5 although the parent stands
  // at 100.
  Handle<Node> world_ = engine_.resources().Instantiate("UI/Panel", &canvas, true);
  EXPECT_TRUE(ApproxEqual(world_->transform().position(), Vec3(5, 0, 0)));
}

TEST_F(ContentTest, ErrorsNameTheFileAndPointerAndFailOnlyThatLoad) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"name": "X", "components": [{"type": "Probe", "speed": "fast"}]})",
       "[error] content Bad.json#/components/0/speed: expected a number, got string"},
      {R"({"name": "X", "components": [{"type": "Nope"}]})",
       "[error] content Bad.json#/components/0/type: unknown component type \"Nope\""},
      {R"({"name": "X", "children": [{"name": "Y", "scale": [1, 2]}]})",
       "[error] content Bad.json#/children/0/scale: expected [x, y, z]"},
      {R"({"name": "X", "colour": 1})", "[error] content Bad.json#/colour: unknown node field \"colour\""},
      {R"({"name": "X", "children": [{"template": "Bad"}]})",
       "[error] content Bad.json#/children/0/template: templates nest too deeply"},
      {R"({"name": "X", "children": [ })", "[error] content Bad.json#: invalid JSON at byte"},
      {R"({"name": "X", "position": [1e999, 0, 0]})", "[error] content Bad.json#: invalid JSON"},
      {R"({"name": "X", "position": [1e300, 0, 0]})", "[error] content Bad.json#/position/0: expected a number in range"},
      {R"({"name": "X", "components": [{"type": "Probe", "speed": -1e39}]})",
       "[error] content Bad.json#/components/0/speed: number out of range"},
      {R"([1, 2])", "[error] content Bad.json#: a node must be an object, not array"},
      {R"({"name": "X", "components": [{"type": "Probe", "colour": "#12345"}]})",
       "[error] content Bad.json#/components/0/colour: expected a colour"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    WriteContent("Bad.json", c.text);
    // Fresh resources each time: parsed templates are cached.
    log_.Clear();
    const std::size_t before = world().nodeCount();
    Resources resources(root_, engine_.registry(), world());
    EXPECT_FALSE(resources.Instantiate("Bad"));
    EXPECT_TRUE(log_.Contains(c.expected)) << (log_.Lines().empty() ? "no line" : log_.Lines().front());
    EXPECT_EQ(world().nodeCount(), before) << "a failed load leaves no nodes behind";
    // A caller that cannot go on without the tree gets the same reason raised, and no line.
    log_.Clear();
    Resources fresh(root_, engine_.registry(), world());
    const std::string reason = std::string("cannot load template \"Bad\": ") + (c.expected + sizeof("[error] ") - 1);
    try {
      fresh.InstantiateOrRaise("Bad", Vec3(0), Quat(1, 0, 0, 0));
      ADD_FAILURE() << "no error raised";
    } catch (const EngineError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(reason, 0), 0u) << e.what();
    }
    EXPECT_TRUE(log_.Lines().empty()) << ::testing::PrintToString(log_.Lines());
    EXPECT_EQ(world().nodeCount(), before);
  }
}

TEST_F(ContentTest, MissingOrEscapingPathIsAnErrorAndAnEmptyResult) {
  EXPECT_FALSE(engine_.resources().Instantiate("MainChar/Nobody"));
  EXPECT_TRUE(log_.Contains("[error] resource not found: \"MainChar/Nobody\""));
  log_.Clear();
  Node& canvas = world().CreateNode("Canvas");
  EXPECT_THROW(engine_.resources().InstantiateOrRaise("UI/Nobody", &canvas), EngineError);
  EXPECT_TRUE(log_.Lines().empty());
  for (const char* path : {"../etc/passwd", "/etc/passwd", "a/../../b", "a\\b", ""}) {
    EXPECT_FALSE(IsSafeResourcePath(path)) << path;
    EXPECT_FALSE(engine_.resources().Instantiate(path));
  }
  EXPECT_TRUE(IsSafeResourcePath("MainChar/Rabbit3"));
}

}  // namespace
}  // namespace burrow::testing
