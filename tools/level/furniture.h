// The furniture and garden pieces as they are drawn: parts with bevels, in the level mesh.
// Each fills the box that collides for it (house.cpp keeps those boxes as they were), so
// what the rabbit bumps into is what it sees. A piece is built in its own frame: x across
// its front, y up from the floor, z out of its front; `Spot` stands it in the world.
#pragma once

#include "tools/level/level_mesh.h"

#include <string>

namespace burrow::level {

struct Spot {
  glm::vec3 origin;  // the middle of its footprint, on the floor
  float yaw = 0;     // degrees: 0 faces +z, 90 faces +x
};

// Width across, seat and back heights, overall depth.
void Sofa(LevelMesh& m, const Spot& at, float width, float depth, float seatTop, float backTop);
// A low cabinet with doors; its top at `height`.
void MediaUnit(LevelMesh& m, const Spot& at, float width, float height, float depth, const std::string& wood);
// A flat screen from `bottom` to `top`, `z` out from the spot, with a foot down to `standOn`.
void Screen(LevelMesh& m, const Spot& at, float width, float bottom, float top, float z, float standOn);
void Bookcase(LevelMesh& m, const Spot& at, float width, float height, float depth, int shelves, unsigned seed);
void KitchenRun(LevelMesh& m, const Spot& at, float width, float depth, float height);
void Fridge(LevelMesh& m, const Spot& at, float width, float height, float depth);
void Table(LevelMesh& m, const Spot& at, float width, float depth, float height, float legInset);
// Head towards -z, foot towards +z.
void Bed(LevelMesh& m, const Spot& at, float width, float length);
void Wardrobe(LevelMesh& m, const Spot& at, float width, float height, float depth);
void Desk(LevelMesh& m, const Spot& at, float width, float height, float depth);
void Bench(LevelMesh& m, const Spot& at, float width, float depth, float seat);
// A tree of `size` (1 the smallest) with three layers of crown.
void Tree(LevelMesh& m, const glm::vec3& at, float size, int index);
// A board fence along a straight run from `from` to `to` (equal x or equal z), in the shell
// of the current part: it casts no shadow.
void Fence(LevelMesh& m, glm::vec2 from, glm::vec2 to, float height);

}  // namespace burrow::level
