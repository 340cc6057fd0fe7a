/*
 * Builds the rabbit and seeker character sets and the clip files in memory and checks what ties
 * them together. Skins refer to meshes, mesh vertices to bones by index, clips to bones by name,
 * and skin colours to parts by material. A mismatch in one of these links fails here, under a
 * trace naming the model, material or clip.
 */
#include "tools/models/characters.h"

#include <gmock/gmock.h>

#include <set>

namespace burrow::models {
namespace {

// Every skinned vertex: at most four known bones, weights summing to one.
void ExpectSkinned(const Model& model) {
  for (const Part& part : model.parts) {
    SCOPED_TRACE(part.material);
    // Joints and weights run parallel to positions, so their sizes are checked fatally before the
    // loop indexes them by vertex.
    ASSERT_EQ(part.joints.size(), part.positions.size());
    ASSERT_EQ(part.weights.size(), part.positions.size());
    for (std::size_t v = 0; v < part.positions.size(); ++v) {
      const glm::vec4 w = part.weights[v];
      ASSERT_NEAR(w.x + w.y + w.z + w.w, 1, 1e-4f) << v;
      for (int c = 0; c < 4; ++c)
        if (w[c] > 0) {
          // Only influences with a weight above zero need a valid bone index; the joint value in
          // an unused slot is not checked.
          ASSERT_LT(part.joints[v][c], model.bones.size()) << v;
        }
    }
  }
}

TEST(Characters, OrdinaryRabbitsShareTheirMeshesAndEveryBodyIsSkinnedWithinItsBudget) {
  const CharacterSet rabbits = Rabbits();
  ASSERT_EQ(rabbits.skins.size(), 10u);
  std::set<std::string> meshes;
  for (const CharacterSkin& skin : rabbits.skins) meshes.insert(skin.mesh);
  // Ten skins name seven distinct meshes, and equality with the mesh count means no mesh is left
  // unworn, provided each name a skin uses has its mesh.
  EXPECT_EQ(meshes.size(), rabbits.meshes.size()) << "every mesh worn, none twice over";
  EXPECT_EQ(rabbits.meshes.size(), 7u) << "five ordinary rabbits in two meshes, five strange ones";
  // Works on a copy, so the seekers' meshes join the checks below while rabbits still pairs its
  // own skins with its own meshes at the end.
  CharacterSet all = rabbits;
  const CharacterSet seekers = Seekers();
  all.meshes.insert(all.meshes.end(), seekers.meshes.begin(), seekers.meshes.end());
  for (const Model& model : all.meshes) {
    SCOPED_TRACE(model.name);
    ASSERT_EQ(model.bones.size(), std::size(kBoneNames));
    ExpectSkinned(model);
    std::size_t triangles = 0;
    std::set<std::string> parts;
    for (const Part& part : model.parts) {
      triangles += part.indices.size() / 3;
      // Materials go into a set, so several parts sharing one material count once towards the
      // limit of ten.
      parts.insert(part.material);
    }
    // A software rasteriser skins every vertex of every character each frame.
    EXPECT_LT(triangles, 8000u);
    for (const char* part : {"Fur", "Eyes", "Nose", "White"}) EXPECT_TRUE(parts.contains(part)) << part;
    // The dissolve effect holds ten materials a body.
    EXPECT_LE(parts.size(), 10u);
  }
  // A skin colours every part of its mesh.
  for (const CharacterSkin& skin : rabbits.skins)
    for (const Part& part : rabbits.MeshOf(skin).parts) EXPECT_TRUE(skin.colours.contains(part.material)) << skin.name;
}

TEST(Characters, ClipsKeyOnlyTheSkeletonsBonesWithinTheirLength) {
  const std::set<std::string> bones(std::begin(kBoneNames), std::end(kBoneNames));
  std::set<std::string> paths;
  for (const ClipFile& file : CharacterClips()) {
    SCOPED_TRACE(file.path);
    paths.insert(file.path);
    const float length = file.clip["length"].get<float>();
    ASSERT_GT(length, 0);
    for (const auto& curve : file.clip["curves"]) {
      EXPECT_TRUE(bones.contains(curve["bone"].get<std::string>()));
      for (const char* channel : {"position", "euler", "scale"})
        if (curve.contains(channel)) {
          const auto& times = curve[channel]["times"];
          EXPECT_EQ(times.size(), curve[channel]["values"].size());
          // Only the last key is compared with the clip's length, which bounds the whole curve as
          // long as its times ascend.
          EXPECT_LE(times.back().get<float>(), length + 1e-4f);
        }
    }
  }
  for (const char* clip : {"Idle", "Walk", "WalkBack", "OpenDoor", "CloseDoor", "Catch"})
    EXPECT_TRUE(paths.contains(std::string("Animations/Rabbit/") + clip)) << clip;
  for (const char* seeker : {"AI1", "AI2"})
    for (const char* clip : {"Idle", "Walk", "Catch"})
      EXPECT_TRUE(paths.contains(std::string("Animations/") + seeker + "/" + clip)) << seeker << clip;
}

}  // namespace
}  // namespace burrow::models
