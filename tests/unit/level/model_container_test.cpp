// The models tool's two containers carry the same model: a skinned two-part model written as
// binary glTF loads into exactly the mesh its text form does, selectors included.
#include "platform/render/gltf_mesh.h"
#include "tools/models/gltf_writer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

namespace burrow::testing {
namespace {

// Writes a small figure to a temporary directory as glTF, loads it back and compares the meshes.
// This builder supplies the model: a box bound wholly to the first bone and a sphere bound wholly
// to the second, with one joint entry and one weight entry for each position. One test compares
// the binary and text forms of the skinned figure; the other strips the skinning and loads a
// single part by name.
models::Model TwoPartSkinned() {
  models::Model model;
  model.name = "Figure";
  model.bones = {{"Hip", -1, {0, 0.5f, 0}}, {"Head", 0, {0, 0.7f, 0.1f}}};
  models::Part body = models::Box({0, 0.5f, 0}, {0.6f, 1, 0.4f});
  body.material = "Body";
  body.joints.assign(body.positions.size(), glm::u16vec4(0));
  body.weights.assign(body.positions.size(), glm::vec4(1, 0, 0, 0));
  models::Part head = models::Sphere(0.3f, 8);
  head.material = "Head";
  head.colour = {0.9f, 0.4f, 0.2f, 1};
  head.joints.assign(head.positions.size(), glm::u16vec4(1, 0, 0, 0));
  head.weights.assign(head.positions.size(), glm::vec4(1, 0, 0, 0));
  model.parts = {body, head};
  return model;
}

// Compares exactly, with no tolerance, because both files come from the same numbers. The size
// checks are fatal so that the loops never index past the shorter mesh; they leave this helper
// only, not the calling test. Submeshes are compared by count alone.
void ExpectSameMesh(const Mesh& a, const Mesh& b) {
  ASSERT_EQ(a.vertices.size(), b.vertices.size());
  for (std::size_t i = 0; i < a.vertices.size(); ++i) {
    EXPECT_EQ(a.vertices[i].position, b.vertices[i].position) << i;
    EXPECT_EQ(a.vertices[i].normal, b.vertices[i].normal) << i;
    EXPECT_EQ(a.vertices[i].uv, b.vertices[i].uv) << i;
  }
  EXPECT_EQ(a.indices, b.indices);
  ASSERT_EQ(a.submeshes.size(), b.submeshes.size());
  ASSERT_EQ(a.skin.size(), b.skin.size());
  for (std::size_t i = 0; i < a.skin.size(); ++i) EXPECT_EQ(a.skin[i].bones, b.skin[i].bones) << i;
  EXPECT_EQ(a.boneNames, b.boneNames);
  EXPECT_EQ(a.inverseBindMatrices, b.inverseBindMatrices);
}

TEST(ModelContainerTest, BinaryAndTextGltfLoadAsTheSameMesh) {
  const auto root = std::filesystem::temp_directory_path() / ("burrow-models-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root);
  const models::Model model = TwoPartSkinned();
  ASSERT_TRUE(models::WriteGltf(model, root / "Figure.glb"));
  ASSERT_TRUE(models::WriteGltf(model, root / "Figure.gltf"));
  // The buffer as it lies, not as base64 text: a quarter smaller at least.
  EXPECT_LT(std::filesystem::file_size(root / "Figure.glb") * 4, std::filesystem::file_size(root / "Figure.gltf") * 3);

  auto binary = LoadGltfMesh(root / "Figure.glb", root);
  auto text = LoadGltfMesh(root / "Figure.gltf", root);
  // The message is read only when the check fails, so the error is never taken from a variant
  // holding a mesh.
  ASSERT_TRUE(std::holds_alternative<Mesh>(binary)) << std::get<GltfError>(binary).message;
  ASSERT_TRUE(std::holds_alternative<Mesh>(text)) << std::get<GltfError>(text).message;
  const Mesh& mesh = std::get<Mesh>(binary);
  EXPECT_EQ(mesh.submeshes.size(), 2u);
  EXPECT_EQ(mesh.boneNames, (std::vector<std::string>{"Hip", "Head"}));
  ExpectSameMesh(mesh, std::get<Mesh>(text));

  std::filesystem::remove_all(root);
}

TEST(ModelContainerTest, AStaticModelsPartsAreMeshesOfTheirOwnInTheBinaryFileToo) {
  const auto root = std::filesystem::temp_directory_path() / ("burrow-models-static-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root);
  models::Model model = TwoPartSkinned();
  model.bones.clear();
  // The joints go along with the bones they index, since no bone is left for them to point at.
  for (models::Part& part : model.parts) part.joints.clear();
  ASSERT_TRUE(models::WriteGltf(model, root / "Cup.glb"));
  auto glaze = LoadGltfMesh(root / "Cup.glb", root, "Head");
  ASSERT_TRUE(std::holds_alternative<Mesh>(glaze)) << std::get<GltfError>(glaze).message;
  // Matching the second part's vertex count shows that only "Head" was loaded, not the box with
  // it.
  EXPECT_EQ(std::get<Mesh>(glaze).vertices.size(), model.parts[1].positions.size());
  EXPECT_FALSE(std::get<Mesh>(glaze).skinned());
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace burrow::testing
