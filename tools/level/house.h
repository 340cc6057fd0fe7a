// The battle's level: a three-floor house (walkable floors at 0, 4.75 and 9.3, joined by a
// two-flight stair in the west bay) inside fenced garden grounds. The house spans x from -4
// to 14 and z from -13 to 1, its front door facing the common spawn point at (7, 0, 20).
//   ground floor: living room at the front, kitchen at the back (cups, teapots, vases)
//   first floor:  game room and a media room (console, pads, projector, stereo)
//   top floor:    two bedrooms (pillows)
// Doors sit only in walls that run along x, so that Euler y 0 is shut for every one.
#pragma once

#include "tools/level/level_builder.h"

#include <map>
#include <string>
#include <vector>

namespace burrow::level {

void BuildHouse(LevelBuilder& builder, json& root);
void BuildGarden(LevelBuilder& builder, json& root);
// The whole level: house and garden as the template's node tree, their look baked into
// `mesh` and drawn by one node per mesh of it (the "Look" group): each storey's shell and its
// furniture, the house's outside, the garden's ground and its furniture before and behind the
// house. Shells cast no shadow. Those renderers are not marked static: their mesh is in world
// space already, so a static batch would only copy it (megabytes), and as parts they are
// culled when out of view.
json BuildLevel(LevelMesh& mesh);
// The same without the bake (seconds of rays): shapes and materials, the vertices unlit.
json BuildLevelUnbaked(LevelMesh& mesh);

struct LevelMaterial {
  std::string name;     // file name under Materials/Level
  std::string colour;   // "#RRGGBB", multiplies the texture
  std::string texture;  // under Textures/Level; empty: plain colour
  float tile = 1;       // metres per repeat of the texture (0: once over each face)
  bool turn = false;    // the texture a quarter turned
};
const std::vector<LevelMaterial>& LevelMaterialTable();
// How each material's texture lies on the level mesh, by material path.
std::map<std::string, SurfaceMapping> LevelSurfaces();

// Materials the level uses, by file name under Materials/Level.
json LevelMaterials();

}  // namespace burrow::level
