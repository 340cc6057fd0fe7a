/*
 * Writes and reads the baked navmesh file: a magic, a version, agent and grid parameters,
 * length-prefixed tiles, and a closing hash over all that goes before. Reading checks the outer
 * frame first, then passes each tile through ValidateTileData before keeping a copy. That matters
 * because Detour follows the indices and offsets inside a tile as they stand, without checking
 * them itself. A failure at any step throws EngineError, so a caller never gets a half-read file.
 */
#include "platform/nav/navmesh_file.h"

#include "platform/engine/error.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <fmt/format.h>

namespace burrow {

static_assert(std::endian::native == std::endian::little, "navmesh files are little-endian");

namespace {

constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kMaxTiles = 1 << 16;
// Also keeps the size sums in ValidateTileData small: even a million of the larger records come to
// some tens of megabytes, well within the int dtAlign4 works in.
constexpr int kMaxCount = 1 << 20;  // far beyond any tile we bake

class Writer {
 public:
  // Appends the value's bytes as they lie in memory, so the type passed fixes the width in the
  // file. Callers cast counts to a fixed-width type for that reason.
  template <class T>
  void Put(const T& value) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof(T));
  }
  std::vector<std::uint8_t> bytes;
};

class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  template <class T>
  T Get() {
    // at_ never passes the end, so the subtraction cannot wrap, whereas at_ plus a large count
    // from the file could.
    if (bytes_.size() - at_ < sizeof(T)) throw EngineError("navmesh file is truncated");
    T value;
    std::memcpy(&value, bytes_.data() + at_, sizeof(T));
    at_ += sizeof(T);
    return value;
  }
  // Returns a view into the reader's input, not a copy; it is valid only as long as those bytes
  // are.
  std::span<const std::uint8_t> Take(std::size_t count) {
    if (bytes_.size() - at_ < count) throw EngineError("navmesh file is truncated");
    const auto part = bytes_.subspan(at_, count);
    at_ += count;
    return part;
  }
  std::size_t left() const { return bytes_.size() - at_; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

// Copies the element out because the tile's bytes may not be aligned for T. It checks no bounds:
// the caller must already know that the offset and index lie inside the tile.
template <class T>
T At(std::span<const std::uint8_t> tile, std::size_t offset, int index) {
  T value;
  std::memcpy(&value, tile.data() + offset + sizeof(T) * static_cast<std::size_t>(index), sizeof(T));
  return value;
}

bool Finite(float v) { return std::isfinite(v); }
// NaN fails the comparison, so this rejects it along with far-off values.
bool Coordinate(float v) { return std::abs(v) <= kMaxNavCoordinate; }

// How far a tile's box may stray from its cell, and its vertices from its box (rounding),
// as a fraction of the size.
constexpr float kSlack = 1e-3f;
// The smallest tile: far below any bake, and it keeps grid coordinates within an int.
constexpr float kMinTileSize = 0.01f;

}  // namespace

// The 32-bit FNV-1a hash; the multiplication wraps modulo 2^32 by design. It detects accidental
// damage and is no proof of where a file came from.
std::uint32_t Fnv1a(std::span<const std::uint8_t> bytes) {
  std::uint32_t hash = 2166136261u;
  for (const std::uint8_t b : bytes) hash = (hash ^ b) * 16777619u;
  return hash;
}

// The order and widths here must match ReadNavMeshFile field for field; a change to either needs a
// new kVersion, or old files would be misread.
std::vector<std::uint8_t> WriteNavMeshFile(const NavMeshFile& file) {
  Writer w;
  w.bytes.insert(w.bytes.end(), {'B', 'N', 'A', 'V'});
  w.Put(kVersion);
  w.Put(file.agent.radius);
  w.Put(file.agent.height);
  w.Put(file.agent.climb);
  w.Put(file.origin.x);
  w.Put(file.origin.y);
  w.Put(file.origin.z);
  w.Put(file.tileWidth);
  w.Put(file.tileDepth);
  w.Put(static_cast<std::int32_t>(file.maxTiles));
  w.Put(static_cast<std::int32_t>(file.maxPolys));
  w.Put(static_cast<std::uint32_t>(file.tiles.size()));
  for (const auto& tile : file.tiles) {
    w.Put(static_cast<std::uint32_t>(tile.size()));
    w.bytes.insert(w.bytes.end(), tile.begin(), tile.end());
  }
  // The hash is computed before Put appends it, so it covers everything but itself.
  w.Put(Fnv1a(w.bytes));
  // A member is not moved implicitly on return; without std::move the whole buffer would be
  // copied.
  return std::move(w.bytes);
}

NavMeshFile ReadNavMeshFile(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 8 || std::memcmp(bytes.data(), "BNAV", 4) != 0) throw EngineError("not a navmesh file");
  // Twelve bytes are the least that hold the magic, the version and the hash, so the subtraction
  // below cannot wrap.
  if (bytes.size() < 12) throw EngineError("navmesh file is truncated");
  const auto body = bytes.first(bytes.size() - 4);
  std::uint32_t stored;
  std::memcpy(&stored, bytes.data() + body.size(), 4);
  Reader r(body);
  (void)r.Take(4);
  const auto version = r.Get<std::uint32_t>();
  // Tested before the hash, so a file of another version is reported as that and not as damaged.
  if (version != kVersion) throw EngineError(fmt::format("navmesh file version {} (expected {})", version, kVersion));
  if (Fnv1a(body) != stored) throw EngineError("navmesh file is damaged (hash mismatch)");

  NavMeshFile file;
  file.agent.radius = r.Get<float>();
  file.agent.height = r.Get<float>();
  file.agent.climb = r.Get<float>();
  file.origin.x = r.Get<float>();
  file.origin.y = r.Get<float>();
  file.origin.z = r.Get<float>();
  file.tileWidth = r.Get<float>();
  file.tileDepth = r.Get<float>();
  file.maxTiles = r.Get<std::int32_t>();
  file.maxPolys = r.Get<std::int32_t>();
  // The sum is finite only if all three dimensions are, so one test covers them. The tile sizes
  // use negated comparisons so that NaN fails too.
  if (!Finite(file.agent.radius + file.agent.height + file.agent.climb) || !Coordinate(file.origin.x) ||
      !Coordinate(file.origin.y) || !Coordinate(file.origin.z) || !(file.tileWidth >= kMinTileSize) ||
      !(file.tileDepth >= kMinTileSize) || !Coordinate(file.tileWidth) || !Coordinate(file.tileDepth))
    throw EngineError("navmesh file has bad parameters");
  if (file.maxTiles < 1 || file.maxTiles > static_cast<int>(kMaxTiles) || file.maxPolys < 1 || file.maxPolys > kMaxCount)
    throw EngineError("navmesh file has bad tile limits");
  const auto count = r.Get<std::uint32_t>();
  if (count == 0 || count > static_cast<std::uint32_t>(file.maxTiles)) throw EngineError("navmesh file has a bad tile count");
  // A query visits every cell of the grid its box covers: the grid the tiles span stays
  // within the tile limit.
  std::int64_t columns = 0;
  std::int64_t rows = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    const auto size = r.Get<std::uint32_t>();
    const auto data = r.Take(size);
    try {
      // Must come before the header is copied out below: it ensures that the tile is at least a
      // header long and that x and y lie in 0 to maxTiles - 1.
      ValidateTileData(data, file);
    } catch (const EngineError& e) {
      throw EngineError(fmt::format("navmesh tile {}: {}", i, e.what()));
    }
    dtMeshHeader header;
    std::memcpy(&header, data.data(), sizeof header);
    columns = std::max<std::int64_t>(columns, header.x + 1);
    rows = std::max<std::int64_t>(rows, header.y + 1);
    file.tiles.emplace_back(data.begin(), data.end());
  }
  // Few tiles can still span a wide grid: with maxTiles 4, tiles at (3, 0) and (0, 1) span 4 x 2 =
  // 8 cells and are refused. The product can reach 2^32, hence the 64-bit counts.
  if (columns * rows > file.maxTiles) throw EngineError("navmesh tiles span more cells than the tile limit");
  if (r.left() != 0) throw EngineError("navmesh file has trailing bytes");
  return file;
}

// Expects a layout whose grid parameters have passed their own checks. The order matters: counts
// are bounded before offsets are computed from them, and the total size is matched before anything
// past the header is read.
void ValidateTileData(std::span<const std::uint8_t> tile, const NavMeshFile& layout) {
  if (tile.size() < sizeof(dtMeshHeader)) throw EngineError("tile too small");
  dtMeshHeader h;
  std::memcpy(&h, tile.data(), sizeof h);
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) throw EngineError("not Detour tile data");
  const int counts[] = {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount,
                        h.detailTriCount, h.bvNodeCount, h.offMeshConCount};
  for (const int c : counts)
    if (c < 0 || c > kMaxCount) throw EngineError("tile counts out of range");
  if (h.polyCount < 1 || h.vertCount < 3 || h.maxLinkCount < 1) throw EngineError("tile is empty");
  // One detail mesh per polygon lets the loop below use the same index for both.
  if (h.polyCount > layout.maxPolys || h.offMeshConCount != 0 || h.detailMeshCount != h.polyCount || h.layer != 0)
    throw EngineError("tile layout not ours");
  // Detour steps to the neighbouring cells (x + 1, ...): the grid keeps that far from overflow.
  if (h.x < 0 || h.y < 0 || h.x >= layout.maxTiles || h.y >= layout.maxTiles)
    throw EngineError("tile lies outside the grid");
  if (!Finite(h.walkableHeight) || !Finite(h.walkableRadius) || !Finite(h.walkableClimb))
    throw EngineError("tile agent dimensions are not numbers");

  // Its box: inside its grid cell, and every vertex inside the box. Detour squares distances
  // between these points; far-off ones overflow and it follows a null edge.
  const float cellMin[2] = {layout.origin.x + static_cast<float>(h.x) * layout.tileWidth,
                            layout.origin.z + static_cast<float>(h.y) * layout.tileDepth};
  const float cellSize[2] = {layout.tileWidth, layout.tileDepth};
  for (int k = 0; k < 3; ++k) {
    if (!Coordinate(h.bmin[k]) || !Coordinate(h.bmax[k]) || h.bmin[k] > h.bmax[k])
      throw EngineError("tile bounds are not a box inside the world");
    // Height has no grid, so only x and z are held to the cell; k / 2 maps axis 0 to entry 0 and
    // axis 2 to entry 1. A cell 32 wide allows 0.032 of slack.
    if (k == 1) continue;
    const int c = k / 2;
    const float slack = kSlack * cellSize[c];
    if (h.bmin[k] < cellMin[c] - slack || h.bmax[k] > cellMin[c] + cellSize[c] + slack)
      throw EngineError("tile bounds lie outside its grid cell");
  }
  const float extent = std::max({h.bmax[0] - h.bmin[0], h.bmax[1] - h.bmin[1], h.bmax[2] - h.bmin[2]});
  // The floor of 1 keeps a tiny or flat tile from having next to no slack.
  const float slack = kSlack * std::max(extent, 1.0f);
  const auto inside = [&](std::size_t offset, int index) {
    for (int k = 0; k < 3; ++k) {
      const float v = At<float>(tile, offset, index * 3 + k);
      // Written as a negated range test so that a NaN coordinate counts as outside.
      if (!(v >= h.bmin[k] - slack && v <= h.bmax[k] + slack)) return false;
    }
    return true;
  };

  // The layout Detour's addTile expects.
  std::size_t offset = dtAlign4(sizeof(dtMeshHeader));
  const std::size_t verts = offset;
  offset += dtAlign4(sizeof(float) * 3 * h.vertCount);
  const std::size_t polys = offset;
  offset += dtAlign4(sizeof(dtPoly) * h.polyCount);
  offset += dtAlign4(sizeof(dtLink) * h.maxLinkCount);  // links are rebuilt by addTile
  const std::size_t details = offset;
  offset += dtAlign4(sizeof(dtPolyDetail) * h.detailMeshCount);
  const std::size_t detailVerts = offset;
  offset += dtAlign4(sizeof(float) * 3 * h.detailVertCount);
  const std::size_t detailTris = offset;
  offset += dtAlign4(4 * h.detailTriCount);
  const std::size_t bvNodes = offset;
  offset += dtAlign4(sizeof(dtBVNode) * h.bvNodeCount);
  offset += dtAlign4(sizeof(dtOffMeshConnection) * h.offMeshConCount);
  // An exact match puts every section inside the tile, which is what lets At read the arrays below
  // without checks.
  if (offset != tile.size()) throw EngineError("tile size does not match its counts");

  for (int i = 0; i < h.vertCount; ++i)
    if (!inside(verts, i)) throw EngineError("tile vertex outside the tile's bounds");
  for (int i = 0; i < h.detailVertCount; ++i)
    if (!inside(detailVerts, i)) throw EngineError("tile detail vertex outside the tile's bounds");

  const auto vertex = [&](int index, int axis) { return At<float>(tile, verts, index * 3 + axis); };
  // Every polygon's shape first: the neighbour check below reads the polygon across an edge.
  for (int i = 0; i < h.polyCount; ++i) {
    const auto poly = At<dtPoly>(tile, polys, i);
    if (poly.getType() != DT_POLYTYPE_GROUND || poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON)
      throw EngineError("tile polygon malformed");
    for (int j = 0; j < poly.vertCount; ++j)
      if (poly.verts[j] >= h.vertCount) throw EngineError("tile polygon vertex out of range");
  }
  for (int i = 0; i < h.polyCount; ++i) {
    const auto poly = At<dtPoly>(tile, polys, i);
    for (int j = 0; j < poly.vertCount; ++j) {
      const int a = poly.verts[j];
      const int b = poly.verts[(j + 1) % poly.vertCount];
      // 0 marks an edge with no neighbour, the DT_EXT_LINK bit a portal to another tile, and
      // anything else is a polygon index plus one: 5 means polygon 4.
      const unsigned short nei = poly.neis[j];
      if (nei & DT_EXT_LINK) {
        // A portal to the next tile: one of the four sides, along an edge Detour can divide by.
        const unsigned short side = nei & 0xff;
        if ((nei & 0x7f00) != 0 || (side != 0 && side != 2 && side != 4 && side != 6))
          throw EngineError("tile polygon portal malformed");
        // Sides 0 and 4 face along x, so their edges run along z; sides 2 and 6 are the other way
        // round.
        const int along = side == 0 || side == 4 ? 2 : 0;
        if (vertex(a, along) == vertex(b, along)) throw EngineError("tile polygon portal has no length");
      } else if (nei != 0) {
        // An inner neighbour shares the edge and points back across it.
        const int other = nei - 1;
        if (other >= h.polyCount || other == i) throw EngineError("tile polygon neighbour out of range");
        const auto next = At<dtPoly>(tile, polys, other);
        bool back = false;
        // Both polygons wind the same way, so a shared edge runs backwards in the other one. If
        // polygon 0 has edge 7 to 8 with neighbour value 5, polygon 4 must have edge 8 to 7 with
        // value 1.
        for (int k = 0; k < next.vertCount; ++k)
          back |= next.neis[k] == i + 1 && next.verts[k] == b && next.verts[(k + 1) % next.vertCount] == a;
        if (!back) throw EngineError("tile polygon neighbours disagree");
      }
    }
    const auto detail = At<dtPolyDetail>(tile, details, i);
    if (static_cast<long>(detail.vertBase) + detail.vertCount > h.detailVertCount ||
        static_cast<long>(detail.triBase) + detail.triCount > h.detailTriCount || detail.triCount == 0)
      throw EngineError("tile detail mesh out of range");
    bool boundary = false;
    for (int t = 0; t < detail.triCount; ++t) {
      const std::size_t at = detailTris + 4 * (static_cast<std::size_t>(detail.triBase) + static_cast<std::size_t>(t));
      // Indices below the polygon's vertCount name its own corners, the rest its detail vertices:
      // 4 corners and 2 detail vertices allow 0 to 5.
      for (int k = 0; k < 3; ++k)
        if (tile[at + k] >= poly.vertCount + detail.vertCount) throw EngineError("tile detail triangle out of range");
      // The fourth byte of a detail triangle holds the flags of its three edges; one boundary edge
      // in the whole polygon is enough.
      for (int k = 0; k < 3; ++k) boundary |= (dtGetDetailTriEdgeFlags(tile[at + 3], k) & DT_DETAIL_EDGE_BOUNDARY) != 0;
    }
    // The nearest point off a polygon is sought along its outline's detail edges alone.
    if (!boundary) throw EngineError("tile detail mesh has no outline");
  }

  if (h.bvNodeCount > 0) {
    // Query boxes are quantised into 16 bits against the tile's box.
    if (!(h.bvQuantFactor > 0) || !(h.bvQuantFactor * extent <= 65535.0f))
      throw EngineError("tile search tree quantisation out of range");
  }
  for (int i = 0; i < h.bvNodeCount; ++i) {
    const auto node = At<dtBVNode>(tile, bvNodes, i);
    // A negative index skips that many nodes ahead; wide arithmetic, as it comes from the file.
    const std::int64_t escape = -static_cast<std::int64_t>(node.i);
    // A leaf holds a polygon index. A skip is at least 1, so a walk moves forward, and it may land
    // just past the last node, which ends the walk: of 7 nodes, node 3 may hold -4 (4 + 3 = 7) but
    // not -5.
    if (node.i >= 0 ? node.i >= h.polyCount : escape + i > h.bvNodeCount)
      throw EngineError("tile search tree out of range");
  }
}

}  // namespace burrow
