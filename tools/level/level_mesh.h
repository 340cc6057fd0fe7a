// The look of the level: every surface that is drawn, as a few static meshes per part of the
// level (its shell, its furniture) with one submesh per material. Shapes are given in world metres, so texture
// coordinates follow the world (a plank is as wide on every floor) and faces are cut into
// cells small enough for the baked light to vary across a room. The boxes that collide and
// carry the navmesh stay separate nodes and are not drawn; this mesh is only looked at.
//
// Each vertex carries a colour: rgb is the part's tint (sRGB) times the baked light of the
// place (linear, encoded to sRGB: rooms dim away from their windows), alpha the ambient
// occlusion (1 open, 0 shut in:
// corners, under furniture, where things meet the floor). Both come from `Bake`, which casts
// a fixed set of rays from every vertex against the boxes marked as occluders, so the same
// shapes always give the same bytes.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace burrow::level {

// How a material's texture lies on a surface, and what it is drawn with: materials that share
// a texture share one drawn material (`surface`), their colour going into the vertex tint, so
// a part costs a draw per texture rather than one per paint.
struct SurfaceMapping {
  float tile = 1;         // metres per repeat of the texture; 0: once over each face of a shape
  bool turn = false;      // a quarter turn (vertical boards from a tile of horizontal ones)
  glm::vec3 colour{1};    // sRGB, multiplies the tint
  std::string surface;    // the material drawn; empty: the material itself
};

// Which of a part's meshes a shape goes into. The shell (floors, walls, ceilings, stairs) is
// lit by the bake and the sun alike and casts into no shadow map, so a room is not half in
// the shade of its own walls; furniture casts. The house's outside (outer faces, roof) is one
// mesh of its own that casts onto the lawn.
enum class Layer { Shell, Furniture, Outside };
// Indoors the bake lights a room from its windows and fills what the sun does not reach.
enum class Place { Indoors, Outdoors };

struct ShapeOptions {
  float bevel = 0;        // chamfer on every edge, metres
  bool round = false;     // the chamfers shade as rounded (cushions), not as crisp edges
  glm::vec3 tint{1};      // multiplies the material's colour
  bool occludes = true;   // casts baked occlusion on what is near
  float cell = 0;         // the largest face cell, metres (0: whole faces)
  unsigned faces = 0x3f;  // +x, -x, +y, -y, +z, -z: bit 0 .. 5
  Layer layer = Layer::Furniture;
};

constexpr unsigned kNoBottom = 0x3f & ~(1u << 3);
constexpr unsigned kTopOnly = 1u << 2;

// A window the baked light comes in through, as a centre and the way it looks into the room.
struct LightOpening {
  glm::vec3 centre;
  glm::vec2 size;  // width, height
};

class LevelMesh {
 public:
  explicit LevelMesh(std::map<std::string, SurfaceMapping> mappings) : mappings_(std::move(mappings)) {}

  // Shapes that follow belong to this part of the level: its shell goes into the mesh
  // "<part>Shell", its furniture into "<part>Furniture"; the outside goes into "Exterior".
  void Begin(const std::string& part, Place place);
  // The way the sun's light travels (the battle's sun), for the fill indoors.
  void SetSun(const glm::vec3& direction) { sun_ = direction; }
  // A box of `size` centred at `centre`, turned by `euler` (degrees, z then x then y) and
  // then placed by `parent` (for shapes under a scaled group).
  void Box(const std::string& material, const glm::vec3& centre, const glm::vec3& size, const ShapeOptions& options = {},
           const glm::vec3& euler = glm::vec3(0), const glm::mat4& parent = glm::mat4(1));
  // A round column from `base` up `height`, radius `bottom` at its foot and `top` at its head.
  void Column(const std::string& material, const glm::vec3& base, float height, float bottom, float top, int segments,
              const ShapeOptions& options = {});
  // An ellipsoid of half sizes `radii` (foliage, beanbags).
  void Blob(const std::string& material, const glm::vec3& centre, const glm::vec3& radii, int segments,
            const ShapeOptions& options = {});
  void AddWindow(const LightOpening& window) { windows_.push_back(window); }

  // Computes every vertex's colour from the occluders, windows and the sun. The colours are
  // divided by kHeadroom (the drawn materials multiply them back), so the bake can lighten a
  // surface past its paint as well as darken it.
  void Bake();
  static constexpr float kHeadroom = 1.5f;

  // Writes <dir>/<name>.gltf and its buffer <name>.bin; false when a file cannot be written.
  bool Write(const std::filesystem::path& dir, const std::string& name) const;
  // The materials of mesh `mesh`, in the order of its submeshes.
  std::vector<std::string> Materials(const std::string& mesh) const;
  std::vector<std::string> MeshNames() const;
  // Whether mesh `mesh` darkens what lies behind it from the sun.
  bool CastsShadows(const std::string& mesh) const;

  struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    glm::vec3 tint;
    glm::vec4 colour{1};
  };
  struct Batch {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
  };
  // Mesh name, then material: the geometry so far.
  const std::map<std::string, std::map<std::string, Batch>>& meshes() const { return meshes_; }
  std::size_t vertexCount() const;

 private:
  struct Occluder {
    glm::mat4 toUnit;  // world to the unit cube centred on the origin
    glm::vec3 low, high;  // world bounds
  };
  Batch& Current(const std::string& material, Layer layer);
  const SurfaceMapping& Mapping(const std::string& material) const;
  glm::vec3 Tint(const std::string& material, const ShapeOptions& options) const {
    return options.tint * Mapping(material).colour;
  }
  glm::vec2 Uv(const std::string& material, const glm::vec3& world, const glm::vec3& worldFace, const glm::vec2& fit) const;
  // Adds the polygon a-b-c(-d) wound to face `outward` (world).
  void Emit(Batch& batch, const std::vector<Vertex>& corners, const glm::vec3& outward);
  float Trace(const glm::vec3& origin, const glm::vec3& direction, float reach,
              const std::vector<const Occluder*>& candidates) const;
  void AddOccluder(const glm::mat4& unitToWorld);

  std::map<std::string, SurfaceMapping> mappings_;
  std::map<std::string, std::map<std::string, Batch>> meshes_;
  struct MeshKind {
    Layer layer;
    bool indoors;
  };
  std::map<std::string, MeshKind> kinds_;
  std::string current_;
  Place place_ = Place::Outdoors;
  glm::vec3 sun_{0};
  std::vector<Occluder> occluders_;
  std::vector<LightOpening> windows_;
};

}  // namespace burrow::level
