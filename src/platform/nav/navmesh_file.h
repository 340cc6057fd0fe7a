// The navmesh file the bake writes beside a scene ("Scenes/<Scene>.navmesh") and the
// service loads:
//   "BNAV" | u32 version (1) | f32 agent radius, height, climb |
//   f32 origin x, y, z | f32 tile width, tile depth | i32 max tiles | i32 max polygons per tile |
//   u32 tile count | per tile: u32 byte count, then that many bytes of Detour tile data |
//   u32 FNV-1a hash of every byte before it
// Little-endian throughout (Detour's tile data is in machine order; all our targets are).
// Reading checks the hash and everything in every tile that Detour trusts, so a damaged or
// hand-made file is refused rather than handed to Detour.
#pragma once

#include "platform/nav/nav.h"

#include <cstdint>
#include <span>
#include <vector>

namespace burrow {

struct NavMeshFile {
  NavAgentDimensions agent;
  Vec3 origin{0, 0, 0};
  float tileWidth = 0;
  float tileDepth = 0;
  int maxTiles = 1;
  int maxPolys = 1;
  std::vector<std::vector<std::uint8_t>> tiles;
};

std::vector<std::uint8_t> WriteNavMeshFile(const NavMeshFile& file);
// Raises EngineError saying what is wrong.
NavMeshFile ReadNavMeshFile(std::span<const std::uint8_t> bytes);
// Raises EngineError unless the tile is one Detour can use safely: its header, sizes and
// indices agree, it sits in its cell of `layout`'s grid, its vertices lie inside its box,
// neighbours point back, every polygon's detail mesh has an outline, and the search tree
// stays in range.
void ValidateTileData(std::span<const std::uint8_t> tile, const NavMeshFile& layout);

// No navmesh coordinate (nor a query point) lies further from the origin than this: far
// beyond any level, and squared distances stay finite in a float.
inline constexpr float kMaxNavCoordinate = 1e5f;

std::uint32_t Fnv1a(std::span<const std::uint8_t> bytes);

}  // namespace burrow
