// Clips from the animations of a glTF 2.0 file (.gltf with its buffers, or .glb).
// Each animation becomes one clip named as the animation ("Animation<i>" when unnamed);
// channels target nodes by their glTF name, which must match a descendant of the animator's
// node. Morph-target weights are ignored. Clips from glTF never loop unless the controller
// entry says "loop": true.
//
// glTF is right-handed (+x left of a model facing +z); the engine is left-handed (+x right).
// The import mirrors x: positions (x, y, z) -> (-x, y, z), rotations (x, y, z, w) ->
// (x, -y, -z, w). A mesh importer must mirror the same way so that clips and meshes agree.
#pragma once

#include "platform/anim/animation_clip.h"
#include "platform/engine/math.h"

#include <filesystem>
#include <vector>

namespace burrow {

// Reads `file`; buffers it names by URI must lie under `root` (data: URIs are fine).
// Raises ContentError naming the file and, where it applies, the JSON pointer.
std::vector<ClipData> LoadGltfClips(const std::filesystem::path& file, const std::filesystem::path& root);

Vec3 GltfToEnginePosition(const Vec3& position);
Quat GltfToEngineRotation(const Quat& rotation);

}  // namespace burrow
