/*
 * Turns a model into a glTF document plus one byte buffer, then packs the two as text or as a
 * binary container. Build fills the JSON and appends vertex, index and bone data to the buffer as
 * it goes, the builder writing its views and accessors into that same document. A Finish call has
 * to come after Build and before the document is dumped, because it adds the buffers entry with
 * the final length. Node 0 wears the mesh and the bones are numbered after it, an order the skin,
 * the child lists and the scene all rely on.
 */
#include "tools/models/gltf_writer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include <cstring>
#include <fstream>

namespace burrow::models {

namespace {

using nlohmann::json;

// Takes three bytes at a time as a 24-bit number and writes it as four 6-bit digits; missing bytes
// count as zero and their digits become '='. The single byte 0x4D gives digits 19 and 16, so
// "TQ==".
std::string Base64(const std::vector<std::uint8_t>& bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::uint32_t chunk = (bytes[i] << 16) | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) |
                                (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    out += kAlphabet[(chunk >> 18) & 63];
    out += kAlphabet[(chunk >> 12) & 63];
    out += i + 1 < bytes.size() ? kAlphabet[(chunk >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kAlphabet[chunk & 63] : '=';
  }
  return out;
}

// One buffer for the whole model; each call appends a view (4-byte aligned) and its accessor.
class BufferBuilder {
 public:
  explicit BufferBuilder(json& document) : document_(document) {}

  // Returns the accessor's index, which callers store in attributes, primitives and the skin.
  // Elements are copied raw with no stride, so T must be packed exactly as the type and component
  // type say: a VEC3 of floats is 12 bytes.
  template <class T>
  int Add(const std::vector<T>& values, int componentType, const char* type, int target, json extra = json::object()) {
    while (bytes_.size() % 4) bytes_.push_back(0);
    // Taken after the padding, so the view starts on a multiple of four and its length leaves the
    // padding out: after 6 bytes of data the next view starts at 8.
    const std::size_t offset = bytes_.size();
    bytes_.resize(offset + values.size() * sizeof(T));
    std::memcpy(bytes_.data() + offset, values.data(), values.size() * sizeof(T));
    json view = {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", values.size() * sizeof(T)}};
    if (target) view["target"] = target;  // none for inverse bind matrices
    document_["bufferViews"].push_back(view);
    json accessor = {{"bufferView", document_["bufferViews"].size() - 1},
                     {"componentType", componentType},
                     {"count", values.size()},
                     {"type", type}};
    accessor.update(extra);
    document_["accessors"].push_back(accessor);
    return static_cast<int>(document_["accessors"].size() - 1);
  }

  // The buffer embedded in the document as a data URI.
  void FinishEmbedded() {
    document_["buffers"] = json::array(
        {{{"byteLength", bytes_.size()}, {"uri", "data:application/octet-stream;base64," + Base64(bytes_)}}});
  }
  // The buffer left for a binary container's BIN chunk; returns its bytes.
  std::vector<std::uint8_t> FinishBinary() {
    // The length is recorded before the move empties the builder, so nothing may be added
    // afterwards.
    document_["buffers"] = json::array({{{"byteLength", bytes_.size()}}});
    return std::move(bytes_);
  }

 private:
  json& document_;
  std::vector<std::uint8_t> bytes_;
};

constexpr int kFloat = 5126;
constexpr int kUnsignedShort = 5123;
constexpr int kUnsignedInt = 5125;
constexpr int kArrayBuffer = 34962;
constexpr int kElementArrayBuffer = 34963;

// Its own inverse. Positions, normals, bone offsets and bind positions must all pass through it,
// or the skin would pull the mesh away from its skeleton.
glm::vec3 Mirror(glm::vec3 v) { return {-v.x, v.y, v.z}; }

// Bones become nodes 1..n after the mesh node, with the skin that binds them.
void AddSkeleton(const Model& model, json& document, BufferBuilder& buffer) {
  std::vector<glm::mat4> inverseBinds;
  for (std::size_t i = 0; i < model.bones.size(); ++i) {
    const Bone& bone = model.bones[i];
    const glm::vec3 local = Mirror(bone.position);
    json node = {{"name", bone.name}, {"translation", {local.x, local.y, local.z}}};
    json children = json::array();
    // The model stores parents but glTF stores children, so each bone searches the whole list for
    // those naming it. Bone j is node j + 1, since node 0 is the mesh.
    for (std::size_t j = 0; j < model.bones.size(); ++j)
      if (model.bones[j].parent == static_cast<int>(i)) children.push_back(j + 1);
    if (!children.empty()) node["children"] = children;
    document["nodes"].push_back(node);
    // The node's translation is relative to its parent, but this matrix has to undo the bone's
    // whole bind position in model space. A translation is enough because the nodes carry no
    // rotation or scale.
    inverseBinds.push_back(glm::translate(glm::mat4(1), -Mirror(model.BindPosition(static_cast<int>(i)))));
  }
  json joints = json::array();
  for (std::size_t i = 0; i < model.bones.size(); ++i) joints.push_back(i + 1);
  // Bone 0 must be the root from which the other bones descend: it is named as the skeleton and is
  // the one bone node added to the scene.
  document["skins"] = json::array(
      {{{"joints", joints}, {"skeleton", 1}, {"inverseBindMatrices", buffer.Add(inverseBinds, kFloat, "MAT4", 0)}}});
  document["nodes"][0]["skin"] = 0;
  document["scenes"][0]["nodes"].push_back(1);
}

// Four bones a vertex and their weights.
void AddSkinAttributes(const Part& part, json& attributes, BufferBuilder& buffer) {
  attributes["JOINTS_0"] = buffer.Add(part.joints, kUnsignedShort, "VEC4", kArrayBuffer);
  attributes["WEIGHTS_0"] = buffer.Add(part.weights, kFloat, "VEC4", kArrayBuffer);
}

// The document and its buffer, not yet finished.
struct Built {
  // The document must stay declared before the buffer, which is initialised with a reference to
  // it. That reference is also why Build fills a Built in place rather than returning one.
  json document;
  BufferBuilder buffer{document};
};

void Build(const Model& model, Built& built) {
  json& document = built.document;
  BufferBuilder& buffer = built.buffer;
  document = {{"asset", {{"version", "2.0"}, {"generator", "burrow models tool"}}},
                   {"scene", 0},
                   {"scenes", json::array({{{"nodes", json::array({0})}}})},
                   {"nodes", json::array({{{"name", model.name}, {"mesh", 0}}})},
                   {"bufferViews", json::array()},
                   {"accessors", json::array()},
                   {"materials", json::array()}};
  // Runs before the parts, once the mesh node and the scene exist, because it pushes bone nodes
  // after node 0 and then edits both.
  if (!model.bones.empty()) AddSkeleton(model, document, buffer);
  json primitives = json::array();
  for (const Part& part : model.parts) {
    std::vector<glm::vec3> positions, normals;
    glm::vec3 low(1e30f), high(-1e30f);
    for (const auto& p : part.positions) {
      positions.push_back(Mirror(p));
      low = glm::min(low, positions.back());
      high = glm::max(high, positions.back());
    }
    for (const auto& n : part.normals) normals.push_back(Mirror(n));
    std::vector<std::uint32_t> indices = part.indices;
    // Mirroring turns every triangle inside out; swapping two corners, so that 0, 1, 2 becomes 0,
    // 2, 1, makes it face outward again.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);

    // glTF requires bounds on the position accessor. They are measured after mirroring: a part
    // spanning x from 1 to 3 gets -3 to -1.
    const json bounds = {{"min", {low.x, low.y, low.z}}, {"max", {high.x, high.y, high.z}}};
    const int position = buffer.Add(positions, kFloat, "VEC3", kArrayBuffer, bounds);
    const int normal = buffer.Add(normals, kFloat, "VEC3", kArrayBuffer);
    const int uv = buffer.Add(part.uvs, kFloat, "VEC2", kArrayBuffer);
    const int index = buffer.Add(indices, kUnsignedInt, "SCALAR", kElementArrayBuffer);
    // Each part gets its own material, even when names repeat, so the primitive can point at the
    // one just pushed.
    document["materials"].push_back(
        {{"name", part.material},
         {"pbrMetallicRoughness",
          {{"baseColorFactor", {part.colour.r, part.colour.g, part.colour.b, part.colour.a}},
           {"metallicFactor", 0.0},
           {"roughnessFactor", 0.8}}}});
    json attributes = {{"POSITION", position}, {"NORMAL", normal}, {"TEXCOORD_0", uv}};
    if (!part.joints.empty()) AddSkinAttributes(part, attributes, buffer);
    primitives.push_back({{"attributes", attributes},
                          {"indices", index},
                          {"material", document["materials"].size() - 1}});
  }
  document["meshes"] = json::array({{{"name", model.name}, {"primitives", primitives}}});
  // A static model with several parts also names each part as a mesh of its own, sharing the
  // same buffers, so a template can give every part its own renderer ("Models/Props/Cup#Glaze").
  if (model.bones.empty() && model.parts.size() > 1)
    for (std::size_t i = 0; i < model.parts.size(); ++i)
      document["meshes"].push_back({{"name", model.parts[i].material}, {"primitives", json::array({primitives[i]})}});
}

// Shifts the value out lowest byte first, so the container's integers are little-endian on any
// host.
void AppendU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

std::string GltfText(const Model& model) {
  Built built;
  Build(model, built);
  built.buffer.FinishEmbedded();
  return built.document.dump(1);
}

std::vector<std::uint8_t> GlbBytes(const Model& model) {
  Built built;
  Build(model, built);
  std::vector<std::uint8_t> bin = built.buffer.FinishBinary();
  // Dumped only after FinishBinary has added the buffers entry. The byteLength there is the
  // unpadded one; glTF lets the BIN chunk run up to three bytes longer.
  std::string text = built.document.dump();
  // Each chunk is padded to four bytes: the JSON with spaces, the buffer with zeros.
  while (text.size() % 4) text += ' ';
  while (bin.size() % 4) bin.push_back(0);
  std::vector<std::uint8_t> out;
  // A 12-byte file header, then an 8-byte header before each chunk. With 100 bytes of text and 40
  // of buffer the total is 168.
  out.reserve(12 + 8 + text.size() + 8 + bin.size());
  AppendU32(out, 0x46546C67);  // "glTF"
  AppendU32(out, 2);
  AppendU32(out, static_cast<std::uint32_t>(12 + 8 + text.size() + 8 + bin.size()));
  AppendU32(out, static_cast<std::uint32_t>(text.size()));
  AppendU32(out, 0x4E4F534A);  // "JSON"
  out.insert(out.end(), text.begin(), text.end());
  AppendU32(out, static_cast<std::uint32_t>(bin.size()));
  AppendU32(out, 0x004E4942);  // "BIN"
  out.insert(out.end(), bin.begin(), bin.end());
  return out;
}

// Writes to a temporary file beside the target and renames it into place, so a failed write leaves
// an existing target as it was.
bool WriteGltf(const Model& model, const std::filesystem::path& file) {
  std::error_code error;
  // The error is not checked here: if the folder is missing, opening the temporary file fails
  // below.
  std::filesystem::create_directories(file.parent_path(), error);
  const std::filesystem::path temporary = file.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    // Tests the target's extension, since the temporary's is always ".tmp".
    if (file.extension() == ".glb") {
      const std::vector<std::uint8_t> bytes = GlbBytes(model);
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    } else {
      out << GltfText(model);
    }
    // Flushing brings out late write errors such as a full disk. The scope then closes the stream
    // before the rename, which Windows can refuse on an open file.
    if (!out.flush()) return false;
  }
  std::filesystem::rename(temporary, file, error);
  return !error;
}

}  // namespace burrow::models
