/*
 * Holds a material as a shader name plus named floats, colours and texture paths, and builds such
 * materials from JSON. MaterialLibrary::Instance reads the text, ParseMaterial checks it and fills
 * a Material through the setters, and the result is cached by path. Callers receive their own
 * copy, so changing one leaves the cached material as it was. Each setter that affects the look
 * also takes a fresh version number, so a holder of an older number can tell that something
 * changed.
 */
#include "platform/render/material.h"

#include "platform/engine/content.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"

#include <nlohmann/json.hpp>

#include <array>
#include <atomic>

namespace burrow {
namespace {

constexpr std::array<std::string_view, 6> kShaders = {"lit", "unlit", "transparent", "dissolve", "heart", "particle"};

}  // namespace

bool IsKnownShader(std::string_view shader) {
  for (const auto known : kShaders)
    if (known == shader) return true;
  return false;
}

RenderQueue DefaultQueue(std::string_view shader) {
  return shader == "transparent" || shader == "heart" || shader == "particle" ? RenderQueue::Transparent
                                                                               : RenderQueue::Opaque;
}

// One counter serves all materials, so two edits never share a number, even on different objects.
// Relaxed ordering is enough because only uniqueness matters, not the order in which other memory
// is seen.
std::uint64_t Material::NextVersion() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

void Material::SetShader(std::string shader) {
  shader_ = std::move(shader);
  // Reads the member, as the parameter has been moved from. A queue set through SetQueue is kept
  // apart and survives a change of shader.
  shaderQueue_ = DefaultQueue(shader_);
  version_ = NextVersion();
}

RenderQueue Material::queue() const { return queue_.value_or(shaderQueue_); }

void Material::SetQueue(RenderQueue queue) {
  queue_ = queue;
  version_ = NextVersion();
}

// The key string is built only when the property is new. The version advances even if the value is
// the same as before.
void Material::SetFloat(std::string_view property, float value) {
  auto it = floats_.find(property);
  if (it == floats_.end()) floats_.emplace(std::string(property), value);
  else it->second = value;
  version_ = NextVersion();
}

void Material::SetColor(std::string_view property, const Vec4& value) {
  auto it = colors_.find(property);
  if (it == colors_.end()) colors_.emplace(std::string(property), value);
  else it->second = value;
  version_ = NextVersion();
}

void Material::SetTexture(std::string_view property, std::string path) {
  auto it = textures_.find(property);
  if (it == textures_.end()) textures_.emplace(std::string(property), std::move(path));
  else it->second = std::move(path);
  version_ = NextVersion();
}

float Material::GetFloat(std::string_view property, float fallback) const {
  const auto it = floats_.find(property);
  return it == floats_.end() ? fallback : it->second;
}

Vec4 Material::GetColor(std::string_view property, const Vec4& fallback) const {
  const auto it = colors_.find(property);
  return it == colors_.end() ? fallback : it->second;
}

std::string Material::GetTexture(std::string_view property) const {
  const auto it = textures_.find(property);
  return it == textures_.end() ? std::string() : it->second;
}

bool Material::HasProperty(std::string_view property) const {
  return floats_.contains(property) || colors_.contains(property) || textures_.contains(property);
}

// Name and version are left out, and the effective queue is compared: a "lit" material explicitly
// set to opaque matches one that never set a queue.
bool Material::SameLook(const Material& other) const {
  return shader_ == other.shader_ && queue() == other.queue() && floats_ == other.floats_ && colors_ == other.colors_ &&
         textures_ == other.textures_;
}

Material ParseMaterial(const nlohmann::json& document, const std::string& file) {
  if (!document.is_object()) throw ContentError(file, "", "a material must be a JSON object");
  const ContentFields fields(document, file, "");
  Material material(fields.String("shader", "lit"));
  if (!IsKnownShader(material.shader()))
    fields.Fail("shader", "unknown shader \"" + material.shader() + "\" (lit, unlit, transparent, dissolve, heart)");
  if (fields.Has("queue")) {
    const std::string queue = fields.String("queue");
    if (queue == "opaque") material.SetQueue(RenderQueue::Opaque);
    else if (queue == "transparent") material.SetQueue(RenderQueue::Transparent);
    else if (queue == "see-through") material.SetQueue(RenderQueue::SeeThrough);
    else fields.Fail("queue", "queue must be \"opaque\", \"transparent\" or \"see-through\"");
  }
  if (fields.Has("properties")) {
    const ContentFields properties = fields.Object("properties");
    for (const auto& [key, value] : properties.raw().items()) {
      // The JSON type decides the kind of property: numbers are floats, arrays and strings
      // starting with '#' are colours, and other strings are texture paths.
      if (value.is_number()) {
        material.SetFloat(key, value.get<float>());
      } else if (value.is_array() || (value.is_string() && value.get<std::string>().starts_with('#'))) {
        material.SetColor(key, properties.Color(key, Vec4(1)));
      } else if (value.is_string()) {
        const auto path = value.get<std::string>();
        if (!IsSafeResourcePath(path)) properties.Fail(key, "texture path must stay inside the content");
        material.SetTexture(key, path);
      } else {
        properties.Fail(key, "a property is a number, a colour or a texture path");
      }
    }
  }
  return material;
}

// A failed load is logged and cached as null, so later calls for that path return the fallback
// without reading or logging again.
Material MaterialLibrary::Instance(std::string_view path) {
  std::shared_ptr<const Material> found;
  {
    // Held through reading and parsing, so threads asking for the same new path load it once; the
    // others wait.
    std::lock_guard lock(mutex_);
    if (const auto it = cache_.find(path); it != cache_.end()) {
      found = it->second;
    } else {
      const std::string file = std::string(path) + ".json";
      try {
        const auto text = resources_ ? resources_->ReadText(path, ".json") : std::nullopt;
        if (!text) throw ContentError(file, "", "material not found");
        // Parsing runs with exceptions off, so bad JSON comes back as a discarded value and gets
        // an error naming the file.
        const auto document = nlohmann::json::parse(*text, nullptr, false);
        if (document.is_discarded()) throw ContentError(file, "", "not valid JSON");
        Material parsed = ParseMaterial(document, file);
        parsed.SetName(std::string(path));
        found = std::make_shared<const Material>(std::move(parsed));
      } catch (const std::exception& e) {
        log::Error("{}", e.what());
      }
      cache_.emplace(std::string(path), found);
    }
  }
  if (!found) {
    Material fallback("lit");
    fallback.SetName(std::string(path));
    return fallback;
  }
  // Copied outside the lock: the shared object is const, and `found` keeps it alive.
  return *found;
}

}  // namespace burrow
