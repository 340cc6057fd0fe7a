// The characters: ten rabbits (five ordinary, five clearly strange) and two seekers. Each body
// is one smooth surface skinned to one shared skeleton with blended weights, with eyes and
// teeth riding on the head; plus the clips that move that skeleton.
// Built in engine space: y up, facing +z, feet on y = 0.
#pragma once

#include "tools/models/mesh_builder.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace burrow::models {

// Bone names every character has; clips animate these.
inline constexpr const char* kBoneNames[] = {"Hips", "Spine", "Head", "EarL", "EarR", "ArmL", "ArmR",
                                             "LegL", "LegR", "Tail"};

// A character's template and the mesh it wears: rabbits of one build share a mesh and differ
// in the colours of its parts.
struct CharacterSkin {
  std::string name;                           // the template's, "Rabbit2"
  std::string mesh;                           // the model's, "Rabbit"
  std::map<std::string, glm::vec4> colours;   // by part (material role)
};

struct CharacterSet {
  std::vector<Model> meshes;
  std::vector<CharacterSkin> skins;

  const Model& MeshOf(const CharacterSkin& skin) const;
};

CharacterSet Rabbits();
CharacterSet Seekers();
// The heart shown over the player: a glowing core and a slightly larger rim shell.
Model Heart();
// The hint marker's sign: a red arrow pointing down at its origin, ringed by a white outline.
Model HintArrow();

struct ClipFile {
  std::string path;  // under the content root, without extension
  nlohmann::json clip;
};
// The rabbits' clips (idle, hop, hop back, door and catch moves) and the seekers' (idle and
// trot, both looking about, and the catch).
std::vector<ClipFile> CharacterClips();

}  // namespace burrow::models
