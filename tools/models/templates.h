// Content that goes with the generated models: each prop's template under
// "ShapeShiftObjects/" and its materials (the dissolve shader, so a prop can melt away when a
// character turns into it or back).
#pragma once

#include "tools/models/mesh_builder.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace burrow::models {

struct ContentFile {
  std::string path;  // under the content root, without extension
  nlohmann::json content;
};

std::vector<ContentFile> PropContent(const Model& prop);

// A character's template ("MainChar/Rabbit1", "Enemys/AI1") with its animator, navigation
// agent, bones and the named points the game looks for, and its materials.
struct CharacterRole {
  std::string folder;      // "MainChar/" or "Enemys/"
  std::string controller;  // "Animations/RabbitController"
  float speed = 3.5f;
  bool heart = false;      // the player's heart indicator
};
// `colours` by part name override the mesh's own, so characters can share one mesh.
std::vector<ContentFile> CharacterContent(const std::string& name, const Model& mesh,
                                          const std::map<std::string, glm::vec4>& colours, const CharacterRole& role);

// Shared by the characters: the animator controllers, the heart's materials and the hint
// arrow template ("Tip/ArrowHead").
std::vector<ContentFile> SharedCharacterContent();

std::string HexColour(const glm::vec4& colour);

}  // namespace burrow::models
