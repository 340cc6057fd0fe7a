#include "tools/models/templates.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace burrow::models {

std::string HexColour(const glm::vec4& colour) {
  const auto byte = [](float f) { return static_cast<int>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255)); };
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", byte(colour.r), byte(colour.g), byte(colour.b));
  return text;
}

namespace {

using nlohmann::json;

// One dissolve material per part ("Materials/<folder>/<owner>_<part>"), listed in submesh order;
// `colours` by part name replace the model's own.
json DissolveMaterials(const Model& model, const std::string& folder, const std::string& owner,
                       const std::map<std::string, glm::vec4>& colours, std::vector<ContentFile>& files) {
  json materials = json::array();
  for (const Part& part : model.parts) {
    const std::string path = "Materials/" + folder + "/" + owner + "_" + part.material;
    const auto colour = colours.find(part.material);
    files.push_back({path,
                     {{"shader", "dissolve"},
                      {"properties",
                       {{"_Color", HexColour(colour != colours.end() ? colour->second : part.colour)},
                        {"_MeltThreshold", 0},
                        {"_EdgeWidth", 0.06},
                        {"_EdgeColor", "#FFB040"}}}}});
    materials.push_back(path);
  }
  return materials;
}

// Rounded so the files read well and stay byte-stable.
json Vec(const glm::vec3& v) {
  const auto round = [](float f) { return std::round(static_cast<double>(f) * 1e4) / 1e4; };
  return json::array({round(v.x), round(v.y), round(v.z)});
}

// The bone nodes below `parent` (-1: the roots), nested as the skeleton is.
json BoneNodes(const Model& model, int parent) {
  json nodes = json::array();
  for (std::size_t i = 0; i < model.bones.size(); ++i) {
    const Bone& bone = model.bones[i];
    if (bone.parent != parent) continue;
    json node = {{"name", bone.name}, {"position", Vec(bone.position)}};
    json children = BoneNodes(model, static_cast<int>(i));
    if (!children.empty()) node["children"] = children;
    nodes.push_back(node);
  }
  return nodes;
}

// A state of a generated controller and the cross-fade into it.
struct StateFade {
  const char* name;
  float fadeIn;
};

// An animator controller whose integer `parameter` picks state i for the value i. The fade into
// a state is its own: a long one back to standing lets a one-shot move (a door, a catch) play on
// while it fades, though the game leaves its state almost at once.
json Controller(const std::string& parameter, const std::string& clipFolder, const std::vector<StateFade>& states) {
  json clips = json::array(), stateList = json::array(), transitions = json::array();
  for (std::size_t i = 0; i < states.size(); ++i) {
    clips.push_back({{"name", states[i].name}, {"path", clipFolder + states[i].name}});
    stateList.push_back({{"name", states[i].name}, {"clip", states[i].name}});
    transitions.push_back({{"from", "*"},
                           {"to", states[i].name},
                           {"duration", states[i].fadeIn},
                           {"conditions", {{{"parameter", parameter}, {"equals", i}}}}});
  }
  return {{"parameters", {{parameter, 0}}}, {"clips", clips}, {"states", stateList}, {"transitions", transitions}};
}

json Renderer(const std::string& mesh, json materials, bool enabled = true) {
  return {{{"type", "MeshFilter"}, {"mesh", mesh}},
          {{"type", "MeshRenderer"}, {"materials", std::move(materials)}, {"enabled", enabled}}};
}

}  // namespace

std::vector<ContentFile> CharacterContent(const std::string& name, const Model& character,
                                          const std::map<std::string, glm::vec4>& colours, const CharacterRole& role) {
  std::vector<ContentFile> files;
  const json materials = DissolveMaterials(character, "Characters", name, colours, files);
  // Heights follow the skeleton, so the bigger seekers get higher points.
  const float height = character.BindPosition(2).y + 0.25f;  // top of the head
  json children = {
      {{"name", "Entity"},
       {"components",
        {{{"type", "SkinnedMeshRenderer"},
          {"mesh", "Models/Characters/" + character.name},
          {"materials", materials},
          {"rootBone", "Hips"}}}}},
      {{"name", "Armature"}, {"children", BoneNodes(character, -1)}},
      {{"name", "Pos"}, {"position", Vec({0, 0, 0})}},
      {{"name", "FollowPoint"}, {"position", Vec({0, height + 0.95f, -2.5f})}, {"rotation", Vec({17, 0, 0})}},
      {{"name", "RayPoint"}, {"position", Vec({0, height * 0.6f, 0.15f})}}};
  if (role.heart)
    children.push_back({{"name", "Heart"},
                        {"position", Vec({0, height + 0.55f, 0})},
                        // At rest below the beat's absolute 0.2, so each beat swells it by a quarter.
                        {"scale", Vec(glm::vec3(0.16f))},
                        // Hidden until the battle shows it.
                        {"components",
                         Renderer("Models/Characters/Heart", {"Materials/Heart/Glow", "Materials/Heart/Rim"}, false)}});
  files.push_back({role.folder + name,
                   {{"name", name},
                    {"components",
                     {{{"type", "Animator"}, {"controller", role.controller}},
                      {{"type", "NavMeshAgent"},
                       {"speed", role.speed},
                       {"angularSpeed", 360},
                       {"acceleration", 8},
                       {"stoppingDistance", 0.1}},
                      // Layer 2: triggers sense the character, the camera and door rays pass it.
                      {{"type", "CapsuleCollider"},
                       {"radius", 0.3},
                       {"height", height},
                       {"center", Vec({0, height * 0.5f, 0})},
                       {"layer", 2}}}},
                    {"children", children}}});
  return files;
}

std::vector<ContentFile> SharedCharacterContent() {
  return {
      {"Animations/RabbitController",
       Controller("StateIndex", "Animations/Rabbit/",
                  {{"Idle", 0.5f}, {"Walk", 0.12f}, {"WalkBack", 0.12f}, {"OpenDoor", 0.06f}, {"CloseDoor", 0.06f}, {"Catch", 0.06f}})},
      // The seeker's catch is left for its trot in the next frame: a slow fade keeps it seen.
      {"Animations/AI1Controller", Controller("StartIndex", "Animations/AI1/", {{"Idle", 0.4f}, {"Walk", 0.5f}, {"Catch", 0.08f}})},
      {"Animations/AI2Controller", Controller("StartIndex", "Animations/AI2/", {{"Idle", 0.4f}, {"Walk", 0.5f}, {"Catch", 0.08f}})},
      {"Materials/Heart/Glow",
       {{"shader", "heart"}, {"properties", {{"_Color", "#FF3359"}, {"_GlowRange", 0.5}, {"_Alpha", 1}}}}},
      {"Materials/Heart/Rim",
       {{"shader", "heart"}, {"properties", {{"_Color", "#FF8095"}, {"_RimColor", "#FFFFFF"}, {"_RimStrength", 1.5}}}}},
      {"Materials/Tip/Arrow", {{"shader", "unlit"}, {"properties", {{"_Color", "#FF2020"}}}}},
      {"Materials/Tip/ArrowOutline", {{"shader", "unlit"}, {"properties", {{"_Color", "#FFFFFF"}}}}},
      {"Materials/Tip/ArrowRim", {{"shader", "unlit"}, {"properties", {{"_Color", "#2A1A1A"}}}}},
      // A soft halo behind the sign, and its red face again where a wall hides it.
      {"Materials/Tip/ArrowGlow",
       {{"shader", "heart"}, {"properties", {{"_Color", "#FF4A2A"}, {"_Alpha", 0.4}, {"_GlowRange", 0}, {"_RimStrength", 0}}}}},
      {"Materials/Tip/ArrowSeeThrough",
       {{"shader", "heart"},
        {"queue", "see-through"},
        {"properties", {{"_Color", "#FF3A3A"}, {"_Alpha", 0.85}, {"_GlowRange", 0}, {"_RimStrength", 0}}}}},
      {"Materials/Tip/ArrowGlowSeeThrough",
       {{"shader", "heart"},
        {"queue", "see-through"},
        {"properties", {{"_Color", "#FF4A2A"}, {"_Alpha", 0.45}, {"_GlowRange", 0}, {"_RimStrength", 0}}}}},
      {"Materials/Tip/ArrowUnseen",
       {{"shader", "heart"}, {"queue", "see-through"}, {"properties", {{"_Alpha", 0}, {"_GlowRange", 0}}}}},
      // The hint marker: a glowing red arrow with a white outline and a dark edge that points
      // down at the opponent, beats and turns its face to the camera, so it reads without
      // its colour.
      {"Tip/ArrowHead",
       {{"name", "ArrowHead"},
        {"components", {{{"type", "HintMarkerPulse"}, {"period", 0.6}, {"swell", 0.3}}}},
        {"children",
         {{{"name", "Sign"},
           {"components", Renderer("Models/Tip/Arrow",
                                   {"Materials/Tip/Arrow", "Materials/Tip/ArrowOutline", "Materials/Tip/ArrowRim"})},
           {"children",
            // Only the red face shows through: the outline and rim behind it would show
            // through the sign itself.
            {{{"name", "SeeThrough"},
              {"components", Renderer("Models/Tip/Arrow",
                                      {"Materials/Tip/ArrowSeeThrough", "Materials/Tip/ArrowUnseen", "Materials/Tip/ArrowUnseen"})}},
             {{"name", "Glow"},
              {"position", Vec({0, -0.12f, -0.1f})},
              {"scale", Vec({1.45f, 1.22f, 0.4f})},
              {"components", Renderer("Models/Tip/Arrow", {"Materials/Tip/ArrowGlow"})}},
             // In front of the sign, so the sign itself never counts as hiding it.
             {{"name", "GlowSeeThrough"},
              {"position", Vec({0, -0.12f, 0.1f})},
              {"scale", Vec({1.45f, 1.22f, 0.4f})},
              {"components", Renderer("Models/Tip/Arrow", {"Materials/Tip/ArrowGlowSeeThrough"})}}}}}}}}},
  };
}

std::vector<ContentFile> PropContent(const Model& prop) {
  std::vector<ContentFile> files;
  const json materials = DissolveMaterials(prop, "Props", prop.name, {}, files);
  // One renderer a part, each with its one material: a prop copy fades in through the first
  // material of every renderer under it, so every part must be a renderer's first.
  json parts = json::array();
  const std::string mesh = "Models/Props/" + prop.name;
  for (std::size_t i = 0; i < prop.parts.size(); ++i) {
    const std::string& part = prop.parts[i].material;
    parts.push_back({{"name", part},
                     {"components", Renderer(prop.parts.size() > 1 ? mesh + "#" + part : mesh, json::array({materials[i]}))}});
  }
  files.push_back({"ShapeShiftObjects/" + prop.name, {{"name", prop.name}, {"children", parts}}});
  return files;
}

}  // namespace burrow::models
