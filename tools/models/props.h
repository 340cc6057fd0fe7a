// The household props that characters turn into. Each is modelled standing on z = 0 with z
// up and its front towards -y, centred on the z axis, so that the placement rotation
// (-90, 0, 0) stands it upright on its base with its front facing +z. Sizes are game sizes:
// big enough for a rabbit to hide as one.
#pragma once

#include "tools/models/mesh_builder.h"

#include <vector>

namespace burrow::models {

std::vector<Model> Props();

}  // namespace burrow::models
