// Builds the node tree of a level as content JSON: boxes that are drawn, collided with and
// baked into the navmesh, axis-aligned walls with door and window openings, floors with a
// stair opening, stairs, doors on hinges and placed templates. Everything is in world
// metres (y up); a box node's scale is its size, so its unit-cube mesh, collider and
// navmesh geometry all follow the node.
#pragma once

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
  bool visible = true;
  // The house's shell does not: rooms stay lit from above while furniture, props and
  // characters still throw shadows on its floors and walls.
  bool castsShadows = true;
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

class LevelBuilder {
 public:
  // Adds nodes under a new group and returns it (groups keep the file readable).
  json& Group(const std::string& name, json* parent = nullptr);

  void Box(json& group, const std::string& name, const glm::vec3& centre, const glm::vec3& size, const BoxStyle& style,
           const glm::vec3& euler = glm::vec3(0));
  // A wall of `thickness` from `from` to `to` (equal x or equal z) standing on `base` up to
  // `base + height`, with its openings cut out. Windows get a glass pane; doors get a door
  // node hinged at the opening's start edge (shut at Euler y 0: doors must sit in walls
  // that run along x).
  void Wall(json& group, const std::string& name, glm::vec2 from, glm::vec2 to, float base, float height,
            float thickness, const std::vector<Opening>& openings, const std::string& material);
  // A floor slab whose top is at `top`, over `area` less the rectangular `hole` (if any).
  void Floor(json& group, const std::string& name, const Rect& area, float top, float thickness,
             const Rect* hole, const std::string& material);
  // Straight stairs from `bottom` (the foot of the first step) rising `rise` over `steps`
  // steps in direction `direction` (unit x or z), `width` wide.
  void Stairs(json& group, const std::string& name, glm::vec3 bottom, glm::vec2 direction, float width, float run,
              float rise, int steps, const std::string& material);
  // A node that instantiates `templatePath` with the given name, tag and pose.
  void Place(json& group, const std::string& name, const std::string& templatePath, const glm::vec3& position,
             const glm::vec3& euler, const std::string& tag = "");

  const std::vector<json>& roots() const { return roots_; }
  int doorCount() const { return doors_; }

 private:
  void Door(json& group, const glm::vec3& hinge, float width, float height);

  std::vector<json> roots_;
  int doors_ = 0;
};

json Vec(const glm::vec3& v);

}  // namespace burrow::level
