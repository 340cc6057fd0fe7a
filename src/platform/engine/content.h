// Content files: JSON node trees. A template file holds one node; a scene file holds
// {"name": ..., "settings": {...}, "nodes": [...]}. A node:
//   {"name": "Door1", "tag": "Door", "active": true,
//    "position": [x, y, z], "rotation": [ex, ey, ez] (Euler degrees), "scale": [x, y, z],
//    "components": [{"type": "AudioSource", "loop": true, ...}],   ("enabled": false on any
//                                               component: it starts disabled)
//    "children": [...],
//    "template": "Props/Cup"}   (optional: instantiate that template here, then apply the
//                                 fields given on this node over it)
// Every error names the file and the JSON pointer of the offending value.
#pragma once

#include "platform/engine/error.h"
#include "platform/engine/math.h"
#include "platform/engine/node.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace burrow {

class Component;
class Node;

class ContentError : public EngineError {
 public:
  ContentError(std::string file, std::string pointer, const std::string& message);
  const std::string& file() const { return file_; }
  const std::string& pointer() const { return pointer_; }

 private:
  std::string file_;
  std::string pointer_;
};

// Read access to one JSON object of a content file, with errors that point at the field.
class ContentFields {
 public:
  ContentFields(const nlohmann::json& object, std::string file, std::string pointer);

  bool Has(std::string_view key) const;
  bool Bool(std::string_view key, bool fallback) const;
  int Int(std::string_view key, int fallback) const;
  float Float(std::string_view key, float fallback) const;
  std::string String(std::string_view key, std::string_view fallback = {}) const;
  Vec2 Vector2(std::string_view key, const Vec2& fallback) const;
  Vec3 Vector3(std::string_view key, const Vec3& fallback) const;
  // "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1.
  Vec4 Color(std::string_view key, const Vec4& fallback) const;
  std::vector<std::string> Strings(std::string_view key) const;
  std::vector<float> Floats(std::string_view key) const;
  // A nested object; raises when it is missing or not an object.
  ContentFields Object(std::string_view key) const;
  // Each element of an array of objects.
  std::vector<ContentFields> Objects(std::string_view key) const;

  const nlohmann::json& raw() const { return object_; }
  const std::string& file() const { return file_; }
  std::string PointerTo(std::string_view key) const;
  [[noreturn]] void Fail(std::string_view key, const std::string& message) const;

 private:
  const nlohmann::json* Find(std::string_view key) const;

  const nlohmann::json& object_;
  std::string file_;
  std::string pointer_;
};

struct ComponentSpec {
  std::string type;
  nlohmann::json fields;
  std::string pointer;
};

struct NodeSpec {
  std::string name = "Node";
  std::string tag;
  bool active = true;
  std::optional<Vec3> position;
  std::optional<Quat> rotation;
  std::optional<Vec3> scale;
  std::string templatePath;
  std::vector<ComponentSpec> components;
  std::vector<NodeSpec> children;
  std::string pointer;
};

struct ContentDocument {
  std::string file;
  std::string name;            // scenes only
  nlohmann::json settings;     // scenes only: scene-wide settings for the services
  std::vector<NodeSpec> roots; // one for a template
};

// Maps component type names to factories that add the component to a node.
class ComponentRegistry {
 public:
  using Factory = std::function<Component&(Node&)>;

  template <class T>
  void Register() {
    Register(std::string(T::kTypeName), [](Node& node) -> Component& { return node.AddComponent<T>(); });
  }
  void Register(std::string type, Factory factory);
  bool Has(std::string_view type) const;
  // Raises EngineError for an unknown type.
  Component& Create(std::string_view type, Node& node) const;

 private:
  std::map<std::string, Factory, std::less<>> factories_;
};

// Parsing is pure (no scene graph), so it can run on a loader thread. Raises ContentError.
ContentDocument ParseTemplate(std::string file, std::string_view text, const ComponentRegistry& registry);
ContentDocument ParseScene(std::string file, std::string_view text, const ComponentRegistry& registry);

}  // namespace burrow
