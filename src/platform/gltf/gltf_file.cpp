#include "platform/gltf/gltf_file.h"

#include <tiny_gltf.h>

#include <fstream>
#include <limits>
#include <vector>

namespace burrow {
namespace {

namespace fs = std::filesystem;

// True when `path` (resolved, symbolic links followed) lies strictly under `root`.
bool IsInsideRoot(const fs::path& path, const fs::path& root) {
  // weakly_canonical also resolves a path whose last parts do not exist, so a missing file can
  // still be judged.
  std::error_code error;
  const fs::path resolved = fs::weakly_canonical(path, error);
  if (error) return false;
  const fs::path base = fs::weakly_canonical(root, error);
  if (error) return false;
  // Compared element by element, not as text: with root /game/content, the path
  // /game/content2/a.bin differs at content2 and is refused.
  auto r = base.begin();
  auto p = resolved.begin();
  for (; r != base.end(); ++r, ++p)
    if (p == resolved.end() || *p != *r) return false;
  // The root itself uses up both paths at once and does not count as inside.
  return p != resolved.end();
}

// The whole file in one read: its size first, then one block.
bool ReadWholeFile(const fs::path& path, std::vector<unsigned char>& out) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return false;  // a directory opens, and has no size
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size < 0) return false;
  out.resize(static_cast<std::size_t>(size));
  in.seekg(0);
  return static_cast<bool>(in.read(reinterpret_cast<char*>(out.data()), size));
}

// tinygltf opens the files a .gltf names itself, through these callbacks.
struct FileScope {
  fs::path root;
};

// Existence alone is harmless; the read below is what refuses, with a clear message.
bool PlainFileExists(const std::string& path, void*) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

std::string KeepPath(const std::string& path, void*) { return path; }

bool ScopedReadWholeFile(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user) {
  if (!IsInsideRoot(path, static_cast<FileScope*>(user)->root)) {
    if (err) *err += "refused to read \"" + path + "\": outside the content root\n";
    return false;
  }
  if (!ReadWholeFile(path, *out)) {
    if (err) *err += "cannot read \"" + path + "\"\n";
    return false;
  }
  return true;
}

bool RefuseWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
  if (err) *err += "writing is not allowed\n";
  return false;
}

// Meshes and clips need no pixels: materials name their textures in content.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
  return true;
}

}  // namespace

bool ReadGltfModel(const fs::path& file, const fs::path& root, tinygltf::Model& model, std::string& error) {
  std::vector<unsigned char> bytes;
  if (!ReadWholeFile(file, bytes)) {
    error = "cannot read the file";
    return false;
  }
  if (bytes.size() > std::numeric_limits<unsigned int>::max()) {
    error = "file too large";
    return false;
  }

  FileScope scope{root};
  tinygltf::TinyGLTF loader;
  loader.SetImageLoader(SkipImage, nullptr);
  loader.SetFsCallbacks(tinygltf::FsCallbacks{PlainFileExists, KeepPath, ScopedReadWholeFile, RefuseWrite, &scope});
  std::string errors;
  std::string warnings;
  const std::string baseDir = file.parent_path().string();
  const auto size = static_cast<unsigned int>(bytes.size());
  const bool ok = file.extension() == ".glb"
                      ? loader.LoadBinaryFromMemory(&model, &errors, &warnings, bytes.data(), size, baseDir)
                      : loader.LoadASCIIFromString(&model, &errors, &warnings, reinterpret_cast<const char*>(bytes.data()),
                                                   size, baseDir);
  if (ok) return true;
  while (!errors.empty() && errors.back() == '\n') errors.pop_back();
  error = "invalid glTF: " + (errors.empty() ? std::string("unknown error") : errors);
  return false;
}

}  // namespace burrow
