/*
 * Turns template files under a root directory into node trees in the world. A path is checked,
 * read and parsed into a shared document kept in a cache; the document's first root spec is built
 * recursively into a detached tree, and only the finished tree is attached to a parent or the
 * active scene. Build failures travel up as exceptions, each level destroying its own node, until
 * an outer method turns them into a log line and an empty handle, or into one EngineError. The
 * mutex guards the template cache alone; building and attaching change the world without it.
 */
#include "platform/engine/resources.h"

#include "platform/engine/log.h"
#include "platform/engine/node.h"
#include "platform/engine/world.h"

#include <fstream>
#include <sstream>

namespace burrow {

bool IsSafeResourcePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find('\0') != std::string_view::npos || path.find(':') != std::string_view::npos)
    return false;
  std::size_t start = 0;
  // The bound is <= so that a trailing slash is seen: for "a/" start reaches 2, equal to the size,
  // and the empty part there refuses the path. For "a" start also becomes 2, past the size of 1,
  // and the loop ends.
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

Resources::Resources(std::filesystem::path root, const ComponentRegistry& registry, World& world)
    : root_(std::move(root)), registry_(registry), world_(world) {}

std::optional<std::filesystem::path> Resources::Locate(std::string_view path, std::string_view extension) const {
  if (!IsSafeResourcePath(path)) {
    log::Error("invalid resource path \"{}\"", path);
    return std::nullopt;
  }
  std::filesystem::path file = root_ / std::string(path);
  // Appended without a separator, so "MainChar/Rabbit3" with ".json" ends in Rabbit3.json.
  file += std::string(extension);
  // With an error_code, a file-system error counts as a missing file instead of throwing.
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  return file;
}

std::optional<std::string> Resources::ReadText(std::string_view path, std::string_view extension) const {
  const auto file = Locate(path, extension);
  if (!file) return std::nullopt;
  std::ifstream in(*file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::shared_ptr<const ContentDocument> Resources::LoadTemplate(std::string_view path, Quiet quiet, std::string* why) {
  {
    // Held for the lookup only: reading and parsing run unlocked, so a slow load does not block
    // other threads' cache hits.
    std::lock_guard lock(cacheMutex_);
    if (const auto it = templates_.find(path); it != templates_.end()) return it->second;
  }
  const auto fail = [&](std::string reason) -> std::shared_ptr<const ContentDocument> {
    if (quiet == Quiet::No) log::Error("{}", reason);
    if (why) *why = std::move(reason);
    return nullptr;
  };
  // Checked before ReadText because Locate logs a refused path itself, which would break
  // Quiet::Yes and give two lines otherwise.
  if (!IsSafeResourcePath(path)) return fail("invalid resource path \"" + std::string(path) + "\"");
  const auto text = ReadText(path, ".json");
  if (!text) return fail("resource not found: \"" + std::string(path) + "\"");
  try {
    auto document = std::make_shared<const ContentDocument>(ParseTemplate(std::string(path) + ".json", *text, registry_));
    std::lock_guard lock(cacheMutex_);
    // Another thread may have parsed the same path meanwhile; emplace then keeps the earlier entry
    // and both callers share it. Failures are not stored, so a later call reads the file again.
    return templates_.emplace(std::string(path), std::move(document)).first->second;
  } catch (const ContentError& e) {
    return fail("content " + std::string(e.what()));
  }
}

void Resources::ApplySpec(Node& node, const NodeSpec& spec, const std::string& file, int templateDepth) {
  if (!spec.tag.empty()) node.SetTag(spec.tag);
  node.SetActive(spec.active);  // detached: no callbacks run yet
  Transform& transform = node.transform();
  // Parts of the pose the spec leaves out keep the node's present values, which on a node built
  // from a template are the template's own.
  transform.SetLocalPose(spec.position.value_or(transform.localPosition()),
                         spec.rotation.value_or(transform.localRotation()), spec.scale.value_or(transform.localScale()));
  for (const ComponentSpec& componentSpec : spec.components) {
    Component& component = registry_.Create(componentSpec.type, node);
    const ContentFields fields(componentSpec.fields, file, componentSpec.pointer);
    component.Deserialize(fields);
    if (!fields.Bool("enabled", true)) component.SetEnabled(false);
  }
  for (const NodeSpec& childSpec : spec.children) {
    Node& child = BuildNode(childSpec, file, templateDepth);
    child.SetParent(&node, false);
  }
}

Node& Resources::BuildNode(const NodeSpec& spec, const std::string& file, int templateDepth) {
  if (spec.templatePath.empty()) {
    Node& node = world_.CreateDetachedNode(spec.name);
    try {
      ApplySpec(node, spec, file, templateDepth);
    } catch (...) {
      // The world owns the node, so unwinding alone would leave the half-built tree there.
      world_.DestroyImmediate(node);
      throw;
    }
    return node;
  }
  constexpr int kMaximumTemplateDepth = 16;
  // The depth counts nested includes, not tree levels: Build starts at 0 and each include adds 1,
  // so 16 nested templates build and a 17th raises. Without the limit a template that includes
  // itself would recurse without end.
  if (templateDepth >= kMaximumTemplateDepth)
    throw ContentError(file, spec.pointer + "/template", "templates nest too deeply (a template includes itself?)");
  // The template's own fault goes into this one error: the build's caller reports it once,
  // naming both files, instead of a line for the template and another for what included it.
  std::string why;
  const auto inner = LoadTemplate(spec.templatePath, Quiet::Yes, &why);
  if (!inner)
    throw ContentError(file, spec.pointer + "/template", "cannot load template \"" + spec.templatePath + "\": " + why);
  // The template's tree is built first, under its own file name for error messages. The including
  // spec is then laid over it, so its components and children are added to those of the template.
  Node& node = BuildNode(inner->roots.front(), inner->file, templateDepth + 1);
  try {
    if (!spec.name.empty()) node.SetName(spec.name);
    ApplySpec(node, spec, file, templateDepth);
  } catch (...) {
    world_.DestroyImmediate(node);
    throw;
  }
  return node;
}

Node& Resources::Build(const NodeSpec& spec, const std::string& file) { return BuildNode(spec, file, 0); }

Node* Resources::BuildOrLog(const ContentDocument& document) {
  if (document.roots.empty()) return nullptr;
  try {
    return &Build(document.roots.front(), document.file);
  } catch (const ContentError& e) {
    log::Error("content {}", e.what());
  } catch (const EngineError& e) {
    log::Error("content {}: {}", document.file, e.what());
  }
  return nullptr;
}

Node& Resources::BuildOrRaise(std::string_view path) {
  std::string why;
  if (const auto document = LoadTemplate(path, Quiet::Yes, &why)) {
    try {
      // Caught just below, so this message gains the file name like any other EngineError from the
      // build.
      if (document->roots.empty()) throw EngineError("the template has no node");
      return Build(document->roots.front(), document->file);
    } catch (const ContentError& e) {
      why = "content " + std::string(e.what());
    } catch (const EngineError& e) {
      why = "content " + document->file + ": " + e.what();
    }
  }
  throw EngineError("cannot load template \"" + std::string(path) + "\": " + why);
}

Handle<Node> Resources::Attach(Node& node, Node* parent, bool worldPositionStays) {
  if (parent) {
    node.SetParent(parent, worldPositionStays);
  } else {
    // Attaching a root needs a scene, so one is created and made active when there is none.
    if (!world_.activeScene()) world_.SetActiveScene(world_.CreateScene("Untitled"));
    world_.AttachRoot(node, *world_.activeScene());
  }
  return Handle<Node>(&node);
}

Handle<Node> Resources::Attach(Node& node, const Vec3& position, const Quat& rotation, Node* parent) {
  // Placed before attaching, so components wake at their final pose.
  if (parent) {
    const Transform& p = parent->transform();
    node.transform().SetLocalPosition(p.InverseTransformPoint(position));
    // Removes the parent's turn from the wanted world rotation: with the parent at 90 degrees
    // about y and 120 wanted, the local turn is 30.
    node.transform().SetLocalRotation(glm::inverse(p.rotation()) * rotation);
  } else {
    node.transform().SetLocalPosition(position);
    node.transform().SetLocalRotation(rotation);
  }
  // The local pose already holds the result, so it must be kept as it is; true would keep the
  // detached tree's pose as the world pose instead.
  return Attach(node, parent, false);
}

Handle<Node> Resources::Instantiate(const ContentDocument& document, Node* parent, bool worldPositionStays) {
  Node* node = BuildOrLog(document);
  return node ? Attach(*node, parent, worldPositionStays) : Handle<Node>();
}

Handle<Node> Resources::Instantiate(const ContentDocument& document, const Vec3& position, const Quat& rotation,
                                    Node* parent) {
  Node* node = BuildOrLog(document);
  return node ? Attach(*node, position, rotation, parent) : Handle<Node>();
}

Handle<Node> Resources::Instantiate(std::string_view path, Node* parent, bool worldPositionStays) {
  const auto document = LoadTemplate(path);
  return document ? Instantiate(*document, parent, worldPositionStays) : Handle<Node>();
}

Handle<Node> Resources::Instantiate(std::string_view path, const Vec3& position, const Quat& rotation, Node* parent) {
  const auto document = LoadTemplate(path);
  return document ? Instantiate(*document, position, rotation, parent) : Handle<Node>();
}

Handle<Node> Resources::InstantiateOrRaise(std::string_view path, Node* parent, bool worldPositionStays) {
  // The build finishes or raises before Attach runs, so a failed template never reaches the scene.
  return Attach(BuildOrRaise(path), parent, worldPositionStays);
}

Handle<Node> Resources::InstantiateOrRaise(std::string_view path, const Vec3& position, const Quat& rotation,
                                           Node* parent) {
  return Attach(BuildOrRaise(path), position, rotation, parent);
}

}  // namespace burrow
