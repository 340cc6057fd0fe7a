#include "platform/nav/navmesh_file.h"

#include "platform/engine/error.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <fmt/format.h>

namespace burrow {

static_assert(std::endian::native == std::endian::little, "navmesh files are little-endian");

namespace {

constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kMaxTiles = 1 << 16;
constexpr int kMaxCount = 1 << 20;  // far beyond any tile we bake

class Writer {
 public:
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
    if (bytes_.size() - at_ < sizeof(T)) throw EngineError("navmesh file is truncated");
    T value;
    std::memcpy(&value, bytes_.data() + at_, sizeof(T));
    at_ += sizeof(T);
    return value;
  }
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

template <class T>
T At(std::span<const std::uint8_t> tile, std::size_t offset, int index) {
  T value;
  std::memcpy(&value, tile.data() + offset + sizeof(T) * static_cast<std::size_t>(index), sizeof(T));
  return value;
}

bool Finite(float v) { return std::isfinite(v); }

}  // namespace

std::uint32_t Fnv1a(std::span<const std::uint8_t> bytes) {
  std::uint32_t hash = 2166136261u;
  for (const std::uint8_t b : bytes) hash = (hash ^ b) * 16777619u;
  return hash;
}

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
  w.Put(Fnv1a(w.bytes));
  return std::move(w.bytes);
}

NavMeshFile ReadNavMeshFile(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 8 || std::memcmp(bytes.data(), "BNAV", 4) != 0) throw EngineError("not a navmesh file");
  if (bytes.size() < 12) throw EngineError("navmesh file is truncated");
  const auto body = bytes.first(bytes.size() - 4);
  std::uint32_t stored;
  std::memcpy(&stored, bytes.data() + body.size(), 4);
  Reader r(body);
  (void)r.Take(4);
  const auto version = r.Get<std::uint32_t>();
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
  if (!Finite(file.agent.radius + file.agent.height + file.agent.climb + file.origin.x + file.origin.y +
              file.origin.z) ||
      !(file.tileWidth > 0) || !(file.tileDepth > 0) || !Finite(file.tileWidth + file.tileDepth))
    throw EngineError("navmesh file has bad parameters");
  if (file.maxTiles < 1 || file.maxTiles > static_cast<int>(kMaxTiles) || file.maxPolys < 1 || file.maxPolys > kMaxCount)
    throw EngineError("navmesh file has bad tile limits");
  const auto count = r.Get<std::uint32_t>();
  if (count == 0 || count > static_cast<std::uint32_t>(file.maxTiles)) throw EngineError("navmesh file has a bad tile count");
  for (std::uint32_t i = 0; i < count; ++i) {
    const auto size = r.Get<std::uint32_t>();
    const auto data = r.Take(size);
    try {
      ValidateTileData(data, file.maxPolys);
    } catch (const EngineError& e) {
      throw EngineError(fmt::format("navmesh tile {}: {}", i, e.what()));
    }
    file.tiles.emplace_back(data.begin(), data.end());
  }
  if (r.left() != 0) throw EngineError("navmesh file has trailing bytes");
  return file;
}

void ValidateTileData(std::span<const std::uint8_t> tile, int maxPolys) {
  if (tile.size() < sizeof(dtMeshHeader)) throw EngineError("tile too small");
  dtMeshHeader h;
  std::memcpy(&h, tile.data(), sizeof h);
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) throw EngineError("not Detour tile data");
  const int counts[] = {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount,
                        h.detailTriCount, h.bvNodeCount, h.offMeshConCount};
  for (const int c : counts)
    if (c < 0 || c > kMaxCount) throw EngineError("tile counts out of range");
  if (h.polyCount < 1 || h.vertCount < 3 || h.maxLinkCount < 1) throw EngineError("tile is empty");
  if (h.polyCount > maxPolys || h.offMeshConCount != 0 || h.detailMeshCount != h.polyCount || h.layer < 0)
    throw EngineError("tile layout not ours");

  // The layout Detour's addTile expects.
  std::size_t offset = dtAlign4(sizeof(dtMeshHeader));
  const std::size_t verts = offset;
  offset += dtAlign4(sizeof(float) * 3 * h.vertCount);
  const std::size_t polys = offset;
  offset += dtAlign4(sizeof(dtPoly) * h.polyCount);
  offset += dtAlign4(sizeof(dtLink) * h.maxLinkCount);
  const std::size_t details = offset;
  offset += dtAlign4(sizeof(dtPolyDetail) * h.detailMeshCount);
  const std::size_t detailVerts = offset;
  offset += dtAlign4(sizeof(float) * 3 * h.detailVertCount);
  const std::size_t detailTris = offset;
  offset += dtAlign4(4 * h.detailTriCount);
  const std::size_t bvNodes = offset;
  offset += dtAlign4(sizeof(dtBVNode) * h.bvNodeCount);
  offset += dtAlign4(sizeof(dtOffMeshConnection) * h.offMeshConCount);
  if (offset != tile.size()) throw EngineError("tile size does not match its counts");

  for (int i = 0; i < h.vertCount * 3; ++i)
    if (!Finite(At<float>(tile, verts, i))) throw EngineError("tile vertex is not a number");
  for (int i = 0; i < h.polyCount; ++i) {
    const auto poly = At<dtPoly>(tile, polys, i);
    if (poly.getType() != DT_POLYTYPE_GROUND || poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON)
      throw EngineError("tile polygon malformed");
    for (int j = 0; j < poly.vertCount; ++j) {
      if (poly.verts[j] >= h.vertCount) throw EngineError("tile polygon vertex out of range");
      const unsigned short nei = poly.neis[j];
      if (!(nei & DT_EXT_LINK) && nei > h.polyCount) throw EngineError("tile polygon neighbour out of range");
    }
    const auto detail = At<dtPolyDetail>(tile, details, i);
    if (static_cast<long>(detail.vertBase) + detail.vertCount > h.detailVertCount ||
        static_cast<long>(detail.triBase) + detail.triCount > h.detailTriCount || detail.triCount == 0)
      throw EngineError("tile detail mesh out of range");
    for (int t = 0; t < detail.triCount; ++t)
      for (int k = 0; k < 3; ++k) {
        const std::uint8_t index = tile[detailTris + 4 * (static_cast<std::size_t>(detail.triBase) + t) + k];
        if (index >= poly.vertCount + detail.vertCount) throw EngineError("tile detail triangle out of range");
      }
  }
  for (int i = 0; i < h.detailVertCount * 3; ++i)
    if (!Finite(At<float>(tile, detailVerts, i))) throw EngineError("tile detail vertex is not a number");
  for (int i = 0; i < h.bvNodeCount; ++i) {
    const auto node = At<dtBVNode>(tile, bvNodes, i);
    if (node.i >= 0 ? node.i >= h.polyCount : (node.i == INT32_MIN || i - node.i > h.bvNodeCount))
      throw EngineError("tile search tree out of range");
  }
}

}  // namespace burrow
