/*
 * Turns the animations of a glTF file into engine clips. LoadGltfClips reads the model, checks
 * each channel's references, has Reader decode the sampler's times and values into floats, and
 * lets MakeKeys convert them into keyframes grouped by bone name. Positions and rotations are
 * mirrored along X on the way, so all later code works in engine space. Malformed data raises
 * ContentError with the file label and a JSON pointer to the offending element.
 */
#include "platform/anim/clip_gltf.h"

#include "platform/engine/content.h"
#include "platform/gltf/gltf_file.h"

#include <fmt/format.h>
#include <tiny_gltf.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>

namespace burrow {
namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------- accessors

class Reader {
 public:
  // Keeps a reference to the model, which must outlive the reader.
  Reader(const tinygltf::Model& model, std::string file) : model_(model), file_(std::move(file)) {}

  [[noreturn]] void Fail(const std::string& pointer, const std::string& message) const {
    throw ContentError(file_, pointer, message);
  }

  // The accessor's elements as floats, `width` per element, bounds checked.
  std::vector<float> Floats(int index, int width, const std::string& user) const {
    // A missing accessor is reported at `user`, the place that refers to it; later errors point at
    // the accessor or view itself.
    if (index < 0 || static_cast<std::size_t>(index) >= model_.accessors.size())
      Fail(user, fmt::format("accessor {} does not exist", index));
    const tinygltf::Accessor& accessor = model_.accessors[static_cast<std::size_t>(index)];
    const std::string pointer = fmt::format("/accessors/{}", index);
    if (accessor.sparse.isSparse) Fail(pointer, "sparse accessors are not supported in animations");
    const int expectedType = width == 1 ? TINYGLTF_TYPE_SCALAR : width == 3 ? TINYGLTF_TYPE_VEC3 : TINYGLTF_TYPE_VEC4;
    if (accessor.type != expectedType) Fail(pointer + "/type", fmt::format("expected {} components per element", width));
    // Later code relies on this: count - 1 below would wrap around at 0, and the loader takes the
    // last key time without a check of its own.
    if (accessor.count == 0) Fail(pointer + "/count", "an animation accessor needs at least one element");
    if (accessor.bufferView < 0 || static_cast<std::size_t>(accessor.bufferView) >= model_.bufferViews.size())
      Fail(pointer + "/bufferView", "missing or invalid buffer view");
    const tinygltf::BufferView& view = model_.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
    if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= model_.buffers.size())
      Fail(fmt::format("/bufferViews/{}/buffer", accessor.bufferView), "invalid buffer");
    const std::vector<unsigned char>& data = model_.buffers[static_cast<std::size_t>(view.buffer)].data;

    const int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(accessor.componentType));
    const bool isFloat = accessor.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT;
    // Integers are accepted only when flagged as normalised, so that Component can map them to
    // fractions. The check applies to every accessor read here, not just to rotations.
    const bool normalisedInt = accessor.normalized && (accessor.componentType == TINYGLTF_COMPONENT_TYPE_BYTE ||
                                                       accessor.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                                                       accessor.componentType == TINYGLTF_COMPONENT_TYPE_SHORT ||
                                                       accessor.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT);
    if (componentSize <= 0 || (!isFloat && !normalisedInt))
      Fail(pointer + "/componentType", "expected floats (or normalised integers for rotations)");
    // The distance between element starts, which is larger than the element itself when the data
    // is interleaved.
    const int stride = accessor.ByteStride(view);
    if (stride <= 0) Fail(pointer, "invalid byte stride");

    // Every element must lie inside the view and the view inside the buffer.
    const std::size_t elementSize = static_cast<std::size_t>(componentSize) * static_cast<std::size_t>(width);
    const std::size_t count = accessor.count;
    const std::size_t maximum = std::numeric_limits<std::size_t>::max();
    // Written as a subtraction after the first comparison, because adding offset and length from
    // the file could overflow and slip past the check. The accessor check below follows the same
    // pattern.
    if (view.byteOffset > data.size() || view.byteLength > data.size() - view.byteOffset)
      Fail(fmt::format("/bufferViews/{}", accessor.bufferView), "buffer view lies outside its buffer");
    // Makes sure the multiplication and addition in the next step fit into size_t.
    if (count - 1 > (maximum - elementSize) / static_cast<std::size_t>(stride)) Fail(pointer + "/count", "too many elements");
    // The last element needs only its own size, not a full stride: 3 elements of 12 bytes at
    // stride 16 take 2 * 16 + 12 = 44 bytes.
    const std::size_t span = (count - 1) * static_cast<std::size_t>(stride) + elementSize;
    if (accessor.byteOffset > view.byteLength || span > view.byteLength - accessor.byteOffset)
      Fail(pointer, "accessor reads past the end of its buffer view");

    const unsigned char* base = data.data() + view.byteOffset + accessor.byteOffset;
    std::vector<float> out;
    out.reserve(count * static_cast<std::size_t>(width));
    for (std::size_t i = 0; i < count; ++i) {
      const unsigned char* element = base + i * static_cast<std::size_t>(stride);
      for (int c = 0; c < width; ++c) {
        const float value = Component(element + c * componentSize, accessor.componentType);
        // One NaN or infinity would spread through interpolation into bone transforms, so it is
        // refused at load time.
        if (!std::isfinite(value)) Fail(pointer, "non-finite value in an animation accessor");
        out.push_back(value);
      }
    }
    return out;
  }

 private:
  // Copies with memcpy because file data need not be aligned for the type. Signed types have one
  // more negative value than positive ones, so -128 / 127 would fall just below -1 and is clamped
  // to -1.
  static float Component(const unsigned char* at, int type) {
    switch (type) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT: { float v; std::memcpy(&v, at, 4); return v; }
      case TINYGLTF_COMPONENT_TYPE_BYTE: { std::int8_t v; std::memcpy(&v, at, 1); return std::max(v / 127.0f, -1.0f); }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return *at / 255.0f;
      case TINYGLTF_COMPONENT_TYPE_SHORT: { std::int16_t v; std::memcpy(&v, at, 2); return std::max(v / 32767.0f, -1.0f); }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: { std::uint16_t v; std::memcpy(&v, at, 2); return v / 65535.0f; }
      default: return 0;
    }
  }

  const tinygltf::Model& model_;
  std::string file_;
};

Interpolation ToInterpolation(const std::string& name, const Reader& reader, const std::string& pointer) {
  // A sampler that names no interpolation is linear, the default in glTF.
  if (name == "LINEAR" || name.empty()) return Interpolation::Linear;
  if (name == "STEP") return Interpolation::Step;
  if (name == "CUBICSPLINE") return Interpolation::CubicSpline;
  reader.Fail(pointer, fmt::format("unknown interpolation \"{}\"", name));
}

// Builds the keys of one property. `convert` gets a pointer to the element's first float and the
// element's index, which the rotation case needs to tell tangents from values.
template <class V, class Convert>
Keyframes<V> MakeKeys(const std::vector<float>& times, const std::vector<float>& values, int width,
                      Interpolation interpolation, Convert convert, const Reader& reader, const std::string& pointer) {
  Keyframes<V> keys;
  keys.interpolation = interpolation;
  keys.times = times;
  // A cubic spline stores three elements per key, in the order in-tangent, value, out-tangent, so
  // 4 key times need 12 elements. The values keep that layout in the result.
  const std::size_t perKey = interpolation == Interpolation::CubicSpline ? 3 : 1;
  const std::size_t elements = values.size() / static_cast<std::size_t>(width);
  if (elements != times.size() * perKey)
    reader.Fail(pointer, fmt::format("{} output values for {} key times", elements, times.size()));
  for (std::size_t i = 0; i < elements; ++i) keys.values.push_back(convert(&values[i * static_cast<std::size_t>(width)], i));
  return keys;
}

}  // namespace

// Mirrors X to change handedness between glTF and engine space. Scales need no such change, since
// they are sizes along each axis.
Vec3 GltfToEnginePosition(const Vec3& p) { return {-p.x, p.y, p.z}; }

// The same mirroring for a rotation: X keeps its sign while Y and Z flip. A turn of 90 degrees
// about Y becomes -90 degrees, and a turn about X stays as it is.
Quat GltfToEngineRotation(const Quat& q) { return Quat(q.w, q.x, -q.y, -q.z); }

std::vector<ClipData> LoadGltfClips(const fs::path& file, const fs::path& root) {
  std::error_code error;
  // The error code overload does not throw on a failed lookup; the label for messages then falls
  // back to the full path.
  fs::path relative = fs::relative(file, root, error);
  const std::string label = (error || relative.empty() ? file : relative).generic_string();

  tinygltf::Model model;
  std::string reason;
  if (!ReadGltfModel(file, root, model, reason)) throw ContentError(label, "", reason);

  const Reader reader(model, label);
  std::vector<ClipData> clips;
  for (std::size_t a = 0; a < model.animations.size(); ++a) {
    const tinygltf::Animation& animation = model.animations[a];
    ClipData clip;
    // Unnamed animations get a name from their index, "Animation0" for the first, so that they can
    // still be requested by name.
    clip.name = animation.name.empty() ? fmt::format("Animation{}", a) : animation.name;
    // glTF has separate channels for translation, rotation and scale; this map brings those of one
    // bone together in a single curve.
    std::map<std::string, std::size_t> curveOf;  // bone name -> index in clip.curves
    for (std::size_t c = 0; c < animation.channels.size(); ++c) {
      const tinygltf::AnimationChannel& channel = animation.channels[c];
      const std::string pointer = fmt::format("/animations/{}/channels/{}", a, c);
      // Morph target weights move no bone, so these channels are skipped rather than rejected.
      if (channel.target_path == "weights") continue;
      if (channel.target_path != "translation" && channel.target_path != "rotation" && channel.target_path != "scale")
        reader.Fail(pointer + "/target/path", fmt::format("unknown target path \"{}\"", channel.target_path));
      if (channel.target_node < 0 || static_cast<std::size_t>(channel.target_node) >= model.nodes.size())
        reader.Fail(pointer + "/target/node", "no such node");
      if (channel.sampler < 0 || static_cast<std::size_t>(channel.sampler) >= animation.samplers.size())
        reader.Fail(pointer + "/sampler", "no such sampler");
      const std::string& bone = model.nodes[static_cast<std::size_t>(channel.target_node)].name;
      // Skipped before its sampler is read, so the channel adds neither a curve nor any length to
      // the clip.
      if (bone.empty()) continue;  // nothing to bind an unnamed node to

      const tinygltf::AnimationSampler& sampler = animation.samplers[static_cast<std::size_t>(channel.sampler)];
      const std::string samplerPointer = fmt::format("/animations/{}/samplers/{}", a, channel.sampler);
      const Interpolation interpolation = ToInterpolation(sampler.interpolation, reader, samplerPointer + "/interpolation");
      const std::vector<float> times = reader.Floats(sampler.input, 1, samplerPointer + "/input");
      // Equal neighbouring times are allowed; only a decrease or a negative start is refused.
      for (std::size_t i = 0; i < times.size(); ++i)
        if (times[i] < 0 || (i > 0 && times[i] < times[i - 1]))
          reader.Fail(fmt::format("/accessors/{}", sampler.input), "key times must start at 0 or later and not decrease");

      // When the bone is already known, emplace leaves the map alone and returns the existing
      // entry, whose index leads to the curve made earlier. A second channel for the same bone and
      // property replaces the first.
      auto [it, added] = curveOf.emplace(bone, clip.curves.size());
      if (added) clip.curves.push_back(BoneCurve{bone, {}, {}, {}});
      BoneCurve& curve = clip.curves[it->second];
      if (channel.target_path == "rotation") {
        const std::vector<float> values = reader.Floats(sampler.output, 4, samplerPointer + "/output");
        const bool cubic = interpolation == Interpolation::CubicSpline;
        curve.rotation = MakeKeys<Quat>(
            times, values, 4, interpolation,
            [cubic](const float* v, std::size_t i) {
              // glTF stores a quaternion as x, y, z, w, while this constructor takes w first.
              Quat q = GltfToEngineRotation(Quat(v[3], v[0], v[1], v[2]));
              // In a cubic spline, elements 0 and 2 of each group of three are tangents. They are
              // rates of change, not rotations, so bringing them to unit length would alter the
              // curve.
              const bool tangent = cubic && i % 3 != 1;
              // A quaternion of almost no length has no direction to normalise and becomes the
              // identity, which avoids a division by nearly zero.
              if (!tangent) q = glm::length(q) > 1e-6f ? glm::normalize(q) : Quat(1, 0, 0, 0);
              return q;
            },
            reader, samplerPointer);
      } else {
        const std::vector<float> values = reader.Floats(sampler.output, 3, samplerPointer + "/output");
        const bool position = channel.target_path == "translation";
        auto keys = MakeKeys<Vec3>(
            times, values, 3, interpolation,
            [position](const float* v, std::size_t) {
              const Vec3 value(v[0], v[1], v[2]);
              return position ? GltfToEnginePosition(value) : value;
            },
            reader, samplerPointer);
        (position ? curve.position : curve.scale) = std::move(keys);
      }
      // The clip lasts until the latest key of any converted channel: channels ending at 1.0 and
      // 1.5 give 1.5.
      clip.length = std::max(clip.length, times.back());
    }
    // A clip is added even if all its channels were skipped, so an animation's position in the
    // list matches its index in the file.
    clips.push_back(std::move(clip));
  }
  return clips;
}

}  // namespace burrow
