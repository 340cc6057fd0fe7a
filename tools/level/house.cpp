#include "tools/level/house.h"

#include <cmath>

namespace burrow::level {

namespace {

constexpr float kWest = -4, kEast = 14, kNorth = -13, kSouth = 1;  // wall centre lines
constexpr float kOuterWall = 0.3f, kInnerWall = 0.15f;
constexpr float kFloor[3] = {0.02f, 4.75f, 9.3f};  // walkable tops
constexpr float kSlab = 0.25f;
constexpr float kStoreyTop[3] = {4.5f, 9.05f, 12.9f};

const std::string kProp = "ShapeShiftObjects/";
const glm::vec3 kUpright{-90, 0, 0};

std::string M(const char* name) { return std::string("Materials/Level/") + name; }

BoxStyle Furniture(const char* material) { return {M(material), Nav::Obstacle, true, true}; }
BoxStyle Rail() { return {M("Rail"), Nav::Obstacle, true, true}; }

Opening Window(float at, float width = 1.6f) { return {at, width, 1.0f, 2.7f, Opening::Window}; }
Opening Doorway(float at, float width = 1.4f) { return {at, width, 0, 2.5f, Opening::Door}; }
Opening Arch(float at, float width) { return {at, width, 0, 3.0f, Opening::Arch}; }

// The outer walls of one storey, with windows all round and, below, the front door.
void OuterWalls(LevelBuilder& b, json& group, int storey) {
  const float base = kFloor[storey] - (storey == 0 ? 0.02f : 0);
  const float height = kStoreyTop[storey] - base;
  const std::string wall = M(storey == 0 ? "OuterWall" : "OuterWallUpper");
  std::vector<Opening> front{Window(4.5f), Window(15.5f)};
  if (storey == 0) front.push_back(Doorway(11, 1.6f));
  else front.push_back(Window(11));
  const std::string s = std::to_string(storey);
  b.Wall(group, "FrontWall" + s, {kWest, kSouth}, {kEast, kSouth}, base, height, kOuterWall, front, wall);
  b.Wall(group, "BackWall" + s, {kWest, kNorth}, {kEast, kNorth}, base, height, kOuterWall,
         {Window(6), Window(13)}, wall);
  b.Wall(group, "WestWall" + s, {kWest, kNorth}, {kWest, kSouth}, base, height, kOuterWall, {Window(10.5f, 1.2f)}, wall);
  b.Wall(group, "EastWall" + s, {kEast, kNorth}, {kEast, kSouth}, base, height, kOuterWall,
         {Window(3.5f), Window(10.5f)}, wall);
}

// Two flights in the west bay: the first rises north to south from the kitchen end to the
// first floor, the second rises back north to the top floor, beside it.
void Stairwell(LevelBuilder& b, json& group) {
  b.Stairs(group, "StairsLower", {-3.25f, kFloor[0] - 0.02f, -11.8f}, {0, 1}, 1.2f, 6.65f, kFloor[1], 19, M("Stair"));
  b.Stairs(group, "StairsUpper", {-1.75f, kFloor[1], -5.0f}, {0, -1}, 1.4f, 6.65f, kFloor[2] - kFloor[1], 19,
           M("Stair"));
  // Railings round the openings, leaving the tops of the flights open.
  const float rail = 1.0f;
  b.Box(group, "RailLowerSide", {-2.55f, kFloor[1] + rail / 2, -8.475f}, {0.06f, rail, 6.65f}, Rail());
  b.Box(group, "RailLowerEnd", {-3.2f, kFloor[1] + rail / 2, -11.8f}, {1.3f, rail, 0.06f}, Rail());
  b.Box(group, "RailUpperEast", {-1.0f, kFloor[2] + rail / 2, -8.325f}, {0.06f, rail, 6.65f}, Rail());
  b.Box(group, "RailUpperWest", {-2.5f, kFloor[2] + rail / 2, -8.325f}, {0.06f, rail, 6.65f}, Rail());
  b.Box(group, "RailUpperEnd", {-1.75f, kFloor[2] + rail / 2, -5.0f}, {1.5f, rail, 0.06f}, Rail());
}

void GroundFloor(LevelBuilder& b, json& house) {
  json& g = b.Group("GroundFloor", &house);
  b.Floor(g, "FloorLiving", {kWest, -4, kEast, kSouth}, kFloor[0], 0.1f, nullptr, M("Wood"));
  b.Floor(g, "FloorKitchen", {kWest, kNorth, kEast, -4}, kFloor[0], 0.1f, nullptr, M("Tiles"));
  OuterWalls(b, g, 0);
  b.Wall(g, "KitchenWall", {-1, -4}, {kEast, -4}, 0, kStoreyTop[0], kInnerWall, {Doorway(7.5f), Arch(12.5f, 2.2f)},
         M("InnerWallGround"));

  // Living room: sofa facing a low television unit, a rug and a bookcase.
  const float y = kFloor[0];
  b.Box(g, "SofaSeat", {3.5f, y + 0.25f, -3.0f}, {3.0f, 0.5f, 0.9f}, Furniture("Sofa"));
  b.Box(g, "SofaBack", {3.5f, y + 0.65f, -3.4f}, {3.0f, 0.8f, 0.2f}, Furniture("Sofa"));
  b.Box(g, "TvUnit", {3.5f, y + 0.3f, 0.55f}, {2.4f, 0.6f, 0.5f}, Furniture("Oak"));
  b.Box(g, "Tv", {3.5f, y + 1.05f, 0.65f}, {1.8f, 0.9f, 0.08f}, Furniture("Black"));
  b.Box(g, "Rug", {3.5f, y + 0.005f, -1.2f}, {3.2f, 0.01f, 2.0f}, {M("Rug"), Nav::None, false, true, false});
  b.Box(g, "Bookcase", {13.5f, y + 1.0f, -0.5f}, {0.5f, 2.0f, 1.6f}, Furniture("Oak"));

  // Kitchen: counters along the back wall, a fridge in the corner, a table.
  b.Box(g, "Counter", {7.5f, y + 0.45f, -12.5f}, {11.0f, 0.9f, 0.7f}, Furniture("Counter"));
  b.Box(g, "Fridge", {13.4f, y + 1.0f, -11.5f}, {0.9f, 2.0f, 0.8f}, Furniture("White"));
  b.Box(g, "TableTop", {10.5f, y + 0.75f, -9.0f}, {1.8f, 0.08f, 1.1f}, Furniture("Oak"));
  for (const float dx : {-0.8f, 0.8f})
    for (const float dz : {-0.45f, 0.45f})
      b.Box(g, "TableLeg", {10.5f + dx, y + 0.36f, -9.0f + dz}, {0.08f, 0.72f, 0.08f}, Furniture("Oak"));

  for (const auto& [name, x, z] : std::vector<std::tuple<const char*, float, float>>{
           {"FirFloorCup1", 0.5f, -1.0f},   {"FirFloorCup2", 12.8f, -3.0f}, {"FirFloorTeaPot1", 6.0f, -11.4f},
           {"FirFloorTeaPot2", 2.0f, -6.5f}, {"FirFloorVase1", -0.4f, 0.3f}, {"FirFloorVase2", 9.0f, 0.2f},
           {"FirFloorCup1", 12.5f, -7.5f}})
    b.Place(g, name, kProp + name, {x, y, z}, kUpright, "ShapeShifting");
}

void FirstFloor(LevelBuilder& b, json& house) {
  json& g = b.Group("FirstFloor", &house);
  const Rect stairHole{kWest, -11.8f, -2.5f, -5.15f};
  b.Floor(g, "FloorGameRoom", {kWest, kNorth, kEast, kSouth}, kFloor[1], kSlab, &stairHole, M("Carpet"));
  OuterWalls(b, g, 1);
  b.Wall(g, "MediaWall", {5, -7.5f}, {kEast, -7.5f}, kFloor[1], kStoreyTop[1] - kFloor[1], kInnerWall, {Doorway(4.5f)},
         M("InnerWallFirst"));
  const float y = kFloor[1];
  b.Box(g, "ConsoleTable", {7.0f, y + 0.3f, 0.5f}, {3.0f, 0.6f, 0.5f}, Furniture("Black"));
  b.Box(g, "BigScreen", {7.0f, y + 1.4f, 0.7f}, {2.6f, 1.4f, 0.08f}, Furniture("Black"));
  b.Box(g, "GamingCouch", {7.0f, y + 0.3f, -4.0f}, {3.4f, 0.6f, 1.0f}, Furniture("Sofa"));
  b.Box(g, "GamingCouchBack", {7.0f, y + 0.75f, -4.45f}, {3.4f, 0.9f, 0.2f}, Furniture("Sofa"));
  b.Box(g, "ProjectorScreen", {9.5f, y + 2.2f, -12.75f}, {5.0f, 2.6f, 0.05f}, Furniture("White"));
  b.Box(g, "Beanbag", {9.5f, y + 0.3f, -10.0f}, {1.0f, 0.6f, 1.0f}, Furniture("Beanbag"));
  b.Box(g, "Shelf", {-0.6f, y + 1.0f, -12.5f}, {1.4f, 2.0f, 0.5f}, Furniture("Oak"));

  for (const auto& [name, x, z] : std::vector<std::tuple<const char*, float, float>>{
           {"SecFloorGameHost", 9.6f, 0.3f},     {"SecFloorGamePad1", 4.0f, -2.0f},
           {"SecFloorGamePad2", 10.8f, -2.5f},  {"SecFloorGameProject", 9.5f, -8.6f},
           {"SecFloorStereo", 13.3f, -12.3f},   {"SecFloorStereo", 4.6f, 0.4f}})
    b.Place(g, name, kProp + name, {x, y, z}, kUpright, "ShapeShifting");
}

void TopFloor(LevelBuilder& b, json& house) {
  json& g = b.Group("TopFloor", &house);
  const Rect stairHole{-2.5f, -11.65f, -1.0f, -5.0f};
  b.Floor(g, "FloorBedrooms", {kWest, kNorth, kEast, kSouth}, kFloor[2], kSlab, &stairHole, M("Wood"));
  OuterWalls(b, g, 2);
  b.Wall(g, "BedroomWall", {-1, -6}, {kEast, -6}, kFloor[2], kStoreyTop[2] - kFloor[2], kInnerWall, {Doorway(7)},
         M("InnerWallTop"));
  const float y = kFloor[2];
  // A bed each: frame, mattress and blanket, head against a wall.
  const auto bed = [&](const char* name, float x, float z, float facing) {
    b.Box(g, std::string(name) + "Frame", {x, y + 0.2f, z}, {1.8f, 0.4f, 2.3f}, Furniture("Oak"));
    b.Box(g, std::string(name) + "Mattress", {x, y + 0.5f, z}, {1.7f, 0.2f, 2.2f}, Furniture("White"));
    b.Box(g, std::string(name) + "Blanket", {x, y + 0.62f, z + 0.3f * facing}, {1.75f, 0.06f, 1.5f}, Furniture("Blanket"));
    b.Box(g, std::string(name) + "Head", {x, y + 0.6f, z - 1.15f * facing}, {1.8f, 1.2f, 0.1f}, Furniture("Oak"));
  };
  bed("BedBack", 11.5f, -11.5f, -1);
  bed("BedFront", 2.2f, -0.3f, 1);
  b.Box(g, "Wardrobe", {13.4f, y + 1.1f, -3.5f}, {0.8f, 2.2f, 1.8f}, Furniture("Oak"));
  b.Box(g, "Desk", {4.5f, y + 0.4f, -12.4f}, {1.6f, 0.8f, 0.7f}, Furniture("Oak"));

  for (const auto& [x, z] : std::vector<std::pair<float, float>>{{9.4f, -11.8f}, {5.0f, -10.8f}, {4.4f, 0.2f}, {12.4f, -1.5f}})
    b.Place(g, "ThiFloorPillow", kProp + "ThiFloorPillow", {x, y, z}, kUpright, "ShapeShifting");
}

void Roof(LevelBuilder& b, json& house) {
  json& g = b.Group("Roof", &house);
  const float top = kStoreyTop[2];
  b.Box(g, "Ceiling", {5, top + 0.1f, -6}, {18.6f, 0.2f, 14.6f}, {M("White"), Nav::None, true, true, false});
  // A gable along x: two slopes meeting over the middle of the house.
  const float halfDepth = 7.6f, rise = 3.2f;
  const float slope = glm::degrees(std::atan2(rise, halfDepth));
  const float length = std::sqrt(halfDepth * halfDepth + rise * rise);
  b.Box(g, "RoofSouth", {5, top + 0.2f + rise / 2, -6 + halfDepth / 2}, {19.2f, 0.25f, length},
        {M("Roof"), Nav::None, true, true, false}, {slope, 0, 0});
  b.Box(g, "RoofNorth", {5, top + 0.2f + rise / 2, -6 - halfDepth / 2}, {19.2f, 0.25f, length},
        {M("Roof"), Nav::None, true, true, false}, {-slope, 0, 0});
  b.Box(g, "Chimney", {11, top + 2.6f, -8}, {0.9f, 2.6f, 0.9f}, {M("Brick"), Nav::None, true, true});
  // Gable ends: a square turned 45 degrees under a parent squashed to the roof's pitch makes
  // the triangle under each end of the ridge (its lower half hides in the wall below).
  const float wallHalfDepth = (kSouth - kNorth) / 2, pitch = rise * wallHalfDepth / halfDepth - 0.05f;
  for (const auto& [name, x] : {std::pair{"GableWest", kWest}, std::pair{"GableEast", kEast}}) {
    json& gable = b.Group(name, &g);
    gable["position"] = Vec({x, top, (kSouth + kNorth) / 2});
    gable["scale"] = Vec({1, pitch / wallHalfDepth, 1});
    const float side = wallHalfDepth * std::sqrt(2.0f);
    b.Box(gable, std::string(name) + "Wall", {0, 0, 0}, {kOuterWall - 0.02f, side, side},
          {M("OuterWallUpper"), Nav::None, false, true, false}, {45, 0, 0});
  }
}

}  // namespace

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
  house["children"].push_back(
      {{"name", "WeatherShelter"},
       {"position", Vec({(kWest + kEast) / 2, top / 2 - 0.5f, (kNorth + kSouth) / 2})},
       {"components",
        {{{"type", "ParticleShelter"},
          {"size", Vec({kEast - kWest + 2 * outer, top + 1, kSouth - kNorth + 2 * outer})}}}}});
}

void BuildGarden(LevelBuilder& b, json& root) {
  json& g = b.Group("Garden", &root);
  b.Box(g, "Lawn", {-1, -0.1f, -3.5f}, {64, 0.2f, 62}, {M("Grass"), Nav::Walkable, true, true, false});
  // The country beyond the fence, only to look at.
  b.Box(g, "Meadow", {-1, -0.2f, -3.5f}, {400, 0.2f, 400}, {M("Meadow"), Nav::None, false, true, false});
  // A path from the gate to the front door, and one round the side of the house.
  b.Box(g, "FrontPath", {7, 0.005f, 13.5f}, {2.4f, 0.01f, 25}, {M("Path"), Nav::None, false, true, false});
  b.Box(g, "SidePath", {-12, 0.005f, -3}, {2.0f, 0.01f, 44}, {M("Path"), Nav::None, false, true, false});
  b.Box(g, "Terrace", {5, 0.005f, 3.2f}, {18, 0.01f, 4}, {M("Path"), Nav::None, false, true, false});

  // The fence round the grounds, with a gap for the gate in front.
  const BoxStyle fence = Furniture("Fence");
  const float x0 = -32.5f, x1 = 30.5f, z0 = -34, z1 = 27, h = 1.2f;
  b.Box(g, "FenceNorth", {(x0 + x1) / 2, h / 2, z0}, {x1 - x0, h, 0.15f}, fence);
  b.Box(g, "FenceWest", {x0, h / 2, (z0 + z1) / 2}, {0.15f, h, z1 - z0}, fence);
  b.Box(g, "FenceEast", {x1, h / 2, (z0 + z1) / 2}, {0.15f, h, z1 - z0}, fence);
  b.Box(g, "FenceSouthWest", {(x0 + 5.5f) / 2, h / 2, z1}, {5.5f - x0, h, 0.15f}, fence);
  b.Box(g, "FenceSouthEast", {(8.5f + x1) / 2, h / 2, z1}, {x1 - 8.5f, h, 0.15f}, fence);

  // Trees: a trunk (an obstacle) and a crown, clear of the paths and the hiding places.
  const std::vector<glm::vec3> trees{{-12, 0, 10}, {-28, 0, 5},  {20, 0, 12}, {27, 0, 2},   {18, 0, -24},
                                     {-8, 0, -25}, {-28, 0, -12}, {5, 0, -22}, {24, 0, 21}, {-14, 0, 21}};
  int index = 0;
  for (const auto& at : trees) {
    const std::string n = "Tree" + std::to_string(++index);
    const float size = 1.0f + 0.15f * static_cast<float>(index % 3);
    b.Box(g, n + "Trunk", at + glm::vec3(0, 1.5f * size, 0), {0.5f, 3.0f * size, 0.5f}, Furniture("Bark"));
    json crown = {{"name", n + "Crown"},
                  {"position", Vec(at + glm::vec3(0, 3.6f * size, 0))},
                  {"scale", Vec(glm::vec3(3.2f, 2.8f, 3.2f) * size)},
                  {"components",
                   {{{"type", "MeshFilter"}, {"mesh", "primitive:sphere"}},
                    {{"type", "MeshRenderer"}, {"material", M("Leaves")}, {"static", true}}}}};
    g["children"].push_back(std::move(crown));
  }
  // Hedges along the sides of the front lawn.
  b.Box(g, "HedgeWest", {-3, 0.5f, 15}, {0.9f, 1.0f, 12}, Furniture("Hedge"));
  b.Box(g, "HedgeEast", {17, 0.5f, 15}, {0.9f, 1.0f, 12}, Furniture("Hedge"));
  b.Box(g, "Pond", {14, 0.02f, -28}, {7, 0.04f, 4}, Furniture("Water"));
  b.Box(g, "Bench", {-18, 0.25f, 8}, {2.0f, 0.5f, 0.6f}, Furniture("Oak"));
}

json LevelMaterials() {
  json materials = json::object();
  const auto lit = [&](const char* name, const char* colour, bool flat = true) {
    materials[name] = {{"shader", "lit"}, {"properties", {{"_Color", colour}, {"_Flat", flat ? 1 : 0}}}};
  };
  lit("Grass", "#6DA34D");
  lit("Path", "#C9B48C");
  lit("OuterWall", "#EFE6D4");
  lit("OuterWallUpper", "#E8DCC4");
  lit("InnerWallGround", "#F4E9D0");
  lit("InnerWallFirst", "#D8E5F2");
  lit("InnerWallTop", "#F2DCE4");
  lit("Wood", "#A8754A");
  lit("Tiles", "#D9D9D0");
  lit("Carpet", "#6F5A9C");
  lit("Stair", "#B07D50");
  lit("Rail", "#F6F3EC");
  lit("Roof", "#9C3B2E");
  lit("Brick", "#8E4A36");
  lit("White", "#F3F3F1");
  lit("Black", "#202024");
  lit("Oak", "#8D6142");
  lit("Sofa", "#4F6D8F");
  lit("Counter", "#E6E2DA");
  lit("Rug", "#B0413E");
  lit("Blanket", "#6A8FCB");
  lit("Beanbag", "#E0A030");
  lit("Fence", "#F4F1EA");
  lit("Bark", "#6B4A2F");
  lit("Leaves", "#3F8F3A", false);
  lit("Hedge", "#356F30");
  lit("Meadow", "#5E8F44");
  lit("Water", "#4A90C0");
  lit("Door", "#8B5A2B");
  lit("Brass", "#D4AF37", false);
  materials["Glass"] = {{"shader", "transparent"}, {"properties", {{"_Color", "#A8D8F060"}}}};
  return materials;
}

}  // namespace burrow::level
