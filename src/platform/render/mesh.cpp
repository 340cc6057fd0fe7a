/*
 * Turns content names into CPU meshes and shares them. Load keeps one shared future per name: the
 * first caller stores it under the mutex, then runs Read after releasing the lock, and later
 * callers wait for that result. Read either builds a primitive or loads a glTF file, and
 * ReleaseUnused prunes the same cache.
 */
#include "platform/render/mesh.h"

#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/render/gltf_mesh.h"
#include "platform/render/primitives.h"

#include <algorithm>
#include <chrono>

namespace burrow {

void Mesh::Finish() {
  if (vertices.empty()) {
    bounds = {};
  } else {
    bounds.min = bounds.max = vertices.front().position;
    for (const auto& v : vertices) {
      bounds.min = glm::min(bounds.min, v.position);
      bounds.max = glm::max(bounds.max, v.position);
    }
  }
  // Has to come before submeshBounds is sized, or the submesh made here would get no box.
  if (submeshes.empty() && !indices.empty()) submeshes.push_back({0, static_cast<std::uint32_t>(indices.size())});
  submeshBounds.assign(submeshes.size(), Bounds{});
  for (std::size_t s = 0; s < submeshes.size(); ++s) {
    const SubMesh& sub = submeshes[s];
    Bounds& box = submeshBounds[s];
    bool any = false;
    // Added as size_t so a large firstIndex plus indexCount cannot wrap at 32 bits; a range past
    // the index list is cut short.
    const std::size_t end = std::min<std::size_t>(std::size_t(sub.firstIndex) + sub.indexCount, indices.size());
    for (std::size_t i = sub.firstIndex; i < end; ++i) {
      // A submesh with no usable index keeps the zero box at the origin.
      if (indices[i] >= vertices.size()) continue;
      const Vec3& p = vertices[indices[i]].position;
      box.min = any ? glm::min(box.min, p) : p;
      box.max = any ? glm::max(box.max, p) : p;
      any = true;
    }
  }
}

void MeshLibrary::ReleaseUnused() {
  std::lock_guard lock(mutex_);
  std::erase_if(cache_, [](const auto& entry) {
    const auto& reading = entry.second;
    // One still being read is someone's; a failure stays remembered.
    if (reading.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    const auto& mesh = reading.get();
    // A count of 1 means the future's own result is the sole holder.
    return mesh && mesh.use_count() == 1;
  });
}

std::shared_ptr<const Mesh> MeshLibrary::Load(std::string_view name) {
  std::promise<std::shared_ptr<const Mesh>> reading;
  {
    std::lock_guard lock(mutex_);
    if (const auto it = cache_.find(name); it != cache_.end()) {
      const auto entry = it->second;
      return entry.get();  // outside the lock: it may still be reading
    }
    // Failures are cached too, so a missing mesh logs once rather than every instance.
    cache_.emplace(std::string(name), reading.get_future().share());
  }
  std::shared_ptr<const Mesh> mesh;
  try {
    mesh = Read(name);
  } catch (...) {
    // Fulfilled before rethrowing, so waiters get nullptr rather than a broken promise, and the
    // name counts as a failure from then on.
    reading.set_value(nullptr);
    throw;
  }
  reading.set_value(mesh);
  return mesh;
}

std::shared_ptr<const Mesh> MeshLibrary::Read(std::string_view name) const {
  constexpr std::string_view kPrimitive = "primitive:";
  if (name.starts_with(kPrimitive)) {
    if (auto made = primitives::ByKind(name.substr(kPrimitive.size()))) {
      made->name = std::string(name);
      return std::make_shared<const Mesh>(std::move(*made));
    }
    log::Error("mesh \"{}\": unknown primitive (box, sphere, cylinder, capsule, cone, plane)", name);
    return nullptr;
  }
  // "Models/House#Door" splits into path "Models/House" and selector "Door"; with no '#', substr
  // takes the whole name and the selector is empty.
  const auto hash = name.find('#');
  const std::string_view path = name.substr(0, hash);
  const std::string_view selector = hash == std::string_view::npos ? std::string_view() : name.substr(hash + 1);
  std::optional<std::filesystem::path> file;
  if (resources_) {
    file = resources_->Locate(path, ".glb");
    if (!file) file = resources_->Locate(path, ".gltf");
  }
  if (!file) {
    log::Error("mesh \"{}\": no {}.glb or {}.gltf in the content", name, path, path);
    return nullptr;
  }
  // resources_ cannot be null here, because file is only ever set through it.
  auto loaded = LoadGltfMesh(*file, resources_->root(), selector);
  if (auto* error = std::get_if<GltfError>(&loaded)) {
    log::Error("mesh \"{}\": {}", name, error->message);
    return nullptr;
  }
  return std::make_shared<const Mesh>(std::move(std::get<Mesh>(loaded)));
}

}  // namespace burrow
