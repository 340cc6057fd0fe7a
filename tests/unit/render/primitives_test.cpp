#include "platform/render/primitives.h"

#include <gtest/gtest.h>
#include <glm/gtc/constants.hpp>

#include "platform/engine/log.h"
#include "platform/render/mesh.h"

#include <functional>
#include <map>
#include <thread>
#include <vector>

namespace burrow {
namespace {

// The signed volume of a closed mesh: positive when every face winds outward.
double SignedVolume(const Mesh& mesh) {
  double volume = 0;
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const Vec3& a = mesh.vertices[mesh.indices[i]].position;
    const Vec3& b = mesh.vertices[mesh.indices[i + 1]].position;
    const Vec3& c = mesh.vertices[mesh.indices[i + 2]].position;
    volume += glm::dot(a, glm::cross(b, c)) / 6.0;
  }
  return volume;
}

// Every undirected edge of a closed surface is shared by exactly two triangles, used once
// in each direction (consistent winding, no holes) once positions are welded.
bool Watertight(const Mesh& mesh) {
  auto key = [](const Vec3& p) {
    return std::array<long, 3>{std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)};
  };
  std::map<std::pair<std::array<long, 3>, std::array<long, 3>>, int> directed;
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
    for (int e = 0; e < 3; ++e) {
      const auto a = key(mesh.vertices[mesh.indices[i + e]].position);
      const auto b = key(mesh.vertices[mesh.indices[i + (e + 1) % 3]].position);
      ++directed[{a, b}];
    }
  for (const auto& [edge, count] : directed) {
    if (count != 1) return false;
    const auto reverse = directed.find({edge.second, edge.first});
    if (reverse == directed.end() || reverse->second != 1) return false;
  }
  return true;
}

struct Case {
  const char* kind;
  std::function<Mesh()> make;
  double volume;  // of the ideal solid
  double tolerance;
  Vec3 min;
  Vec3 max;
};

const double kPi = glm::pi<double>();

class PrimitiveTest : public ::testing::TestWithParam<Case> {};

TEST_P(PrimitiveTest, ClosedOutwardWoundAndSizedAsDocumented) {
  const Case& c = GetParam();
  const Mesh mesh = c.make();
  ASSERT_FALSE(mesh.indices.empty());
  ASSERT_EQ(mesh.indices.size() % 3, 0u);
  for (const auto index : mesh.indices) ASSERT_LT(index, mesh.vertices.size());

  EXPECT_NEAR(SignedVolume(mesh), c.volume, c.volume * c.tolerance) << c.kind;
  EXPECT_TRUE(Watertight(mesh)) << c.kind;
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(mesh.bounds.min[axis], c.min[axis], 1e-4) << c.kind;
    EXPECT_NEAR(mesh.bounds.max[axis], c.max[axis], 1e-4) << c.kind;
  }
  // Normals: unit length, and each triangle's front (cross(b - a, c - a)) faces the way
  // its vertex normals do, so smooth shading and culling agree.
  for (const auto& v : mesh.vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const auto& a = mesh.vertices[mesh.indices[i]];
    const auto& b = mesh.vertices[mesh.indices[i + 1]];
    const auto& d = mesh.vertices[mesh.indices[i + 2]];
    const Vec3 face = glm::cross(b.position - a.position, d.position - a.position);
    ASSERT_GT(glm::dot(face, a.normal + b.normal + d.normal), 0) << c.kind << " triangle " << i / 3;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Solids, PrimitiveTest,
    ::testing::Values(
        Case{"box", [] { return primitives::Box(); }, 1.0, 1e-6, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        // Faceted solids fall short of the ideal by a few per cent at 24 segments.
        Case{"sphere", [] { return primitives::Sphere(); }, kPi / 6, 0.03, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        Case{"cylinder", [] { return primitives::Cylinder(); }, kPi * 0.25, 0.03, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        Case{"capsule", [] { return primitives::Capsule(); }, kPi * 0.25 + kPi / 6, 0.03, {-0.5f, -1.0f, -0.5f},
             {0.5f, 1.0f, 0.5f}},
        Case{"cone", [] { return primitives::Cone(); }, kPi * 0.25 / 3, 0.03, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}),
    [](const auto& info) { return std::string(info.param.kind); });

TEST(PrimitivePlane, FacesUpWithUnitArea) {
  const Mesh plane = primitives::Plane(4);
  double area = 0;
  for (std::size_t i = 0; i + 2 < plane.indices.size(); i += 3) {
    const Vec3& a = plane.vertices[plane.indices[i]].position;
    const Vec3& b = plane.vertices[plane.indices[i + 1]].position;
    const Vec3& c = plane.vertices[plane.indices[i + 2]].position;
    const Vec3 face = glm::cross(b - a, c - a);
    EXPECT_GT(face.y, 0);
    area += glm::length(face) / 2;
  }
  EXPECT_NEAR(area, 1.0, 1e-5);
  EXPECT_EQ(plane.triangleCount(), 32u);
}

TEST(PrimitiveByKind, KnowsTheDocumentedKindsOnly) {
  for (const char* kind : {"box", "sphere", "cylinder", "capsule", "cone", "plane"})
    EXPECT_TRUE(primitives::ByKind(kind).has_value()) << kind;
  EXPECT_FALSE(primitives::ByKind("teapot").has_value());
}

// A scene's loading thread and the main thread may ask for the same mesh at once: both get
// the one mesh, read once; a bad name is reported once however many ask.
TEST(MeshLibrary, ConcurrentLoadsShareOneReadAndOneError) {
  log::LogCapture log;
  MeshLibrary library(nullptr);
  std::vector<std::shared_ptr<const Mesh>> got(8);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < got.size(); ++i)
    threads.emplace_back([&, i] {
      got[i] = library.Load("primitive:sphere");
      library.Load("primitive:teapot");
    });
  for (auto& thread : threads) thread.join();
  ASSERT_TRUE(got[0]);
  for (const auto& mesh : got) EXPECT_EQ(mesh, got[0]);
  EXPECT_FALSE(library.Load("primitive:teapot"));
  EXPECT_EQ(log.Matching("unknown primitive").size(), 1u);
}

}  // namespace
}  // namespace burrow
