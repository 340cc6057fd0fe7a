/*
 * Checks the mesh builders: polygonising a distance function, blending and measuring distances,
 * cutting a mesh along a surface, and making a rounded box. The closedness helpers look at indices
 * alone, so the tests add separate checks on positions, normals and winding. The ball is used
 * twice, first as plain output and then as the input to the cut.
 */
#include "tools/models/implicit_surface.h"

#include <gmock/gmock.h>

#include <map>
#include <tuple>

namespace burrow::models {
namespace {

// Every edge of a closed surface borders exactly two triangles, once each way round.
void ExpectClosed(const Part& part) {
  std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;
  // Edges are stored with their direction: triangle 5, 8, 9 adds (5,8), (8,9) and (9,5). A
  // neighbour wound the same way round adds (8,5) for the shared edge.
  for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3)
    for (int k = 0; k < 3; ++k) ++edges[{part.indices[i + k], part.indices[i + (k + 1) % 3]}];
  for (const auto& [edge, count] : edges) {
    // A count of 2 means that two triangles run along the edge in the same direction, so one is
    // flipped or doubled. A missing twin means a hole.
    EXPECT_EQ(count, 1) << edge.first << "-" << edge.second;
    EXPECT_EQ(edges.count({edge.second, edge.first}), 1u) << edge.first << "-" << edge.second << " has no twin";
  }
}

// The same once vertices at one place are taken as one (faces of a box meet on copies).
void ExpectClosedOnceWelded(const Part& part) {
  Part welded = part;
  std::map<std::tuple<long, long, long>, std::uint32_t> at;
  for (auto& index : welded.indices) {
    const glm::vec3 p = part.positions[index] * 1e4f;
    // Positions are rounded to a grid of 0.0001, and the first index seen in a cell replaces later
    // ones there. Only the indices change; the duplicate vertices stay in the part, unreferenced.
    index = at.try_emplace({std::lround(p.x), std::lround(p.y), std::lround(p.z)}, index).first->second;
  }
  ExpectClosed(welded);
}

Part Ball() {
  return Polygonise([](const glm::vec3& p) { return glm::length(p) - 0.3f; }, glm::vec3(-0.4f), glm::vec3(0.4f), 0.05f);
}

TEST(Surface, ABallIsClosedOnItsRadiusWithNormalsOutAndFacesTheirWay) {
  const Part ball = Ball();
  // More than 100 triangles are required first, since the loops below would pass on an empty mesh.
  ASSERT_GT(ball.indices.size(), 300u);
  ASSERT_EQ(ball.normals.size(), ball.positions.size());
  ASSERT_EQ(ball.uvs.size(), ball.positions.size());
  ExpectClosed(ball);
  for (std::size_t i = 0; i < ball.positions.size(); ++i) {
    EXPECT_NEAR(glm::length(ball.positions[i]), 0.3f, 0.003f);
    EXPECT_GT(glm::dot(ball.normals[i], glm::normalize(ball.positions[i])), 0.95f);
  }
  for (std::size_t i = 0; i + 2 < ball.indices.size(); i += 3) {
    const glm::vec3 a = ball.positions[ball.indices[i]], b = ball.positions[ball.indices[i + 1]],
                    c = ball.positions[ball.indices[i + 2]];
    // The cross product follows the winding, and a + b + c is three times the triangle's centre.
    // That sum points outwards only because the ball is centred on the origin.
    EXPECT_GT(glm::dot(glm::cross(b - a, c - a), a + b + c), 0) << "triangle " << i / 3 << " faces inwards";
  }
}

TEST(Surface, SmoothMinJoinsTwoBallsWithoutACrease) {
  // Halfway between two touching balls the blended surface bulges out past both.
  const auto distance = [](const glm::vec3& p, float blend) {
    return SmoothMin(glm::length(p - glm::vec3(-0.2f, 0, 0)) - 0.2f, glm::length(p - glm::vec3(0.2f, 0, 0)) - 0.2f, blend);
  };
  // Both balls are about 0.0236 away here (the root of 0.05, less 0.2), and a blend of 0 must give
  // the plain minimum.
  EXPECT_FLOAT_EQ(distance({0, 0.1f, 0}, 0), std::min(glm::length(glm::vec2(0.2f, 0.1f)) - 0.2f, glm::length(glm::vec2(0.2f, 0.1f)) - 0.2f));
  EXPECT_LT(distance({0, 0.1f, 0}, 0.1f), distance({0, 0.1f, 0}, 0));
  // The point lies 1 beyond the end whose radius is 0.2, which gives 0.8. On the next line it lies
  // 2 out along a half-axis of 0.5, which gives 1.5.
  EXPECT_NEAR(RoundConeDistance({0, 2, 0}, {0, 0, 0}, {0, 1, 0}, 0.5f, 0.2f), 0.8f, 1e-5f);
  EXPECT_NEAR(EllipsoidDistance({0, 0, 2}, {1, 1, 0.5f}), 1.5f, 1e-5f);
}

TEST(Surface, ACutLeavesEveryTriangleOnOneSideTheSurfaceClosedAndTheSkinWhole) {
  Part ball = Ball();
  // Two bones blended across the ball, so cut vertices mix their weights.
  for (const glm::vec3& p : ball.positions) {
    // Across the ball t runs from 0 at x -0.3 through 0.5 at the centre to 1 at x 0.3, and the two
    // weights always sum to 1.
    const float t = glm::clamp(p.x / 0.6f + 0.5f, 0.0f, 1.0f);
    ball.joints.emplace_back(0, 1, 0, 0);
    ball.weights.emplace_back(1 - t, t, 0, 0);
  }
  // One tag per triangle. Splitting adds triangles, so the cut has to extend this list in step and
  // give each piece its parent's tag.
  std::vector<int> tags(ball.indices.size() / 3, 7);
  const auto plane = [](const glm::vec3& p) { return p.y - 0.1f; };
  const std::size_t before = ball.indices.size();
  CutAlong(ball, tags, plane);
  EXPECT_GT(ball.indices.size(), before);
  ASSERT_EQ(tags.size(), ball.indices.size() / 3);
  EXPECT_THAT(tags, ::testing::Each(7));
  ASSERT_EQ(ball.joints.size(), ball.positions.size());
  ASSERT_EQ(ball.weights.size(), ball.positions.size());
  ExpectClosed(ball);
  for (std::size_t i = 0; i + 2 < ball.indices.size(); i += 3) {
    float low = 1e9f, high = -1e9f;
    for (int k = 0; k < 3; ++k) {
      low = std::min(low, plane(ball.positions[ball.indices[i + k]]));
      high = std::max(high, plane(ball.positions[ball.indices[i + k]]));
    }
    // Vertices made by the cut lie on the plane up to rounding, so the tolerance lets them belong
    // to either side.
    EXPECT_TRUE(low >= -1e-5f || high <= 1e-5f) << "triangle " << i / 3 << " still crosses the cut";
  }
  for (const glm::vec4& w : ball.weights) EXPECT_NEAR(w.x + w.y + w.z + w.w, 1, 1e-5f);
}

TEST(Shapes, ARoundedBoxFillsItsBoxWithRoundedRimsAndFacesOut) {
  const glm::vec3 centre(1, 2, 3), size(0.4f, 0.2f, 1.0f);
  const Part box = RoundedBox(centre, size, 0.05f);
  ExpectClosedOnceWelded(box);
  glm::vec3 low(1e9f), high(-1e9f);
  for (std::size_t i = 0; i < box.positions.size(); ++i) {
    low = glm::min(low, box.positions[i]);
    high = glm::max(high, box.positions[i]);
    EXPECT_NEAR(glm::length(box.normals[i]), 1, 1e-5f);
    // The box is convex around its centre, so the direction from the centre to a vertex serves as
    // the outward side for its normal.
    EXPECT_GT(glm::dot(box.normals[i], box.positions[i] - centre), 0);
  }
  // The bevel must not shrink the box: its extents still run from (0.8, 1.9, 2.5) to (1.2, 2.1,
  // 3.5).
  EXPECT_LT(glm::distance(low, centre - size * 0.5f), 1e-5f);
  EXPECT_LT(glm::distance(high, centre + size * 0.5f), 1e-5f);
  // A corner is cut back by the bevel: no vertex stands at the box's own corner.
  for (const glm::vec3& p : box.positions) EXPECT_GT(glm::distance(p, centre + size * 0.5f), 0.02f);
}

}  // namespace
}  // namespace burrow::models
