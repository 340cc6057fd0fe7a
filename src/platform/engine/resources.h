// Resources by path without extension under the content root ("MainChar/Rabbit3" is
// <root>/MainChar/Rabbit3.json). Templates are parsed once and cached; instantiating one
// builds its tree detached, then attaches it, so every component wakes with its fields set.
// A missing or bad resource is an error line and an empty result, never a crash.
#pragma once

#include "platform/engine/content.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace burrow {

class Node;
class World;

class Resources {
 public:
  Resources(std::filesystem::path root, const ComponentRegistry& registry, World& world);

  const std::filesystem::path& root() const { return root_; }

  // The file for `path` + `extension` under the root, if it exists. Paths that could leave
  // the root ("..", absolute, backslashes) are refused with an error line.
  std::optional<std::filesystem::path> Locate(std::string_view path, std::string_view extension) const;
  std::optional<std::string> ReadText(std::string_view path, std::string_view extension) const;

  // Thread-safe; nullptr (with an error line, unless quiet) when missing or invalid.
  enum class Quiet { No, Yes };
  // `why`, when given, receives the reason of a failure (what the error line says unless quiet).
  std::shared_ptr<const ContentDocument> LoadTemplate(std::string_view path, Quiet quiet = Quiet::No,
                                                      std::string* why = nullptr);

  // Instantiates under `parent` (nullptr: a root of the active scene) keeping the template's
  // own placement as the local one, or its world placement when `worldPositionStays`.
  Handle<Node> Instantiate(std::string_view path, Node* parent = nullptr, bool worldPositionStays = false);
  Handle<Node> Instantiate(const ContentDocument& document, Node* parent = nullptr, bool worldPositionStays = false);
  // Instantiates at a world position and rotation (under `parent` when given).
  Handle<Node> Instantiate(std::string_view path, const Vec3& position, const Quat& rotation, Node* parent = nullptr);
  Handle<Node> Instantiate(const ContentDocument& document, const Vec3& position, const Quat& rotation,
                           Node* parent = nullptr);
  // As the two above for a tree the caller cannot go on without: a missing or bad template
  // raises EngineError with the reason, naming the file, and logs nothing (the caller's one
  // error line says it all).
  Handle<Node> InstantiateOrRaise(std::string_view path, Node* parent = nullptr, bool worldPositionStays = false);
  Handle<Node> InstantiateOrRaise(std::string_view path, const Vec3& position, const Quat& rotation,
                                  Node* parent = nullptr);

  // Builds a detached tree from a node spec: components are created and their fields read,
  // but nothing wakes until the tree is attached. Raises ContentError; the partial tree is
  // destroyed first.
  Node& Build(const NodeSpec& spec, const std::string& file);

 private:
  Node& BuildNode(const NodeSpec& spec, const std::string& file, int templateDepth);
  void ApplySpec(Node& node, const NodeSpec& spec, const std::string& file, int templateDepth);
  Node* BuildOrLog(const ContentDocument& document);
  Node& BuildOrRaise(std::string_view path);
  // Attaches a detached tree under `parent` (nullptr: a root of the active scene).
  Handle<Node> Attach(Node& node, Node* parent, bool worldPositionStays);
  Handle<Node> Attach(Node& node, const Vec3& position, const Quat& rotation, Node* parent);

  std::filesystem::path root_;
  const ComponentRegistry& registry_;
  World& world_;
  std::mutex cacheMutex_;
  std::map<std::string, std::shared_ptr<const ContentDocument>, std::less<>> templates_;
};

// True for a relative resource path that cannot leave its root.
bool IsSafeResourcePath(std::string_view path);

}  // namespace burrow
