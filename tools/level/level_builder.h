// Builds the node tree of a level as content JSON: boxes that are collided with and baked
// into the navmesh, axis-aligned walls with door and window openings, floors with a stair
// opening, stairs, doors on hinges and placed templates. Everything is in world metres (y
// up); a box node's scale is its size, so its collider and navmesh geometry follow the node.
// What is drawn goes into the level's mesh (level_mesh.h) instead: the same boxes, and the
// frames, sills, skirting and treads that only dress them.
#pragma once

#include "tools/level/level_mesh.h"

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace burrow::level {

using nlohmann::json;

enum class Nav { None, Walkable, Obstacle };

struct BoxStyle {
  std::string material;      // "Materials/Level/Wall"
  Nav nav = Nav::Obstacle;
  bool collider = true;      // blocks the camera and the door ray
  bool visible = true;       // drawn as it stands (in the level mesh); false: dressed apart
  bool ownRenderer = false;  // drawn by its own node (see-through glass, sorted each frame)
  ShapeOptions look{};       // how it is drawn when `visible`
};

// An axis-aligned rectangle on the ground plane: x in [x0, x1], z in [z0, z1].
struct Rect {
  float x0, z0, x1, z1;
};

// A gap in a wall, measured along the wall from its start.
struct Opening {
  float at;      // centre
  float width;
  float bottom;  // above the wall's base
  float top;
  enum Kind { Door, Window, Arch } kind = Window;
};

// How a wall is dressed: the paint of each face and whether its foot gets skirting.
struct WallLook {
  std::string outer;      // the face towards `outside` (the whole wall when `inner` is empty)
  std::string inner;      // the other face
  float outside = 0;      // +1 or -1 along the wall's normal axis: where `outer` faces
  bool skirting = true;
  bool closedStart = false;  // the wall's ends meet a wall across them (their faces are hidden)
  bool closedEnd = false;
};

class LevelBuilder {
 public:
  explicit LevelBuilder(LevelMesh& mesh) : mesh_(mesh) {}
  LevelMesh& mesh() { return mesh_; }

  // Adds nodes under a new group and returns it (groups keep the file readable).
  json& Group(const std::string& name, json* parent = nullptr);

  void Box(json& group, const std::string& name, const glm::vec3& centre, const glm::vec3& size, const BoxStyle& style,
           const glm::vec3& euler = glm::vec3(0));
  // A wall of `thickness` from `from` to `to` (equal x or equal z) standing on `base` up to
  // `base + height`, with its openings cut out. Windows get a glass pane; doors get a door
  // node hinged at the opening's start edge (shut at Euler y 0: doors must sit in walls
  // that run along x).
  void Wall(json& group, const std::string& name, glm::vec2 from, glm::vec2 to, float base, float height,
            float thickness, const std::vector<Opening>& openings, const WallLook& look);
  // A floor slab whose top is at `top`, over `area` less the rectangular `hole` (if any).
  // Drawn as `material` on top and `ceiling` below.
  void Floor(json& group, const std::string& name, const Rect& area, float top, float thickness,
             const Rect* hole, const std::string& material, const std::string& ceiling);
  // Straight stairs from `bottom` (the foot of the first step) rising `rise` over `steps`
  // steps in direction `direction` (unit x or z), `width` wide: painted blocks under wooden
  // treads with a nosing.
  void Stairs(json& group, const std::string& name, glm::vec3 bottom, glm::vec2 direction, float width, float run,
              float rise, int steps, const std::string& block, const std::string& tread);
  // A node that instantiates `templatePath` with the given name, tag and pose.
  void Place(json& group, const std::string& name, const std::string& templatePath, const glm::vec3& position,
             const glm::vec3& euler, const std::string& tag = "");

  const std::vector<json>& roots() const { return roots_; }
  int doorCount() const { return doors_; }

 private:
  void Door(json& group, const glm::vec3& hinge, float width, float height);
  // Frame, mullion and sills of a window; casing round a door or an arch. `along` runs along
  // the wall, `across` through it; `outside` (+1, -1 across, 0 for an inner wall) is where the
  // house's outside is.
  void DressOpening(const Opening& opening, glm::vec2 start, glm::vec2 along, float base, float thickness, float outside);

  LevelMesh& mesh_;
  std::vector<json> roots_;
  int doors_ = 0;
};

json Vec(const glm::vec3& v);

}  // namespace burrow::level
