// The level's look as the generator makes it: the same bytes on every run, occlusion baked
// where things meet, window light that falls off into the room, and no material or texture
// named that the content does not hold.
#include "tools/level/house.h"

#include "platform/render/image_io.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace burrow::level {
namespace {

const std::filesystem::path kContent = BURROW_CONTENT_DIR;

std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The colour baked at the vertex of `batch` nearest `point`.
glm::vec4 ColourNear(const LevelMesh::Batch& batch, const glm::vec3& point) {
  const LevelMesh::Vertex* best = &batch.vertices.front();
  for (const auto& v : batch.vertices)
    if (glm::distance(v.position, point) < glm::distance(best->position, point)) best = &v;
  return best->colour;
}

TEST(LevelLookTest, TheGeneratorWritesTheBytesTheBuildWrote) {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer build ran this very generator under the sanitizers to make its content; a
  // second whole bake here (two minutes) would check nothing more. The release suite checks it.
  GTEST_SKIP() << "the sanitized generator already ran in the build";
#endif
  // The build ran the generator in its own process; running it again here must agree to the byte.
  const auto dir = std::filesystem::temp_directory_path() / ("burrow-level-look-" + std::to_string(::getpid()));
  LevelMesh mesh(LevelSurfaces());
  const json level = BuildLevel(mesh);
  ASSERT_TRUE(mesh.Write(dir, "House"));
  EXPECT_EQ(level.dump(1) + "\n", Bytes(kContent / "Level/House.json"));
  EXPECT_EQ(Bytes(dir / "House.gltf"), Bytes(kContent / "Models/Level/House.gltf"));
  EXPECT_TRUE(Bytes(dir / "House.bin") == Bytes(kContent / "Models/Level/House.bin")) << "the buffer differs";
  std::filesystem::remove_all(dir);
}

TEST(LevelLookTest, OcclusionGathersInCornersAndAtFeetAndWindowsLightTheirSide) {
  const auto bake = [] {
    LevelMesh mesh({{"Floor", {1, false, glm::vec3(1), ""}}});
    mesh.Begin("Room", Place::Indoors);
    mesh.Box("Floor", {0, -0.05f, 0}, {8, 0.1f, 8}, {0, false, glm::vec3(1), true, 0.25f});
    mesh.Box("Wall", {-4.1f, 1.5f, 0}, {0.2f, 3, 8});
    mesh.Box("Ceiling", {0, 3.05f, 0}, {8, 0.1f, 8});
    mesh.Box("Crate", {1, 0.4f, 0}, {0.8f, 0.8f, 0.8f});
    mesh.AddWindow({{4, 1.5f, 0}, {1.5f, 1.5f}});
    mesh.Bake();
    return mesh;
  };
  const LevelMesh first = bake(), second = bake();
  const auto& floor = first.meshes().at("RoomFurniture").at("Floor");
  const auto& again = second.meshes().at("RoomFurniture").at("Floor");
  ASSERT_EQ(floor.vertices.size(), again.vertices.size());
  for (std::size_t i = 0; i < floor.vertices.size(); ++i) ASSERT_EQ(floor.vertices[i].colour, again.vertices[i].colour) << i;

  const glm::vec4 open = ColourNear(floor, {-1.5f, 0, 2.5f});
  const glm::vec4 corner = ColourNear(floor, {-4, 0, 2.5f});
  const glm::vec4 foot = ColourNear(floor, {0.5f, 0, 0});
  EXPECT_GT(open.w, 0.8f);
  EXPECT_LT(corner.w, open.w - 0.15f) << "where the floor meets the wall";
  EXPECT_LT(foot.w, open.w - 0.15f) << "at the crate's foot";
  // Under a crate's middle the floor is shut in completely.
  EXPECT_LT(ColourNear(floor, {1, 0, 0}).w, 0.3f);
  EXPECT_GT(ColourNear(floor, {3.5f, 0, 2.5f}).x, ColourNear(floor, {-3.5f, 0, 2.5f}).x) << "the window's side is brighter";
}

TEST(LevelLookTest, EveryMaterialTheLookDrawsWithExistsAndItsTextureDecodes) {
  // The look's parts as the built level names them: the test above holds that file to the
  // generator's bytes, so this one needs no bake of its own.
  const json level = json::parse(Bytes(kContent / "Level/House.json"));
  const auto look = std::find_if(level["children"].begin(), level["children"].end(),
                                 [](const json& child) { return child["name"] == "Look"; });
  ASSERT_NE(look, level["children"].end());
  ASSERT_FALSE((*look)["children"].empty());
  const json materials = LevelMaterials();
  std::set<std::string> textures;
  std::vector<std::string> drawn;
  for (const json& part : (*look)["children"])
    for (const json& component : part["components"])
      if (component["type"] == "MeshRenderer")
        drawn.insert(drawn.end(), component["materials"].begin(), component["materials"].end());
  ASSERT_FALSE(drawn.empty());
  for (const std::string& path : drawn) {
    SCOPED_TRACE(path);
    const std::string name = path.substr(std::string("Materials/Level/").size());
    ASSERT_TRUE(materials.contains(name));
    EXPECT_TRUE(std::filesystem::exists(kContent / (path + ".json")));
    const auto& properties = materials[name]["properties"];
    if (properties.contains("_MainTex")) textures.insert(properties["_MainTex"].get<std::string>());
  }
  EXPECT_GE(textures.size(), 10u);
  for (const std::string& texture : textures) {
    SCOPED_TRACE(texture);
    std::string error;
    const auto image = LoadImageRgba(kContent / (texture + ".png"), &error);
    ASSERT_TRUE(image) << error;
    // Square tiles a power of two on a side, so they repeat and mip down cleanly.
    EXPECT_EQ(image->width, image->height);
    EXPECT_EQ(image->width & (image->width - 1), 0);
    EXPECT_LE(image->width, 512);
  }
}

}  // namespace
}  // namespace burrow::level
