/*
 * Picks the name of the first scene from the content's project file, falling back to a fixed name.
 */
#include "app/project.h"

#include "platform/engine/log.h"
#include "platform/engine/resources.h"

#include <nlohmann/json.hpp>

namespace burrow::app {

std::string FirstScene(Resources& resources) {
  const auto text = resources.ReadText("project", ".json");
  if (!text) return "StartScene";
  // With exceptions off, malformed JSON gives a discarded value; it is no object, so it ends at
  // the error line below.
  const auto project = nlohmann::json::parse(*text, nullptr, false);
  if (project.is_object() && project.contains("firstScene") && project["firstScene"].is_string())
    return project["firstScene"].get<std::string>();
  log::Error("content project.json: \"firstScene\" missing; starting \"StartScene\"");
  return "StartScene";
}

}  // namespace burrow::app
