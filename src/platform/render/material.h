// Materials: a shader name and named float, colour and texture properties, from content
// files like Materials/Wood.json:
//   {"shader": "lit",
//    "queue": "opaque",                      (optional; the shader's own queue otherwise;
//                                             "transparent" or "see-through" too)
//    "properties": {"_Color": "#C08040",     colour: "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)]
//                   "_Flat": 1,              float
//                   "_MainTex": "Textures/Wood"}}   texture: a PNG by resource path
// Shaders: "lit" (_Color, _MainTex, _Flat 0 smooth / 1 flat normals, fog), "unlit" (_Color,
// _MainTex), "transparent" (lit, blended by _Color's alpha), "dissolve" (lit; _MeltThreshold
// 0 whole .. 1 gone, _EdgeWidth, _EdgeColor glow at the melting edge), "heart" (_Color,
// _RimColor, _RimStrength rim light, _GlowRange width of the glow toward the silhouette,
// _Alpha), "particle" (internal: particle systems).
//
// The library keeps each file's parsed material; a renderer takes its own copy (an
// instance), so setting "_MeltThreshold" on one character's material leaves others alone.
#pragma once

#include "platform/engine/math.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace burrow {

class Resources;

// SeeThrough: drawn last, blended, only where something nearer hides it (an outline that
// shows through walls).
enum class RenderQueue { Opaque, Transparent, SeeThrough };
RenderQueue DefaultQueue(std::string_view shader);

class Material {
 public:
  Material() = default;
  explicit Material(std::string shader) : shader_(std::move(shader)), shaderQueue_(DefaultQueue(shader_)) {}

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& shader() const { return shader_; }
  void SetShader(std::string shader);

  RenderQueue queue() const;
  void SetQueue(RenderQueue queue);

  void SetFloat(std::string_view property, float value);
  void SetColor(std::string_view property, const Vec4& value);
  void SetTexture(std::string_view property, std::string path);
  // The property's value, or `fallback` when it is not set.
  float GetFloat(std::string_view property, float fallback = 0) const;
  Vec4 GetColor(std::string_view property, const Vec4& fallback = Vec4(1)) const;
  std::string GetTexture(std::string_view property) const;
  bool HasProperty(std::string_view property) const;
  bool HasTexture(std::string_view property) const { return textures_.contains(property); }

  const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
  const std::map<std::string, Vec4, std::less<>>& colors() const { return colors_; }
  const std::map<std::string, std::string, std::less<>>& textures() const { return textures_; }

  // Bumped by every change, so batches built from this material know to rebuild.
  std::uint64_t version() const { return version_; }
  // Same shader, queue and property values (the test for sharing a static batch).
  bool SameLook(const Material& other) const;

 private:
  // Drawn from one counter for all materials: no two contents share a number, so a renderer
  // may key what it derived from a material by its address and version.
  static std::uint64_t NextVersion();
  // What the frame plan reads of every material every frame comes first, in one cache line.
  std::uint64_t version_ = NextVersion();
  std::optional<RenderQueue> queue_;
  std::string shader_ = "lit";
  RenderQueue shaderQueue_ = RenderQueue::Opaque;  // the shader's own queue ("lit": opaque), asked every frame
  std::string name_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, Vec4, std::less<>> colors_;
  std::map<std::string, std::string, std::less<>> textures_;
};

bool IsKnownShader(std::string_view shader);

// Parses one material document; raises ContentError naming `file` and the field.
Material ParseMaterial(const nlohmann::json& document, const std::string& file);

class MaterialLibrary {
 public:
  explicit MaterialLibrary(const Resources* resources) : resources_(resources) {}
  // A fresh instance of the material at `path`; the default lit material (with an error
  // line) when it is missing or invalid.
  Material Instance(std::string_view path);

 private:
  const Resources* resources_;
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<const Material>, std::less<>> cache_;
};

}  // namespace burrow
