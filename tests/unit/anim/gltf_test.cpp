/*
 * Checks that glTF animations load as engine clips, play through a controller and fail with a
 * located error when the content is broken. One in-memory animation feeds all the tests: it is
 * written either as .gltf text beside a .bin or packed into a single .glb, and both must load to
 * the same mirrored clip. The playback test adds looping, which the loaded clip lacks, and an
 * event through controller JSON. The fault test spoils a fresh copy for each case, so a message
 * can be tied to one cause.
 */
#include "anim_fixture.h"

#include "platform/anim/clip_gltf.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <fstream>

namespace burrow::testing {
namespace {

using ::testing::HasSubstr;
using json = nlohmann::json;

// A glTF animation "Wave" on node "Arm": translation (0,0,0) -> (1,2,3) and a 90 degree turn
// about +y over one second (linear), scale (1,1,1) -> (2,2,2) stepped.
struct GltfFixture {
  std::vector<unsigned char> bin;
  // Held as a JSON value rather than text, so a test can change one field before the file is
  // written.
  json document;

  GltfFixture() {
    // Packed without gaps, 22 floats or 88 bytes: times start at byte 0, translations at 8,
    // rotations at 32 and scales at 64. The accessor offsets below repeat these positions, so a
    // change here must move them too.
    const float data[] = {0, 1,                                       // times
                          0, 0, 0, 1, 2, 3,                           // translations
                          0, 0, 0, 1, 0, 0.70710678f, 0, 0.70710678f, // rotations (x, y, z, w)
                          1, 1, 1, 2, 2, 2};                          // scales
    bin.resize(sizeof(data));
    std::memcpy(bin.data(), data, sizeof(data));
    auto accessor = [](int offset, int count, const char* type) {
      return json{{"bufferView", 0}, {"byteOffset", offset}, {"componentType", 5126}, {"count", count}, {"type", type}};
    };
    // The first two samplers name no interpolation and so get glTF's default, linear. All three
    // share accessor 0 as their key times.
    document = {
        {"asset", {{"version", "2.0"}}},
        {"nodes", json::array({{{"name", "Arm"}}, json::object()})},
        {"buffers", json::array({{{"byteLength", bin.size()}, {"uri", "Arm.bin"}}})},
        {"bufferViews", json::array({{{"buffer", 0}, {"byteOffset", 0}, {"byteLength", bin.size()}}})},
        {"accessors", json::array({accessor(0, 2, "SCALAR"), accessor(8, 2, "VEC3"), accessor(32, 2, "VEC4"),
                                   accessor(64, 2, "VEC3")})},
        {"animations",
         json::array({{{"name", "Wave"},
                       {"samplers", json::array({{{"input", 0}, {"output", 1}},
                                                 {{"input", 0}, {"output", 2}},
                                                 {{"input", 0}, {"output", 3}, {"interpolation", "STEP"}}})},
                       {"channels", json::array({{{"sampler", 0}, {"target", {{"node", 0}, {"path", "translation"}}}},
                                                 {{"sampler", 1}, {"target", {{"node", 0}, {"path", "rotation"}}}},
                                                 {{"sampler", 2}, {"target", {{"node", 0}, {"path", "scale"}}}},
                                                 // an unnamed node has nothing to bind to: skipped
                                                 {{"sampler", 0}, {"target", {{"node", 1}, {"path", "translation"}}}}})}}})},
    };
  }

  // Packs the same animation into one binary container: a 12-byte header, then a JSON chunk and a
  // BIN chunk, each behind its own length and type.
  std::vector<unsigned char> Glb() const {
    json embedded = document;
    // In a .glb, a first buffer without a uri means the BIN chunk; the uri is removed from a copy
    // so that the fixture still serves the text form.
    embedded["buffers"][0].erase("uri");
    // Chunks must end on 4-byte boundaries. JSON is padded with spaces, which keep it parseable,
    // and the binary with zeros; the lengths written below include that padding.
    std::string text = embedded.dump();
    while (text.size() % 4) text += ' ';
    std::vector<unsigned char> chunk = bin;
    while (chunk.size() % 4) chunk.push_back(0);
    std::vector<unsigned char> out;
    // Writes the low byte first whatever the host's byte order, so 2 becomes 02 00 00 00.
    auto u32 = [&out](std::uint32_t v) {
      for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    u32(0x46546C67);  // "glTF"
    u32(2);
    // The total counts the file header, both 8-byte chunk headers and both padded chunks.
    u32(static_cast<std::uint32_t>(12 + 8 + text.size() + 8 + chunk.size()));
    u32(static_cast<std::uint32_t>(text.size()));
    u32(0x4E4F534A);  // JSON
    out.insert(out.end(), text.begin(), text.end());
    u32(static_cast<std::uint32_t>(chunk.size()));
    u32(0x004E4942);  // BIN
    out.insert(out.end(), chunk.begin(), chunk.end());
    return out;
  }
};

class GltfClipTest : public AnimTest {
 protected:
  // The stream is a temporary, closed at the end of its statement, so the bytes are on disk before
  // a loader opens the file.
  void WriteBytes(const std::filesystem::path& file, const std::vector<unsigned char>& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // The binary is called Arm.bin whatever `name` is, because the document's uri says so and is
  // resolved from the folder of the .gltf.
  void WriteGltf(const GltfFixture& gltf, const std::string& name = "Arm") {
    WriteBytes(root_ / "Models" / "Arm.bin", gltf.bin);
    WriteContent("Models/" + name + ".gltf", gltf.document.dump());
  }
  // A failed ASSERT leaves only this helper, not the calling test; it is there to guard the
  // indexing that follows it. The single expected curve also shows that the channel on the unnamed
  // node was dropped.
  static void ExpectWave(const std::vector<ClipData>& clips) {
    ASSERT_EQ(clips.size(), 1u);
    const ClipData& wave = clips[0];
    EXPECT_EQ(wave.name, "Wave");
    EXPECT_FLOAT_EQ(wave.length, 1.0f);
    EXPECT_FALSE(wave.loop);
    ASSERT_EQ(wave.curves.size(), 1u);
    const BoneCurve& arm = wave.curves[0];
    EXPECT_EQ(arm.bone, "Arm");
    // Mirrored into the engine's left-handed frame: x flips, and so does the turn.
    const Vec3 half = arm.position->Sample(0.5f);
    // Halfway to (1, 2, 3) is (0.5, 1, 1.5); mirroring negates x alone.
    EXPECT_NEAR(half.x, -0.5f, 1e-5f);
    EXPECT_NEAR(half.y, 1.0f, 1e-5f);
    EXPECT_NEAR(half.z, 1.5f, 1e-5f);
    // The mirrored quarter turn is -90 degrees, read back as 270; half of it is -45, read back as
    // 315.
    EXPECT_NEAR(QuatToEuler(arm.rotation->Sample(1.0f)).y, 270.0f, 1e-3f);
    EXPECT_NEAR(QuatToEuler(arm.rotation->Sample(0.5f)).y, 315.0f, 1e-3f);
    // A stepped curve holds its first key right up to the second key's time and takes the new
    // value exactly there.
    EXPECT_EQ(arm.scale->Sample(0.99f), Vec3(1));
    EXPECT_EQ(arm.scale->Sample(1.0f), Vec3(2));
  }
};

TEST_F(GltfClipTest, TextAndBinaryFilesGiveTheSameClip) {
  const GltfFixture gltf;
  WriteGltf(gltf);
  ExpectWave(LoadGltfClips(root_ / "Models/Arm.gltf", root_));
  WriteBytes(root_ / "Models/ArmBinary.glb", gltf.Glb());
  ExpectWave(LoadGltfClips(root_ / "Models/ArmBinary.glb", root_));
}

TEST_F(GltfClipTest, ControllerPlaysAGltfClipWithLoopAndEventsAdded) {
  WriteGltf(GltfFixture{});
  WriteContent("Animations/GltfController.json", R"({
      "clips": [{"name": "Wave", "gltf": "Models/Arm", "loop": true,
                 "events": [{"time": 0.5, "function": "Step"}]}],
      "states": [{"name": "Wave", "clip": "Wave"}]})");
  // Arm sits below Body, while the clip names just the bone, so this also covers binding to a node
  // that is not a direct child.
  WriteContent("Rigs/GltfRig.json", R"({"name": "Rabbit",
      "components": [{"type": "Animator", "controller": "Animations/GltfController"}],
      "children": [{"name": "Body", "children": [{"name": "Arm"}]}]})");
  Handle<Node> rig = engine_.resources().Instantiate("Rigs/GltfRig");
  ASSERT_TRUE(rig) << ::testing::PrintToString(log_.Lines());
  Listener& listener = rig->AddComponent<Listener>();
  listener.Listen("Step");
  Frames(90);  // 1.5 s of a one-second loop
  // At 1.5 s the second loop is half done, so x is -0.5 again; without looping it would be held at
  // -1. Step has fired at 0.5 s and 1.5 s.
  EXPECT_NEAR(Bone(*rig, "Arm").localPosition().x, -0.5f, 1e-3f);
  EXPECT_EQ(listener.Count("Step"), 2);
}

TEST_F(GltfClipTest, FaultyFilesAreContentErrors) {
  struct Case {
    std::function<void(json&)> spoil;
    const char* expected;
  };
  // The process id keeps test processes running at the same time from sharing this file, which
  // lies outside the test's own content root.
  const std::string outsideName = "burrow-anim-outside-" + std::to_string(::getpid()) + ".bin";
  const std::string outside = (root_.parent_path() / outsideName).string();
  WriteBytes(outside, GltfFixture{}.bin);
  // The first uri climbs from Models past the root to its parent. The second climbs to the top of
  // the file system, where further ".." steps change nothing, and then appends the full path. The
  // count of 3 needs bytes 64 to 100 of an 88-byte view.
  const Case cases[] = {
      // The file exists beside the content root: it must not be read.
      {[&](json& d) { d["buffers"][0]["uri"] = "../../" + outsideName; }, "outside the content root"},
      {[&](json& d) { d["buffers"][0]["uri"] = "../../../../../../../../../../../../.." + outside; }, "outside the content root"},
      {[](json& d) { d["accessors"][3]["count"] = 3; }, "Models/Arm.gltf#/accessors/3: accessor reads past the end of its buffer view"},
      {[](json& d) { d["accessors"][0]["type"] = "VEC2"; }, "Models/Arm.gltf#/accessors/0/type: expected 1 components per element"},
      {[](json& d) { d["animations"][0]["channels"][0]["target"]["node"] = 7; },
       "Models/Arm.gltf#/animations/0/channels/0/target/node: no such node"},
      {[](json& d) { d["animations"][0]["samplers"][0]["output"] = 2; },
       "Models/Arm.gltf#/accessors/2/type: expected 3 components per element"},
      {[](json& d) { d["bufferViews"][0]["byteLength"] = 8000; }, "Models/Arm.gltf#/bufferViews/0: buffer view lies outside its buffer"},
      {[](json& d) { d["animations"][0]["samplers"][0]["interpolation"] = "BEZIER"; },
       "Models/Arm.gltf#/animations/0/samplers/0/interpolation: unknown interpolation \"BEZIER\""},
  };
  for (const Case& c : cases) {
    GltfFixture gltf;
    c.spoil(gltf.document);
    WriteGltf(gltf);
    try {
      (void)LoadGltfClips(root_ / "Models/Arm.gltf", root_);
      // Reached only when loading did not throw; the loop then goes on, so one accepted file does
      // not hide the other cases.
      ADD_FAILURE() << "accepted: " << c.expected;
    } catch (const ContentError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.expected));
    }
  }
  std::filesystem::remove(outside);
}

}  // namespace
}  // namespace burrow::testing
