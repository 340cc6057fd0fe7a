// Walks a scene document as the engine would build it and gathers its NavGeometry.
#include "navbake.h"

#include "platform/engine/content.h"
#include "platform/engine/resources.h"

#include <fmt/format.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>

namespace burrow::navbake {

// Gathers the triangles and settings that a scene document describes and hands them to Bake.
// BakeScene parses the file, ReadSettings takes the bake options, and CollectGeometry sends a
// Collector down the node tree. For each node the Collector first folds in its templates, then
// adds its shapes in world space, then descends into its children. File names and JSON pointers
// travel along, so an error names the document it came from, be it the scene or a template.
void Geometry::Add(const NavShape& shape, const Mat4& localToWorld) {
  AppendTransformed(shape, localToWorld, vertices, triangles, areas);
}

namespace {

// Counts the chain in which a template's root node itself names a template: 16 links are accepted
// and a 17th is an error.
constexpr int kMaxTemplateDepth = 16;

// Rejects negative, infinite and NaN values. Zero passes only where the caller allows it; cellSize
// and cellHeight do not, since Bake divides by them.
float PositiveSetting(const ContentFields& f, std::string_view key, float fallback, bool allowZero = false) {
  const float v = f.Float(key, fallback);
  if (!std::isfinite(v) || v < 0 || (!allowZero && v == 0)) f.Fail(key, allowZero ? "expected a number >= 0" : "expected a number > 0");
  return v;
}

// One JSON list (components or children) and where it came from, for error pointers.
struct ListRef {
  // Points into a parsed document without owning it, so the scene and the template cache must
  // outlive the list.
  const nlohmann::json* list;
  std::string file;
  std::string pointer;
};

// A node with its templates folded in.
struct NodeView {
  // An empty optional means no node in the template chain set the field, which lets an outer node
  // override only what it writes. The defaults are filled in by Walk.
  std::optional<Vec3> position;
  std::optional<Vec3> rotation;
  std::optional<Vec3> scale;
  bool active = true;
  std::vector<ListRef> components;
  std::vector<ListRef> children;
};

// Holds the state of one walk over a scene: the content roots, the parsed templates and the
// geometry gathered so far.
class Collector {
 public:
  Collector(const std::vector<std::filesystem::path>& roots, std::vector<std::filesystem::path>* inputs)
      : roots_(roots), inputs_(inputs) {}

  void Walk(const nlohmann::json& node, const std::string& file, const std::string& pointer, const Mat4& parent) {
    const NodeView view = Resolve(node, file, pointer, 0);
    // Returning here drops the children along with the node.
    if (!view.active) return;
    // Points are scaled first, then rotated, then moved. Without rotation, a corner at x 0.5 under
    // scale 2 and position 5 lands at 0.5 * 2 + 5 = 6.
    const Mat4 local = glm::translate(Mat4(1), view.position.value_or(Vec3(0))) *
                       glm::mat4_cast(EulerToQuat(view.rotation.value_or(Vec3(0)))) *
                       glm::scale(Mat4(1), view.scale.value_or(Vec3(1)));
    const Mat4 world = parent * local;
    for (const ListRef& ref : view.components)
      for (std::size_t i = 0; i < ref.list->size(); ++i) {
        const auto& component = (*ref.list)[i];
        const std::string at = fmt::format("{}/{}", ref.pointer, i);
        if (!component.is_object()) throw ContentError(ref.file, at, "expected a component object");
        const auto type = component.find("type");
        // Other component types, and those without a type, are passed over unread.
        if (type == component.end() || !type->is_string() || *type != "NavGeometry") continue;
        geometry.Add(ReadNavShape(ContentFields(component, ref.file, at)), world);
      }
    // Children that come from a template are walked with that template's file and pointer, but
    // under this node's world matrix.
    for (const ListRef& ref : view.children)
      for (std::size_t i = 0; i < ref.list->size(); ++i)
        Walk((*ref.list)[i], ref.file, fmt::format("{}/{}", ref.pointer, i), world);
  }

  Geometry geometry;

 private:
  // Builds a node's view from the inside out: the template is resolved first, recursively, and
  // this node's own fields are then laid over it. A template with position x 1 and scale 2, used
  // by a node that sets only position x 4, yields x 4 and scale 2.
  NodeView Resolve(const nlohmann::json& node, const std::string& file, const std::string& pointer, int depth) {
    if (!node.is_object()) throw ContentError(file, pointer, "expected a node object");
    const ContentFields f(node, file, pointer);
    NodeView view;
    if (f.Has("template")) {
      if (depth >= kMaxTemplateDepth)
        throw ContentError(file, f.PointerTo("template"), "templates nest too deeply (a template includes itself?)");
      const std::string path = f.String("template");
      const auto& [templateFile, document] = Template(path, f);
      view = Resolve(document, templateFile, "", depth + 1);
    }
    if (f.Has("position")) view.position = f.Vector3("position", Vec3(0));
    if (f.Has("rotation")) view.rotation = f.Vector3("rotation", Vec3(0));
    if (f.Has("scale")) view.scale = f.Vector3("scale", Vec3(1));
    if (f.Has("active")) view.active = f.Bool("active", true);
    // Lists are appended and not replaced, so the template's components and children come before
    // the node's own.
    const auto list = [&](const char* key, std::vector<ListRef>& into) {
      const auto it = node.find(key);
      if (it == node.end()) return;
      if (!it->is_array()) f.Fail(key, "expected an array");
      into.push_back({&*it, file, f.PointerTo(key)});
    };
    list("components", view.components);
    list("children", view.children);
    return view;
  }

  // Returns the parsed template, loading it on first use. Later uses come from the cache, so a
  // template is listed once in the inputs however many nodes share it.
  const std::pair<std::string, nlohmann::json>& Template(const std::string& path, const ContentFields& f) {
    if (const auto it = templates_.find(path); it != templates_.end()) return it->second;
    // Checked before the path is joined to a root, because it comes straight from the document.
    if (!IsSafeResourcePath(path)) f.Fail("template", "not a resource path inside the content root");
    for (const auto& root : roots_) {
      const std::filesystem::path candidate = root / (path + ".json");
      std::ifstream in(candidate, std::ios::binary);
      // A file that cannot be opened just moves the search to the next root. One that opens but
      // does not parse ends it with an error.
      if (!in) continue;
      std::stringstream text;
      text << in.rdbuf();
      nlohmann::json document = nlohmann::json::parse(text.str(), nullptr, false);
      if (document.is_discarded()) throw ContentError(candidate.string(), "", "not valid JSON");
      if (inputs_) inputs_->push_back(candidate);
      return templates_.emplace(path, std::pair{candidate.string(), std::move(document)}).first->second;
    }
    f.Fail("template", fmt::format("template \"{}\" is not in any content root", path));
  }

  const std::vector<std::filesystem::path>& roots_;
  std::vector<std::filesystem::path>* inputs_;
  // ListRefs point into these documents. A std::map leaves existing entries in place when new ones
  // are added, so the pointers stay valid while more templates load.
  std::map<std::string, std::pair<std::string, nlohmann::json>> templates_;
};

}  // namespace

// Starts from the defaults and returns them unchanged when "settings" or "navigation" is absent.
// Each field passes its current value as the fallback, so a partial block changes only what it
// names.
Settings ReadSettings(const nlohmann::json& scene, const std::string& file) {
  Settings s;
  if (!scene.is_object()) throw ContentError(file, "", "a scene must be an object");
  const auto settings = scene.find("settings");
  if (settings == scene.end()) return s;
  const ContentFields outer(*settings, file, "/settings");
  if (!settings->is_object()) throw ContentError(file, "/settings", "expected an object");
  if (!outer.Has("navigation")) return s;
  const ContentFields f = outer.Object("navigation");
  s.agentRadius = PositiveSetting(f, "agentRadius", s.agentRadius, true);
  s.agentHeight = PositiveSetting(f, "agentHeight", s.agentHeight);
  s.agentClimb = PositiveSetting(f, "agentClimb", s.agentClimb, true);
  s.agentSlope = PositiveSetting(f, "agentSlope", s.agentSlope, true);
  // Below 90 degrees the cosine that Bake compares against stays positive, so only faces that
  // point upwards can pass.
  if (s.agentSlope >= 90) f.Fail("agentSlope", "expected degrees below 90");
  s.cellSize = PositiveSetting(f, "cellSize", s.cellSize);
  s.cellHeight = PositiveSetting(f, "cellHeight", s.cellHeight);
  s.tiled = f.Bool("tiled", s.tiled);
  s.tileSize = PositiveSetting(f, "tileSize", s.tileSize);
  s.regionMinArea = PositiveSetting(f, "regionMinArea", s.regionMinArea, true);
  s.regionMergeArea = PositiveSetting(f, "regionMergeArea", s.regionMergeArea, true);
  s.edgeMaxLength = PositiveSetting(f, "edgeMaxLength", s.edgeMaxLength, true);
  s.edgeMaxError = PositiveSetting(f, "edgeMaxError", s.edgeMaxError, true);
  s.detailSampleDistance = PositiveSetting(f, "detailSampleDistance", s.detailSampleDistance, true);
  s.detailSampleMaxError = PositiveSetting(f, "detailSampleMaxError", s.detailSampleMaxError, true);
  // Applies to tiled bakes only, as a solo bake ignores tileSize. With 0.1 m cells the smallest
  // tile is 0.8 m.
  if (s.tiled && s.tileSize < s.cellSize * 8) f.Fail("tileSize", "expected at least 8 cells per tile");
  return s;
}

Geometry CollectGeometry(const nlohmann::json& scene, const std::string& file,
                         const std::vector<std::filesystem::path>& contentRoots,
                         std::vector<std::filesystem::path>* inputs) {
  if (!scene.is_object()) throw ContentError(file, "", "a scene must be an object");
  const auto nodes = scene.find("nodes");
  if (nodes == scene.end() || !nodes->is_array()) throw ContentError(file, "/nodes", "a scene needs an array \"nodes\"");
  Collector collector(contentRoots, inputs);
  // Top-level nodes have no parent, so they start from the identity matrix.
  for (std::size_t i = 0; i < nodes->size(); ++i) collector.Walk((*nodes)[i], file, fmt::format("/nodes/{}", i), Mat4(1));
  // A member is not moved out implicitly on return; without std::move the vectors would be copied.
  return std::move(collector.geometry);
}

SceneBake BakeScene(const std::filesystem::path& sceneFile, const std::vector<std::filesystem::path>& contentRoots) {
  std::ifstream in(sceneFile, std::ios::binary);
  if (!in) throw EngineError(fmt::format("{}: cannot open the scene", sceneFile.string()));
  std::stringstream text;
  text << in.rdbuf();
  const std::string file = sceneFile.string();
  const nlohmann::json scene = nlohmann::json::parse(text.str(), nullptr, false);
  if (scene.is_discarded()) throw ContentError(file, "", "not valid JSON");
  SceneBake result;
  // The scene goes in first, and CollectGeometry appends the templates after it.
  result.inputs.push_back(sceneFile);
  const Settings settings = ReadSettings(scene, file);
  const Geometry geometry = CollectGeometry(scene, file, contentRoots, &result.inputs);
  try {
    result.bytes = Bake(geometry, settings);
  } catch (const ContentError&) {
    // A ContentError already names its file and field, so it goes on untouched. The handler below
    // adds the scene's name to the other engine errors, since Bake sees only triangles and
    // settings.
    throw;
  } catch (const EngineError& e) {
    throw EngineError(fmt::format("{}: {}", file, e.what()));
  }
  return result;
}

}  // namespace burrow::navbake
