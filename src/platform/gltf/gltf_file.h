// glTF files (.gltf with the files it names, or .glb) read into tinygltf's model, for the mesh
// and clip loaders alike. A .gltf names its buffers and images by URI; only files under the
// content root are read, so a file cannot make the game read "../../anything".
#pragma once

#include <filesystem>
#include <string>

namespace tinygltf {
class Model;
}

namespace burrow {

// Parses `file` (binary when it ends in ".glb") into `model`; images are not decoded. Every file
// it names must lie under `root` (data: URIs need no file). False with a one-line reason in
// `error` when the file cannot be read, is not glTF, or names a file it may not read.
bool ReadGltfModel(const std::filesystem::path& file, const std::filesystem::path& root, tinygltf::Model& model,
                   std::string& error);

}  // namespace burrow
