// Navmesh files that pass the hash but not the checks of what Detour trusts: each is refused
// at load; and the ray walk ends on a mesh whose links lead round in a circle.
#include "nav_fixture.h"
#include "platform/nav/nav_world.h"
#include "platform/nav/navmesh_file.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include <gmock/gmock.h>

#include <climits>
#include <cstring>
#include <functional>

namespace burrow::testing {
namespace {

// The parts of one tile's data, where addTile finds them.
class TileView {
 public:
  // Walks the blocks in Detour's order, each rounded up to 4 bytes. Links and detail vertices have
  // no accessor, but their sizes must still be added or the later offsets would be wrong. The
  // offsets are worked out once from the header's counts, so changing a count afterwards doesn't
  // move them.
  explicit TileView(std::vector<std::uint8_t>& data) : data_(data) {
    std::size_t offset = dtAlign4(sizeof(dtMeshHeader));
    verts_ = offset;
    offset += dtAlign4(sizeof(float) * 3 * header().vertCount);
    polys_ = offset;
    offset += dtAlign4(sizeof(dtPoly) * header().polyCount);
    offset += dtAlign4(sizeof(dtLink) * header().maxLinkCount);
    details_ = offset;
    offset += dtAlign4(sizeof(dtPolyDetail) * header().detailMeshCount);
    offset += dtAlign4(sizeof(float) * 3 * header().detailVertCount);
    tris_ = offset;
    offset += dtAlign4(4 * header().detailTriCount);
    nodes_ = offset;
  }
  // The accessors give access to the tile's own bytes, so writing through them changes the tile
  // directly. Indices are not checked.
  dtMeshHeader& header() { return *reinterpret_cast<dtMeshHeader*>(data_.data()); }
  float* vertex(int i) { return reinterpret_cast<float*>(data_.data() + verts_) + 3 * i; }
  dtPoly& poly(int i) { return reinterpret_cast<dtPoly*>(data_.data() + polys_)[i]; }
  dtPolyDetail& detail(int i) { return reinterpret_cast<dtPolyDetail*>(data_.data() + details_)[i]; }
  // Four bytes per triangle: three corner indices, then the flags that mark which of its edges lie
  // on the polygon's outline.
  std::uint8_t* tri(int i) { return data_.data() + tris_ + 4 * static_cast<std::size_t>(i); }
  dtBVNode& node(int i) { return reinterpret_cast<dtBVNode*>(data_.data() + nodes_)[i]; }

  // A polygon with a wall edge (no neighbour), and that edge.
  std::pair<int, int> WallEdge() {
    // Detour stores a neighbour inside the tile as its index plus one, which leaves 0 to mean a
    // wall. Callers use the result as an index without looking for -1, so they need a mesh that
    // has a wall edge, as the level does.
    for (int p = 0; p < header().polyCount; ++p)
      for (int e = 0; e < poly(p).vertCount; ++e)
        if (poly(p).neis[e] == 0) return {p, e};
    return {-1, -1};
  }

 private:
  // Held by reference: the vector must outlive the view and must not be resized while the view is
  // in use.
  std::vector<std::uint8_t>& data_;
  std::size_t verts_, polys_, details_, tris_, nodes_;
};

// The level's navmesh with its first tile changed, the hash recomputed.
std::vector<std::uint8_t> Tampered(const std::function<void(TileView&)>& change) {
  // Works on a decoded copy, so the bytes shared through LevelBytes() stay as baked for the other
  // tests.
  NavMeshFile file = ReadNavMeshFile(LevelBytes());
  TileView tile(file.tiles[0]);
  change(tile);
  return WriteNavMeshFile(file);
}

TEST_F(NavTest, WhatDetourTrustsIsCheckedBehindAValidHash) {
  // Several values sit where plain integer arithmetic would wrap. A detail base of 0xfffffff0 plus
  // 16 comes to 0 in 32 bits, which would slip past a check made on the sum. A negative tree index
  // is an escape offset, and INT_MIN + 1 negated is INT_MAX, so adding a positive position to it
  // overflows.
  const struct {
    const char* what;
    std::function<void(TileView&)> change;
    const char* reason;
  } cases[] = {
      {"a far vertex", [](TileView& t) { t.vertex(0)[0] = 3e23f; }, "tile vertex outside the tile's bounds"},
      {"a far vertex and no outline",
       [](TileView& t) {
         // Both this vertex and the outline are damaged, and the expected reason shows that the
         // vertex is reported first.
         t.vertex(0)[0] = 3e23f;
         for (int i = 0; i < t.header().detailTriCount; ++i) t.tri(i)[3] = 0;
       },
       "tile vertex outside the tile's bounds"},
      {"no outline",
       [](TileView& t) {
         // With the flag bytes at zero, no detail edge counts as part of an outline.
         for (int i = 0; i < t.header().detailTriCount; ++i) t.tri(i)[3] = 0;
       },
       "tile detail mesh has no outline"},
      {"a vertex beyond the box", [](TileView& t) { t.vertex(1)[2] = t.header().bmax[2] + 1; },
       "tile vertex outside the tile's bounds"},
      {"box beyond the world", [](TileView& t) { t.header().bmax[0] = 1e30f; }, "tile bounds are not a box"},
      {"box beyond its cell", [](TileView& t) { t.header().bmin[0] -= 5; }, "tile bounds lie outside its grid cell"},
      {"polygon vertex", [](TileView& t) { t.poly(0).verts[0] = static_cast<unsigned short>(t.header().vertCount); },
       "tile polygon vertex out of range"},
      {"self neighbour",
       [](TileView& t) {
         const auto [p, e] = t.WallEdge();
         // Since neighbours are stored plus one, p + 1 names polygon p itself.
         t.poly(p).neis[e] = static_cast<unsigned short>(p + 1);
       },
       "tile polygon neighbour out of range"},
      {"one-way neighbour",
       [](TileView& t) {
         const auto [p, e] = t.WallEdge();
         // Names polygon 1 when p is 0 and polygon 0 otherwise: an index in range that is not p,
         // but whose polygon has no matching edge leading back.
         t.poly(p).neis[e] = static_cast<unsigned short>(p == 0 ? 2 : 1);
       },
       "tile polygon neighbours disagree"},
      {"a neighbour with seven corners",  // found by the fuzzer: read past the corners while checking neighbours
       [](TileView& t) {
         for (int p = 0; p < t.header().polyCount; ++p)
           for (int e = 0; e < t.poly(p).vertCount; ++e)
             if (t.poly(p).neis[e] != 0 && !(t.poly(p).neis[e] & DT_EXT_LINK) && t.poly(p).neis[e] - 1 > p) {
               // A Detour polygon has room for six corners, so a count of seven reads past its
               // arrays.
               t.poly(t.poly(p).neis[e] - 1).vertCount = 7;
               return;
             }
       },
       "tile polygon malformed"},
      {"portal to no side",
       [](TileView& t) {
         const auto [p, e] = t.WallEdge();
         // Detour's tile builder numbers the four sides 0, 2, 4 and 6, so 3 matches none of them.
         t.poly(p).neis[e] = DT_EXT_LINK | 3;
       },
       "tile polygon portal malformed"},
      {"detail triangle index", [](TileView& t) { t.tri(0)[1] = 200; }, "tile detail triangle out of range"},
      {"detail base", [](TileView& t) { t.detail(0).triBase = 0xfffffff0u; }, "tile detail mesh out of range"},
      {"search tree escape near INT_MIN", [](TileView& t) { t.node(1).i = INT_MIN + 1; }, "tile search tree out of range"},
      {"search tree leaf", [](TileView& t) { t.node(0).i = t.header().polyCount; }, "tile search tree out of range"},
      {"search tree quantisation", [](TileView& t) { t.header().bvQuantFactor = 1e9f; },
       "tile search tree quantisation out of range"},
      {"grid cell near INT_MAX", [](TileView& t) { t.header().x = INT_MAX; }, "tile lies outside the grid"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    log_.Clear();
    EXPECT_FALSE(nav().LoadFromBytes(Tampered(c.change), "Tampered"));
    // ElementsAre with one matcher demands exactly one log line, so a refusal that also logged a
    // second complaint would fail here.
    EXPECT_THAT(log_.Lines(), ::testing::ElementsAre(::testing::HasSubstr(c.reason)));
    NavHit hit;
    // Nothing may be left to query after a refusal, neither the damaged mesh nor an earlier one.
    EXPECT_FALSE(nav().SamplePosition(kGroundStart, 2, hit));
  }
  EXPECT_TRUE(nav().LoadFromBytes(LevelBytes(), "TwoFloors"));
}

// Points far off, or boxes far larger than the level, are answered without walking the grid
// cell by cell or overflowing a distance.
TEST_F(NavTest, QueriesFarOffAnswerQuickly) {
  NavHit hit;
  // 3e23 squared is 9e46, beyond the largest float of about 3.4e38, so a squared distance to this
  // point would become infinite.
  EXPECT_FALSE(nav().SamplePosition(Vec3(3e23f, 0, 0), 1, hit));
  // Here the box is large but still ends about 99 km short of the level, so the answer is a miss.
  EXPECT_FALSE(nav().SamplePosition(Vec3(1e5f, 0, 1e5f), 1e3f, hit));
  // A huge radius must not spoil the result: the ground 0.5 m below is still the nearest point.
  ASSERT_TRUE(nav().SamplePosition(Vec3(1, 0.5f, -1), 1e30f, hit));
  EXPECT_NEAR(hit.distance, 0.5f, 0.06);
  // The ray runs along +x from x 4 and meets the east wall long before its far end.
  EXPECT_TRUE(nav().Raycast(kGroundStart, Vec3(3e23f, 0, -2), hit));
  NavPath path;
  EXPECT_FALSE(nav().CalculatePath(kGroundStart, Vec3(-3e23f, 0, 0), path));
}

// Loads tile data without the file's checks, as a damaged mesh would reach Detour.
class UncheckedWorld {
 public:
  // Sets up an empty mesh with the file's grid and keeps a copy of the first tile. The world can't
  // be queried until Add has put that tile in.
  explicit UncheckedWorld(const std::vector<std::uint8_t>& bytes) {
    const NavMeshFile file = ReadNavMeshFile(bytes);
    world_.mesh.reset(dtAllocNavMesh());
    world_.query.reset(dtAllocNavMeshQuery());
    dtNavMeshParams params{};
    std::memcpy(params.orig, &file.origin.x, sizeof params.orig);
    params.tileWidth = file.tileWidth;
    params.tileHeight = file.tileDepth;
    params.maxTiles = file.maxTiles;
    params.maxPolys = file.maxPolys;
    EXPECT_TRUE(dtStatusSucceed(world_.mesh->init(&params)));
    tile_ = file.tiles[0];
  }
  // Meant to be called once per object, because Detour refuses a second tile at the same grid
  // position and layer. The returned world belongs to this object and must not be used after it is
  // gone.
  NavWorld& Add(const std::function<void(TileView&)>& change) {
    TileView view(tile_);
    change(view);
    // DT_TILE_FREE_DATA hands the buffer to the mesh, which releases it with Detour's own
    // allocator, so it has to come from dtAlloc and not from the vector.
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile_.size()), DT_ALLOC_PERM));
    std::memcpy(data, tile_.data(), tile_.size());
    EXPECT_TRUE(dtStatusSucceed(world_.mesh->addTile(data, static_cast<int>(tile_.size()), DT_TILE_FREE_DATA, 0, nullptr)));
    EXPECT_TRUE(dtStatusSucceed(world_.query->init(world_.mesh.get(), kMaxSearchNodes)));
    // Comes after addTile, since the survey needs the tile in place.
    world_.Survey();
    return world_;
  }

 private:
  NavWorld world_;
  std::vector<std::uint8_t> tile_;
};

TEST(NavRaycast, AWalkRoundACircleOfLinksEnds) {
  UncheckedWorld unchecked(LevelBytes());
  int polygon = -1;
  Vec3 centre(0);
  Vec3 beyond(0);
  // Add runs the lambda before it returns, so polygon, centre and beyond are set by the time they
  // are used below.
  NavWorld& world = unchecked.Add([&](TileView& t) {
    const auto [p, e] = t.WallEdge();
    // The wall edge leads back into its own polygon: Detour's walk would cross it for ever.
    t.poly(p).neis[e] = static_cast<unsigned short>(p + 1);
    polygon = p;
    const dtPoly& poly = t.poly(p);
    for (int i = 0; i < poly.vertCount; ++i) centre += Vec3(t.vertex(poly.verts[i])[0], t.vertex(poly.verts[i])[1], t.vertex(poly.verts[i])[2]);
    centre /= static_cast<float>(poly.vertCount);
    const float* a = t.vertex(poly.verts[e]);
    // The modulo joins the last corner to the first when the wall edge is the closing one.
    const float* b = t.vertex(poly.verts[(e + 1) % poly.vertCount]);
    const Vec3 middle = (Vec3(a[0], a[1], a[2]) + Vec3(b[0], b[1], b[2])) * 0.5f;
    // Puts the end five times as far from the centre as the edge's middle. With the centre at 0
    // and the middle at 1 it lies at 5, so the ray crosses the edge a fifth of the way along.
    beyond = middle + (middle - centre) * 4.0f;
  });
  const dtNavMesh& mesh = *world.mesh;
  // A polygon reference is the tile's base with the polygon's index in the low bits.
  const dtPolyRef start = mesh.getPolyRefBase(mesh.getTile(0)) | static_cast<dtPolyRef>(polygon);
  dtPolyRef path[kMaxPathPolys];
  const NavWorld::RayHit hit = world.Raycast(start, centre, beyond, path, kMaxPathPolys);
  EXPECT_LE(hit.t, 1.0f) << "taken as blocked where the walk stopped";
  // The number of polygons bounds the walk, and so does the room in the path; the circle uses up
  // whichever is smaller.
  EXPECT_EQ(hit.visited, std::min(world.polygons, kMaxPathPolys));
}

// The narrow first look is only a shortcut: over and around both floors, the stair and beyond
// the walls, the nearest polygon and point are those of one look through the whole box.
TEST(NavNearest, TheNarrowLookFindsWhatTheWideOneDoes) {
  // The tile goes in unchanged; this class is used here to get at a bare NavWorld.
  UncheckedWorld unchecked(LevelBytes());
  const NavWorld& world = unchecked.Add([](TileView&) {});
  int wide = 0;
  // Goes 2 m past the level's outline on all four sides and from below the ground to above the
  // upper floor: 54 by 35 positions at seven heights with three boxes, about 39,700 points.
  for (const Vec3 box : {kDestinationExtents, Vec3(1.5f), Vec3(3, 0.5f, 0.9f)})
    for (float y : {-0.6f, 0.0f, 0.7f, 1.6f, 2.6f, 3.0f, 3.6f})
      for (float x = -8; x <= 8; x += 0.3f)
        for (float z = -6; z <= 6; z += 0.35f) {
          const Vec3 point(x, y, z);
          Vec3 found(0), expected(0);
          float distance = 0;
          const dtPolyRef ref = world.Nearest(point, box, found);
          ASSERT_EQ(ref, world.NearestWithin(point, box, expected, distance)) << point.x << " " << point.y << " " << point.z;
          // Both looks agree that the box holds nothing, so there is no point to compare.
          if (!ref) continue;
          // Exact equality, with no tolerance, because both looks should reach the same polygon by
          // the same arithmetic.
          EXPECT_EQ(found, expected);
          // The distance is compared as a square: 0.75 m gives 0.5625.
          wide += distance >= 0.75f * 0.75f;
        }
  // Without this count the test could pass on points near the mesh alone and say nothing about the
  // wide look.
  EXPECT_GT(wide, 100) << "points off the mesh, where the wide look decides, are among them";
}

}  // namespace
}  // namespace burrow::testing
