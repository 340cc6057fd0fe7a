// The characters: ten rabbits (five ordinary, five clearly strange) and two seekers, each a
// rigidly skinned model on one shared skeleton, plus the clips that move that skeleton.
// Built in engine space: y up, facing +z, feet on y = 0.
#pragma once

#include "tools/models/mesh_builder.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace burrow::models {

// Bone names every character has; clips animate these.
inline constexpr const char* kBoneNames[] = {"Hips", "Spine", "Head", "EarL", "EarR", "ArmL", "ArmR",
                                             "LegL", "LegR", "Tail"};

std::vector<Model> Rabbits();
std::vector<Model> Seekers();
// The heart shown over the player: a glowing core and a slightly larger rim shell.
Model Heart();
// The hint marker's sign: a red arrow pointing down at its origin, ringed by a white outline.
Model HintArrow();

struct ClipFile {
  std::string path;  // under the content root, without extension
  nlohmann::json clip;
};
// The rabbits' clips (idle, walk, walk back, door and catch moves) and the seekers'.
std::vector<ClipFile> CharacterClips();

}  // namespace burrow::models
