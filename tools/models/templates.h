// Content that goes with the generated models: each prop's template under
// "ShapeShiftObjects/" and its materials (the dissolve shader, so a prop can melt away when a
// character turns into it or back).
#pragma once

#include "tools/models/mesh_builder.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace burrow::models {

struct ContentFile {
  std::string path;  // under the content root, without extension
  nlohmann::json content;
};

std::vector<ContentFile> PropContent(const Model& prop);

std::string HexColour(const glm::vec4& colour);

}  // namespace burrow::models
