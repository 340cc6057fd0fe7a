// The path search over the graph built at load finds the corridor Detour's findPath finds,
// polygon for polygon and with the same status bits: on the two-floor level baked solo and in
// tiles (links across tile sides, parts of edges), with its stair shut (partial paths), and
// on the battle's baked house.
#include "nav_fixture.h"
#include "platform/nav/nav_world.h"
#include "platform/nav/navmesh_file.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace burrow::testing {
namespace {

// A mesh loaded into a bare NavWorld; with `shutStair` the steps' polygons lose their flags
// before the search graph is built.
struct LoadedWorld {
  explicit LoadedWorld(const std::vector<std::uint8_t>& bytes, bool shutStair = false) {
    const NavMeshFile file = ReadNavMeshFile(bytes);
    world.mesh.reset(dtAllocNavMesh());
    world.query.reset(dtAllocNavMeshQuery());
    dtNavMeshParams params{};
    std::memcpy(params.orig, &file.origin.x, sizeof params.orig);
    params.tileWidth = file.tileWidth;
    params.tileHeight = file.tileDepth;
    params.maxTiles = file.maxTiles;
    params.maxPolys = file.maxPolys;
    EXPECT_TRUE(dtStatusSucceed(world.mesh->init(&params)));
    for (const auto& tile : file.tiles) {
      auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
      std::memcpy(data, tile.data(), tile.size());
      const int size = static_cast<int>(tile.size());
      EXPECT_TRUE(dtStatusSucceed(world.mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr)));
    }
    EXPECT_TRUE(dtStatusSucceed(world.query->init(world.mesh.get(), kMaxSearchNodes)));
    if (shutStair) {
      // Every polygon between the floors (the steps) can no longer be walked.
      dtNavMesh& mesh = *world.mesh;
      for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = static_cast<const dtNavMesh&>(mesh).getTile(t);
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
          const dtPoly& poly = tile->polys[p];
          float y = 0;
          for (int i = 0; i < poly.vertCount; ++i) y += tile->verts[poly.verts[i] * 3 + 1];
          y /= static_cast<float>(poly.vertCount);
          if (y > 0.3f && y < 2.7f) mesh.setPolyFlags(mesh.getPolyRefBase(tile) | static_cast<dtPolyRef>(p), 0);
        }
      }
    }
    world.Survey();
  }
  NavWorld world;
};

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Pairs of random points by random polygons (a polygon's centre, moved up to a metre sideways
// and half a metre up or down), each pair searched with room for the whole path and with
// room for three polygons only. Counts the partial paths in `partial`.
void ExpectDetoursCorridors(const NavWorld& world, int pairs, int& partial) {
  const dtNavMesh& mesh = *world.mesh;
  std::vector<Vec3> centres;
  for (int t = 0; t < mesh.getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh.getTile(t);
    if (!tile || !tile->header) continue;
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const dtPoly& poly = tile->polys[p];
      Vec3 centre(0);
      for (int i = 0; i < poly.vertCount; ++i) {
        const float* v = &tile->verts[poly.verts[i] * 3];
        centre += Vec3(v[0], v[1], v[2]);
      }
      centres.push_back(centre / static_cast<float>(poly.vertCount));
    }
  }
  std::mt19937 rng(3);
  std::uniform_int_distribution<std::size_t> pick(0, centres.size() - 1);
  std::uniform_real_distribution<float> side(-1, 1), up(-0.5f, 0.5f);
  const auto point = [&] { return centres[pick(rng)] + Vec3(side(rng), up(rng), side(rng)); };
  for (int i = 0; i < pairs; ++i) {
    Vec3 from(0), to(0);
    const dtPolyRef startRef = world.Nearest(point(), kDestinationExtents, from);
    const dtPolyRef endRef = world.Nearest(point(), kDestinationExtents, to);
    ASSERT_TRUE(startRef && endRef) << "pair " << i;
    for (const int room : {kMaxPathPolys, 3}) {
      dtPolyRef ours[kMaxPathPolys], detours[kMaxPathPolys];
      int ourCount = -1, detourCount = -1;
      const dtStatus ourStatus = world.FindPath(startRef, endRef, from, to, ours, &ourCount, room);
      const dtStatus detourStatus =
          world.query->findPath(startRef, endRef, &from.x, &to.x, &world.filter, detours, &detourCount, room);
      EXPECT_EQ(ourStatus, detourStatus) << "pair " << i << " room " << room;
      EXPECT_EQ(std::vector<dtPolyRef>(ours, ours + ourCount), std::vector<dtPolyRef>(detours, detours + detourCount))
          << "pair " << i << " room " << room;
      partial += room == kMaxPathPolys && (ourStatus & DT_PARTIAL_RESULT) != 0;
    }
  }
}

TEST(NavSearch, FindsDetoursCorridor) {
  const std::filesystem::path house = std::filesystem::path(BURROW_CONTENT_DIR) / "Scenes/BattleScene.navmesh";
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool shutStair;
  } cases[] = {
      {"solo", LevelBytes(), false},
      {"tiled", BakeLevel(true), false},
      {"stair shut", LevelBytes(), true},
      {"house", ReadFile(house), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(c.bytes.empty()) << house;
    const LoadedWorld loaded(c.bytes, c.shutStair);
    int partial = 0;
    ExpectDetoursCorridors(loaded.world, 1500, partial);
    if (c.shutStair) {
      EXPECT_GT(partial, 100) << "floor to floor is partial with the stair shut";
    }
  }
}

TEST(NavSearch, RefusesWhatDetourRefuses) {
  const LoadedWorld loaded(LevelBytes());
  const NavWorld& world = loaded.world;
  Vec3 start(0), end(0);
  const dtPolyRef startRef = world.Nearest(kGroundStart, kPlaceExtents, start);
  const dtPolyRef endRef = world.Nearest(kUpperGoal, kPlaceExtents, end);
  ASSERT_TRUE(startRef && endRef);
  const Vec3 nan(std::nanf(""), 0, 0);
  const struct {
    const char* what;
    dtPolyRef from, to;
    Vec3 fromPos, toPos;
    int room;
  } cases[] = {
      {"no start polygon", 0, endRef, start, end, kMaxPathPolys},
      {"a stale end polygon", startRef, endRef + (1u << 20), start, end, kMaxPathPolys},
      {"a start point not a number", startRef, endRef, nan, end, kMaxPathPolys},
      {"an end point beyond float", startRef, endRef, start, Vec3(FLT_MAX * 2, 0, 0), kMaxPathPolys},
      {"no room", startRef, endRef, start, end, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dtPolyRef path[kMaxPathPolys];
    int count = -1;
    EXPECT_TRUE(dtStatusFailed(world.FindPath(c.from, c.to, c.fromPos, c.toPos, path, &count, c.room)));
    EXPECT_EQ(count, 0);
  }
  NavWorld empty;
  dtPolyRef path[1];
  int count = -1;
  EXPECT_TRUE(dtStatusFailed(empty.FindPath(startRef, endRef, start, end, path, &count, 1)));
}

}  // namespace
}  // namespace burrow::testing
