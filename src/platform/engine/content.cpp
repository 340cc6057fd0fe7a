/*
 * Turns JSON text into checked template and scene documents, and gives typed access to the fields
 * of a JSON object. ParseTemplate and ParseScene parse the text, then walk it with NodeParser,
 * which builds a NodeSpec tree recursively and checks component types against the registry without
 * creating anything. Faults in content travel as ContentError, carrying the file and a JSON
 * pointer to the value, so pointers are extended at each step down. ContentFields readers other
 * than Object take a missing key as a fallback or an empty list, but a value of the wrong type as
 * an error.
 */
#include "platform/engine/content.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include <set>

namespace burrow {

using json = nlohmann::json;

namespace {

// "a/b~c" becomes "a~1b~0c". Going character by character keeps the "~" of a fresh "~1" from being
// escaped again.
std::string EscapeKey(std::string_view key) {
  // JSON pointer escaping: "~" -> "~0", "/" -> "~1".
  std::string escaped;
  for (char c : key) {
    if (c == '~') escaped += "~0";
    else if (c == '/') escaped += "~1";
    else escaped += c;
  }
  return escaped;
}

const char* KindName(const json& value) { return value.type_name(); }

class NodeParser {
 public:
  // Keeps references, so the file name and registry must outlive the parser; ParseTemplate and
  // ParseScene pass document.file, which stays in place until parsing ends.
  NodeParser(const std::string& file, const ComponentRegistry& registry) : file_(file), registry_(registry) {}

  NodeSpec Parse(const json& value, const std::string& pointer, int depth) {
    // Bounds the recursion: the root is depth 0, so depth 64 still passes and 65 fails.
    if (depth > kMaximumDepth) Fail(pointer, "node tree nested too deeply");
    if (!value.is_object()) Fail(pointer, fmt::format("a node must be an object, not {}", KindName(value)));
    ContentFields fields(value, file_, pointer);
    NodeSpec spec;
    spec.pointer = pointer;
    spec.templatePath = fields.String("template");
    // A template instance keeps the template's own name unless one is given.
    spec.name = fields.String("name", spec.templatePath.empty() ? "Node" : "");
    spec.tag = fields.String("tag");
    spec.active = fields.Bool("active", true);
    // Assigned just when the key is there, so an absent field leaves what NodeSpec starts with
    // instead of a made-up default.
    if (fields.Has("position")) spec.position = fields.Vector3("position", Vec3(0));
    if (fields.Has("rotation")) spec.rotation = EulerToQuat(fields.Vector3("rotation", Vec3(0)));
    if (fields.Has("scale")) spec.scale = fields.Vector3("scale", Vec3(1));
    for (const auto& [key, _] : value.items()) {
      // A misspelt key such as "postion" fails here rather than being silently ignored.
      if (!kNodeKeys.contains(key)) Fail(fields.PointerTo(key), fmt::format("unknown node field \"{}\"", key));
    }
    if (const auto it = value.find("components"); it != value.end()) {
      if (!it->is_array()) Fail(fields.PointerTo("components"), "components must be an array");
      for (std::size_t i = 0; i < it->size(); ++i) spec.components.push_back(ParseComponent((*it)[i], fmt::format("{}/components/{}", pointer, i)));
    }
    if (const auto it = value.find("children"); it != value.end()) {
      if (!it->is_array()) Fail(fields.PointerTo("children"), "children must be an array");
      // Each child's pointer adds its index, so the third child of the first scene node is
      // "/nodes/0/children/2".
      for (std::size_t i = 0; i < it->size(); ++i)
        spec.children.push_back(Parse((*it)[i], fmt::format("{}/children/{}", pointer, i), depth + 1));
    }
    return spec;
  }

  [[noreturn]] void Fail(const std::string& pointer, const std::string& message) const {
    throw ContentError(file_, pointer, message);
  }

 private:
  static constexpr int kMaximumDepth = 64;
  // A field newly read in Parse must be listed here too, or documents using it are rejected as
  // unknown.
  inline static const std::set<std::string, std::less<>> kNodeKeys = {
      "name", "tag", "active", "position", "rotation", "scale", "components", "children", "template"};

  ComponentSpec ParseComponent(const json& value, const std::string& pointer) const {
    if (!value.is_object()) Fail(pointer, fmt::format("a component must be an object, not {}", KindName(value)));
    const auto type = value.find("type");
    if (type == value.end() || !type->is_string()) Fail(pointer + "/type", "a component needs a string \"type\"");
    const std::string typeName = type->get<std::string>();
    // Checked while parsing, so an unknown type fails with its place in the file before any node
    // is made.
    if (!registry_.Has(typeName)) Fail(pointer + "/type", fmt::format("unknown component type \"{}\"", typeName));
    return ComponentSpec{typeName, value, pointer};
  }

  const std::string& file_;
  const ComponentRegistry& registry_;
};

json ParseJson(const std::string& file, std::string_view text) {
  // With exceptions off, bad text comes back as a discarded value; valid text is therefore parsed
  // once.
  json document = json::parse(text, nullptr, false);
  if (document.is_discarded()) {
    // Parse again with exceptions for the position of the fault.
    try {
      const json again = json::parse(text);
    } catch (const json::parse_error& e) {
      throw ContentError(file, "", fmt::format("invalid JSON at byte {}", e.byte));
    } catch (const json::exception& e) {
      // Numbers too large for any type come out as out_of_range, not parse_error.
      throw ContentError(file, "", fmt::format("invalid JSON: {}", e.what()));
    }
    throw ContentError(file, "", "invalid JSON");
  }
  return document;
}

}  // namespace

// The base is built before the members, so the text is formatted while file and pointer are still
// whole, before they are moved. It reads like: cube.json#/components/0/type: unknown component
// type "Foo".
ContentError::ContentError(std::string file, std::string pointer, const std::string& message)
    : EngineError(fmt::format("{}#{}: {}", file, pointer, message)), file_(std::move(file)), pointer_(std::move(pointer)) {}

// ---------------------------------------------------------------- fields

ContentFields::ContentFields(const json& object, std::string file, std::string pointer)
    : object_(object), file_(std::move(file)), pointer_(std::move(pointer)) {}

std::string ContentFields::PointerTo(std::string_view key) const { return pointer_ + "/" + EscapeKey(key); }

void ContentFields::Fail(std::string_view key, const std::string& message) const {
  throw ContentError(file_, PointerTo(key), message);
}

// A key whose value is null counts as present, so "tag": null is a type error and not the
// fallback. A value that is not an object has no keys.
const json* ContentFields::Find(std::string_view key) const {
  if (!object_.is_object()) return nullptr;
  const auto it = object_.find(key);
  return it == object_.end() ? nullptr : &*it;
}

bool ContentFields::Has(std::string_view key) const { return Find(key) != nullptr; }

bool ContentFields::Bool(std::string_view key, bool fallback) const {
  const json* value = Find(key);
  if (!value) return fallback;
  if (!value->is_boolean()) Fail(key, fmt::format("expected a boolean, got {}", KindName(*value)));
  return value->get<bool>();
}

int ContentFields::Int(std::string_view key, int fallback) const {
  const json* value = Find(key);
  if (!value) return fallback;
  // A number written with a fraction, even 1.0, is a float to the JSON library and is refused.
  if (!value->is_number_integer()) Fail(key, fmt::format("expected an integer, got {}", KindName(*value)));
  const auto wide = value->get<std::int64_t>();
  if (wide < INT32_MIN || wide > INT32_MAX) Fail(key, "integer out of range");
  return static_cast<int>(wide);
}

namespace {

// A JSON number as a float; nothing when it is no number or lies beyond a float's range
// (narrowing such a double is undefined behaviour).
std::optional<float> ToFloat(const json& value) {
  if (!value.is_number()) return std::nullopt;
  const double wide = value.get<double>();
  if (!std::isfinite(wide) || std::abs(wide) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(wide);
}

}  // namespace

float ContentFields::Float(std::string_view key, float fallback) const {
  const json* value = Find(key);
  if (!value) return fallback;
  if (!value->is_number()) Fail(key, fmt::format("expected a number, got {}", KindName(*value)));
  const auto number = ToFloat(*value);
  if (!number) Fail(key, "number out of range");
  return *number;
}

std::string ContentFields::String(std::string_view key, std::string_view fallback) const {
  const json* value = Find(key);
  if (!value) return std::string(fallback);
  if (!value->is_string()) Fail(key, fmt::format("expected a string, got {}", KindName(*value)));
  return value->get<std::string>();
}

// A missing key gives an empty list, the same as an empty array; callers that must tell them apart
// ask Has first, as Vector2 and Vector3 do.
std::vector<float> ContentFields::Floats(std::string_view key) const {
  std::vector<float> numbers;
  const json* value = Find(key);
  if (!value) return numbers;
  if (!value->is_array()) Fail(key, fmt::format("expected an array of numbers, got {}", KindName(*value)));
  for (std::size_t i = 0; i < value->size(); ++i) {
    const auto number = ToFloat((*value)[i]);
    // Thrown directly because Fail takes a single key and would escape the slash before the index.
    if (!number) throw ContentError(file_, fmt::format("{}/{}", PointerTo(key), i), "expected a number in range");
    numbers.push_back(*number);
  }
  return numbers;
}

Vec2 ContentFields::Vector2(std::string_view key, const Vec2& fallback) const {
  if (!Has(key)) return fallback;
  const auto n = Floats(key);
  if (n.size() != 2) Fail(key, "expected [x, y]");
  return {n[0], n[1]};
}

Vec3 ContentFields::Vector3(std::string_view key, const Vec3& fallback) const {
  if (!Has(key)) return fallback;
  const auto n = Floats(key);
  if (n.size() != 3) Fail(key, "expected [x, y, z]");
  return {n[0], n[1], n[2]};
}

// Accepts a hex string or an array of numbers. Array channels are taken as written, neither
// divided by 255 nor clamped, and alpha is 1 when left out.
Vec4 ContentFields::Color(std::string_view key, const Vec4& fallback) const {
  const json* value = Find(key);
  if (!value) return fallback;
  if (value->is_string()) {
    const std::string text = value->get<std::string>();
    // Length and digits are settled first, so stoi below sees two hex digits each time and cannot
    // throw.
    const bool shapeOk = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                         text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!shapeOk) Fail(key, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    Vec4 colour(0, 0, 0, 1);
    // The digits of channel n begin at 1 + 2n. "#FF8000" has 7 characters, so the loop stops after
    // channel 2 with 1, 128/255 and 0, and alpha keeps its 1; a 9-character text also overwrites
    // alpha.
    for (std::size_t channel = 0; channel * 2 + 1 < text.size(); ++channel)
      colour[static_cast<int>(channel)] = static_cast<float>(std::stoi(text.substr(1 + channel * 2, 2), nullptr, 16)) / 255.0f;
    return colour;
  }
  const auto n = Floats(key);
  if (n.size() != 3 && n.size() != 4) Fail(key, "expected [r, g, b] or [r, g, b, a]");
  return {n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
}

std::vector<std::string> ContentFields::Strings(std::string_view key) const {
  std::vector<std::string> strings;
  const json* value = Find(key);
  if (!value) return strings;
  if (!value->is_array()) Fail(key, fmt::format("expected an array of strings, got {}", KindName(*value)));
  for (std::size_t i = 0; i < value->size(); ++i) {
    if (!(*value)[i].is_string()) throw ContentError(file_, fmt::format("{}/{}", PointerTo(key), i), "expected a string");
    strings.push_back((*value)[i].get<std::string>());
  }
  return strings;
}

// Unlike the other readers this has no fallback: a missing key throws, so a caller with an
// optional object asks first, as ParseScene does for "settings".
ContentFields ContentFields::Object(std::string_view key) const {
  const json* value = Find(key);
  if (!value || !value->is_object()) Fail(key, "expected an object");
  return ContentFields(*value, file_, PointerTo(key));
}

std::vector<ContentFields> ContentFields::Objects(std::string_view key) const {
  std::vector<ContentFields> objects;
  const json* value = Find(key);
  if (!value) return objects;
  if (!value->is_array()) Fail(key, "expected an array of objects");
  for (std::size_t i = 0; i < value->size(); ++i) {
    // Every element gets its own pointer, so a later error inside the third one ends in "/2/" and
    // the field's name.
    const std::string pointer = fmt::format("{}/{}", PointerTo(key), i);
    if (!(*value)[i].is_object()) throw ContentError(file_, pointer, "expected an object");
    objects.emplace_back((*value)[i], file_, pointer);
  }
  return objects;
}

// ---------------------------------------------------------------- registry

void ComponentRegistry::Register(std::string type, Factory factory) { factories_[std::move(type)] = std::move(factory); }

bool ComponentRegistry::Has(std::string_view type) const { return factories_.find(type) != factories_.end(); }

// Repeats the parser's check for types that did not come through it; this error names no file
// position, as none is known here.
Component& ComponentRegistry::Create(std::string_view type, Node& node) const {
  const auto it = factories_.find(type);
  if (it == factories_.end()) throw EngineError(fmt::format("unknown component type \"{}\"", type));
  return it->second(node);
}

// ---------------------------------------------------------------- documents

ContentDocument ParseTemplate(std::string file, std::string_view text, const ComponentRegistry& registry) {
  ContentDocument document;
  document.file = std::move(file);
  const json root = ParseJson(document.file, text);
  // A template is one node, so its pointer is empty and its first child is "/children/0".
  document.roots.push_back(NodeParser(document.file, registry).Parse(root, "", 0));
  return document;
}

ContentDocument ParseScene(std::string file, std::string_view text, const ComponentRegistry& registry) {
  ContentDocument document;
  document.file = std::move(file);
  const json root = ParseJson(document.file, text);
  if (!root.is_object()) throw ContentError(document.file, "", "a scene must be an object");
  ContentFields fields(root, document.file, "");
  document.name = fields.String("name");
  if (root.contains("settings")) document.settings = fields.Object("settings").raw();
  const auto nodes = root.find("nodes");
  // "nodes" is required but may be empty, which gives a scene with no roots.
  if (nodes == root.end() || !nodes->is_array()) throw ContentError(document.file, "/nodes", "a scene needs an array \"nodes\"");
  NodeParser parser(document.file, registry);
  for (std::size_t i = 0; i < nodes->size(); ++i)
    document.roots.push_back(parser.Parse((*nodes)[i], fmt::format("/nodes/{}", i), 0));
  return document;
}

}  // namespace burrow
