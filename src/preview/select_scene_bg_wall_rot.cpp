#include "preview/select_scene_bg_wall_rot.h"

#include "platform/engine/content.h"
#include "platform/engine/node.h"

#include <glm/gtc/quaternion.hpp>

namespace burrow::preview {

void SelectSceneBgWallRot::Deserialize(const ContentFields& fields) { Angle = fields.Float("Angle", Angle); }

void SelectSceneBgWallRot::Update() {
  Transform& t = transform();
  // The world forward used as an axis of the node's own space: for a wall standing square to
  // the view this is a spin about its own face normal.
  const Quat step = glm::angleAxis(glm::radians(Angle), glm::normalize(t.forward()));
  t.SetRotation(glm::normalize(t.rotation() * step));
}

}  // namespace burrow::preview
