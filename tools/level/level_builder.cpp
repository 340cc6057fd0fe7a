#include "tools/level/level_builder.h"

#include <algorithm>
#include <cmath>

namespace burrow::level {

namespace {

// Nav::None would come out as an obstacle here, so Box tests for it before calling.
const char* NavArea(Nav nav) { return nav == Nav::Walkable ? "walkable" : "obstacle"; }

// Walls are tall and plain: the light across them changes slowly.
constexpr float kWallCell = 2.5f;

// The faces of a box that lies along a wall (x when `alongX`, else z) which are left out
// because they are hidden: against the wall, the floor or another part.
enum Hidden : unsigned { kAlongLow = 1, kAlongHigh = 2, kBelow = 4, kAbove = 8, kAcrossLow = 16, kAcrossHigh = 32 };

unsigned Shown(bool alongX, unsigned hidden) {
  const unsigned along = alongX ? 0 : 4, across = alongX ? 4 : 0;  // bit of the +axis face
  unsigned faces = 0x3f;
  if (hidden & kAlongHigh) faces &= ~(1u << along);
  if (hidden & kAlongLow) faces &= ~(1u << (along + 1));
  if (hidden & kAbove) faces &= ~(1u << 2);
  if (hidden & kBelow) faces &= ~(1u << 3);
  if (hidden & kAcrossHigh) faces &= ~(1u << across);
  if (hidden & kAcrossLow) faces &= ~(1u << (across + 1));
  return faces;
}

// The across face of a part `side` (+1, -1) of the wall's middle that turns towards the wall.
unsigned TowardsWall(float side) { return side > 0 ? kAcrossLow : kAcrossHigh; }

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
    // The reference points into the parent's array. Adding another child there may reallocate it,
    // after which this reference must not be used.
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
  if (style.ownRenderer) {
    components.push_back({{"type", "MeshFilter"}, {"mesh", "primitive:box"}});
    components.push_back({{"type", "MeshRenderer"}, {"material", style.material}, {"static", true}});
  } else if (style.visible) {
    mesh_.Box(style.material, centre, size, style.look, euler);
  }
  if (style.collider) components.push_back({{"type", "BoxCollider"}, {"size", Vec(glm::vec3(1))}, {"static", true}});
  if (style.nav != Nav::None) components.push_back({{"type", "NavGeometry"}, {"area", NavArea(style.nav)}});
  group["children"].push_back(std::move(node));
}

void LevelBuilder::Wall(json& group, const std::string& name, glm::vec2 from, glm::vec2 to, float base, float height,
                        float thickness, const std::vector<Opening>& openings, const WallLook& look) {
  const bool alongX = from.y == to.y;
  const float length = alongX ? to.x - from.x : to.y - from.y;
  const glm::vec2 axis = alongX ? glm::vec2(1, 0) : glm::vec2(0, 1);
  const glm::vec2 across = alongX ? glm::vec2(0, 1) : glm::vec2(1, 0);
  const BoxStyle solid{look.outer, Nav::Obstacle, true, false};
  // A piece from `a` to `b` along the wall, from `y0` to `y1` above its base, drawn as two
  // half-thick slabs when its faces differ, with skirting where it stands on the floor.
  int pieces = 0;
  const auto piece = [&](float a, float b, float y0, float y1, const BoxStyle& style) {
    if (b - a < 1e-3f || y1 - y0 < 1e-3f) return;
    // Indoors a piece's foot stands on the floor and its head meets the ceiling; the outer
    // face keeps its foot and head above the ground storey, where the storeys' slabs show
    // between them. An end at a closed corner lies inside the wall across it.
    unsigned hiddenIn = (y0 < 1e-3f ? kBelow : 0u) | (y1 > height - 1e-3f ? kAbove : 0u);
    if (a < 1e-3f && look.closedStart) hiddenIn |= kAlongLow;
    if (b > length - 1e-3f && look.closedEnd) hiddenIn |= kAlongHigh;
    const unsigned hiddenOut = base < 0.01f && y0 < 1e-3f ? kBelow : 0u;
    // Outside, the light on a wall only changes at its foot on the lawn: above the ground
    // storey a face is lit whole.
    const float outerCell = base < 0.01f ? kWallCell : 0;
    const glm::vec2 mid = from + axis * ((a + b) * 0.5f);
    const auto sized = [&](float depth, float high) {
      return alongX ? glm::vec3(b - a, high, depth) : glm::vec3(depth, high, b - a);
    };
    const glm::vec3 centre{mid.x, base + (y0 + y1) * 0.5f, mid.y};
    Box(group, name + "_" + std::to_string(pieces++), centre, sized(thickness, y1 - y0), style);
    if (style.ownRenderer) return;
    const auto slab = [&](const std::string& material, float side, float depth, float offset, float y, float high,
                          const ShapeOptions& options) {
      const glm::vec2 at = mid + across * (side * offset);
      mesh_.Box(material, {at.x, base + y + high / 2, at.y}, sized(depth, high), options);
    };
    if (look.inner.empty()) {
      slab(look.outer, 1, thickness, 0, y0, y1 - y0, {0, false, glm::vec3(1), true, kWallCell, Shown(alongX, hiddenIn), Layer::Shell});
    } else {
      // Each half leaves out its face against the other; the outer half is the house's outside.
      slab(look.outer, look.outside, thickness / 2, thickness / 4, y0, y1 - y0,
           {0, false, glm::vec3(1), true, outerCell, Shown(alongX, hiddenOut | TowardsWall(look.outside)), Layer::Outside});
      slab(look.inner, -look.outside, thickness / 2, thickness / 4, y0, y1 - y0,
           {0, false, glm::vec3(1), true, kWallCell, Shown(alongX, hiddenIn | TowardsWall(-look.outside)), Layer::Shell});
    }
    if (look.skirting && y0 < 1e-3f) {
      for (const float side : {-1.0f, 1.0f})
        if (look.inner.empty() || side != look.outside)
          slab("Materials/Level/Trim", side, 0.02f, thickness / 2 + 0.01f, 0, 0.14f,
               {0.005f, false, glm::vec3(1), false, 0, Shown(alongX, kBelow | TowardsWall(side)), Layer::Shell});
    }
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
      piece(a, b, opening.bottom, opening.top, {"Materials/Level/Glass", Nav::None, true, true, true});
    if (opening.kind == Opening::Door) {
      const glm::vec2 hinge = from + axis * a;
      Door(group, {hinge.x, base + opening.bottom, hinge.y}, opening.width, opening.top - opening.bottom);
    }
    DressOpening(opening, from, axis, base, thickness, look.inner.empty() ? 0 : look.outside);
    cursor = b;
  }
  piece(cursor, length, 0, height, solid);
}

void LevelBuilder::DressOpening(const Opening& opening, glm::vec2 start, glm::vec2 along, float base, float thickness,
                                float outside) {
  const glm::vec2 across{along.y, along.x};
  const bool alongX = along.x != 0;
  // A bar from `a` to `b` along the wall and `y0` to `y1` up, `depth` through it, centred
  // `offset` off the wall's middle.
  // What stands proud of the outer face belongs to the outside; frames and casings indoors
  // to the shell.
  // `hidden` names the faces against the reveals, the wall or the other bars.
  const auto bar = [&](const std::string& material, float a, float b, float y0, float y1, float depth, float offset,
                       unsigned hidden) {
    const glm::vec2 mid = start + along * ((a + b) / 2) + across * offset;
    const glm::vec3 size = alongX ? glm::vec3(b - a, y1 - y0, depth) : glm::vec3(depth, y1 - y0, b - a);
    const Layer layer = outside != 0 && offset * outside > 0 ? Layer::Outside : Layer::Shell;
    mesh_.Box(material, {mid.x, base + (y0 + y1) / 2, mid.y}, size, {0, false, glm::vec3(1), true, 0, Shown(alongX, hidden), layer});
  };
  const float a = opening.at - opening.width / 2, b = opening.at + opening.width / 2;
  const std::string trim = "Materials/Level/Trim";
  if (opening.kind == Opening::Window) {
    const float frame = 0.07f, depth = thickness * 0.6f;
    bar(trim, a, a + frame, opening.bottom, opening.top, depth, 0, kAlongLow | kBelow | kAbove);
    bar(trim, b - frame, b, opening.bottom, opening.top, depth, 0, kAlongHigh | kBelow | kAbove);
    bar(trim, a, b, opening.top - frame, opening.top, depth, 0, kAlongLow | kAlongHigh | kAbove);
    bar(trim, a, b, opening.bottom, opening.bottom + frame, depth, 0, kAlongLow | kAlongHigh | kBelow);
    if (opening.width > 1.3f)
      bar(trim, opening.at - 0.03f, opening.at + 0.03f, opening.bottom, opening.top, depth * 0.8f, 0, kBelow | kAbove);
    bar(trim, a, b, opening.top * 0.62f + opening.bottom * 0.38f - 0.025f, opening.top * 0.62f + opening.bottom * 0.38f + 0.025f,
        depth * 0.8f, 0, kAlongLow | kAlongHigh);
    // Sills both sides, proud of the wall.
    for (const float side : {-1.0f, 1.0f})
      bar(trim, a - 0.08f, b + 0.08f, opening.bottom - 0.05f, opening.bottom + 0.01f, 0.12f, side * (thickness / 2 + 0.03f),
          TowardsWall(side));
    const glm::vec2 mid = start + along * opening.at;
    mesh_.AddWindow({{mid.x, base + (opening.bottom + opening.top) / 2, mid.y}, {opening.width, opening.top - opening.bottom}});
    return;
  }
  // Casing round doors and arches, on both faces.
  const float casing = 0.09f;
  for (const float side : {-1.0f, 1.0f}) {
    const float offset = side * (thickness / 2 + 0.012f);
    bar(trim, a - casing, a, 0, opening.top + casing, 0.024f, offset, kBelow | TowardsWall(side));
    bar(trim, b, b + casing, 0, opening.top + casing, 0.024f, offset, kBelow | TowardsWall(side));
    bar(trim, a, b, opening.top, opening.top + casing, 0.024f, offset, kAlongLow | kAlongHigh | TowardsWall(side));
  }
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
                         const Rect* hole, const std::string& material, const std::string& ceiling) {
  const BoxStyle style{material, Nav::Walkable, true, false};
  const auto slab = [&](const Rect& r, const std::string& suffix) {
    if (r.x1 - r.x0 < 1e-3f || r.z1 - r.z0 < 1e-3f) return;
    const glm::vec2 mid{(r.x0 + r.x1) * 0.5f, (r.z0 + r.z1) * 0.5f};
    const glm::vec2 size{r.x1 - r.x0, r.z1 - r.z0};
    Box(group, name + suffix, {mid.x, top - thickness * 0.5f, mid.y}, {size.x, thickness, size.y}, style);
    // The floor's own surface on top; below, the ceiling of the room underneath.
    constexpr float kSurface = 0.02f;
    mesh_.Box(material, {mid.x, top - kSurface / 2, mid.y}, {size.x, kSurface, size.y},
              {0, false, glm::vec3(1), true, 1.8f, kNoBottom, Layer::Shell});
    mesh_.Box(ceiling, {mid.x, top - kSurface - (thickness - kSurface) / 2, mid.y}, {size.x, thickness - kSurface, size.y},
              {0, false, glm::vec3(1), true, 3.0f, 0x3f & ~(1u << 2), Layer::Shell});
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
                          float run, float rise, int steps, const std::string& block, const std::string& tread) {
  const float depth = run / static_cast<float>(steps), step = rise / static_cast<float>(steps);
  const BoxStyle style{block, Nav::Walkable, true, false};
  const bool alongX = direction.x != 0;
  const auto sized = [&](float along, float high, float wide) {
    return alongX ? glm::vec3(along, high, wide) : glm::vec3(wide, high, along);
  };
  for (int i = 0; i < steps; ++i) {
    // Each step is a block from the floor below up to its tread, so nothing hangs in the air.
    const float along = depth * (static_cast<float>(i) + 0.5f);
    const float height = step * static_cast<float>(i + 1);
    const glm::vec3 centre = bottom + glm::vec3(direction.x * along, height * 0.5f, direction.y * along);
    Box(group, name + "_" + std::to_string(i), centre, sized(depth, height, width), style);
    // Its top is under the tread, its foot on the floor and its back inside the next block;
    // of its front only the riser above the step below shows, drawn on its own so its baked
    // light is the riser's and not the dark of the block's hidden foot.
    const unsigned up = alongX ? (direction.x > 0 ? 0 : 1) : (direction.y > 0 ? 4 : 5), down = up ^ 1u;
    unsigned faces = 0x3f & ~(1u << 2) & ~(1u << 3);
    if (i + 1 < steps) faces &= ~(1u << up);
    if (i > 0) {
      // From the tread below to under this one's nosing, a few millimetres clear of both, so
      // its light is sampled in the open rather than on a box's boundary.
      faces &= ~(1u << down);
      const float front = depth * static_cast<float>(i) + 0.001f, low = height - step + 0.013f, high = height - 0.028f;
      mesh_.Box(block, bottom + glm::vec3(direction.x * front, (low + high) / 2, direction.y * front),
                sized(0.002f, high - low, width), {0, false, glm::vec3(1), false, 0, 1u << down, Layer::Shell});
    }
    mesh_.Box(block, centre, sized(depth, height, width), {0, false, glm::vec3(1), true, 2.5f, faces, Layer::Shell});
    // The tread stands a finger proud and overhangs the riser below it.
    constexpr float kTread = 0.035f, kNosing = 0.03f;
    const glm::vec3 treadCentre = bottom + glm::vec3(direction.x * (along - kNosing / 2), height + 0.01f - kTread / 2,
                                                     direction.y * (along - kNosing / 2));
    mesh_.Box(tread, treadCentre, sized(depth + kNosing, kTread, width + 0.02f),
              {0.008f, false, glm::vec3(1), true, 0, 0x3f, Layer::Shell});
  }
}

void LevelBuilder::Place(json& group, const std::string& name, const std::string& templatePath,
                         const glm::vec3& position, const glm::vec3& euler, const std::string& tag) {
  // Only refers to a template, so no mesh or collider is written here; an empty tag leaves the key
  // out.
  json node = {{"name", name}, {"template", templatePath}, {"position", Vec(position)}, {"rotation", Vec(euler)}};
  if (!tag.empty()) node["tag"] = tag;
  group["children"].push_back(std::move(node));
}

}  // namespace burrow::level
