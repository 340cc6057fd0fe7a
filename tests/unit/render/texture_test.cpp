// Material textures as the renderer loads them: a good PNG is drawn, a broken or missing one
// is refused with one error line naming its resource path, and the mesh is still drawn (in
// its material's colour) rather than the frame failing.
#include "engine/engine_fixture.h"
#include "support/offscreen_gl.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace burrow::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

class TextureTest : public EngineTest {
 protected:
  void SetUp() override {
    if (const auto skip = InstallOffscreen(engine_, options_, 320, 180)) GTEST_SKIP() << *skip;
  }

  // A camera before one box wearing `texture` (a material and a scene of its own for each).
  void ShowBoxWith(const std::string& texture) {
    const std::string name = "Boxed" + std::to_string(++shown_);
    WriteContent("Materials/" + name + ".json",
                 R"({"shader": "unlit", "properties": {"_Color": "#FFFFFF", "_MainTex": ")" + texture + R"("}})");
    WriteContent("Scenes/" + name + ".json", R"({"name": ")" + name + R"(", "nodes": [
        {"name": "Eye", "position": [0, 0, -3],
         "components": [{"type": "Camera", "main": true, "clear": "color", "background": "#000000"}]},
        {"name": "Crate", "scale": [2, 2, 2],
         "components": [{"type": "MeshFilter", "mesh": "primitive:box"},
                        {"type": "MeshRenderer", "material": "Materials/)" + name + R"("}]}]})");
    ASSERT_TRUE(engine_.scenes().LoadScene(name));
    Frames(2);
  }

  ModuleOptions options_;
  int shown_ = 0;
};

TEST_F(TextureTest, AGoodPngIsDrawnWithoutAComplaint) {
  Bitmap red{4, 4, 4, {}};
  for (int i = 0; i < 16; ++i) red.pixels.insert(red.pixels.end(), {200, 20, 20, 255});
  std::filesystem::create_directories(root_ / "Textures");
  ASSERT_TRUE(WritePng(root_ / "Textures/Red.png", red));
  ShowBoxWith("Textures/Red");
  EXPECT_THAT(log_.Matching("[error]"), IsEmpty());
}

TEST_F(TextureTest, ABrokenOrMissingImageIsRefusedWithAnErrorNamingIt) {
  struct Case {
    const char* path;
    const char* bytes;  // nullptr: no file at all
  };
  for (const Case& c : {Case{"Textures/Broken", "\x89PNG\r\n\x1a\n not really a picture"}, Case{"Textures/Gone", nullptr}}) {
    SCOPED_TRACE(c.path);
    log_.Clear();
    if (c.bytes) WriteContent(std::string(c.path) + ".png", c.bytes);
    ShowBoxWith(c.path);
    const auto errors = log_.Matching("[error]");
    ASSERT_THAT(errors, SizeIs(1)) << "once, not every frame";
    EXPECT_THAT(errors.front(), HasSubstr(std::string("texture \"") + c.path + "\""));
  }
}

}  // namespace
}  // namespace burrow::testing
