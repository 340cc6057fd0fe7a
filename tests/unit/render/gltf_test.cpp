#include "render_fixture.h"

#include "platform/render/gltf_mesh.h"
#include "platform/render/image_io.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace burrow::testing {
namespace {

std::string Base64(const std::vector<std::uint8_t>& bytes) {
  static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::uint32_t n = (bytes[i] << 16) | ((i + 1 < bytes.size() ? bytes[i + 1] : 0) << 8) |
                            (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    out += table[(n >> 18) & 63];
    out += table[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? table[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? table[n & 63] : '=';
  }
  return out;
}

template <class T>
void Append(std::vector<std::uint8_t>& bytes, std::initializer_list<T> values) {
  for (T v : values) {
    std::uint8_t raw[sizeof(T)];
    std::memcpy(raw, &v, sizeof(T));
    bytes.insert(bytes.end(), raw, raw + sizeof(T));
  }
}

// The buffer of the triangle below; `lastIndex` replaces the third index (to make a broken file).
std::vector<std::uint8_t> TriangleBin(std::uint16_t lastIndex = 2) {
  std::vector<std::uint8_t> bin;
  Append<float>(bin, {0, 0, 0, 1, 0, 0, 0, 1, 0});                    // positions, 36 bytes
  Append<float>(bin, {0, 0, 1, 0, 0, 1, 0, 0, 1});                    // normals, 36
  Append<float>(bin, {0, 0, 1, 0, 0, 1});                             // uvs, 24
  Append<std::uint8_t>(bin, {0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});    // joints, 12
  Append<float>(bin, {1, 0, 0, 0, 1, 0, 0, 0, 0.5f, 0, 0, 0});         // weights (last sums to 0.5), 48
  Append<std::uint16_t>(bin, {0, 1, lastIndex, 0});                   // indices + pad, 8
  Append<float>(bin, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1,  // inverse binds, 128
                      1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -2, 0, 0, 1});
  return bin;
}

// One skinned triangle in glTF's right-handed frame, front face toward +z, two joints.
nlohmann::json TriangleGltfJson(std::uint16_t lastIndex = 2) {
  const std::vector<std::uint8_t> bin = TriangleBin(lastIndex);
  nlohmann::json gltf = {
      {"asset", {{"version", "2.0"}}},
      {"buffers", {{{"byteLength", bin.size()}, {"uri", "data:application/octet-stream;base64," + Base64(bin)}}}},
      {"bufferViews",
       {{{"buffer", 0}, {"byteOffset", 0}, {"byteLength", 36}},
        {{"buffer", 0}, {"byteOffset", 36}, {"byteLength", 36}},
        {{"buffer", 0}, {"byteOffset", 72}, {"byteLength", 24}},
        {{"buffer", 0}, {"byteOffset", 96}, {"byteLength", 12}},
        {{"buffer", 0}, {"byteOffset", 108}, {"byteLength", 48}},
        {{"buffer", 0}, {"byteOffset", 156}, {"byteLength", 6}},
        {{"buffer", 0}, {"byteOffset", 164}, {"byteLength", 128}}}},
      {"accessors",
       {{{"bufferView", 0}, {"componentType", 5126}, {"count", 3}, {"type", "VEC3"}, {"min", {0, 0, 0}}, {"max", {1, 1, 0}}},
        {{"bufferView", 1}, {"componentType", 5126}, {"count", 3}, {"type", "VEC3"}},
        {{"bufferView", 2}, {"componentType", 5126}, {"count", 3}, {"type", "VEC2"}},
        {{"bufferView", 3}, {"componentType", 5121}, {"count", 3}, {"type", "VEC4"}},
        {{"bufferView", 4}, {"componentType", 5126}, {"count", 3}, {"type", "VEC4"}},
        {{"bufferView", 5}, {"componentType", 5123}, {"count", 3}, {"type", "SCALAR"}},
        {{"bufferView", 6}, {"componentType", 5126}, {"count", 2}, {"type", "MAT4"}}}},
      {"meshes",
       {{{"name", "Other"}, {"primitives", {{{"attributes", {{"POSITION", 0}}}, {"indices", 5}}}}},
        {{"name", "Tri"},
         {"primitives",
          {{{"attributes", {{"POSITION", 0}, {"NORMAL", 1}, {"TEXCOORD_0", 2}, {"JOINTS_0", 3}, {"WEIGHTS_0", 4}}},
            {"indices", 5}}}}}}},
      {"nodes", {{{"name", "Body"}, {"mesh", 1}, {"skin", 0}}, {{"name", "Hip"}}, {{"name", "Ear"}}}},
      {"skins", {{{"joints", {1, 2}}, {"inverseBindMatrices", 6}}}},
      {"scenes", {{{"nodes", {0, 1, 2}}}}},
      {"scene", 0}};
  return gltf;
}

std::string TriangleGltf(std::uint16_t lastIndex = 2) { return TriangleGltfJson(lastIndex).dump(); }

TEST_F(RenderTest, GltfMeshComesInLeftHandedWithItsSkin) {
  WriteContent("Models/Tri.gltf", TriangleGltf());
  const auto mesh = scene_.meshes().Load("Models/Tri#Tri");
  ASSERT_NE(mesh, nullptr);
  ASSERT_EQ(mesh->vertices.size(), 3u);
  ASSERT_EQ(mesh->indices.size(), 3u);
  ASSERT_EQ(mesh->submeshes.size(), 1u);
  // x mirrored, z kept: the front still faces +z, where the normals point.
  EXPECT_EQ(mesh->vertices[1].position, Vec3(-1, 0, 0));
  EXPECT_EQ(mesh->vertices[0].normal, Vec3(0, 0, 1));
  const Vec3& a = mesh->vertices[mesh->indices[0]].position;
  const Vec3& b = mesh->vertices[mesh->indices[1]].position;
  const Vec3& c = mesh->vertices[mesh->indices[2]].position;
  EXPECT_GT(glm::dot(glm::cross(b - a, c - a), Vec3(0, 0, 1)), 0);
  // v flipped to run up the image.
  EXPECT_FLOAT_EQ(mesh->vertices[2].uv.y, 0.0f);
  EXPECT_FLOAT_EQ(mesh->vertices[0].uv.y, 1.0f);

  ASSERT_TRUE(mesh->skinned());
  EXPECT_EQ(mesh->boneNames, (std::vector<std::string>{"Hip", "Ear"}));
  EXPECT_EQ(mesh->skin[1].bones[0], 1);
  EXPECT_FLOAT_EQ(mesh->skin[2].weights[0], 1.0f);  // renormalised
  // A bind pose translated by -2 in glTF's x is +2 in ours.
  EXPECT_FLOAT_EQ(mesh->inverseBindMatrices[1][3][0], 2.0f);

  // By index, and the first mesh by default.
  EXPECT_EQ(scene_.meshes().Load("Models/Tri#1")->name, "Tri");
  EXPECT_EQ(scene_.meshes().Load("Models/Tri")->name, "Other");
  // The one without normals gets face normals that agree with its winding.
  const auto other = scene_.meshes().Load("Models/Tri");
  EXPECT_NEAR(other->vertices[0].normal.z, 1.0f, 1e-5f);
}

// Two triangles as two primitives: the first with COLOR_0 of the given type, the second with
// none (white where the first has colours).
std::string ColouredGltf(int componentType, const char* type, bool normalized) {
  std::vector<std::uint8_t> bin;
  Append<float>(bin, {0, 0, 0, 1, 0, 0, 0, 1, 0});  // positions, 36 bytes
  const bool vec4 = std::string(type) == "VEC4";
  const int components = vec4 ? 4 : 3;
  // Vertex 0 red, 1 half grey, 2 dark; alpha (when present) 1, 0.5, 0.
  const float values[3][4] = {{1, 0, 0, 1}, {0.5f, 0.5f, 0.5f, 0.5f}, {0, 0, 0.2f, 0}};
  for (const auto& v : values)
    for (int c = 0; c < components; ++c) {
      if (componentType == 5126) Append<float>(bin, {v[c]});
      else if (componentType == 5121) Append<std::uint8_t>(bin, {static_cast<std::uint8_t>(std::lround(v[c] * 255))});
      else Append<std::uint16_t>(bin, {static_cast<std::uint16_t>(std::lround(v[c] * 65535))});
    }
  const std::size_t colourBytes = bin.size() - 36;
  while (bin.size() % 4) bin.push_back(0);
  nlohmann::json colour = {{"bufferView", 1}, {"componentType", componentType}, {"count", 3}, {"type", type}};
  if (normalized) colour["normalized"] = true;
  nlohmann::json gltf = {
      {"asset", {{"version", "2.0"}}},
      {"buffers", {{{"byteLength", bin.size()}, {"uri", "data:application/octet-stream;base64," + Base64(bin)}}}},
      {"bufferViews",
       {{{"buffer", 0}, {"byteOffset", 0}, {"byteLength", 36}},
        {{"buffer", 0}, {"byteOffset", 36}, {"byteLength", colourBytes}}}},
      {"accessors",
       {{{"bufferView", 0}, {"componentType", 5126}, {"count", 3}, {"type", "VEC3"}, {"min", {0, 0, 0}}, {"max", {1, 1, 0}}},
        colour}},
      {"meshes",
       {{{"name", "Tinted"},
         {"primitives", {{{"attributes", {{"POSITION", 0}, {"COLOR_0", 1}}}}, {{"attributes", {{"POSITION", 0}}}}}}}}},
      {"nodes", {{{"name", "Tinted"}, {"mesh", 0}}}},
      {"scenes", {{{"nodes", {0}}}}},
      {"scene", 0}};
  return gltf.dump();
}

TEST_F(RenderTest, GltfVertexColoursComeInAsTintAndOcclusion) {
  const struct {
    int componentType;
    const char* type;
    bool normalized;
  } cases[] = {{5126, "VEC4", false}, {5126, "VEC3", false}, {5121, "VEC4", true}, {5123, "VEC3", true}};
  int file = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.componentType) + " " + c.type);
    const std::string name = "Models/Tinted" + std::to_string(file++);
    WriteContent(name + ".gltf", ColouredGltf(c.componentType, c.type, c.normalized));
    const auto mesh = scene_.meshes().Load(name);
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->vertices.size(), 6u);
    ASSERT_EQ(mesh->colors.size(), 6u);
    const bool alpha = std::string(c.type) == "VEC4";
    EXPECT_NEAR(mesh->colors[0].x, 1.0f, 1e-3f);
    EXPECT_NEAR(mesh->colors[0].y, 0.0f, 1e-3f);
    EXPECT_NEAR(mesh->colors[1].y, 0.5f, 3e-3f);
    EXPECT_NEAR(mesh->colors[1].w, alpha ? 0.5f : 1.0f, 3e-3f);
    EXPECT_NEAR(mesh->colors[2].z, 0.2f, 3e-3f);
    EXPECT_NEAR(mesh->colors[2].w, alpha ? 0.0f : 1.0f, 1e-3f);
    // The primitive without colours is white and open.
    for (std::size_t v = 3; v < 6; ++v) EXPECT_EQ(mesh->colors[v], Vec4(1));
  }
  // Integers that are not normalised are no colour: the load fails with a reason.
  WriteContent("Models/BadTint.gltf", ColouredGltf(5121, "VEC4", false));
  EXPECT_EQ(scene_.meshes().Load("Models/BadTint"), nullptr);
  EXPECT_TRUE(log_.Contains("COLOR_0 must be float or normalised unsigned byte or short"));
  // Meshes without COLOR_0 keep no colours at all.
  WriteContent("Models/Tri.gltf", TriangleGltf());
  EXPECT_TRUE(scene_.meshes().Load("Models/Tri#Tri")->colors.empty());
}

TEST_F(RenderTest, BrokenGltfFailsTheOneLoadWithAReason) {
  WriteContent("Models/Broken.gltf", TriangleGltf(7));
  EXPECT_EQ(scene_.meshes().Load("Models/Broken#Tri"), nullptr);
  EXPECT_TRUE(log_.Contains("an index points past the vertices"));
  EXPECT_EQ(scene_.meshes().Load("Models/Tri#Nope"), nullptr);
  WriteContent("Models/Garbage.gltf", "{not json");
  EXPECT_EQ(scene_.meshes().Load("Models/Garbage"), nullptr);
  EXPECT_EQ(scene_.meshes().Load("Models/Absent"), nullptr);
  EXPECT_TRUE(log_.Contains("no Models/Absent.glb or Models/Absent.gltf"));
}

// Offsets, lengths and counts near 2^64 must not wrap around into range.
TEST_F(RenderTest, GltfRangesThatWrapAroundAreRefused) {
  constexpr std::uint64_t kNearTop = ~std::uint64_t{0} - 63;  // 2^64 - 64
  const struct {
    const char* pointer;
    std::uint64_t value;
    const char* reason;
  } cases[] = {
      {"/bufferViews/0/byteOffset", kNearTop, "buffer view 0 lies outside its buffer"},
      {"/bufferViews/0/byteLength", kNearTop, "buffer view 0 lies outside its buffer"},
      {"/accessors/0/byteOffset", kNearTop, "accessor 0 runs past its buffer"},
      {"/accessors/0/count", kNearTop, "accessor 0 has too many elements"},
      {"/accessors/0/count", std::uint64_t{1} << 40, "accessor 0 runs past its buffer"},
      {"/accessors/3/componentType", 5126, "accessor 3 runs past its buffer"},
  };
  int file = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pointer);
    nlohmann::json gltf = TriangleGltfJson();
    gltf[nlohmann::json::json_pointer(c.pointer)] = c.value;
    const std::string name = "Models/Wrapped" + std::to_string(file++);
    WriteContent(name + ".gltf", gltf.dump());
    log_.Clear();
    EXPECT_EQ(scene_.meshes().Load(name + "#Tri"), nullptr);
    EXPECT_TRUE(log_.Contains(c.reason)) << ::testing::PrintToString(log_.Lines());
  }
}

// A buffer is read from a file under the content root, never from beside or above it.
TEST_F(RenderTest, GltfBuffersAreReadOnlyFromInsideTheContent) {
  const std::vector<std::uint8_t> bin = TriangleBin();
  const auto write = [&](const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bin.data()), static_cast<std::streamsize>(bin.size()));
  };
  const std::string outsideName = "burrow-render-outside-" + std::to_string(::getpid()) + ".bin";
  const std::filesystem::path outside = root_.parent_path() / outsideName;
  write(outside);
  write(root_ / "Models/Tri.bin");
  // An absolute URI is taken under the file's folder, where nothing is.
  const struct {
    std::string uri;
    const char* reason;  // null: it loads
  } cases[] = {
      {"Tri.bin", nullptr},
      {"../../" + outsideName, "outside the content root"},
      {"../../../../../../../../../../../../.." + outside.string(), "outside the content root"},
      {outside.string(), "File not found"},
  };
  int file = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.uri);
    nlohmann::json gltf = TriangleGltfJson();
    gltf["buffers"][0]["uri"] = c.uri;
    const std::string name = "Models/External" + std::to_string(file++);
    WriteContent(name + ".gltf", gltf.dump());
    log_.Clear();
    const auto mesh = scene_.meshes().Load(name + "#Tri");
    EXPECT_EQ(mesh == nullptr, c.reason != nullptr);
    if (c.reason) {
      EXPECT_TRUE(log_.Contains(c.reason)) << ::testing::PrintToString(log_.Lines());
    }
  }
  std::filesystem::remove(outside);
}

TEST_F(RenderTest, SkinnedRendererFollowsItsBoneNodes) {
  WriteContent("Models/Tri.gltf", TriangleGltf());
  Node& root = world().CreateNode("Rabbit");
  Node& hip = world().CreateNode("Hip", &root);
  Node& ear = world().CreateNode("Ear", &hip);
  ear.transform().SetLocalPosition({-2, 0, 0});  // glTF's +2 in x, mirrored
  Node& body = world().CreateNode("Body", &root);
  auto& skinned = body.AddComponent<SkinnedMeshRenderer>();
  skinned.SetMesh("Models/Tri#Tri");

  std::vector<Mat4> palette;
  skinned.ComputeBonePalette(palette);
  ASSERT_EQ(palette.size(), 2u);
  // In the bind pose every bone's matrix is the identity.
  for (const Mat4& m : palette)
    for (int c = 0; c < 4; ++c) EXPECT_TRUE(glm::all(glm::epsilonEqual(m[c], Mat4(1)[c], 1e-5f)));

  hip.transform().SetLocalPosition({0, 1, 0});
  skinned.ComputeBonePalette(palette);
  EXPECT_NEAR(palette[0][3][1], 1.0f, 1e-5f);
  EXPECT_NEAR(palette[1][3][1], 1.0f, 1e-5f);  // the child bone moves with its parent

  // A destroyed bone no longer drives anything: it falls back to the renderer's node.
  world().DestroyImmediate(ear);
  body.transform().SetLocalPosition({0, 0, 3});
  skinned.ComputeBonePalette(palette);
  EXPECT_NEAR(palette[1][3][2], 3.0f, 1e-5f);

  // Rebinding to a skeleton that lacks a bone says so.
  skinned.Rebind();
  EXPECT_TRUE(log_.Contains("1 of 2 bones not found"));
}

// A mesh made in code may name more bones than it gives inverse bind matrices: the rest
// take the identity, as a glTF skin without them does, rather than being read past the list.
TEST_F(RenderTest, BonesWithoutAnInverseBindMatrixTakeTheIdentity) {
  auto mesh = std::make_shared<Mesh>();
  mesh->vertices.resize(3);
  mesh->indices = {0, 1, 2};
  mesh->Finish();
  mesh->skin.assign(3, BoneWeights{});
  mesh->boneNames = {"Hip", "Ear"};
  mesh->inverseBindMatrices = {glm::translate(Mat4(1), Vec3(0, -1, 0))};
  Node& root = world().CreateNode("Rabbit");
  world().CreateNode("Hip", &root).transform().SetPosition({0, 1, 0});
  world().CreateNode("Ear", &root).transform().SetPosition({2, 0, 0});
  auto& skinned = root.AddComponent<SkinnedMeshRenderer>();
  skinned.SetMesh(std::shared_ptr<const Mesh>(mesh));
  std::vector<Mat4> palette;
  skinned.ComputeBonePalette(palette);
  ASSERT_EQ(palette.size(), 2u);
  EXPECT_NEAR(palette[0][3].y, 0.0f, 1e-5f);
  EXPECT_NEAR(palette[1][3].x, 2.0f, 1e-5f);
}

TEST_F(RenderTest, CharactersSideBySideEachFindTheirOwnSkeleton) {
  WriteContent("Models/Tri.gltf", TriangleGltf());
  Node& group = world().CreateNode("Characters");
  std::vector<SkinnedMeshRenderer*> bodies;
  for (const float x : {0.0f, 5.0f}) {
    Node& character = world().CreateNode("Rabbit", &group);
    character.transform().SetLocalPosition({x, 0, 0});
    Node& hip = world().CreateNode("Hip", &world().CreateNode("Armature", &character));
    world().CreateNode("Ear", &hip).transform().SetLocalPosition({-2, 0, 0});
    auto& body = world().CreateNode("Body", &character).AddComponent<SkinnedMeshRenderer>();
    body.SetRootBone("Hip");
    body.SetMesh("Models/Tri#Tri");
    bodies.push_back(&body);
  }
  std::vector<Mat4> palette;
  bodies[1]->ComputeBonePalette(palette);
  ASSERT_EQ(palette.size(), 2u);
  EXPECT_NEAR(palette[0][3][0], 5.0f, 1e-5f);
  // Without a root bone, the nearest skeleton too.
  bodies[1]->SetRootBone("");
  bodies[1]->ComputeBonePalette(palette);
  EXPECT_NEAR(palette[0][3][0], 5.0f, 1e-5f);
  EXPECT_NEAR(palette[1][3][0], 5.0f, 1e-5f);
}

}  // namespace
}  // namespace burrow::testing

namespace burrow::testing {
namespace {

// A PNG whose header claims 9000 x 9000 pixels and that holds no picture at all: refused
// from its header, before stb_image would spend seconds and gigabytes on it.
TEST(ImageLoadTest, AHeaderClaimingAHugePictureIsRefusedBeforeDecoding) {
  const auto file = std::filesystem::temp_directory_path() / ("burrow-huge-" + std::to_string(::getpid()) + ".img");
  const struct {
    const char* kind;
    std::vector<unsigned char> header;
    const char* error;
  } cases[] = {
      {"PNG",
       {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',  // signature
        0, 0, 0, 13, 'I', 'H', 'D', 'R',               // chunk
        0, 0, 0x23, 0x28, 0, 0, 0x23, 0x28,            // 9000 x 9000
        8, 6, 0, 0, 0,                                 // RGBA, 8 bits
        0, 0, 0, 0},                                   // CRC (unchecked)
       "9000x9000 is too large (at most 8192 a side)"},
      // Rows from the top are a negative height: 2 x 16777214 took seconds of seeking per file.
      // Only PNG is read now, so it goes at the first bytes.
      {"top-down BMP",
       {'B', 'M', 0x46, 0x24, 0, 0, 0, 0, 0, 0x80, 0x3e, 0, 0, 0,  // file header, pixels far on
        40, 0, 0, 0,                                              // info header size
        2, 0, 0, 0, 2, 0, 0, 0xff,                                // 2 x -16777214
        1, 0, 1},                                                 // 1 plane, 1 bit (cut short)
       "unknown image type"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(c.header.data()), static_cast<std::streamsize>(c.header.size()));
    std::string error;
    EXPECT_FALSE(LoadImageRgba(file, &error));
    EXPECT_EQ(error, c.error);
  }
  std::filesystem::remove(file);
}

// Textures are PNG; the other formats stb_image knows were decoded too, and its 16-bit PGM
// reader converted 100 bytes of pixels by reading past them.
TEST(ImageLoadTest, OnlyPngIsDecoded) {
  const auto file = std::filesystem::temp_directory_path() / ("burrow-pgm-" + std::to_string(::getpid()) + ".png");
  // P5, 3 x 5 pixels, values up to 3333 (two bytes each), then pixel bytes.
  const std::string pgm = "P5 3 5 3333\n" + std::string(30, '\x7f');
  std::ofstream(file, std::ios::binary) << pgm;
  std::string error;
  EXPECT_FALSE(LoadImageRgba(file, &error));
  EXPECT_EQ(error, "unknown image type");
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace burrow::testing
