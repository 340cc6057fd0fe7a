// The one file that compiles the stb image codecs (static, so other modules may keep their
// own copy without clashing at link time). tinygltf itself is Debian's shared library, which
// the animation module links too: one implementation in the process. Textures are PNG: the
// other readers are not compiled in (the 16-bit PGM one reads past its own buffer).
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <stb_image.h>
#include <stb_image_write.h>
#include <tiny_gltf.h>
#pragma GCC diagnostic pop

#include "platform/gltf/gltf_file.h"
#include "platform/render/gltf_mesh.h"
#include "platform/render/image_io.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace burrow {
namespace {

// Mirrors x: the change of handedness between glTF and the engine.
const Mat4 kMirrorX = glm::scale(Mat4(1), Vec3(-1, 1, 1));

// Reads `components` floats per element from an accessor, converting normalised integers;
// raises GltfError text on any range problem so a bad file never reads out of bounds.
class AccessorReader {
 public:
  // Settles everything that could go wrong before any element is read: Component and Index do no
  // range checks of their own and rely on the checks made here. Throws on the first problem, so a
  // reader that exists covers count() whole elements inside the buffer.
  AccessorReader(const tinygltf::Model& model, int index, int components) {
    if (index < 0 || index >= static_cast<int>(model.accessors.size())) throw std::runtime_error("accessor out of range");
    accessor_ = &model.accessors[static_cast<std::size_t>(index)];
    // Callers loop over a fixed number of components, so a narrower accessor would let Component
    // run into the next element or past the last one.
    if (tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor_->type)) != components)
      throw std::runtime_error(fmt::format("accessor {} has {} components, expected {}", index,
                                           tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor_->type)),
                                           components));
    if (accessor_->sparse.isSparse) throw std::runtime_error("sparse accessors are not supported");
    const int bv = accessor_->bufferView;
    if (bv < 0 || bv >= static_cast<int>(model.bufferViews.size())) throw std::runtime_error("buffer view out of range");
    const auto& view = model.bufferViews[static_cast<std::size_t>(bv)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size())) throw std::runtime_error("buffer out of range");
    const auto& buffer = model.buffers[static_cast<std::size_t>(view.buffer)];
    componentSize_ = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(accessor_->componentType));
    // Also keeps the element size above zero, which the division by the stride further down
    // depends on.
    if (componentSize_ <= 0) throw std::runtime_error("bad component type");
    components_ = components;
    const std::size_t element = static_cast<std::size_t>(componentSize_) * static_cast<std::size_t>(components);
    // A zero byteStride means tightly packed in glTF, so the step is then the element size itself.
    stride_ = view.byteStride ? view.byteStride : element;
    count_ = accessor_->count;
    // Each sum is checked before it is formed: offsets near 2^64 must not wrap into range.
    const std::size_t size = buffer.data.size();
    if (view.byteOffset > size || view.byteLength > size - view.byteOffset)
      throw std::runtime_error(fmt::format("buffer view {} lies outside its buffer", bv));
    if (count_ > 0 && count_ - 1 > (std::numeric_limits<std::size_t>::max() - element) / stride_)
      throw std::runtime_error(fmt::format("accessor {} has too many elements", index));
    // The last element needs only its own bytes, not a full stride. Ten 12-byte positions at
    // stride 16 need 16 * 9 + 12 = 156 bytes, not 160, and interleaved data often ends just there.
    const std::size_t needed = count_ == 0 ? 0 : stride_ * (count_ - 1) + element;
    if (accessor_->byteOffset > view.byteLength || needed > view.byteLength - accessor_->byteOffset)
      throw std::runtime_error(fmt::format("accessor {} runs past its buffer", index));
    data_ = buffer.data.data() + view.byteOffset + accessor_->byteOffset;
  }

  std::size_t count() const { return count_; }

  // The caller keeps `element` below count() and `component` below the count given to the
  // constructor. Multi-byte values go through memcpy because nothing guarantees that the address
  // is aligned for them.
  float Component(std::size_t element, int component) const {
    const unsigned char* p = data_ + element * stride_ + static_cast<std::size_t>(component * componentSize_);
    const bool normalised = accessor_->normalized;
    switch (accessor_->componentType) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT: {
        float v;
        std::memcpy(&v, p, 4);
        return v;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return normalised ? *p / 255.0f : *p;
      case TINYGLTF_COMPONENT_TYPE_BYTE: {
        const auto v = static_cast<std::int8_t>(*p);
        // Signed types have one more negative value than positive: -128 / 127 is about -1.008, so
        // the result is held at -1. The short case does the same for -32768.
        return normalised ? std::max(v / 127.0f, -1.0f) : v;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t v;
        std::memcpy(&v, p, 2);
        return normalised ? v / 65535.0f : v;
      }
      case TINYGLTF_COMPONENT_TYPE_SHORT: {
        std::int16_t v;
        std::memcpy(&v, p, 2);
        return normalised ? std::max(v / 32767.0f, -1.0f) : v;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return static_cast<float>(v);
      }
      default: throw std::runtime_error("bad component type");
    }
  }

  // Reads an index as an integer from start to end. Going through Component would round large
  // ones, since a float holds whole numbers exactly only up to 2^24: 16777217 would come back as
  // 16777216.
  std::uint32_t Index(std::size_t element) const {
    const unsigned char* p = data_ + element * stride_;
    switch (accessor_->componentType) {
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return *p;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
      }
      default: throw std::runtime_error("indices must be unsigned integers");
    }
  }

 private:
  // Points into the model, as data_ does, so a reader must not outlive the model or see its
  // accessors or buffers resized.
  const tinygltf::Accessor* accessor_ = nullptr;
  const unsigned char* data_ = nullptr;
  std::size_t stride_ = 0;
  std::size_t count_ = 0;
  int componentSize_ = 0;
  int components_ = 0;
};

// Returns the accessor index, or -1 when the attribute is absent. The file can hold a bad index
// too, which AccessorReader then refuses.
int FindAttribute(const tinygltf::Primitive& primitive, const char* name) {
  const auto it = primitive.attributes.find(name);
  return it == primitive.attributes.end() ? -1 : it->second;
}

int SelectMesh(const tinygltf::Model& model, std::string_view selector) {
  if (model.meshes.empty()) throw std::runtime_error("the file has no mesh");
  if (selector.empty()) return 0;
  int index = -1;
  const auto [end, error] = std::from_chars(selector.data(), selector.data() + selector.size(), index);
  // Counts as an index only if the whole selector was a number: "3" is mesh 3, while "3_rock"
  // falls through to the name search. A mesh whose name is itself a plain number can therefore be
  // picked only by its index.
  if (error == std::errc() && end == selector.data() + selector.size()) {
    if (index < 0 || index >= static_cast<int>(model.meshes.size()))
      throw std::runtime_error(fmt::format("no mesh #{} (the file has {})", index, model.meshes.size()));
    return index;
  }
  // With duplicate names the first mesh wins.
  for (std::size_t i = 0; i < model.meshes.size(); ++i)
    if (model.meshes[i].name == selector) return static_cast<int>(i);
  throw std::runtime_error(fmt::format("no mesh named \"{}\"", selector));
}

// Adds one primitive to the end of the mesh's shared arrays and records its index range as a
// submesh. The optional arrays, colors and skin, are either empty or as long as the vertices, so
// each branch below must keep them in step. A throw can leave the mesh half extended, and the
// caller then has to drop it.
void AppendPrimitive(const tinygltf::Model& model, const tinygltf::Primitive& primitive, Mesh& mesh) {
  // Triangles are glTF's default mode, so an unset mode of -1 is accepted as well.
  if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1)
    throw std::runtime_error("only triangle primitives are supported");
  const int positionIndex = FindAttribute(primitive, "POSITION");
  if (positionIndex < 0) throw std::runtime_error("a primitive has no POSITION");
  AccessorReader positions(model, positionIndex, 3);
  // Vertices of earlier primitives come first. The file's indices count from zero within each
  // primitive, so `base` is added to them: with 100 vertices already present, index 5 becomes 105.
  const std::size_t base = mesh.vertices.size();
  const std::size_t count = positions.count();
  mesh.vertices.resize(base + count);
  for (std::size_t i = 0; i < count; ++i)
    mesh.vertices[base + i].position = {-positions.Component(i, 0), positions.Component(i, 1), positions.Component(i, 2)};

  const int normalIndex = FindAttribute(primitive, "NORMAL");
  if (normalIndex >= 0) {
    AccessorReader normals(model, normalIndex, 3);
    if (normals.count() != count) throw std::runtime_error("NORMAL count differs from POSITION");
    for (std::size_t i = 0; i < count; ++i) {
      const Vec3 n{-normals.Component(i, 0), normals.Component(i, 1), normals.Component(i, 2)};
      const float length = glm::length(n);
      // A zero-length normal would divide to NaN, so it becomes straight up instead.
      mesh.vertices[base + i].normal = length > 1e-6f ? n / length : Vec3(0, 1, 0);
    }
  }
  const int uvIndex = FindAttribute(primitive, "TEXCOORD_0");
  if (uvIndex >= 0) {
    AccessorReader uvs(model, uvIndex, 2);
    if (uvs.count() != count) throw std::runtime_error("TEXCOORD_0 count differs from POSITION");
    // glTF's v runs down the image; GL's up.
    for (std::size_t i = 0; i < count; ++i) mesh.vertices[base + i].uv = {uvs.Component(i, 0), 1.0f - uvs.Component(i, 1)};
  }
  const int colorIndex = FindAttribute(primitive, "COLOR_0");
  // Earlier primitives may have had no colours. If this is the first one with them, the vertices
  // before `base` are filled with white, which leaves their look unchanged under multiplication.
  // Otherwise the array already has `base` entries and nothing happens.
  if (colorIndex >= 0 || !mesh.colors.empty()) mesh.colors.resize(base, Vec4(1));
  if (colorIndex >= 0) {
    // RGB or RGBA, float or normalised unsigned byte or short; a missing alpha is open.
    if (colorIndex >= static_cast<int>(model.accessors.size())) throw std::runtime_error("accessor out of range");
    const auto& accessor = model.accessors[static_cast<std::size_t>(colorIndex)];
    // Any type other than VEC3 is treated as four components, and the reader's own check then
    // rejects what is not VEC4.
    const int components = accessor.type == TINYGLTF_TYPE_VEC3 ? 3 : 4;
    const int type = accessor.componentType;
    if (type != TINYGLTF_COMPONENT_TYPE_FLOAT &&
        !(accessor.normalized && (type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE || type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT)))
      throw std::runtime_error("COLOR_0 must be float or normalised unsigned byte or short");
    AccessorReader colors(model, colorIndex, components);
    if (colors.count() != count) throw std::runtime_error("COLOR_0 count differs from POSITION");
    mesh.colors.resize(base + count);
    for (std::size_t i = 0; i < count; ++i) {
      Vec4 c(1);
      for (int k = 0; k < components; ++k) c[k] = std::clamp(colors.Component(i, k), 0.0f, 1.0f);
      mesh.colors[base + i] = c;
    }
  } else if (!mesh.colors.empty()) {
    // A primitive without colours in a mesh that has them gets white, so that colors stays
    // parallel to vertices.
    mesh.colors.resize(base + count, Vec4(1));
  }
  const int jointsIndex = FindAttribute(primitive, "JOINTS_0");
  const int weightsIndex = FindAttribute(primitive, "WEIGHTS_0");
  // Joints and weights mean nothing without each other, so a primitive with only one of the two is
  // handled as having no skin data.
  if (jointsIndex >= 0 && weightsIndex >= 0) {
    AccessorReader joints(model, jointsIndex, 4);
    AccessorReader weights(model, weightsIndex, 4);
    if (joints.count() != count || weights.count() != count) throw std::runtime_error("skin attribute counts differ");
    mesh.skin.resize(base + count);
    for (std::size_t i = 0; i < count; ++i) {
      BoneWeights& w = mesh.skin[base + i];
      float sum = 0;
      for (int c = 0; c < 4; ++c) {
        const float bone = joints.Component(i, c);
        // Written as a negated range so that NaN fails too. The upper bound is what the 16-bit
        // bone index can hold; whether the bone exists is checked later in ReadSkin.
        if (!(bone >= 0 && bone <= 65535)) throw std::runtime_error("a joint index is out of range");
        w.bones[c] = static_cast<std::uint16_t>(bone);
        w.weights[c] = std::max(weights.Component(i, c), 0.0f);
        sum += w.weights[c];
      }
      // Weights are scaled to sum to one: 0.5 and 0.25 become 2/3 and 1/3. If all four are zero,
      // the vertex follows its first listed joint fully instead of dividing by zero.
      w.weights = sum > 0 ? w.weights / sum : Vec4(1, 0, 0, 0);
    }
  } else if (!mesh.skin.empty()) {
    mesh.skin.resize(base + count);
  }

  SubMesh sub;
  sub.firstIndex = static_cast<std::uint32_t>(mesh.indices.size());
  if (primitive.indices >= 0) {
    AccessorReader indices(model, primitive.indices, 1);
    for (std::size_t i = 0; i < indices.count(); ++i) {
      const std::uint32_t index = indices.Index(i);
      // Compared with this primitive's own count before `base` is added, so an index cannot reach
      // beyond the vertices just appended.
      if (index >= count) throw std::runtime_error("an index points past the vertices");
      mesh.indices.push_back(static_cast<std::uint32_t>(base) + index);
    }
  } else {
    // Without an index accessor, each run of three vertices is a triangle, so consecutive indices
    // are generated and later steps need only one path.
    for (std::size_t i = 0; i < count; ++i) mesh.indices.push_back(static_cast<std::uint32_t>(base + i));
  }
  sub.indexCount = static_cast<std::uint32_t>(mesh.indices.size()) - sub.firstIndex;
  // Must come before the corner swap, which walks the indices in threes and would leave a partial
  // triangle unswapped.
  if (sub.indexCount % 3 != 0) throw std::runtime_error("index count is not a multiple of three");
  // The mirror turned every front face around; swapping two corners turns it back.
  for (std::size_t i = sub.firstIndex; i + 2 < mesh.indices.size(); i += 3) std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
  mesh.submeshes.push_back(sub);

  // Has to wait until the indices are in place and swapped, because the direction of a face normal
  // follows from the winding.
  if (normalIndex < 0) {
    // Area-weighted face normals summed per vertex; the mirror made the winding ours.
    for (std::size_t v = base; v < base + count; ++v) mesh.vertices[v].normal = Vec3(0);
    for (std::size_t i = sub.firstIndex; i + 2 < mesh.indices.size(); i += 3) {
      auto& a = mesh.vertices[mesh.indices[i]];
      auto& b = mesh.vertices[mesh.indices[i + 1]];
      auto& c = mesh.vertices[mesh.indices[i + 2]];
      // The cross product's length is twice the triangle's area, which gives the weighting. A glTF
      // triangle (0,0,0), (1,0,0), (0,1,0) faces +z; mirrored and swapped it is (0,0,0), (0,1,0),
      // (-1,0,0), whose cross product is still (0,0,1).
      const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
      a.normal += face;
      b.normal += face;
      c.normal += face;
    }
    for (std::size_t v = base; v < base + count; ++v) {
      // Catches vertices that no triangle uses and those with only degenerate ones. The limit is
      // lower than for file normals because these lengths scale with area: a right triangle with
      // sides of 0.001 yields just 1e-6.
      const float length = glm::length(mesh.vertices[v].normal);
      mesh.vertices[v].normal = length > 1e-9f ? mesh.vertices[v].normal / length : Vec3(0, 1, 0);
    }
  }
}

// Fills in bone names and bind matrices in the order of the skin's joint list, which is the order
// that the vertices' bone numbers refer to. Must run after all primitives are appended, since it
// ends by checking every vertex against that list.
void ReadSkin(const tinygltf::Model& model, int meshIndex, Mesh& mesh) {
  const tinygltf::Skin* skin = nullptr;
  for (const auto& node : model.nodes)
    if (node.mesh == meshIndex && node.skin >= 0 && node.skin < static_cast<int>(model.skins.size())) {
      skin = &model.skins[static_cast<std::size_t>(node.skin)];
      break;
    }
  if (!skin) {
    // No node gives this mesh a skin, so the joint numbers refer to nothing and the mesh becomes a
    // rigid one.
    mesh.skin.clear();
    return;
  }
  for (const int joint : skin->joints) {
    if (joint < 0 || joint >= static_cast<int>(model.nodes.size())) throw std::runtime_error("skin joint out of range");
    mesh.boneNames.push_back(model.nodes[static_cast<std::size_t>(joint)].name);
  }
  // glTF lets a skin omit its inverse bind matrices, and identity is then the meaning.
  mesh.inverseBindMatrices.assign(mesh.boneNames.size(), Mat4(1));
  if (skin->inverseBindMatrices >= 0) {
    AccessorReader matrices(model, skin->inverseBindMatrices, 16);
    if (matrices.count() < mesh.boneNames.size()) throw std::runtime_error("too few inverse bind matrices");
    for (std::size_t b = 0; b < mesh.boneNames.size(); ++b) {
      Mat4 m;
      // Both glTF and glm store matrices by column: component 13 goes to m[3][1], the y
      // translation.
      for (int c = 0; c < 16; ++c) m[c / 4][c % 4] = matrices.Component(b, c);
      // The mirror is its own inverse, so wrapping the matrix in it gives the same transform for
      // mirrored positions. A translation of (2, 3, 4) becomes (-2, 3, 4).
      mesh.inverseBindMatrices[b] = kMirrorX * m * kMirrorX;
    }
  }
  // Only influences with some weight are checked, so unused slots may hold any number.
  for (const auto& w : mesh.skin)
    for (int c = 0; c < 4; ++c)
      if (w.weights[c] > 0 && w.bones[c] >= mesh.boneNames.size()) throw std::runtime_error("a vertex names a bone the skin lacks");
}

}  // namespace

// The helpers report trouble by throwing. Everything is caught here and returned as a GltfError
// that starts with the file's path, and the partly built mesh goes away with the try block.
std::variant<Mesh, GltfError> LoadGltfMesh(const std::filesystem::path& file, const std::filesystem::path& root,
                                           std::string_view selector) {
  tinygltf::Model model;
  std::string error;
  if (!ReadGltfModel(file, root, model, error)) return GltfError{fmt::format("{}: {}", file.string(), error)};
  try {
    const int meshIndex = SelectMesh(model, selector);
    const auto& source = model.meshes[static_cast<std::size_t>(meshIndex)];
    Mesh mesh;
    mesh.name = source.name;
    for (const auto& primitive : source.primitives) {
      // Gives the vertices of earlier, unskinned primitives default skin entries as soon as one
      // primitive has joints, so the skin array is as long as the vertices before the next append.
      if (!mesh.skin.empty() || FindAttribute(primitive, "JOINTS_0") >= 0) mesh.skin.resize(mesh.vertices.size());
      AppendPrimitive(model, primitive, mesh);
    }
    ReadSkin(model, meshIndex, mesh);
    mesh.Finish();
    return mesh;
  } catch (const std::exception& e) {
    return GltfError{fmt::format("{}: {}", file.string(), e.what())};
  }
}

std::optional<Bitmap> LoadImageRgba(const std::filesystem::path& file, std::string* error, int maxSide) {
  int width = 0;
  int height = 0;
  int channels = 0;
  // A header that cannot be read is not an error yet: stbi_load below fails on it as well and
  // supplies the reason.
  if (stbi_info(file.string().c_str(), &width, &height, &channels)) {
    // llabs takes a long long, so even the smallest int has an absolute value here.
    const long long across = std::llabs(width);
    const long long down = std::llabs(height);
    if (across > maxSide || down > maxSide) {
      if (error) *error = fmt::format("{}x{} is too large (at most {} a side)", across, down, maxSide);
      return std::nullopt;
    }
  }
  // The final 4 asks for RGBA whatever the file holds. `channels` still receives the file's own
  // count, which is why it is not copied into the bitmap.
  stbi_uc* data = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
  if (!data) {
    // stb_image leaves the reason empty for some damaged files.
    const char* reason = stbi_failure_reason();
    if (error) *error = reason && *reason ? reason : "cannot be decoded";
    return std::nullopt;
  }
  Bitmap image;
  image.width = width;
  image.height = height;
  image.channels = 4;
  // The size is multiplied as size_t because a caller may raise maxSide: 30000 x 30000 x 4 is 3.6
  // billion, more than an int holds.
  image.pixels.assign(data, data + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  stbi_image_free(data);
  return image;
}

bool WritePng(const std::filesystem::path& file, const Bitmap& image, std::string* error) {
  // A negative side would turn into a huge number here, but the test below rejects it whatever the
  // product is.
  const std::size_t expected =
      static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * static_cast<std::size_t>(image.channels);
  if (image.width <= 0 || image.height <= 0 || image.pixels.size() != expected) {
    if (error) *error = "empty or inconsistent image";
    return false;
  }
  // The last argument is the row length in bytes: rows are packed without padding, as the size
  // check has just confirmed.
  if (!stbi_write_png(file.string().c_str(), image.width, image.height, image.channels, image.pixels.data(),
                      image.width * image.channels)) {
    if (error) *error = "cannot write " + file.string();
    return false;
  }
  return true;
}

}  // namespace burrow
