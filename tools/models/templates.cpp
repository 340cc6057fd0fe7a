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

std::vector<ContentFile> PropContent(const Model& prop) {
  std::vector<ContentFile> files;
  nlohmann::json materials = nlohmann::json::array();
  for (const Part& part : prop.parts) {
    const std::string path = "Materials/Props/" + prop.name + "_" + part.material;
    files.push_back({path,
                     {{"shader", "dissolve"},
                      {"properties",
                       {{"_Color", HexColour(part.colour)}, {"_MeltThreshold", 0}, {"_EdgeWidth", 0.06},
                        {"_EdgeColor", "#FFB040"}}}}});
    materials.push_back(path);
  }
  files.push_back({"ShapeShiftObjects/" + prop.name,
                   {{"name", prop.name},
                    {"components",
                     {{{"type", "MeshFilter"}, {"mesh", "Models/Props/" + prop.name}},
                      {{"type", "MeshRenderer"}, {"materials", materials}}}}}});
  return files;
}

}  // namespace burrow::models
