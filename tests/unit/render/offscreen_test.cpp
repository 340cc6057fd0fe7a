// The whole path from content to pixels: a scene of lit meshes, a half-melted sphere and a
// UI with Chinese rich text and a half-filled image, rendered offscreen through the game's
// own install functions and written by the screenshot path; pixels are checked where the
// camera puts each thing, not against a stored image.
#include "engine/engine_fixture.h"
#include "support/offscreen_gl.h"

#include "platform/input/input_module.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/particles.h"
#include "platform/render/primitives.h"
#include "platform/render/render_components.h"
#include "platform/render/render_scene.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_module.h"
#include "platform/ui/ui_system.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>

namespace burrow::testing {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;

class OffscreenTest : public EngineTest {
 protected:
  void SetUp() override {
    const auto install = [](ModuleContext& context) {
      InstallInput(context);
      InstallUi(context);
      InstallRender(context);
    };
    if (const auto skip = InstallOffscreen(engine_, options_, kWidth, kHeight, install)) GTEST_SKIP() << *skip;
    WriteScene();
    ASSERT_TRUE(engine_.scenes().LoadScene("RenderCheck"));
  }

  void WriteScene() {
    WriteContent("Materials/Red.json", R"({"shader": "lit", "properties": {"_Color": "#FF2020"}})");
    WriteContent("Materials/Grass.json", R"({"shader": "lit", "properties": {"_Color": "#30A030", "_Flat": 1}})");
    WriteContent("Materials/Melt.json",
                 R"({"shader": "dissolve", "properties": {"_Color": "#FFFFFF", "_MeltThreshold": 0,
                     "_EdgeColor": "#FF8000", "_EdgeWidth": 0.06}})");
    WriteContent("Scenes/RenderCheck.json", R"({
      "name": "RenderCheck",
      "settings": {"render": {"ambient": "#333333"}},
      "nodes": [
        {"name": "Eye", "tag": "MainCamera", "position": [0, 1, -6],
         "components": [{"type": "Camera", "fieldOfView": 60, "clear": "color", "background": "#2040A0"}]},
        {"name": "Sun", "rotation": [50, 20, 0],
         "components": [{"type": "DirectionalLight", "color": "#FFFFFF", "intensity": 1}]},
        {"name": "Floor", "position": [0, -0.5, 0], "scale": [30, 1, 30],
         "components": [{"type": "MeshFilter", "mesh": "primitive:plane"},
                        {"type": "MeshRenderer", "material": "Materials/Grass", "static": true}]},
        {"name": "Crate", "position": [-2, 0.7, 0], "rotation": [0, 30, 0], "scale": [1.6, 1.6, 1.6],
         "components": [{"type": "MeshFilter", "mesh": "primitive:box"},
                        {"type": "MeshRenderer", "material": "Materials/Red"}]},
        {"name": "Ghost", "position": [2, 1, 0], "scale": [2.4, 2.4, 2.4],
         "components": [{"type": "MeshFilter", "mesh": "primitive:sphere"},
                        {"type": "MeshRenderer", "material": "Materials/Melt"}]},
        {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
          {"name": "Tip", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
             "anchoredPosition": [20, 280], "sizeDelta": [420, 64]},
            {"type": "Text", "text": "你好<color=#00FF00>绿色</color>", "fontSize": 44, "color": "#FFFFFF",
             "richText": true, "alignment": "MiddleLeft"}]},
          {"name": "Bar", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
             "anchoredPosition": [400, 30], "sizeDelta": [200, 40]},
            {"type": "Image", "color": "#FFFF00", "imageType": "Filled", "fillMethod": "Horizontal",
             "fillOrigin": 0, "fillAmount": 0.5}]},
          {"name": "Cover", "active": false, "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            {"type": "Image", "color": "#2C2E52"}]}]}
      ]})");
  }

  // Renders a frame and reads it back through the screenshot path (PNG on disk).
  Bitmap Shot() {
    const auto file = root_ / "shot.png";
    Bitmap image = TakeShot(engine_, file);
    // BURROW_RENDER_SHOTS=DIR keeps every frame checked, for a person to look at.
    if (const char* keep = std::getenv("BURROW_RENDER_SHOTS")) {
      static int shot = 0;
      std::filesystem::copy_file(file, std::filesystem::path(keep) / ("render-check-" + std::to_string(shot++) + ".png"),
                                 std::filesystem::copy_options::overwrite_existing);
    }
    return image;
  }

  Vec3 ScreenOf(const char* node) {
    return Camera::Main()->WorldToScreenPoint(world().Find(node)->transform().position(), kWidth, kHeight);
  }

  ModuleOptions options_;
};

bool Reddish(Rgb c) { return c.r > 90 && c.g < 60 && c.b < 60; }
bool Background(Rgb c) { return c.r < 50 && c.g > 45 && c.g < 90 && c.b > 130; }
bool Grass(Rgb c) { return c.g > c.r + 30 && c.g > c.b + 30; }
bool Pale(Rgb c) { return c.r > 60 && std::abs(c.r - c.g) < 12 && std::abs(c.g - c.b) < 12; }
bool Glowing(Rgb c) { return c.r > 180 && c.g > 60 && c.g < 200 && c.b < 90; }

TEST_F(OffscreenTest, SceneDissolveAndUiLandWhereTheyShould) {
  auto melt = [&](float threshold) {
    world().Find("Ghost")->GetComponent<MeshRenderer>()->material().SetFloat("_MeltThreshold", threshold);
  };
  melt(0.5f);
  Frames(2);  // the UI lays out and its atlas fills on the first frames
  const Bitmap image = Shot();
  ASSERT_EQ(image.width, kWidth);
  ASSERT_EQ(image.height, kHeight);

  // The crate: red, its face toward the light (left) brighter than the one turned away.
  const Vec3 crate = ScreenOf("Crate");
  const Rgb litFace = PixelAt(image, int(crate.x) - 30, int(crate.y));
  const Rgb shadedFace = PixelAt(image, int(crate.x) + 30, int(crate.y));
  EXPECT_TRUE(Reddish(litFace));
  EXPECT_TRUE(shadedFace.r > shadedFace.g + 30 && shadedFace.r > shadedFace.b + 30);
  EXPECT_GT(litFace.r, shadedFace.r + 60);
  // Above everything: the clear colour; below the horizon in the middle: the grass floor.
  EXPECT_TRUE(Background(PixelAt(image, kWidth / 2, kHeight - 60)));
  EXPECT_TRUE(Grass(PixelAt(image, kWidth / 2, 20)));

  // The melting sphere: over its disc some surface is left, some melted away (what lies
  // behind shows through) and the edge between glows.
  const Vec3 ghost = ScreenOf("Ghost");
  const Vec3 rim = Camera::Main()->WorldToScreenPoint(world().Find("Ghost")->transform().position() + Vec3(1.2f, 0, 0),
                                                      kWidth, kHeight);
  const int radius = int((rim.x - ghost.x) * 0.8f);
  int surface = 0, holes = 0, glow = 0, total = 0;
  for (int y = int(ghost.y) - radius; y <= int(ghost.y) + radius; ++y)
    for (int x = int(ghost.x) - radius; x <= int(ghost.x) + radius; ++x) {
      if ((x - ghost.x) * (x - ghost.x) + (y - ghost.y) * (y - ghost.y) > radius * radius) continue;
      const Rgb c = PixelAt(image, x, y);
      ++total;
      if (Pale(c)) ++surface;
      else if (Background(c) || Grass(c)) ++holes;
      else if (Glowing(c)) ++glow;
    }
  ASSERT_GT(total, 1000);
  EXPECT_GT(surface, total / 8) << surface << " of " << total;
  EXPECT_GT(holes, total / 8) << holes << " of " << total;
  EXPECT_GT(glow, total / 100) << glow << " of " << total;

  // The text: white glyph pixels in its first half, green ones in the second, over the
  // background colour.
  int white = 0, green = 0, greenInWhiteHalf = 0;
  for (int y = 280; y < 344; ++y)
    for (int x = 20; x < 440; ++x) {
      const Rgb c = PixelAt(image, x, y);
      const bool isWhite = c.r > 200 && c.g > 200 && c.b > 200;
      const bool isGreen = c.g > 200 && c.r < 80 && c.b < 80;
      if (x < 110) {
        white += isWhite;
        greenInWhiteHalf += isGreen;
      }
      if (x >= 110 && x < 240) green += isGreen;
    }
  EXPECT_GT(white, 100);
  EXPECT_GT(green, 100);
  EXPECT_EQ(greenInWhiteHalf, 0);

  // The bar: the left half of its rect is filled yellow, the right half is not.
  const Rgb filled = PixelAt(image, 450, 50);
  const Rgb empty = PixelAt(image, 550, 50);
  EXPECT_TRUE(filled.r > 240 && filled.g > 240 && filled.b < 30);
  EXPECT_FALSE(empty.r > 240 && empty.g > 240 && empty.b < 30);

  // Whole at 0, gone at 1.
  melt(0.0f);
  Bitmap whole = Shot();
  EXPECT_TRUE(Pale(PixelAt(whole, int(ghost.x), int(ghost.y))));
  melt(1.0f);
  Bitmap gone = Shot();
  const Rgb through = PixelAt(gone, int(ghost.x), int(ghost.y));
  EXPECT_TRUE(Background(through) || Grass(through));
  EXPECT_LE(engine_.Service<RenderBackend>().renderer().stats().uiDrawCalls, 2);
}

// A panel hiding the whole screen leaves the scene undrawn: the frame is the clear and the
// UI. One that lets the scene show through does not, and a long while covered does not cost
// the scene its GPU copies.
TEST_F(OffscreenTest, AnOpaqueFullScreenPanelLeavesTheSceneUndrawn) {
  Node* found = nullptr;  // inactive: Find does not see it
  for (Node* child : world().Find("Canvas")->children())
    if (child->name() == "Cover") found = child;
  ASSERT_TRUE(found);
  Node& cover = *found;
  const auto& stats = engine_.Service<RenderBackend>().renderer().stats();
  Frames(2);
  const int sceneDraws = stats.drawCalls - stats.uiDrawCalls;
  ASSERT_GT(sceneDraws, 0);

  cover.SetActive(true);
  Frames(1);  // the UI list is built again
  const Bitmap covered = Shot();
  EXPECT_EQ(stats.drawCalls, stats.uiDrawCalls);
  EXPECT_EQ(stats.uiQuads, 0);  // nor the text and the bar beneath it (the plain cover is a clear)
  EXPECT_EQ(stats.triangles, 0);
  for (const Vec3& at : {ScreenOf("Crate"), ScreenOf("Ghost"), Vec3(kWidth / 2, kHeight - 10, 0), Vec3(450, 50, 0)}) {
    const Rgb c = PixelAt(covered, int(at.x), int(at.y));
    EXPECT_TRUE(c.r == 0x2C && c.g == 0x2E && c.b == 0x52) << c.r << " " << c.g << " " << c.b;
  }

  // Translucent: the scene is drawn beneath it, and so are the text and the bar.
  cover.GetComponent<Image>()->SetColor({0.17f, 0.18f, 0.32f, 0.9f});
  const Bitmap dimmed = Shot();
  EXPECT_EQ(stats.drawCalls - stats.uiDrawCalls, sceneDraws);
  EXPECT_GT(PixelAt(dimmed, 450, 50).r, PixelAt(dimmed, 550, 50).r + 10) << "the filled half of the bar shows through";
  int brightest = 0;
  for (int x = 20; x < 240; ++x) brightest = std::max(brightest, PixelAt(dimmed, x, 312).r + PixelAt(dimmed, x, 312).g);
  EXPECT_GT(brightest, 115) << "the white text shows through";
  // The red crate shows faintly through it, redder than the blue background does.
  EXPECT_GT(PixelAt(dimmed, int(ScreenOf("Crate").x) - 30, int(ScreenOf("Crate").y)).r,
            PixelAt(dimmed, kWidth / 2, kHeight - 10).r + 4);

  // Covered for longer than an unused mesh's GPU copy is kept: uncovered, nothing uploads again.
  cover.GetComponent<Image>()->SetColor({0.17f, 0.18f, 0.32f, 1});
  Frames(800);
  cover.SetActive(false);
  Frames(1);
  EXPECT_EQ(stats.drawCalls - stats.uiDrawCalls, sceneDraws);
  EXPECT_EQ(stats.meshUploads, 0);
}

// Instances of one material file share what the renderer derives from it until one of them
// changes: then only that one draws differently, and it follows every later change.
TEST_F(OffscreenTest, OneMaterialInstanceChangesAloneAfterDrawingAlike) {
  Node& twin = world().CreateNode("Twin");
  twin.transform().SetPosition({-2, 2.6f, 0});
  twin.transform().SetEulerAngles({0, 30, 0});
  twin.AddComponent<MeshFilter>().SetMesh("primitive:box");
  twin.AddComponent<MeshRenderer>().SetMaterials({"Materials/Red"});
  Frames(2);
  const auto colourOf = [&](const Bitmap& image, const char* node) {
    const Vec3 at = ScreenOf(node);
    return PixelAt(image, int(at.x) - 20, int(at.y));
  };
  const Bitmap alike = Shot();
  EXPECT_TRUE(Reddish(colourOf(alike, "Crate")));
  EXPECT_TRUE(Reddish(colourOf(alike, "Twin")));

  Material& material = twin.GetComponent<MeshRenderer>()->material();
  material.SetColor("_Color", {0.1f, 0.2f, 1, 1});
  const Bitmap changed = Shot();
  EXPECT_TRUE(Reddish(colourOf(changed, "Crate")));
  const Rgb blue = colourOf(changed, "Twin");
  EXPECT_TRUE(blue.b > blue.r + 60) << blue.r << "," << blue.g << "," << blue.b;

  material.SetColor("_Color", {1, 0.125f, 0.125f, 1});
  const Bitmap back = Shot();
  EXPECT_TRUE(Reddish(colourOf(back, "Twin")));
}

TEST_F(OffscreenTest, TransparentGlassShowsWhatLiesBehind) {
  WriteContent("Materials/Glass.json", R"({"shader": "transparent", "properties": {"_Color": [0.2, 0.2, 1.0, 0.5]}})");
  Node& pane = world().CreateNode("Pane");
  pane.transform().SetPosition({-2, 0.7f, -1.5f});
  pane.transform().SetEulerAngles({-90, 0, 0});  // the plane's +y turned toward the camera
  pane.transform().SetLocalScale({1.2f, 1, 1.2f});
  pane.AddComponent<MeshFilter>().SetMesh("primitive:plane");
  pane.AddComponent<MeshRenderer>().SetMaterials({"Materials/Glass"});
  const Bitmap image = Shot();
  const Vec3 crate = ScreenOf("Crate");
  const Rgb c = PixelAt(image, int(crate.x) - 30, int(crate.y));
  // Half red crate, half blue glass.
  EXPECT_GT(c.r, 40);
  EXPECT_GT(c.b, 90);
}

TEST_F(OffscreenTest, AWallInTheCamerasWayDropsPixelsOnlyWhileTheFadeIsOnAndOnlyAroundTheTarget) {
  WriteContent("Materials/Wall.json", R"({"shader": "lit", "properties": {"_Color": "#F0F0F0", "_FadeInTheWay": 1}})");
  // A pale wall between the camera and the red crate, wider than the screen.
  Node& wall = world().CreateNode("Wall");
  wall.transform().SetPosition({0, 1, -3});
  wall.transform().SetEulerAngles({-90, 0, 0});
  wall.transform().SetLocalScale({12, 1, 6});
  wall.AddComponent<MeshFilter>().SetMesh("primitive:plane");
  wall.AddComponent<MeshRenderer>().SetMaterials({"Materials/Wall"});
  const Vec3 crate = ScreenOf("Crate");
  // Of a 4x4 block at the crate's centre: how many show the crate (its faces in the sun's
  // shade are dark red) rather than the pale wall.
  const auto redIn = [&](const Bitmap& image, int x, int y) {
    int red = 0;
    for (int dy = 0; dy < 4; ++dy)
      for (int dx = 0; dx < 4; ++dx) {
        const Rgb c = PixelAt(image, x + dx, y + dy);
        red += c.r > c.g + 30 && c.r > c.b + 30 ? 1 : 0;
      }
    return red;
  };
  EXPECT_EQ(redIn(Shot(), int(crate.x), int(crate.y)), 0) << "off: the wall hides the crate";

  ViewFade& fade = engine_.Service<RenderScene>().viewFade();
  fade.target = world().Find("Crate")->transform().position();
  fade.targetRadius = 1.2f;
  fade.strength = 1;
  const Bitmap faded = Shot();
  EXPECT_EQ(redIn(faded, int(crate.x), int(crate.y)), 12) << "on: three pixels in four show through";
  EXPECT_TRUE(Pale(PixelAt(faded, kWidth - 20, int(crate.y)))) << "far from the crate the wall stays whole";
  fade.strength = 0;
  EXPECT_EQ(redIn(Shot(), int(crate.x), int(crate.y)), 0) << "off again";
}

TEST_F(OffscreenTest, MaterialTexturesKeepTheirOrientation) {
  // 2x2 PNG: red, green on the top row; blue, white below.
  Bitmap png;
  png.width = png.height = 2;
  png.pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  std::filesystem::create_directories(root_ / "Textures");
  ASSERT_TRUE(WritePng(root_ / "Textures/Quads.png", png));
  WriteContent("Materials/Quads.json", R"({"shader": "unlit", "properties": {"_MainTex": "Textures/Quads"}})");
  world().Find("Crate")->SetActive(false);
  world().Find("Ghost")->SetActive(false);
  Node& board = world().CreateNode("Board");
  board.transform().SetPosition({0, 1, -3});
  board.transform().SetEulerAngles({-90, 0, 0});  // +y of the plane toward the camera, +z of it up
  board.transform().SetLocalScale(Vec3(2));
  board.AddComponent<MeshFilter>().SetMesh("primitive:plane");
  board.AddComponent<MeshRenderer>().SetMaterials({"Materials/Quads"});
  const Bitmap image = Shot();
  const Vec3 c = ScreenOf("Board");
  // Texel centres, where filtering gives each texel's own colour.
  auto is = [&](float dx, float dy, Rgb want) {
    const Vec3 at = Camera::Main()->WorldToScreenPoint(board.transform().position() + Vec3(dx, dy, 0), kWidth, kHeight);
    const Rgb got = PixelAt(image, int(at.x), int(at.y));
    return std::abs(got.r - want.r) < 40 && std::abs(got.g - want.g) < 40 && std::abs(got.b - want.b) < 40;
  };
  EXPECT_TRUE(is(-0.5f, 0.5f, {255, 0, 0}));      // top left: red
  EXPECT_TRUE(is(0.5f, 0.5f, {0, 255, 0}));       // top right: green
  EXPECT_TRUE(is(-0.5f, -0.5f, {0, 0, 255}));     // bottom left: blue
  EXPECT_TRUE(is(0.5f, -0.5f, {255, 255, 255}));  // bottom right: white

  // A texture that is not there: an error line naming it, and the material draws untextured.
  WriteContent("Materials/Lost.json", R"({"shader": "unlit", "properties": {"_MainTex": "Textures/Lost", "_Color": "#00FFFF"}})");
  board.GetComponent<MeshRenderer>()->SetMaterials({"Materials/Lost"});
  const Bitmap lost = Shot();
  EXPECT_TRUE(log_.Contains("texture \"Textures/Lost\""));
  const Rgb plain = PixelAt(lost, int(c.x), int(c.y));
  EXPECT_TRUE(plain.r < 20 && plain.g > 230 && plain.b > 230);
}

TEST_F(OffscreenTest, AnEndedScenesMeshesGoOnceTheNextOneDrawsAndComeBackWhenAsked) {
  Shot();
  auto& library = engine_.Service<RenderScene>().meshes();
  const std::weak_ptr<const Mesh> box = library.Load("primitive:box");
  const std::weak_ptr<const Mesh> batchSource = library.Load("primitive:plane");
  ASSERT_FALSE(box.expired());
  // A scene with nothing to draw, not even a camera.
  WriteContent("Scenes/Bare.json", R"({"name": "Bare", "nodes": [{"name": "Nothing"}]})");
  ASSERT_TRUE(engine_.scenes().LoadScene("Bare"));
  Frames(1);
  EXPECT_TRUE(box.expired()) << "neither the library nor the renderer keeps the crate's mesh";
  EXPECT_TRUE(batchSource.expired()) << "nor the floor's, drawn through a static batch";

  // Back again: loaded and uploaded afresh (a new mesh may live where the old one did).
  ASSERT_TRUE(engine_.scenes().LoadScene("RenderCheck"));
  Frames(1);
  const Bitmap image = Shot();
  const Vec3 crate = ScreenOf("Crate");
  EXPECT_TRUE(Reddish(PixelAt(image, int(crate.x) - 30, int(crate.y))));
  EXPECT_TRUE(Grass(PixelAt(image, kWidth / 2, 20)));
}

// Sprite pages keep no pixels: each sprite reaches the GPU as a region of its page, the first
// when the page is made, a later one into the texture that already holds the first.
TEST_F(OffscreenTest, SpritesAddedToADrawnPageShowAndThePageKeepsNoPixels) {
  world().Find("Crate")->SetActive(false);
  world().Find("Ghost")->SetActive(false);
  auto png = [&](const char* name, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    Bitmap dot;
    dot.width = dot.height = 8;
    for (int i = 0; i < 64; ++i) dot.pixels.insert(dot.pixels.end(), {r, g, b, 255});
    std::filesystem::create_directories(root_ / "UI");
    ASSERT_TRUE(WritePng(root_ / "UI" / (std::string(name) + ".png"), dot));
  };
  png("Red", 255, 0, 0);
  png("Green", 0, 255, 0);
  auto image = [&](const char* name, float x) -> Image& {
    Node& node = world().CreateNode(std::string(name) + "Dot");
    node.SetParent(&*world().Find("Canvas"));
    auto& rect = node.AddComponent<RectTransform>();
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetPivot({0, 0});
    rect.SetAnchoredPosition({x, 120});
    rect.SetSizeDelta({60, 60});
    auto& img = node.AddComponent<Image>();
    auto sprite = engine_.Service<UiSystem>().LoadSprite(std::string("UI/") + name);
    EXPECT_TRUE(sprite);
    img.SetSprite(std::move(sprite));
    return img;
  };
  const Image& red = image("Red", 40);
  const Bitmap first = Shot();
  const Image& green = image("Green", 160);
  const Bitmap second = Shot();
  ASSERT_EQ(red.sprite()->texture, green.sprite()->texture) << "one page for both";
  auto is = [](Rgb c, Rgb want) {
    return std::abs(c.r - want.r) < 30 && std::abs(c.g - want.g) < 30 && std::abs(c.b - want.b) < 30;
  };
  EXPECT_TRUE(is(PixelAt(first, 70, 150), {255, 0, 0}));
  EXPECT_FALSE(is(PixelAt(first, 190, 150), {0, 255, 0}));
  EXPECT_TRUE(is(PixelAt(second, 70, 150), {255, 0, 0})) << "the red stays as the green is added";
  EXPECT_TRUE(is(PixelAt(second, 190, 150), {0, 255, 0}));
  const UiTexture& page = *green.sprite()->texture;
  EXPECT_TRUE(page.pixels.empty());
  EXPECT_TRUE(page.pending.empty()) << "the renderer took what it uploaded";

  // A page of an ended scene's sprites goes with them, and its texture as the next scene
  // comes in, before that scene's pages are made. A sprite larger than a page has one alone.
  Bitmap wide;
  wide.width = 1100;
  wide.height = 4;
  wide.pixels.assign(static_cast<std::size_t>(wide.width) * wide.height * 4, 255);
  ASSERT_TRUE(WritePng(root_ / "UI/Wide.png", wide));
  const Image& banner = image("Wide", 300);
  Shot();
  const std::weak_ptr<const Sprite> ended = banner.sprite();
  const std::weak_ptr<const int> endedPage = banner.sprite()->texture->generation;
  ASSERT_NE(banner.sprite()->texture, red.sprite()->texture);
  WriteContent("Scenes/Bare.json", R"({"name": "Bare", "nodes": [{"name": "Nothing"}]})");
  ASSERT_TRUE(engine_.scenes().LoadScene("Bare"));
  EXPECT_TRUE(ended.expired());
  EXPECT_TRUE(endedPage.expired());
  Frames(1);
}

TEST_F(OffscreenTest, HeartRimSkinningParticlesAndSky) {
  world().Find("Crate")->SetActive(false);
  world().Find("Ghost")->SetActive(false);
  WriteContent("Materials/Heart.json",
               R"({"shader": "heart", "properties": {"_Color": "#303030", "_RimColor": "#FF0000", "_RimStrength": 3}})");
  WriteContent("Materials/HeartGlow.json", R"({"shader": "heart", "properties": {"_GlowRange": 0.6, "_Alpha": 0}})");
  auto sphere = [&](const char* name, const Vec3& at, const char* material) -> Node& {
    Node& node = world().CreateNode(name);
    node.transform().SetPosition(at);
    node.transform().SetLocalScale(Vec3(2));
    node.AddComponent<MeshFilter>().SetMesh("primitive:sphere");
    node.AddComponent<MeshRenderer>().SetMaterials({material});
    return node;
  };
  sphere("Heart", {-2, 1, 0}, "Materials/Heart");
  Node& glow = sphere("Glow", {2, 1.2f, 0}, "Materials/HeartGlow");

  // A box skinned to one bone: it is drawn wherever the bone is.
  auto skinnedBox = std::make_shared<Mesh>(primitives::Box());
  skinnedBox->skin.assign(skinnedBox->vertices.size(), BoneWeights{});
  skinnedBox->boneNames = {"Bone"};
  skinnedBox->inverseBindMatrices = {Mat4(1)};
  Node& puppet = world().CreateNode("Puppet");
  Node& bone = world().CreateNode("Bone", &puppet);
  bone.transform().SetPosition({0, 0.3f, 0});
  auto& skin = puppet.AddComponent<SkinnedMeshRenderer>();
  skin.SetMesh(std::shared_ptr<const Mesh>(skinnedBox));
  skin.SetMaterials({"Materials/Red"});

  // An opaque cloud of big magenta particles up on the right.
  Node& cloud = world().CreateNode("Cloud");
  cloud.transform().SetPosition({2.5f, 2.6f, 0});
  auto& particles = cloud.AddComponent<ParticleSystem>();
  particles.velocity = {0, 0, 0};
  particles.spread = 0;
  particles.rate = 600;
  particles.lifetime = 100;
  particles.size = particles.endSize = 0.4f;
  particles.color = particles.endColor = {1, 0, 1, 1};
  particles.box = {0.3f, 0.3f, 0.3f};

  // The sky instead of a flat colour.
  Camera::Main()->clear = Camera::Clear::Sky;
  Camera::Main()->skyTop = {0, 0, 1, 1};
  Camera::Main()->skyHorizon = {1, 1, 1, 1};

  Frames(2);
  const Bitmap image = Shot();
  const Vec3 heart = ScreenOf("Heart");
  const Vec3 heartEdge =
      Camera::Main()->WorldToScreenPoint(world().Find("Heart")->transform().position() + Vec3(0.95f, 0, 0), kWidth, kHeight);
  const Rgb centre = PixelAt(image, int(heart.x), int(heart.y));
  const Rgb edge = PixelAt(image, int(heartEdge.x), int(heartEdge.y));
  EXPECT_LT(centre.r, 120);
  EXPECT_GT(edge.r, centre.r + 60) << "rim light";
  EXPECT_LT(edge.g, edge.r / 2);

  // A glow at zero alpha leaves what is behind it.
  const Vec3 glowAt = ScreenOf("Glow");
  const Rgb behindGlow = PixelAt(image, int(glowAt.x), int(glowAt.y));
  glow.SetActive(false);
  const Bitmap without = Shot();
  const Rgb bare = PixelAt(without, int(glowAt.x), int(glowAt.y));
  EXPECT_NEAR(behindGlow.r, bare.r, 2);
  EXPECT_NEAR(behindGlow.b, bare.b, 2);

  const Vec3 boneAt = ScreenOf("Bone");
  EXPECT_TRUE(Reddish(PixelAt(image, int(boneAt.x) - 8, int(boneAt.y)))) << "skinned box at its bone";
  bone.transform().SetPosition({0.9f, 0.3f, -1.0f});
  const Bitmap moved = Shot();
  const Vec3 movedAt = ScreenOf("Bone");
  EXPECT_TRUE(Reddish(PixelAt(moved, int(movedAt.x) - 8, int(movedAt.y))));
  EXPECT_FALSE(Reddish(PixelAt(moved, int(boneAt.x) - 30, int(boneAt.y) + 30)));

  const Vec3 cloudAt = ScreenOf("Cloud");
  const Rgb puff = PixelAt(image, int(cloudAt.x), int(cloudAt.y));
  EXPECT_TRUE(puff.r > 200 && puff.g < 60 && puff.b > 200) << puff.r << "," << puff.g << "," << puff.b;

  // The sky: blue toward the top of the screen, pale toward the horizon.
  const Rgb top = PixelAt(image, kWidth / 2, kHeight - 2);
  const Rgb low = PixelAt(image, 20, kHeight / 2 + 10);
  EXPECT_GT(top.b - top.r, low.b - low.r + 40);
}

}  // namespace
}  // namespace burrow::testing

namespace burrow::testing {
namespace {

// Two skinned puppets whose two submeshes draw with different shaders, so the draws of one
// puppet are interleaved with the other's; a third puppet behind the camera is culled. Each
// submesh must be drawn where its own puppet's bone puts it.
TEST_F(OffscreenTest, EachSkinnedDrawUsesItsOwnRenderersBones) {
  world().Find("Crate")->SetActive(false);
  world().Find("Ghost")->SetActive(false);
  WriteContent("Materials/Yellow.json", R"({"shader": "unlit", "properties": {"_Color": "#FFFF20"}})");
  const Mesh box = primitives::Box();
  auto mesh = std::make_shared<Mesh>();
  for (const float x : {-0.6f, 0.6f}) {
    const auto first = static_cast<std::uint32_t>(mesh->vertices.size());
    mesh->submeshes.push_back({static_cast<std::uint32_t>(mesh->indices.size()), static_cast<std::uint32_t>(box.indices.size())});
    for (MeshVertex v : box.vertices) {
      v.position.x += x;
      mesh->vertices.push_back(v);
    }
    for (const std::uint32_t i : box.indices) mesh->indices.push_back(first + i);
  }
  mesh->Finish();
  mesh->skin.assign(mesh->vertices.size(), BoneWeights{});
  mesh->boneNames = {"Bone"};
  mesh->inverseBindMatrices = {Mat4(1)};
  const auto puppet = [&](const char* name, const Vec3& bone) {
    Node& root = world().CreateNode(name);
    world().CreateNode("Bone", &root).transform().SetPosition(bone);
    auto& skin = root.AddComponent<SkinnedMeshRenderer>();
    skin.SetMesh(std::shared_ptr<const Mesh>(mesh));
    skin.SetMaterials({"Materials/Red", "Materials/Yellow"});
  };
  puppet("Behind", {0, 1, -12});
  puppet("Left", {-2, 1, 0});
  puppet("Right", {2, 1, 0});

  Frames(1);
  const Bitmap image = Shot();
  const auto yellow = [](Rgb c) { return c.r > 200 && c.g > 200 && c.b < 80; };
  for (const float x : {-2.0f, 2.0f}) {
    SCOPED_TRACE(x);
    const Vec3 red = Camera::Main()->WorldToScreenPoint({x - 0.6f, 1, -0.5f}, kWidth, kHeight);
    const Vec3 lit = Camera::Main()->WorldToScreenPoint({x + 0.6f, 1, -0.5f}, kWidth, kHeight);
    EXPECT_TRUE(Reddish(PixelAt(image, int(red.x), int(red.y))));
    EXPECT_TRUE(yellow(PixelAt(image, int(lit.x), int(lit.y))));
  }
  EXPECT_TRUE(
      Background(PixelAt(image, kWidth / 2, int(Camera::Main()->WorldToScreenPoint({0, 1.3f, 0}, kWidth, kHeight).y))))
      << "nothing between the puppets";
}

// The sun's shadow map: a post darkens the floor where the light passes it, unless it casts
// none or the sun casts none; a shown weather mood wets the open floor and goes with its node.
class ShadowCheckTest : public OffscreenTest {
 protected:
  void Load(bool postCasts, bool sunCasts) {
    WriteContent("Materials/Stone.json", R"({"shader": "lit", "properties": {"_Color": "#B0B0B0"}})");
    nlohmann::json scene = nlohmann::json::parse(R"({
      "name": "ShadowCheck",
      "settings": {"render": {"ambient": "#404040"}},
      "nodes": [
        {"name": "Eye", "tag": "MainCamera", "position": [0, 7, -7], "rotation": [45, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 50, "clear": "color", "background": "#000000"}]},
        {"name": "Sun", "rotation": [60, 210, 0],
         "components": [{"type": "DirectionalLight", "color": "#FFFFFF", "intensity": 1}]},
        {"name": "Floor", "scale": [20, 1, 20],
         "components": [{"type": "MeshFilter", "mesh": "primitive:plane"},
                        {"type": "MeshRenderer", "material": "Materials/Stone", "static": true, "castShadows": false}]},
        {"name": "Post", "position": [0, 1, 0], "scale": [1, 2, 1],
         "components": [{"type": "MeshFilter", "mesh": "primitive:box"},
                        {"type": "MeshRenderer", "material": "Materials/Stone"}]},
        {"name": "Weather", "children": [
          {"name": "Wet", "active": false, "components": [{"type": "WeatherMood", "wetness": 1}]}]}
      ]})");
    scene["nodes"][1]["components"][0]["shadows"] = sunCasts;
    scene["nodes"][3]["components"][1]["castShadows"] = postCasts;
    WriteContent("Scenes/ShadowCheck.json", scene.dump());
    ASSERT_TRUE(engine_.scenes().LoadScene("ShadowCheck"));
    Frames(2);
  }
  // The floor where the light through the post's middle lands, and a spot beside it as open.
  int Brightness(const Bitmap& image, const Vec3& world) {
    const Vec3 at = Camera::Main()->WorldToScreenPoint(world, kWidth, kHeight);
    const Rgb c = PixelAt(image, int(at.x), int(at.y));
    return c.r + c.g + c.b;
  }
  Vec3 BehindThePost() {
    const Vec3 light = world().Find("Sun")->transform().forward();
    const Vec3 middle{0, 1.5f, 0};
    return middle + light * (middle.y / -light.y);
  }
};

TEST_F(ShadowCheckTest, APostDarkensTheFloorBehindItOnlyWhenItAndTheSunCast) {
  const struct {
    bool postCasts, sunCasts, shadowed;
  } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("post ") + (c.postCasts ? "casts" : "casts none") + ", sun " +
                 (c.sunCasts ? "casts" : "casts none"));
    Load(c.postCasts, c.sunCasts);
    const Bitmap image = Shot();
    const Vec3 behind = BehindThePost();
    const int shade = Brightness(image, behind);
    const int open = Brightness(image, behind + Vec3(2.5f, 0, 0));
    ASSERT_GT(open, 150);
    if (c.shadowed) EXPECT_LT(shade, open * 2 / 3);
    else EXPECT_NEAR(shade, open, open / 20);
    // The map is redrawn every few frames: over three, one drew the post into it or none did.
    bool drewCasters = false;
    for (int frame = 0; frame < 3; ++frame) {
      Frames(1);
      drewCasters |= engine_.Service<RenderBackend>().renderer().stats().shadowCasters > 0;
    }
    EXPECT_EQ(drewCasters, c.postCasts && c.sunCasts);
  }
}

TEST_F(ShadowCheckTest, AShownWeatherMoodWetsTheOpenFloorAndGoesWithItsNode) {
  Load(true, true);
  const Vec3 open = BehindThePost() + Vec3(2.5f, 0, 0);
  const int dry = Brightness(Shot(), open);
  Node* wet = nullptr;  // inactive: Find does not see it
  for (Node* child : world().Find("Weather")->children())
    if (child->name() == "Wet") wet = child;
  ASSERT_TRUE(wet);
  wet->SetActive(true);
  EXPECT_LT(Brightness(Shot(), open), dry * 9 / 10);
  wet->SetActive(false);
  EXPECT_NEAR(Brightness(Shot(), open), dry, 3);
}

}  // namespace
}  // namespace burrow::testing
