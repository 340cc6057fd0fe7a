// Recast pipeline (voxelise, filter, regions, contours, polygons, height detail) per tile,
// then Detour tile data. One thread, fixed order: the same geometry gives the same bytes.
#include "navbake.h"

#include "platform/engine/error.h"
#include "platform/nav/navmesh_file.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <fmt/format.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace burrow::navbake {

namespace {

// Turns world-space triangles into the bytes of a navmesh file. Bake decides which triangles may
// be walked on, lays out one tile or a grid of them, and has BuildTile run the whole Recast chain
// for each. Obstacle triangles go through the same chain, because they must still block the space
// they fill. A tile with nothing to walk on comes back empty; a grid skips it, and the bake fails
// if no tile remains.
constexpr unsigned short kWalkFlag = 1;
// The limit is inclusive. With 0.1 m cells, the largest square grid it admits is 409.6 m on a
// side.
constexpr long kMaxCellsPerTile = 4096L * 4096L;

// Recast steps report failure as a bare false and send the reason to the log. This keeps the error
// messages, joined with "; ", so Fail can put them in the exception; other log categories are
// dropped.
class BakeContext : public rcContext {
 public:
  BakeContext() : rcContext(true) {}
  std::string errors;

 protected:
  void doLog(const rcLogCategory category, const char* message, const int length) override {
    if (category != RC_LOG_ERROR) return;
    if (!errors.empty()) errors += "; ";
    errors.append(message, static_cast<std::size_t>(length));
  }
};

// Recast objects must go back through Recast's own free functions. As unique_ptr deleters, these
// also run when Fail throws halfway through a tile.
struct HeightfieldFree {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactFree {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContoursFree {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshFree {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailFree {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

[[noreturn]] void Fail(BakeContext& ctx, const char* step) {
  throw EngineError(ctx.errors.empty() ? fmt::format("Recast failed at {}", step)
                                       : fmt::format("Recast failed at {}: {}", step, ctx.errors));
}

// Rounds up to whole cells but forgives float noise: 0.3 / 0.1 may come out a hair above 3 and
// would otherwise become 4 cells. A real remainder still counts, so 6.45 / 0.1 gives 65.
int Cells(float metres, float cell) { return static_cast<int>(std::ceil(metres / cell - 1e-4f)); }

// Builds one tile over [bmin, bmax] (x, z); empty when nothing walkable lies in it.
std::vector<std::uint8_t> BuildTile(const Geometry& g, const std::vector<unsigned char>& areas, const Settings& s,
                                    const float* boundsMin, const float* boundsMax, int tileX, int tileY, bool tiled) {
  BakeContext ctx;
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentSlope;
  // Recast needs at least 3 cells here. Height rounds up and climb rounds down, so rounding errs
  // on the strict side: 1.8 m at 0.05 is 36 cells, and 0.4 m is 8.
  cfg.walkableHeight = std::max(3, Cells(s.agentHeight, s.cellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / s.cellHeight + 1e-4f));
  cfg.walkableRadius = Cells(s.agentRadius, s.cellSize);
  cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / s.cellSize);
  cfg.maxSimplificationError = s.edgeMaxError / s.cellSize;
  cfg.minRegionArea = static_cast<int>(s.regionMinArea / (s.cellSize * s.cellSize));
  cfg.mergeRegionArea = static_cast<int>(s.regionMergeArea / (s.cellSize * s.cellSize));
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  // Zero turns off the extra height samples, which is what a spacing below about one cell gets.
  // With 0.1 m cells the threshold is 0.09, so the default 0.6 keeps sampling on.
  cfg.detailSampleDist = s.detailSampleDistance < 0.9f * s.cellSize ? 0 : s.detailSampleDistance;
  cfg.detailSampleMaxError = s.detailSampleMaxError;
  rcVcopy(cfg.bmin, boundsMin);
  rcVcopy(cfg.bmax, boundsMax);
  if (tiled) {
    // A border of voxels around the tile, so edges match their neighbours'.
    cfg.tileSize = Cells(s.tileSize, s.cellSize);
    // Erosion near a tile's edge depends on what lies just outside it, so the border has to be
    // wider than the agent radius. A 0.3 m radius gives 3 + 3 = 6 cells, and a 64-cell tile
    // becomes a 76-cell grid reaching 0.6 m past each side.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.bmin[0] -= cfg.borderSize * cfg.cs;
    cfg.bmin[2] -= cfg.borderSize * cfg.cs;
    cfg.bmax[0] += cfg.borderSize * cfg.cs;
    cfg.bmax[2] += cfg.borderSize * cfg.cs;
  } else {
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  }
  if (static_cast<long>(cfg.width) * cfg.height > kMaxCellsPerTile)
    throw EngineError(fmt::format("{} x {} cells is too many for one tile; raise cellSize or bake tiled", cfg.width,
                                  cfg.height));

  std::unique_ptr<rcHeightfield, HeightfieldFree> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    Fail(ctx, "the heightfield");
  const int vertexCount = static_cast<int>(g.vertices.size() / 3);
  const int triangleCount = static_cast<int>(g.triangles.size() / 3);
  // Each tile is given the whole geometry and Recast clips it to the grid. The areas array must
  // hold one entry per triangle, in triangle order.
  if (!rcRasterizeTriangles(&ctx, g.vertices.data(), vertexCount, g.triangles.data(), areas.data(), triangleCount,
                            *solid, cfg.walkableClimb))
    Fail(ctx, "rasterising");
  // This filter can make spans walkable, while the next two only take walkability away, at ledges
  // and under low ceilings. Run later, it could bring back what they removed.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactFree> compact(rcAllocCompactHeightfield());
  if (!compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact))
    Fail(ctx, "the compact heightfield");
  // The compact heightfield replaces the solid one from here on, so the memory is released before
  // the remaining stages.
  solid.reset();
  // Shrinks the floor by the agent radius, so the mesh covers where the agent's centre may be. It
  // has to come before the distance field and regions, which are built from what is left.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact)) Fail(ctx, "eroding by the agent radius");
  if (!rcBuildDistanceField(&ctx, *compact)) Fail(ctx, "the distance field");
  if (!rcBuildRegions(&ctx, *compact, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) Fail(ctx, "regions");

  std::unique_ptr<rcContourSet, ContoursFree> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
    Fail(ctx, "contours");
  // No contours means no floor in this tile, which is an ordinary result and not a failure.
  if (contours->nconts == 0) return {};
  std::unique_ptr<rcPolyMesh, PolyMeshFree> mesh(rcAllocPolyMesh());
  if (!mesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *mesh)) Fail(ctx, "polygons");
  std::unique_ptr<rcPolyMeshDetail, DetailFree> detail(rcAllocPolyMeshDetail());
  if (!detail ||
      !rcBuildPolyMeshDetail(&ctx, *mesh, *compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
    Fail(ctx, "height detail");
  if (mesh->npolys == 0) return {};
  // Detour's vertex indices are 16 bits wide, so this limit gets its own message before the tile
  // data is built.
  if (mesh->nverts >= 0xffff) throw EngineError("too many vertices in one tile; bake tiled");

  for (int i = 0; i < mesh->npolys; ++i) {
    // Recast's walkable id is remapped to area 0. The flag below matters as well: Detour's default
    // query filter passes over polygons that have no flags set.
    if (mesh->areas[i] == RC_WALKABLE_AREA) mesh->areas[i] = 0;
    mesh->flags[i] = kWalkFlag;
  }
  dtNavMeshCreateParams params{};
  params.verts = mesh->verts;
  params.vertCount = mesh->nverts;
  params.polys = mesh->polys;
  params.polyAreas = mesh->areas;
  params.polyFlags = mesh->flags;
  params.polyCount = mesh->npolys;
  params.nvp = mesh->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  // These three are in metres, unlike the cell counts of the same names in cfg.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentClimb;
  params.tileX = tileX;
  params.tileY = tileY;
  params.tileLayer = 0;
  // The mesh's bounds are used instead of cfg's, because Recast has already taken the border back
  // off them.
  rcVcopy(params.bmin, mesh->bmin);
  rcVcopy(params.bmax, mesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) throw EngineError("Detour could not build the tile data");
  // Detour allocated the buffer, so it is copied into a vector and then released with dtFree.
  std::vector<std::uint8_t> tile(data, data + size);
  dtFree(data);
  return tile;
}

}  // namespace

std::vector<std::uint8_t> Bake(const Geometry& g, const Settings& s) {
  // Triangles start as blocking, and only those that pass the slope test below are raised to
  // walkable. Obstacles keep the starting value.
  std::vector<unsigned char> areas(g.areas.size(), RC_NULL_AREA);
  const float minNormalY = std::cos(s.agentSlope / 180.0f * static_cast<float>(M_PI));
  bool anyWalkable = false;
  for (std::size_t t = 0; t < g.areas.size(); ++t) {
    if (g.areas[t] != NavArea::Walkable) continue;
    const float* a = &g.vertices[static_cast<std::size_t>(g.triangles[t * 3]) * 3];
    const float* b = &g.vertices[static_cast<std::size_t>(g.triangles[t * 3 + 1]) * 3];
    const float* c = &g.vertices[static_cast<std::size_t>(g.triangles[t * 3 + 2]) * 3];
    float e0[3], e1[3], n[3];
    rcVsub(e0, b, a);
    rcVsub(e1, c, a);
    rcVcross(n, e0, e1);
    const float length = std::sqrt(rcVdot(n, n));
    // The unit normal's y is the cosine of the slope, so at 45 degrees a face needs more than
    // about 0.707. Downward faces are negative and fail, and zero-area triangles are left out
    // before the division.
    if (length > 0 && n[1] / length > minNormalY) {
      areas[t] = RC_WALKABLE_AREA;
      anyWalkable = true;
    }
  }
  if (!anyWalkable) throw EngineError("no walkable NavGeometry (floors need \"area\": \"walkable\" and an upward face)");

  float bmin[3], bmax[3];
  // rcCalcBounds reads the first vertex unconditionally; the check above ensures there is one.
  // Obstacles count towards the bounds too.
  rcCalcBounds(g.vertices.data(), static_cast<int>(g.vertices.size() / 3), bmin, bmax);

  NavMeshFile file;
  file.agent = {s.agentRadius, s.agentHeight, s.agentClimb};
  file.origin = Vec3(bmin[0], bmin[1], bmin[2]);
  if (!s.tiled) {
    auto tile = BuildTile(g, areas, s, bmin, bmax, 0, 0, false);
    if (tile.empty()) throw EngineError("nothing walkable is left after the bake (agent too large for the floors?)");
    // Tile data begins with its dtMeshHeader, which is copied out here to read the polygon count.
    dtMeshHeader header;
    std::memcpy(&header, tile.data(), sizeof header);
    file.tileWidth = std::max(bmax[0] - bmin[0], s.cellSize);
    file.tileDepth = std::max(bmax[2] - bmin[2], s.cellSize);
    file.maxTiles = 1;
    file.maxPolys = header.polyCount;
    file.tiles.push_back(std::move(tile));
    return WriteNavMeshFile(file);
  }

  // The tile size is rounded up to whole cells, as BuildTile does, so neighbouring tiles meet
  // exactly. With 0.1 m cells, 6.45 becomes 6.5.
  const float tileWorld = static_cast<float>(Cells(s.tileSize, s.cellSize)) * s.cellSize;
  const int tilesX = std::max(1, static_cast<int>(std::ceil((bmax[0] - bmin[0]) / tileWorld)));
  const int tilesZ = std::max(1, static_cast<int>(std::ceil((bmax[2] - bmin[2]) / tileWorld)));
  // Finds the smallest power of two that holds the grid: 4 x 3 = 12 tiles need 4 bits, so maxTiles
  // is 16.
  int tileBits = 0;
  while ((1 << tileBits) < tilesX * tilesZ) ++tileBits;
  if (tileBits > 14) throw EngineError(fmt::format("{} x {} tiles are too many; raise tileSize", tilesX, tilesZ));
  file.tileWidth = file.tileDepth = tileWorld;
  file.maxTiles = 1 << tileBits;
  // A 32-bit Detour reference packs salt, tile and polygon, and Detour insists on at least 10 salt
  // bits, leaving 22 to share. With 4 tile bits, 18 remain, or 262144 polygons per tile; at the
  // limit of 14 there are 256.
  file.maxPolys = 1 << (22 - tileBits);
  for (int z = 0; z < tilesZ; ++z)
    for (int x = 0; x < tilesX; ++x) {
      const float tmin[3] = {bmin[0] + x * tileWorld, bmin[1], bmin[2] + z * tileWorld};
      const float tmax[3] = {bmin[0] + (x + 1) * tileWorld, bmax[1], bmin[2] + (z + 1) * tileWorld};
      auto tile = BuildTile(g, areas, s, tmin, tmax, x, z, true);
      if (tile.empty()) continue;
      dtMeshHeader header;
      std::memcpy(&header, tile.data(), sizeof header);
      // A polygon index beyond maxPolys would not fit the bits reserved for it in a reference.
      if (header.polyCount > file.maxPolys) throw EngineError("a tile has too many polygons; lower tileSize");
      file.tiles.push_back(std::move(tile));
    }
  if (file.tiles.empty()) throw EngineError("nothing walkable is left after the bake (agent too large for the floors?)");
  return WriteNavMeshFile(file);
}

}  // namespace burrow::navbake
