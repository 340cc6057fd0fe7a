// Meshes from glTF 2.0 files (.gltf with its buffers, or .glb). glTF is right-handed, the
// engine left-handed: x is negated on load (positions, normals, bind poses) and each
// triangle's last two corners swapped, so front faces stay front faces.
#pragma once

#include "platform/render/mesh.h"

#include <filesystem>
#include <string>
#include <variant>

namespace burrow {

struct GltfError {
  std::string message;
};

// `selector`: empty (first mesh), a mesh name, or a mesh index in decimal. Every primitive
// of the mesh becomes a submesh. Skin data comes from the first node using the mesh with
// a skin; bone names are that skin's joint node names. Files the glTF names by URI must lie
// under `root` (data: URIs are fine).
std::variant<Mesh, GltfError> LoadGltfMesh(const std::filesystem::path& file, const std::filesystem::path& root,
                                           std::string_view selector = {});

}  // namespace burrow
