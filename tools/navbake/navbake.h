// navbake: bakes a scene's navmesh with Recast and writes it as Detour data beside the scene
// ("Scenes/<Scene>.navmesh", the format in src/platform/nav/navmesh_file.h). The game's
// NavMesh service loads it when the scene loads.
//
// Command line (the build runs it through `burrow_bake_navmesh(<Scene>)`, see BakeNavmesh.cmake):
//   burrow_navbake --scene content/Scenes/House.json --content content --content build/content
//                  --out build/content/Scenes/House.navmesh [--depfile FILE]
// Exit status 0 on success; otherwise one line "navbake: <file>#<JSON pointer>: <what>" on
// stderr, status 1, and no output file. The same input always gives the same bytes.
//
// What the scene JSON says
// ------------------------
// 1. Bake settings, all optional, in the scene's settings block (metres and degrees):
//      "settings": {"navigation": {
//        "agentRadius": 0.3,   "agentHeight": 1.8, "agentClimb": 0.4 (highest step walked up),
//        "agentSlope": 45      (steepest walkable slope, degrees),
//        "cellSize": 0.1,      "cellHeight": 0.05 (voxel size; floors come out within one
//                               cellHeight above their true height),
//        "tiled": false,       "tileSize": 6.4 (side of a tile, with "tiled": true),
//        "regionMinArea": 0.08 (smaller islands are dropped), "regionMergeArea": 0.2,
//        "edgeMaxLength": 12,  "edgeMaxError": 0.13,
//        "detailSampleDistance": 0.6, "detailSampleMaxError": 0.05}}
//    Solo (one tile) suits a house; tiled suits large grounds.
// 2. Geometry: any node may carry one or more "NavGeometry" components. Each describes one
//    shape in the node's local space, placed by the node's world matrix: the parents' and
//    the node's "position", "rotation" (Euler degrees, applied z, then x, then y) and
//    "scale", exactly as the engine places the node.
//      {"type": "NavGeometry", "shape": "box", "center": [0, 0, 0], "size": [1, 1, 1],
//       "area": "walkable"}
//      {"type": "NavGeometry", "shape": "mesh", "area": "obstacle",
//       "vertices": [x0, y0, z0, x1, y1, z1, ...], "triangles": [0, 1, 2, ...]}
//    "shape": "box" (default; "center" and "size" default to the unit cube at the node) or
//             "mesh" (a raw triangle list; indices into the vertices, three per triangle).
//    "area":  "walkable" (default): floors, stairs, ramps; the upward faces no steeper than
//             agentSlope become navmesh, and the shape blocks what is under and beside it;
//             "obstacle": walls, furniture, railings; they block but are never walked on.
//    Winding of mesh triangles: a face is walkable from the side where its corners run
//    clockwise (the engine's left-handed convention): cross(b - a, c - a) points out of it.
//    Boxes are wound for you. A mirroring scale (negative determinant) is handled.
//    Nodes that are inactive ("active": false) are left out with their children. A node with
//    "template" is expanded from the content roots as the engine would (the template's tree,
//    then this node's position/rotation/scale/active over it, its components and children added).
//
// How to build a house for it
//   Floors: walkable boxes whose tops are the floor heights (e.g. size [w, 0.2, d] with the
//   node at height floor - 0.1). Stairs: walkable boxes stacked as steps (each rise below
//   agentClimb) or one rotated walkable box as a ramp (slope below agentSlope), meeting the
//   upper floor's edge; the upper floor needs an opening above the stair at least agentHeight
//   high. Walls, doors' frames, furniture: obstacle boxes. Doors themselves are best left out
//   (they swing at run time; the navmesh is static). A floor more than agentHeight below the
//   next one is walkable beneath it.
#pragma once

#include "platform/nav/nav_geometry.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace burrow::navbake {

struct Settings {
  float agentRadius = 0.3f;
  float agentHeight = 1.8f;
  float agentClimb = 0.4f;
  float agentSlope = 45;
  float cellSize = 0.1f;
  float cellHeight = 0.05f;
  bool tiled = false;
  float tileSize = 6.4f;
  float regionMinArea = 0.08f;
  float regionMergeArea = 0.2f;
  float edgeMaxLength = 12;
  float edgeMaxError = 0.13f;
  float detailSampleDistance = 0.6f;
  float detailSampleMaxError = 0.05f;
};

// World-space triangles, one area per triangle.
struct Geometry {
  std::vector<float> vertices;  // x, y, z
  std::vector<int> triangles;   // a, b, c
  std::vector<NavArea> areas;

  void Add(const NavShape& shape, const Mat4& localToWorld);
};

// Reads "settings"/"navigation" of a scene document (defaults for what is absent).
// Raises ContentError naming `file` and the field.
Settings ReadSettings(const nlohmann::json& scene, const std::string& file);

// Collects the NavGeometry of a scene document, expanding templates from `contentRoots`
// (first root that has the file wins). Files it read are appended to `inputs`.
Geometry CollectGeometry(const nlohmann::json& scene, const std::string& file,
                         const std::vector<std::filesystem::path>& contentRoots,
                         std::vector<std::filesystem::path>* inputs = nullptr);

// Bakes and returns the navmesh file's bytes. Raises EngineError when nothing walkable is
// left or Recast fails.
std::vector<std::uint8_t> Bake(const Geometry& geometry, const Settings& settings);

struct SceneBake {
  std::vector<std::uint8_t> bytes;
  std::vector<std::filesystem::path> inputs;  // the scene and every template it used
};
SceneBake BakeScene(const std::filesystem::path& sceneFile, const std::vector<std::filesystem::path>& contentRoots);

}  // namespace burrow::navbake
