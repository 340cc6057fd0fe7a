#include "tools/level/house.h"

#include "tools/level/furniture.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace burrow::level {

namespace {

constexpr float kWest = -4, kEast = 14, kNorth = -13, kSouth = 1;  // wall centre lines
constexpr float kOuterWall = 0.3f, kInnerWall = 0.15f;
// The ground floor's 0.02 lifts it clear of the lawn at 0 and the garden paths, whose tops are at
// 0.01.
constexpr float kFloor[3] = {0.02f, 4.75f, 9.3f};  // walkable tops
constexpr float kSlab = 0.25f;
// The first two equal the underside of the slab above: 4.75 - 0.25 = 4.5 and 9.3 - 0.25 = 9.05. If
// kFloor or kSlab changes, these must follow, or the walls stop short of the slab or poke into it.
constexpr float kStoreyTop[3] = {4.5f, 9.05f, 12.9f};

const std::string kProp = "ShapeShiftObjects/";
const glm::vec3 kUpright{-90, 0, 0};
// The battle scene's sun (its node's Euler angles): the bake fills what it leaves in shade.
const glm::vec3 kSun{50, 155, 0};

std::string M(const char* name) { return std::string("Materials/Level/") + name; }

BoxStyle Furniture(const char* material) { return {M(material), Nav::Obstacle, true, true}; }
// A piece whose box collides as before while its parts are drawn apart (furniture.h).
BoxStyle Dressed(const char* material) { return {M(material), Nav::Obstacle, true, false}; }
BoxStyle Rail() { return {M("Rail"), Nav::Obstacle, true, false}; }

// In these three, `at` is the opening's centre measured from the start of its wall, and the
// heights count from the wall's base. A window at 4.5 in the front wall, which starts at x = -4,
// is centred on x = 0.5.
Opening Window(float at, float width = 1.6f) { return {at, width, 1.0f, 2.7f, Opening::Window}; }
Opening Doorway(float at, float width = 1.4f) { return {at, width, 0, 2.5f, Opening::Door}; }
Opening Arch(float at, float width) { return {at, width, 0, 3.0f, Opening::Arch}; }

// The outer walls of one storey, with windows all round and, below, the front door.
void OuterWalls(LevelBuilder& b, json& group, int storey) {
  const float base = kFloor[storey] - (storey == 0 ? 0.02f : 0);
  const float height = kStoreyTop[storey] - base;
  const std::string outside = M(storey == 0 ? "OuterWall" : "OuterWallUpper");
  const char* const rooms[3] = {"InnerWallGround", "InnerWallFirst", "InnerWallTop"};
  const std::string inside = M(rooms[storey]);
  const auto look = [&](float side) { return WallLook{outside, inside, side, true, true, true}; };
  std::vector<Opening> front{Window(4.5f), Window(15.5f)};
  if (storey == 0) front.push_back(Doorway(11, 1.6f));
  else front.push_back(Window(11));
  const std::string s = std::to_string(storey);
  b.Wall(group, "FrontWall" + s, {kWest, kSouth}, {kEast, kSouth}, base, height, kOuterWall, front, look(1));
  b.Wall(group, "BackWall" + s, {kWest, kNorth}, {kEast, kNorth}, base, height, kOuterWall,
         {Window(6), Window(13)}, look(-1));
  b.Wall(group, "WestWall" + s, {kWest, kNorth}, {kWest, kSouth}, base, height, kOuterWall, {Window(10.5f, 1.2f)}, look(-1));
  b.Wall(group, "EastWall" + s, {kEast, kNorth}, {kEast, kSouth}, base, height, kOuterWall,
         {Window(3.5f), Window(10.5f)}, look(1));
}

// A balustrade drawn over a railing's box: a handrail on balusters from `y0` up to `y1`
// (both may rise along the run, for a flight).
void Balustrade(LevelMesh& m, glm::vec3 from, glm::vec3 to, float height) {
  const glm::vec3 run = to - from;
  const float flat = std::hypot(run.x, run.z);
  const glm::vec2 dir = glm::vec2(run.x, run.z) / flat;
  const float pitch = glm::degrees(std::atan2(run.y, flat));
  const float yaw = glm::degrees(std::atan2(dir.x, dir.y));
  const float length = glm::length(run);
  const glm::vec3 mid = (from + to) * 0.5f;
  const ShapeOptions wood{0.012f, true, glm::vec3(1), true, 0};
  m.Box(M("Rail"), mid + glm::vec3(0, height, 0), {0.07f, 0.05f, length + 0.05f}, wood, {-pitch, yaw, 0});
  // Up a flight, a string board along the treads' ends carries the balusters.
  if (std::abs(run.y) > 0.01f)
    m.Box(M("Rail"), mid - glm::vec3(0, 0.12f, 0), {0.05f, 0.34f, length + 0.3f}, {0, false, glm::vec3(1), true, 0},
          {-pitch, yaw, 0});
  const int count = std::max(2, static_cast<int>(flat / 0.4f));
  for (int i = 0; i <= count; ++i) {
    const glm::vec3 p = from + run * (static_cast<float>(i) / static_cast<float>(count));
    const bool post = i == 0 || i == count;
    const float side = post ? 0.08f : 0.028f;
    m.Box(M(post ? "Rail" : "Trim"), p + glm::vec3(0, height / 2, 0), {side, height, side},
          {0, false, glm::vec3(1), true, 0, 0x3f & ~(1u << 2) & ~(1u << 3)});
  }
}

// Two flights in the west bay: the first rises north to south from the kitchen end to the
// first floor, the second rises back north to the top floor, beside it.
// Each flight and its handrails are drawn with the storey it rises from, the railings round
// an opening with the storey they stand on: a storey's shadows are its own.
void Stairwell(LevelBuilder& b, json& group) {
  LevelMesh& m = b.mesh();
  const float tread = 6.65f / 19;
  m.Begin("GroundFloor", Place::Indoors);
  b.Stairs(group, "StairsLower", {-3.25f, kFloor[0] - 0.02f, -11.8f}, {0, 1}, 1.2f, 6.65f, kFloor[1], 19, M("Stair"),
           M("Tread"));
  Balustrade(m, {-2.7f, kFloor[0] + 0.25f, -11.8f + tread / 2}, {-2.7f, kFloor[1], -5.15f - tread / 2}, 0.9f);
  m.Begin("FirstFloor", Place::Indoors);
  b.Stairs(group, "StairsUpper", {-1.75f, kFloor[1], -5.0f}, {0, -1}, 1.4f, 6.65f, kFloor[2] - kFloor[1], 19,
           M("Stair"), M("Tread"));
  Balustrade(m, {-1.1f, kFloor[1] + 0.24f, -5.0f - tread / 2}, {-1.1f, kFloor[2], -11.65f + tread / 2}, 0.9f);
  Balustrade(m, {-2.4f, kFloor[1] + 0.24f, -5.0f - tread / 2}, {-2.4f, kFloor[2], -11.65f + tread / 2}, 0.9f);
  // Railings round the openings, leaving the tops of the flights open.
  const float rail = 1.0f;
  const auto railing = [&](const char* name, glm::vec3 centre, glm::vec3 size) {
    b.Box(group, name, centre, size, Rail());
    const glm::vec3 half = size * 0.5f;
    const bool alongX = size.x > size.z;
    const glm::vec3 end = alongX ? glm::vec3(half.x, 0, 0) : glm::vec3(0, 0, half.z);
    Balustrade(m, centre - end - glm::vec3(0, half.y, 0), centre + end - glm::vec3(0, half.y, 0), rail - 0.03f);
  };
  railing("RailLowerSide", {-2.55f, kFloor[1] + rail / 2, -8.475f}, {0.06f, rail, 6.65f});
  railing("RailLowerEnd", {-3.2f, kFloor[1] + rail / 2, -11.8f}, {1.3f, rail, 0.06f});
  m.Begin("TopFloor", Place::Indoors);
  railing("RailUpperEast", {-1.0f, kFloor[2] + rail / 2, -8.325f}, {0.06f, rail, 6.65f});
  railing("RailUpperWest", {-2.5f, kFloor[2] + rail / 2, -8.325f}, {0.06f, rail, 6.65f});
  railing("RailUpperEnd", {-1.75f, kFloor[2] + rail / 2, -5.0f}, {1.5f, rail, 0.06f});
}

void GroundFloor(LevelBuilder& b, json& house) {
  json& g = b.Group("GroundFloor", &house);
  b.mesh().Begin("GroundFloor", Place::Indoors);
  b.Floor(g, "FloorLiving", {kWest, -4, kEast, kSouth}, kFloor[0], 0.1f, nullptr, M("Wood"), M("Ceiling"));
  b.Floor(g, "FloorKitchen", {kWest, kNorth, kEast, -4}, kFloor[0], 0.1f, nullptr, M("Tiles"), M("Ceiling"));
  OuterWalls(b, g, 0);
  b.Wall(g, "KitchenWall", {-1, -4}, {kEast, -4}, 0, kStoreyTop[0], kInnerWall, {Doorway(7.5f), Arch(12.5f, 2.2f)},
         {M("InnerWallGround"), "", 0, true, false, true});

  // Living room: sofa facing a low television unit, a rug and a bookcase.
  const float y = kFloor[0];
  LevelMesh& m = b.mesh();
  b.Box(g, "SofaSeat", {3.5f, y + 0.25f, -3.0f}, {3.0f, 0.5f, 0.9f}, Dressed("Sofa"));
  b.Box(g, "SofaBack", {3.5f, y + 0.65f, -3.4f}, {3.0f, 0.8f, 0.2f}, Dressed("Sofa"));
  Sofa(m, {{3.5f, y, -3.05f}, 0}, 3.0f, 0.9f, 0.5f, 1.05f);
  b.Box(g, "TvUnit", {3.5f, y + 0.3f, 0.55f}, {2.4f, 0.6f, 0.5f}, Dressed("Oak"));
  b.Box(g, "Tv", {3.5f, y + 1.05f, 0.65f}, {1.8f, 0.9f, 0.08f}, Dressed("Black"));
  MediaUnit(m, {{3.5f, y, 0.55f}, 180}, 2.4f, 0.6f, 0.5f, M("Oak"));
  Screen(m, {{3.5f, y, 0.55f}, 180}, 1.8f, 0.62f, 1.5f, -0.1f, 0.6f);
  b.Box(g, "Rug", {3.5f, y + 0.005f, -1.2f}, {3.2f, 0.01f, 2.0f}, {M("Rug"), Nav::None, false, true, false,
                                                                 {0, false, glm::vec3(1), false, 0, kNoBottom, Layer::Shell}});
  b.Box(g, "Bookcase", {13.5f, y + 1.0f, -0.5f}, {0.5f, 2.0f, 1.6f}, Dressed("Oak"));
  Bookcase(m, {{13.5f, y, -0.5f}, 270}, 1.6f, 2.0f, 0.5f, 5, 1);

  // Kitchen: counters along the back wall, a fridge in the corner, a table.
  b.Box(g, "Counter", {7.5f, y + 0.45f, -12.5f}, {11.0f, 0.9f, 0.7f}, Dressed("Counter"));
  KitchenRun(m, {{7.5f, y, -12.5f}, 0}, 11.0f, 0.7f, 0.9f);
  b.Box(g, "Fridge", {13.4f, y + 1.0f, -11.5f}, {0.9f, 2.0f, 0.8f}, Dressed("White"));
  Fridge(m, {{13.4f, y, -11.5f}, 270}, 0.8f, 2.0f, 0.9f);
  b.Box(g, "TableTop", {10.5f, y + 0.75f, -9.0f}, {1.8f, 0.08f, 1.1f}, Dressed("Oak"));
  for (const float dx : {-0.8f, 0.8f})
    for (const float dz : {-0.45f, 0.45f})
      b.Box(g, "TableLeg", {10.5f + dx, y + 0.36f, -9.0f + dz}, {0.08f, 0.72f, 0.08f}, Dressed("Oak"));
  Table(m, {{10.5f, y, -9.0f}, 0}, 1.8f, 1.1f, 0.79f, 0.1f);

  for (const auto& [name, x, z] : std::vector<std::tuple<const char*, float, float>>{
           {"FirFloorCup1", 0.5f, -1.0f},   {"FirFloorCup2", 12.8f, -3.0f}, {"FirFloorTeaPot1", 6.0f, -11.4f},
           {"FirFloorTeaPot2", 2.0f, -6.5f}, {"FirFloorVase1", -0.4f, 0.3f}, {"FirFloorVase2", 9.0f, 0.2f},
           {"FirFloorCup1", 12.5f, -7.5f}})
    b.Place(g, name, kProp + name, {x, y, z}, kUpright, "ShapeShifting");
}

void FirstFloor(LevelBuilder& b, json& house) {
  json& g = b.Group("FirstFloor", &house);
  b.mesh().Begin("FirstFloor", Place::Indoors);
  const Rect stairHole{kWest, -11.8f, -2.5f, -5.15f};
  b.Floor(g, "FloorGameRoom", {kWest, kNorth, kEast, kSouth}, kFloor[1], kSlab, &stairHole, M("Carpet"), M("Ceiling"));
  OuterWalls(b, g, 1);
  b.Wall(g, "MediaWall", {5, -7.5f}, {kEast, -7.5f}, kFloor[1], kStoreyTop[1] - kFloor[1], kInnerWall, {Doorway(4.5f)},
         {M("InnerWallFirst"), "", 0, true, false, true});
  const float y = kFloor[1];
  LevelMesh& m = b.mesh();
  b.Box(g, "ConsoleTable", {7.0f, y + 0.3f, 0.5f}, {3.0f, 0.6f, 0.5f}, Dressed("Black"));
  b.Box(g, "BigScreen", {7.0f, y + 1.4f, 0.7f}, {2.6f, 1.4f, 0.08f}, Dressed("Black"));
  MediaUnit(m, {{7.0f, y, 0.5f}, 180}, 3.0f, 0.6f, 0.5f, M("DarkWood"));
  Screen(m, {{7.0f, y, 0.5f}, 180}, 2.6f, 0.72f, 2.1f, -0.2f, 0.6f);
  b.Box(g, "GamingCouch", {7.0f, y + 0.3f, -4.0f}, {3.4f, 0.6f, 1.0f}, Dressed("Sofa"));
  b.Box(g, "GamingCouchBack", {7.0f, y + 0.75f, -4.45f}, {3.4f, 0.9f, 0.2f}, Dressed("Sofa"));
  Sofa(m, {{7.0f, y, -4.05f}, 0}, 3.4f, 1.0f, 0.6f, 1.2f);
  b.Box(g, "ProjectorScreen", {9.5f, y + 2.2f, -12.75f}, {5.0f, 2.6f, 0.05f}, Furniture("White"));
  m.Box(M("Black"), {9.5f, y + 3.56f, -12.75f}, {5.2f, 0.12f, 0.12f}, {0.03f, true, glm::vec3(1), true, 0});
  b.Box(g, "Beanbag", {9.5f, y + 0.3f, -10.0f}, {1.0f, 0.6f, 1.0f}, Dressed("Beanbag"));
  m.Blob(M("Beanbag"), {9.5f, y + 0.28f, -10.0f}, {0.5f, 0.3f, 0.5f}, 16, {0, true, glm::vec3(1), true, 0});
  b.Box(g, "Shelf", {-0.6f, y + 1.0f, -12.5f}, {1.4f, 2.0f, 0.5f}, Dressed("Oak"));
  Bookcase(m, {{-0.6f, y, -12.5f}, 0}, 1.4f, 2.0f, 0.5f, 4, 2);

  for (const auto& [name, x, z] : std::vector<std::tuple<const char*, float, float>>{
           {"SecFloorGameHost", 9.6f, 0.3f},     {"SecFloorGamePad1", 4.0f, -2.0f},
           {"SecFloorGamePad2", 10.8f, -2.5f},  {"SecFloorGameProject", 9.5f, -8.6f},
           {"SecFloorStereo", 13.3f, -12.3f},   {"SecFloorStereo", 4.6f, 0.4f}})
    b.Place(g, name, kProp + name, {x, y, z}, kUpright, "ShapeShifting");
}

void TopFloor(LevelBuilder& b, json& house) {
  json& g = b.Group("TopFloor", &house);
  b.mesh().Begin("TopFloor", Place::Indoors);
  const Rect stairHole{-2.5f, -11.65f, -1.0f, -5.0f};
  b.Floor(g, "FloorBedrooms", {kWest, kNorth, kEast, kSouth}, kFloor[2], kSlab, &stairHole, M("Wood"), M("Ceiling"));
  OuterWalls(b, g, 2);
  b.Wall(g, "BedroomWall", {-1, -6}, {kEast, -6}, kFloor[2], kStoreyTop[2] - kFloor[2], kInnerWall, {Doorway(7)},
         {M("InnerWallTop"), "", 0, true, false, true});
  const float y = kFloor[2];
  LevelMesh& m = b.mesh();
  // A bed each: frame, mattress and blanket, head against a wall.
  const auto bed = [&](const char* name, float x, float z, float facing) {
    b.Box(g, std::string(name) + "Frame", {x, y + 0.2f, z}, {1.8f, 0.4f, 2.3f}, Dressed("Oak"));
    b.Box(g, std::string(name) + "Mattress", {x, y + 0.5f, z}, {1.7f, 0.2f, 2.2f}, Dressed("White"));
    b.Box(g, std::string(name) + "Blanket", {x, y + 0.62f, z + 0.3f * facing}, {1.75f, 0.06f, 1.5f}, Dressed("Blanket"));
    b.Box(g, std::string(name) + "Head", {x, y + 0.6f, z - 1.15f * facing}, {1.8f, 1.2f, 0.1f}, Dressed("Oak"));
    Bed(m, {{x, y, z}, facing > 0 ? 0.0f : 180.0f}, 1.8f, 2.3f);
  };
  bed("BedBack", 11.5f, -11.5f, -1);
  bed("BedFront", 2.2f, -0.3f, 1);
  b.Box(g, "Wardrobe", {13.4f, y + 1.1f, -3.5f}, {0.8f, 2.2f, 1.8f}, Dressed("Oak"));
  Wardrobe(m, {{13.4f, y, -3.5f}, 270}, 1.8f, 2.2f, 0.8f);
  b.Box(g, "Desk", {4.5f, y + 0.4f, -12.4f}, {1.6f, 0.8f, 0.7f}, Dressed("Oak"));
  Desk(m, {{4.5f, y, -12.4f}, 0}, 1.6f, 0.8f, 0.7f);

  for (const auto& [x, z] : std::vector<std::pair<float, float>>{{9.4f, -11.8f}, {5.0f, -10.8f}, {4.4f, 0.2f}, {12.4f, -1.5f}})
    b.Place(g, "ThiFloorPillow", kProp + "ThiFloorPillow", {x, y, z}, kUpright, "ShapeShifting");
}

void Roof(LevelBuilder& b, json& house) {
  json& g = b.Group("Roof", &house);
  // The ceiling is the top floor's; the rest is the house's outside.
  b.mesh().Begin("TopFloor", Place::Indoors);
  const float top = kStoreyTop[2];
  ShapeOptions broad{0, false, glm::vec3(1), true, 4.0f, 0x3f, Layer::Shell};
  b.Box(g, "Ceiling", {5, top + 0.1f, -6}, {18.6f, 0.2f, 14.6f}, {M("Ceiling"), Nav::None, true, true, false, broad});
  broad.layer = Layer::Outside;
  // A gable along x: two slopes meeting over the middle of the house.
  const float halfDepth = 7.6f, rise = 3.2f;
  const float slope = glm::degrees(std::atan2(rise, halfDepth));
  const float length = std::sqrt(halfDepth * halfDepth + rise * rise);
  b.Box(g, "RoofSouth", {5, top + 0.2f + rise / 2, -6 + halfDepth / 2}, {19.2f, 0.25f, length},
        {M("Roof"), Nav::None, true, true, false, broad}, {slope, 0, 0});
  b.Box(g, "RoofNorth", {5, top + 0.2f + rise / 2, -6 - halfDepth / 2}, {19.2f, 0.25f, length},
        {M("Roof"), Nav::None, true, true, false, broad}, {-slope, 0, 0});
  b.Box(g, "Chimney", {11, top + 2.6f, -8}, {0.9f, 2.6f, 0.9f},
        {M("Brick"), Nav::None, true, true, false, {0, false, glm::vec3(1), true, 0, 0x3f, Layer::Outside}});
  // Gable ends: a square turned 45 degrees under a parent squashed to the roof's pitch makes
  // the triangle under each end of the ridge (its lower half hides in the wall below).
  const float wallHalfDepth = (kSouth - kNorth) / 2, pitch = rise * wallHalfDepth / halfDepth - 0.05f;
  for (const auto& [name, x] : {std::pair{"GableWest", kWest}, std::pair{"GableEast", kEast}}) {
    json& gable = b.Group(name, &g);
    gable["position"] = Vec({x, top, (kSouth + kNorth) / 2});
    gable["scale"] = Vec({1, pitch / wallHalfDepth, 1});
    const float side = wallHalfDepth * std::sqrt(2.0f);
    b.Box(gable, std::string(name) + "Wall", {0, 0, 0}, {kOuterWall - 0.02f, side, side},
          {M("OuterWallUpper"), Nav::None, false, false}, {45, 0, 0});
    const glm::mat4 parent = glm::scale(glm::translate(glm::mat4(1), {x, top, (kSouth + kNorth) / 2}),
                                        {1, pitch / wallHalfDepth, 1});
    // Only its outer face shows: the rest lies in the wall below, under the roof or in the loft.
    const unsigned outward = x < 5 ? 1u << 1 : 1u << 0;
    b.mesh().Box(M("OuterWallUpper"), {0, 0, 0}, {kOuterWall - 0.02f, side, side},
                 {0, false, glm::vec3(1), false, 2.5f, outward, Layer::Outside}, {45, 0, 0}, parent);
  }
}

}  // namespace

// Each storey is finished before the next group is opened, since a new child of `house` can move
// its earlier children in memory.
void BuildHouse(LevelBuilder& builder, json& root) {
  json& house = builder.Group("House", &root);
  GroundFloor(builder, house);
  FirstFloor(builder, house);
  TopFloor(builder, house);
  json& stairs = builder.Group("Stairwell", &house);
  Stairwell(builder, stairs);
  Roof(builder, house);
  // Rain and snow stop at the outer walls, from below the ground floor up to the ceiling.
  const float outer = kOuterWall / 2, top = kStoreyTop[2] + 0.2f;
  // A height of 14.1 centred on 6.05 covers y from -1 to 13.1, the upper face of the ceiling.
  house["children"].push_back(
      {{"name", "WeatherShelter"},
       {"position", Vec({(kWest + kEast) / 2, top / 2 - 0.5f, (kNorth + kSouth) / 2})},
       {"components",
        {{{"type", "ParticleShelter"},
          {"size", Vec({kEast - kWest + 2 * outer, top + 1, kSouth - kNorth + 2 * outer})}}}}});
}

void BuildGarden(LevelBuilder& b, json& root) {
  json& g = b.Group("Garden", &root);
  LevelMesh& m = b.mesh();
  m.Begin("Garden", Place::Outdoors);
  const auto ground = [](const char* material, float cell, bool occludes = false, Layer layer = Layer::Shell) {
    return BoxStyle{M(material), Nav::None, false, true, false, {0, false, glm::vec3(1), occludes, cell, kTopOnly, layer}};
  };
  BoxStyle lawn = ground("Grass", 5.0f, true);
  lawn.nav = Nav::Walkable;
  lawn.collider = true;
  b.Box(g, "Lawn", {-1, -0.1f, -3.5f}, {64, 0.2f, 62}, lawn);
  // The country beyond the fence, only to look at.
  // Drawn as a frame round the lawn, not under it, where it would only fail the depth test.
  BoxStyle meadow = ground("Meadow", 0);
  meadow.visible = false;
  b.Box(g, "Meadow", {-1, -0.2f, -3.5f}, {400, 0.2f, 400}, meadow);
  const Rect field{-201, -203.5f, 199, 196.5f}, lawnArea{-33, -34.5f, 31, 27.5f};
  for (const Rect& r : {Rect{field.x0, field.z0, field.x1, lawnArea.z0}, Rect{field.x0, lawnArea.z1, field.x1, field.z1},
                        Rect{field.x0, lawnArea.z0, lawnArea.x0, lawnArea.z1}, Rect{lawnArea.x1, lawnArea.z0, field.x1, lawnArea.z1}})
    m.Box(M("Meadow"), {(r.x0 + r.x1) / 2, -0.2f, (r.z0 + r.z1) / 2}, {r.x1 - r.x0, 0.2f, r.z1 - r.z0}, meadow.look);
  // A path from the gate to the front door, and one round the side of the house. The paving
  // before the door goes with the house's outside: that mesh then stands outside the house,
  // where the sun's map takes the lawn's casters, and the house shades the lawn.
  b.Box(g, "FrontPath", {7, 0.005f, 13.5f}, {2.4f, 0.01f, 25}, ground("Path", 5.0f, false, Layer::Outside));
  b.Box(g, "SidePath", {-12, 0.005f, -3}, {2.0f, 0.01f, 44}, ground("Path", 5.0f));
  b.Box(g, "Terrace", {5, 0.005f, 3.2f}, {18, 0.01f, 4}, ground("Path", 3.0f, false, Layer::Outside));

  // The garden's furniture is drawn in two meshes, before and behind the middle of the house,
  // so each stands outside the house and casts with the lawn's casters.
  const float middle = -3.5f;
  const auto half = [&](float z) { m.Begin(z > middle ? "GardenFront" : "GardenBack", Place::Outdoors); };
  // The fence round the grounds, with a gap for the gate in front. It is drawn with the ground
  // and casts nothing: its shadow is a thin band at the grounds' edge, and the map would draw
  // all its length from wherever the camera stands.
  const BoxStyle fence = Dressed("Fence");
  const float x0 = -32.5f, x1 = 30.5f, z0 = -34, z1 = 27, h = 1.2f;
  b.Box(g, "FenceNorth", {(x0 + x1) / 2, h / 2, z0}, {x1 - x0, h, 0.15f}, fence);
  b.Box(g, "FenceWest", {x0, h / 2, (z0 + z1) / 2}, {0.15f, h, z1 - z0}, fence);
  b.Box(g, "FenceEast", {x1, h / 2, (z0 + z1) / 2}, {0.15f, h, z1 - z0}, fence);
  b.Box(g, "FenceSouthWest", {(x0 + 5.5f) / 2, h / 2, z1}, {5.5f - x0, h, 0.15f}, fence);
  b.Box(g, "FenceSouthEast", {(8.5f + x1) / 2, h / 2, z1}, {x1 - 8.5f, h, 0.15f}, fence);
  Fence(m, {x0, z0}, {x1, z0}, h);
  Fence(m, {x0, z0}, {x0, z1}, h);
  Fence(m, {x1, z0}, {x1, z1}, h);
  Fence(m, {x0, z1}, {5.5f, z1}, h);
  Fence(m, {8.5f, z1}, {x1, z1}, h);

  // Trees: a trunk (an obstacle) and a crown, clear of the paths and the hiding places.
  const std::vector<glm::vec3> trees{{-12, 0, 10}, {-28, 0, 5},  {20, 0, 12}, {27, 0, 2},   {18, 0, -24},
                                     {-8, 0, -25}, {-28, 0, -12}, {5, 0, -22}, {24, 0, 21}, {-14, 0, 21}};
  int index = 0;
  for (const auto& at : trees) {
    const std::string n = "Tree" + std::to_string(++index);
    const float size = 1.0f + 0.15f * static_cast<float>(index % 3);
    b.Box(g, n + "Trunk", at + glm::vec3(0, 1.5f * size, 0), {0.5f, 3.0f * size, 0.5f}, Dressed("Bark"));
    json crown = {{"name", n + "Crown"},
                  {"position", Vec(at + glm::vec3(0, 3.6f * size, 0))},
                  {"scale", Vec(glm::vec3(3.2f, 2.8f, 3.2f) * size)},
                  {"components", json::array()}};
    g["children"].push_back(std::move(crown));
    half(at.z);
    Tree(m, at, size, index);
  }
  // Hedges along the sides of the front lawn.
  half(15);
  const BoxStyle hedge{M("Hedge"), Nav::Obstacle, true, true, false, {0.3f, true, glm::vec3(1), true, 3.0f}};
  b.Box(g, "HedgeWest", {-3, 0.5f, 15}, {0.9f, 1.0f, 12}, hedge);
  b.Box(g, "HedgeEast", {17, 0.5f, 15}, {0.9f, 1.0f, 12}, hedge);
  b.Box(g, "Pond", {14, 0.02f, -28}, {7, 0.04f, 4}, Dressed("Water"));
  m.Begin("Garden", Place::Outdoors);
  m.Box(M("Water"), {14, 0.02f, -28}, {6.6f, 0.04f, 3.6f}, {0, false, glm::vec3(1), false, 1.0f, kTopOnly, Layer::Shell});
  half(-28);
  for (const float side : {-1.0f, 1.0f}) {
    m.Box(M("Rock"), {14, 0.06f, -28 + side * 1.9f}, {7.0f, 0.12f, 0.3f}, {0.04f, true, glm::vec3(1), true, 1.0f});
    m.Box(M("Rock"), {14 + side * 3.4f, 0.06f, -28}, {0.3f, 0.12f, 3.5f}, {0.04f, true, glm::vec3(1), true, 1.0f});
  }
  b.Box(g, "Bench", {-18, 0.25f, 8}, {2.0f, 0.5f, 0.6f}, Dressed("Oak"));
  half(8);
  Bench(m, {{-18, 0, 8}, 0}, 2.0f, 0.6f, 0.5f);
}

json BuildLevel(LevelMesh& mesh) {
  json level = BuildLevelUnbaked(mesh);
  mesh.Bake();
  return level;
}

json BuildLevelUnbaked(LevelMesh& mesh) {
  LevelBuilder builder(mesh);
  json& level = builder.Group("Level");
  BuildHouse(builder, level);
  BuildGarden(builder, level);
  mesh.SetSun(glm::mat3(glm::rotate(glm::rotate(glm::mat4(1), glm::radians(kSun.y), {0, 1, 0}), glm::radians(kSun.x), {1, 0, 0})) *
              glm::vec3(0, 0, 1));
  json look = {{"name", "Look"}, {"children", json::array()}};
  for (const std::string& part : mesh.MeshNames()) {
    json materials = json::array();
    for (const std::string& material : mesh.Materials(part)) materials.push_back(material);
    look["children"].push_back({{"name", part},
                                {"components",
                                 {{{"type", "MeshFilter"}, {"mesh", "Models/Level/House#" + part}},
                                  {{"type", "MeshRenderer"},
                                   {"materials", materials},
                                   {"castShadows", mesh.CastsShadows(part)}}}}});
  }
  level["children"].push_back(std::move(look));
  return builder.roots().front();
}

namespace {

// The drawn material of every level material with texture `texture` ("Paint" for none).
std::string SurfaceName(const std::string& texture) { return "Surfaces/" + (texture.empty() ? "Paint" : texture); }

glm::vec3 Rgb(const std::string& hex) {
  const auto channel = [&](int at) { return static_cast<float>(std::stoi(hex.substr(at, 2), nullptr, 16)) / 255.0f; };
  return {channel(1), channel(3), channel(5)};
}

}  // namespace

std::map<std::string, SurfaceMapping> LevelSurfaces() {
  std::map<std::string, SurfaceMapping> mappings;
  for (const LevelMaterial& material : LevelMaterialTable())
    mappings[M(material.name.c_str())] = {material.tile, material.turn, Rgb(material.colour), M(SurfaceName(material.texture).c_str())};
  return mappings;
}

const std::vector<LevelMaterial>& LevelMaterialTable() {
  // name, colour, texture (under Textures/Level), metres per repeat (0: once per face),
  // a quarter turn, flat shading. A texture costs the software rasteriser dearly per pixel, so
  // surfaces where it would hardly show (plaster, the meadow far off) are plain colours: the
  // tile's mean times the paint.
  static const std::vector<LevelMaterial> table = {
      {"Grass", "#FFFFFF", "Grass", 3.0f},
      {"Meadow", "#4C7D28", "", 7.0f},
      {"Path", "#FFFFFF", "Stone", 1.6f},
      {"Rock", "#D8D2C4", "Stone", 0.8f},
      {"OuterWall", "#FFFFFF", "Brick", 1.0f},
      {"OuterWallUpper", "#EDE3CF", "Siding", 1.6f},
      {"InnerWallGround", "#F3E2C0", "Wallpaper", 1.2f},
      {"InnerWallFirst", "#BED0DF", "", 2.0f},
      {"InnerWallTop", "#EFD2DC", "Wallpaper", 1.2f},
      {"Ceiling", "#E9E6E0", "", 2.5f},
      {"White", "#E6E6E4", "", 2.0f},
      {"Trim", "#FAF7F0", "", 1.0f},
      {"Wood", "#FFFFFF", "Planks", 1.6f},
      {"Tiles", "#FFFFFF", "Tiles", 1.2f},
      {"Backsplash", "#FFFFFF", "Tiles", 0.5f},
      {"Carpet", "#8470B4", "Fabric", 0.6f},
      {"Stair", "#E5E1DA", "", 2.0f},
      {"Tread", "#E6C8A4", "Planks", 1.6f},
      {"Rail", "#A0714A", "Grain", 1.0f, true},
      {"Roof", "#FFFFFF", "Roof", 1.4f},
      {"Brick", "#FFFFFF", "Brick", 1.0f},
      {"Black", "#2A2A30", "", 1.0f},
      {"Screen", "#1A2838", "", 1.0f},
      {"Oak", "#AD845E", "Grain", 0.9f},
      {"DarkWood", "#6B4A34", "Grain", 0.9f},
      {"Sofa", "#4F6D8F", "Fabric", 0.5f},
      {"SofaCushion", "#6686AC", "Fabric", 0.5f},
      {"Counter", "#8FAE94", "Grain", 1.2f, true},
      {"Worktop", "#C9A47C", "Grain", 0.8f},
      {"Fridge", "#EDE6D2", "", 1.0f},
      {"Metal", "#B9BEC6", "", 1.0f},
      {"Books", "#FFFFFF", "", 1.0f},
      {"Rug", "#FFFFFF", "Rug", 0},
      {"Blanket", "#5F86C4", "Fabric", 0.5f},
      {"Linen", "#F4F1EA", "Fabric", 0.6f},
      {"Pillow", "#FFFFFF", "Fabric", 0.5f},
      {"Beanbag", "#E3A232", "Fabric", 0.5f},
      {"Fence", "#F4F1EA", "Siding", 1.6f, true},
      {"Bark", "#8A6446", "Grain", 1.0f, true},
      {"Leaves", "#5E9E48", "Leaves", 1.0f},
      {"Hedge", "#4A8A3E", "Leaves", 1.2f},
      {"Water", "#4A90C0", "", 1.0f},
      {"Door", "#A06C40", "Door", 0},
      {"Brass", "#D4AF37", "", 1.0f},
  };
  return table;
}

json LevelMaterials() {
  json materials = json::object();
  for (const LevelMaterial& m : LevelMaterialTable()) {
    json properties = {{"_Color", m.colour}, {"_Flat", 0}};
    if (!m.texture.empty()) properties["_MainTex"] = "Textures/Level/" + m.texture;
    // The house and its furniture fade while in the camera's way; doors, which the rules
    // open and shut, stay solid.
    if (m.name != "Door" && m.name != "Brass") properties["_FadeInTheWay"] = 1;
    materials[m.name] = {{"shader", "lit"}, {"properties", properties}};
  }
  // What the level mesh is drawn with: one white material per texture, the paint in the vertices.
  for (const LevelMaterial& m : LevelMaterialTable()) {
    const float h = LevelMesh::kHeadroom;
    json properties = {{"_Color", {h, h, h}}, {"_Flat", 0}};
    if (!m.texture.empty()) properties["_MainTex"] = "Textures/Level/" + m.texture;
    materials[SurfaceName(m.texture)] = {{"shader", "lit"}, {"properties", properties}};
  }
  materials["Glass"] = {{"shader", "transparent"}, {"properties", {{"_Color", "#D2ECF838"}}}};
  return materials;
}

}  // namespace burrow::level
