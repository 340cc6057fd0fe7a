#include "tools/level/level_builder.h"

#include <algorithm>
#include <cmath>

namespace burrow::level {

namespace {

const char* NavArea(Nav nav) { return nav == Nav::Walkable ? "walkable" : "obstacle"; }

}  // namespace

json Vec(const glm::vec3& v) {
  // Rounded so the file reads well and stays byte-stable across compilers.
  const auto round = [](float f) { return std::round(f * 1000.0) / 1000.0; };
  return json::array({round(v.x), round(v.y), round(v.z)});
}

json& LevelBuilder::Group(const std::string& name, json* parent) {
  json group = {{"name", name}, {"children", json::array()}};
  if (parent) {
    (*parent)["children"].push_back(std::move(group));
    return (*parent)["children"].back();
  }
  roots_.push_back(std::move(group));
  return roots_.back();
}

void LevelBuilder::Box(json& group, const std::string& name, const glm::vec3& centre, const glm::vec3& size,
                       const BoxStyle& style, const glm::vec3& euler) {
  json node = {{"name", name}, {"position", Vec(centre)}, {"scale", Vec(size)}, {"components", json::array()}};
  if (euler != glm::vec3(0)) node["rotation"] = Vec(euler);
  auto& components = node["components"];
  if (style.visible) {
    components.push_back({{"type", "MeshFilter"}, {"mesh", "primitive:box"}});
    json renderer = {{"type", "MeshRenderer"}, {"material", style.material}, {"static", true}};
    if (!style.castsShadows) renderer["castShadows"] = false;
    components.push_back(std::move(renderer));
  }
  if (style.collider) components.push_back({{"type", "BoxCollider"}, {"size", Vec(glm::vec3(1))}, {"static", true}});
  if (style.nav != Nav::None) components.push_back({{"type", "NavGeometry"}, {"area", NavArea(style.nav)}});
  group["children"].push_back(std::move(node));
}

void LevelBuilder::Wall(json& group, const std::string& name, glm::vec2 from, glm::vec2 to, float base, float height,
                        float thickness, const std::vector<Opening>& openings, const std::string& material) {
  const bool alongX = from.y == to.y;
  const float length = alongX ? to.x - from.x : to.y - from.y;
  const glm::vec2 axis = alongX ? glm::vec2(1, 0) : glm::vec2(0, 1);
  const BoxStyle solid{material, Nav::Obstacle, true, true, false};
  // A piece from `a` to `b` along the wall, from `y0` to `y1` above its base.
  int pieces = 0;
  const auto piece = [&](float a, float b, float y0, float y1, const BoxStyle& style) {
    if (b - a < 1e-3f || y1 - y0 < 1e-3f) return;
    const glm::vec2 mid = from + axis * ((a + b) * 0.5f);
    const glm::vec3 size = alongX ? glm::vec3(b - a, y1 - y0, thickness) : glm::vec3(thickness, y1 - y0, b - a);
    Box(group, name + "_" + std::to_string(pieces++), {mid.x, base + (y0 + y1) * 0.5f, mid.y}, size, style);
  };
  std::vector<Opening> sorted = openings;
  std::sort(sorted.begin(), sorted.end(), [](const Opening& l, const Opening& r) { return l.at < r.at; });
  float cursor = 0;
  for (const Opening& opening : sorted) {
    const float a = opening.at - opening.width * 0.5f, b = opening.at + opening.width * 0.5f;
    piece(cursor, a, 0, height, solid);
    piece(a, b, 0, opening.bottom, solid);
    piece(a, b, opening.top, height, solid);
    if (opening.kind == Opening::Window)
      piece(a, b, opening.bottom, opening.top, {"Materials/Level/Glass", Nav::None, true, true, false});
    if (opening.kind == Opening::Door) {
      const glm::vec2 hinge = from + axis * a;
      Door(group, {hinge.x, base + opening.bottom, hinge.y}, opening.width, opening.top - opening.bottom);
    }
    cursor = b;
  }
  piece(cursor, length, 0, height, solid);
}

void LevelBuilder::Door(json& group, const glm::vec3& hinge, float width, float height) {
  // The node is the hinge: its y axis is the axis the door turns about, and the leaf runs
  // along its +x, so Euler y 0 is shut and 90 swings the leaf towards -z.
  const float leaf = width - 0.04f;
  json door = {{"name", "Door" + std::to_string(++doors_)},
               {"tag", "Door"},
               {"position", Vec(hinge)},
               {"components",
                {{{"type", "BoxCollider"},
                  {"center", Vec({width * 0.5f, height * 0.5f, 0})},
                  {"size", Vec({leaf, height - 0.02f, 0.08f})}}}},
               {"children",
                {{{"name", "Leaf"},
                  {"position", Vec({width * 0.5f, height * 0.5f, 0})},
                  {"scale", Vec({leaf, height - 0.02f, 0.08f})},
                  {"components",
                   {{{"type", "MeshFilter"}, {"mesh", "primitive:box"}},
                    {{"type", "MeshRenderer"}, {"material", "Materials/Level/Door"}, {"castShadows", false}}}}},
                 {{"name", "Knob"},
                  {"position", Vec({width - 0.15f, 1.0f, 0})},
                  {"scale", Vec({0.08f, 0.08f, 0.2f})},
                  {"components",
                   {{{"type", "MeshFilter"}, {"mesh", "primitive:sphere"}},
                    {{"type", "MeshRenderer"}, {"material", "Materials/Level/Brass"}, {"castShadows", false}}}}}}}};
  group["children"].push_back(std::move(door));
}

void LevelBuilder::Floor(json& group, const std::string& name, const Rect& area, float top, float thickness,
                         const Rect* hole, const std::string& material) {
  const BoxStyle style{material, Nav::Walkable, true, true, false};
  const auto slab = [&](const Rect& r, const std::string& suffix) {
    if (r.x1 - r.x0 < 1e-3f || r.z1 - r.z0 < 1e-3f) return;
    Box(group, name + suffix, {(r.x0 + r.x1) * 0.5f, top - thickness * 0.5f, (r.z0 + r.z1) * 0.5f},
        {r.x1 - r.x0, thickness, r.z1 - r.z0}, style);
  };
  if (!hole) {
    slab(area, "");
    return;
  }
  // Four slabs around the hole: full-depth strips left and right of it, then in front and behind.
  slab({area.x0, area.z0, hole->x0, area.z1}, "_W");
  slab({hole->x1, area.z0, area.x1, area.z1}, "_E");
  slab({hole->x0, area.z0, hole->x1, hole->z0}, "_S");
  slab({hole->x0, hole->z1, hole->x1, area.z1}, "_N");
}

void LevelBuilder::Stairs(json& group, const std::string& name, glm::vec3 bottom, glm::vec2 direction, float width,
                          float run, float rise, int steps, const std::string& material) {
  const float tread = run / static_cast<float>(steps), step = rise / static_cast<float>(steps);
  const BoxStyle style{material, Nav::Walkable, true, true, false};
  for (int i = 0; i < steps; ++i) {
    // Each step is a block from the floor below up to its tread, so nothing hangs in the air.
    const float along = tread * (static_cast<float>(i) + 0.5f);
    const float height = step * static_cast<float>(i + 1);
    const glm::vec3 centre = bottom + glm::vec3(direction.x * along, height * 0.5f, direction.y * along);
    const glm::vec3 size = direction.x != 0 ? glm::vec3(tread, height, width) : glm::vec3(width, height, tread);
    Box(group, name + "_" + std::to_string(i), centre, size, style);
  }
}

void LevelBuilder::Place(json& group, const std::string& name, const std::string& templatePath,
                         const glm::vec3& position, const glm::vec3& euler, const std::string& tag) {
  json node = {{"name", name}, {"template", templatePath}, {"position", Vec(position)}, {"rotation", Vec(euler)}};
  if (!tag.empty()) node["tag"] = tag;
  group["children"].push_back(std::move(node));
}

}  // namespace burrow::level
