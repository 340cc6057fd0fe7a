// Meshes for the generated models, built in engine space (left-handed, y up; a model that is
// placed with Euler (-90, 0, 0) is built with z up and its front towards -y). Triangles wind
// clockwise seen from the front, as the renderer expects. A mesh is a list of parts, one
// material each.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_precision.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace burrow::models {

struct Part {
  std::string material;  // the part's role, e.g. "Glaze": the template picks the material
  glm::vec4 colour{1};   // a suggestion for the material's colour
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<std::uint32_t> indices;
  // Skinned models only: up to four bones that move each vertex and their weights (summing
  // to one); a rigid part has one bone at weight one.
  std::vector<glm::u16vec4> joints;
  std::vector<glm::vec4> weights;

  void Append(const Part& other, const glm::mat4& transform = glm::mat4(1));
  // Flips a part built inside out (a lathe profile walked the other way).
  void FlipFaces();
};

// A bone of a skinned model; bones are listed parents first, and `position` is the bind
// pose relative to the parent (bones carry no rotation at bind).
struct Bone {
  std::string name;
  int parent = -1;
  glm::vec3 position{0};
};

struct Model {
  std::string name;
  std::vector<Part> parts;
  std::vector<Bone> bones;  // empty for a static model

  // Where bone `index` sits in model space at bind.
  glm::vec3 BindPosition(int index) const;
};

// A point of a lathe profile: radius from the axis and height along it.
struct ProfilePoint {
  float radius;
  float height;
};

// Surface of revolution about the z axis; the profile runs from bottom to top along the
// outside, so faces look away from the axis. `segments` 4 or 8 give angular shapes.
// Normals are smooth around and along the profile unless `hardProfile` is set, which gives
// each profile step its own ring of vertices (crisp rims and lids).
Part Lathe(const std::vector<ProfilePoint>& profile, int segments, bool hardProfile = false);

// A UV sphere about the origin (a lathe of a half circle).
Part Sphere(float radius, int segments = 20);

// Axis-aligned box with flat faces.
Part Box(const glm::vec3& centre, const glm::vec3& size);

// A box whose edges and corners are rounded over `radius` (clamped to half the smallest side),
// with smooth normals round the bevels and flat faces between.
Part RoundedBox(const glm::vec3& centre, const glm::vec3& size, float radius);

// A convex outline in the xy plane (either winding) pushed out along z from `zNear` to
// `zFar`, with flat faces and sharp edges.
Part Prism(const std::vector<glm::vec2>& outline, float zNear, float zFar);

// A tube of `radius` along a polyline (handles and spouts), capped at both ends.
Part Tube(const std::vector<glm::vec3>& path, float radius, int segments);

// Points along a circular arc in the plane spanned by `u` and `v` around `centre`.
std::vector<glm::vec3> Arc(const glm::vec3& centre, const glm::vec3& u, const glm::vec3& v, float radius,
                           float fromDegrees, float toDegrees, int steps);

// Smooth normals from the faces, after a part has been reshaped vertex by vertex.
void RecomputeNormals(Part& part);

// Shapes are built about the origin; these place and label them.
inline glm::mat4 At(float x, float y, float z) { return glm::translate(glm::mat4(1), {x, y, z}); }
Part Placed(const Part& part, const glm::mat4& transform);
Part Coloured(Part part, std::string material, const glm::vec4& colour);

// The part moved wholly by `bone`.
Part Rigged(Part part, int bone);

// Merges parts of the same material into one (fewer submeshes, fewer draw calls).
Model Merge(std::string name, const std::vector<Part>& parts);

}  // namespace burrow::models
