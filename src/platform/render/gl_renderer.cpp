#include "platform/render/gl_renderer.h"

#include "platform/engine/error.h"
#include "platform/engine/log.h"
#include "platform/engine/node.h"
#include "platform/engine/resources.h"
#include "platform/render/gl_shaders.h"
#include "platform/render/particles.h"
#include "platform/render/render_components.h"
#include "platform/render/render_scene.h"
#include "platform/render/shadow_frame.h"
#include "platform/render/texture_mips.h"
#include "platform/render/weather_mood.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <iterator>
#include <span>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace burrow {
namespace {

constexpr GLuint kBonesBinding = 0;
// Evict GPU copies of meshes and textures nobody drew for this many frames.
constexpr long kEvictAfterFrames = 600;
// Material states go sooner: an animated material leaves one behind for every value it took,
// and making one again costs a few property look-ups.
constexpr long kEvictMaterialStatesAfterFrames = 120;
// Of each frame, what the queued warm-ups of a scene loading in the background may take.
constexpr double kWarmUpBudgetSeconds = 0.004;
// The UI's program variants warmed up: llvmpipe compiles a program again for each kind of
// texture it samples, and a sprite too big for an atlas page gets a page whose width, height
// or both are no power of two. Each program sampling sprites meets all four.
struct UiWarmUpVariant {
  unsigned samples;
  int width;
  int height;
};
constexpr UiWarmUpVariant kUiWarmUpVariants[] = {
    {0, 1, 1},
    {gl_shaders::kUiCoverage, 1, 1},
    {gl_shaders::kUiRgba, 1, 1},
    {gl_shaders::kUiRgba, 3, 1},
    {gl_shaders::kUiRgba, 1, 3},
    {gl_shaders::kUiRgba, 3, 3},
    {gl_shaders::kUiRgba | gl_shaders::kUiCoverage, 1, 1},
    {gl_shaders::kUiRgba | gl_shaders::kUiCoverage, 3, 1},
    {gl_shaders::kUiRgba | gl_shaders::kUiCoverage, 1, 3},
    {gl_shaders::kUiRgba | gl_shaders::kUiCoverage, 3, 3},
};
constexpr int kUiWarmUps = static_cast<int>(std::size(kUiWarmUpVariants));
// A quad of another kind than its run's joins the run only while both are smaller than this
// many pixels: past it, the fetches the joined program adds to every pixel of the larger one
// cost more than a draw call of its own.
constexpr float kUiRunSplitPixels = 64.0f * 64.0f;

// A UI texture's sampling: linear, clamped, no mipmaps.
void SetUiSampling() {
  // Only level 0 is uploaded for these textures; the default minifying filter expects mipmaps and
  // would leave them incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Compares ownership, not addresses: a texture created where an old one lived has a new control
// block, and the weak_ptr keeps the old block from being reused. This also works after the old
// owner has gone.
bool SameGeneration(const std::weak_ptr<const int>& known, const UiTexture& texture) {
  return !known.owner_before(texture.generation) && !texture.generation.owner_before(known);
}

// A texture of `width` x `height` white texels in the UI's sampling.
GLuint UiWhiteTexture(int width, int height, bool coverage) {
  const std::vector<std::uint8_t> white(static_cast<std::size_t>(width * height * (coverage ? 1 : 4)), 255);
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, coverage ? GL_R8 : GL_RGBA8, width, height, 0, coverage ? GL_RED : GL_RGBA,
               GL_UNSIGNED_BYTE, white.data());
  SetUiSampling();
  return id;
}

// The shaders' decoding (a 2.2 power), so a colour and a texel of the same value match.
Vec4 SrgbToLinear(const Vec4& c) { return {glm::pow(Vec3(c), Vec3(2.2f)), c.w}; }

constexpr GLint kShadowUnit = 7;
// Metres along the light either side of the focus the shadow map holds casters from.
constexpr float kShadowDepthHalf = 40;
constexpr long kShadowRedrawFrames = 3;
// How far above the floor it looks at a camera stands, to tell the storey it is in.
constexpr float kCameraAboveFloor = 1.5f;

// The fallback that ApplyMaterial passes along for a float property; a name not listed gets 0.
float DefaultFloat(std::string_view name) {
  if (name == "_EdgeWidth") return 0.08f;
  if (name == "_NoiseScale") return 4.0f;
  if (name == "_Alpha") return 1.0f;
  return 0.0f;  // _Flat, _MeltThreshold, _GlowRange, _RimStrength
}

Vec4 DefaultColor(std::string_view name) {
  if (name == "_EdgeColor") return {1.0f, 0.55f, 0.15f, 1.0f};
  if (name == "_RimColor") return {1.0f, 0.45f, 0.55f, 1.0f};
  return Vec4(1);
}

// Returns a shader that the caller must delete. On failure the shader is deleted here before the
// throw, and the message carries at most 2047 characters of the driver's log.
GLuint Compile(GLenum type, const std::string& source, const std::string& label) {
  const GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char info[2048] = {};
    glGetShaderInfoLog(shader, sizeof info, nullptr, info);
    glDeleteShader(shader);
    throw EngineError("shader \"" + label + "\" does not compile: " + info);
  }
  return shader;
}

void EnsureQuadIndices(GLuint buffer, std::size_t& quads, std::size_t needed) {
  if (needed <= quads) return;
  // Doubling keeps growth rare: with 1024 quads held, a need for 1500 grows to 2048, while a need
  // for 3000 goes straight to 3000.
  std::size_t grown = std::max<std::size_t>(needed, quads * 2);
  grown = std::max<std::size_t>(grown, 256);
  std::vector<std::uint32_t> indices;
  indices.reserve(grown * 6);
  for (std::uint32_t q = 0; q < grown; ++q) {
    const std::uint32_t b = q * 4;
    // Quad 1 gives 4, 5, 6, 4, 6, 7: two triangles sharing the diagonal between its first and
    // third corners.
    indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
  }
  // The element buffer binding belongs to the bound vertex array, so draws bind the array that
  // uses `buffer` before calling this. The buffer keeps its name when it grows, so the particle
  // and UI arrays both see the new indices.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
  quads = grown;
}

// A vertex array over a new buffer of tightly packed float attributes of the given sizes.
GLuint StreamedVao(GLuint& buffer, GLuint indices, std::initializer_list<int> sizes) {
  GLuint vao = 0;
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &buffer);
  // Bound before the buffers: the array records the element buffer and, at each
  // glVertexAttribPointer, the array buffer bound at that moment.
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
  int stride = 0;
  for (const int size : sizes) stride += size;
  GLuint location = 0;
  std::uintptr_t offset = 0;
  for (const int size : sizes) {
    // Sizes {3, 2, 4} make 9 floats, a stride of 36 bytes, with offsets 0, 12 and 20.
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location++, size, GL_FLOAT, GL_FALSE, stride * static_cast<GLsizei>(sizeof(float)),
                          reinterpret_cast<void*>(offset));
    offset += static_cast<std::uintptr_t>(size) * sizeof(float);
  }
  glBindVertexArray(0);
  return vao;
}

constexpr GLuint kColorAttribute = 5;

// Vertex colours as normalised bytes: a quarter of the floats' memory, and 8 bits are plenty
// for a tint and an occlusion.
std::vector<glm::u8vec4> PackedColors(const Mesh& mesh) {
  std::vector<glm::u8vec4> packed(mesh.vertices.size());
  for (std::size_t i = 0; i < packed.size(); ++i)
    packed[i] = glm::u8vec4(glm::round(glm::clamp(mesh.ColorAt(i), 0.0f, 1.0f) * 255.0f));
  return packed;
}

template <class GpuMesh>
void DeleteGpuMesh(const GpuMesh& gpu) {
  glDeleteVertexArrays(1, &gpu.vao);
  const GLuint buffers[4] = {gpu.vertices, gpu.indices, gpu.skin, gpu.colors};
  glDeleteBuffers(4, buffers);
}

}  // namespace

// Gives -1 for an unknown name, which the glUniform calls silently ignore.
GLint GlRenderer::Program::Uniform(const char* name) const {
  const auto it = uniforms.find(name);
  return it == uniforms.end() ? -1 : it->second;
}

GlRenderer::Program GlRenderer::Link(const std::string& vertex, const std::string& fragment, const std::string& label) {
  ++stats_.programsLinked;
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, label + " vertex");
  GLuint fs = 0;
  try {
    fs = Compile(GL_FRAGMENT_SHADER, fragment, label + " fragment");
  } catch (...) {
    glDeleteShader(vs);
    throw;
  }
  Program program;
  program.id = glCreateProgram();
  glAttachShader(program.id, vs);
  glAttachShader(program.id, fs);
  glLinkProgram(program.id);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char info[2048] = {};
    glGetProgramInfoLog(program.id, sizeof info, nullptr, info);
    glDeleteProgram(program.id);
    throw EngineError("shader \"" + label + "\" does not link: " + info);
  }
  glUseProgram(program.id);
  currentProgram_ = program.id;
  GLint count = 0;
  glGetProgramiv(program.id, GL_ACTIVE_UNIFORMS, &count);
  int samplerUnit = 0;
  for (GLint i = 0; i < count; ++i) {
    char name[128] = {};
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(program.id, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
    std::string key = name;
    if (const auto bracket = key.find('['); bracket != std::string::npos) key = key.substr(0, bracket);
    const GLint location = glGetUniformLocation(program.id, name);
    if (location < 0) continue;
    program.uniforms[key] = location;
    if (key.starts_with('_')) {
      program.properties.push_back({key, type, location});
      if (type == GL_SAMPLER_2D) glUniform1i(location, samplerUnit++);
    }
  }
  program.model = program.Uniform("u_model");
  program.viewProjection = program.Uniform("u_viewProjection");
  program.lightDirection = program.Uniform("u_lightDirection");
  program.lightColor = program.Uniform("u_lightColor");
  program.ambient = program.Uniform("u_ambient");
  program.cameraPosition = program.Uniform("u_cameraPosition");
  program.fogColor = program.Uniform("u_fogColor");
  program.fog = program.Uniform("u_fog");
  program.ambientGround = program.Uniform("u_ambientGround");
  program.weather = program.Uniform("u_weather");
  program.shelterMin = program.Uniform("u_shelterMin");
  program.shelterMax = program.Uniform("u_shelterMax");
  program.shadowMatrix = program.Uniform("u_shadowMatrix");
  program.shadowParams = program.Uniform("u_shadowParams");
  program.fadeTarget = program.Uniform("u_fadeTarget");
  program.fadeShape = program.Uniform("u_fadeShape");
  if (const GLint map = program.Uniform("u_shadowMap"); map >= 0) glUniform1i(map, kShadowUnit);
  const GLuint bones = glGetUniformBlockIndex(program.id, "Bones");
  if (bones != GL_INVALID_INDEX) glUniformBlockBinding(program.id, bones, kBonesBinding);
  return program;
}

GlRenderer::GlRenderer(const Resources* resources) : resources_(resources) {
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture_);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  uiWhite_[0] = UiWhiteTexture(1, 1, false);
  uiWhite_[1] = UiWhiteTexture(1, 1, true);

  glGenBuffers(1, &bonesBuffer_);
  glBindBuffer(GL_UNIFORM_BUFFER, bonesBuffer_);
  glBufferData(GL_UNIFORM_BUFFER, sizeof(Mat4) * SkinnedMeshRenderer::kMaxBones, nullptr, GL_DYNAMIC_DRAW);

  glGenVertexArrays(1, &emptyVao_);

  // Particles and UI: streamed float vertices over a shared quad index pattern.
  glGenBuffers(1, &uiIndexBuffer_);
  particleVao_ = StreamedVao(particleBuffer_, uiIndexBuffer_, {3, 2, 4});  // position, uv, colour
  uiVao_ = StreamedVao(uiBuffer_, uiIndexBuffer_, {2, 2, 4, 1});          // position, uv, colour, texture slot
  EnsureQuadIndices(uiIndexBuffer_, uiIndexQuads_, 1024);
  glBindVertexArray(0);


  // A 16-bit depth map compared in the sampler, nearest: the software rasteriser's bilinear
  // comparison costs three times as much, so the shaders soften edges by dithering instead.
  glGenTextures(1, &shadowTexture_);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT16, kShadowResolution, kShadowResolution);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &shadowFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    log::Error("the shadow map's framebuffer is incomplete; drawing without shadows");
    glDeleteFramebuffers(1, &shadowFramebuffer_);
    shadowFramebuffer_ = 0;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  glBindTexture(GL_TEXTURE_2D, 0);
  // No program yet: each links when first drawn or warmed up (a scene's hold), so start-up
  // links only the UI variants the start screen draws.
}

GlRenderer::Program& GlRenderer::UiProgram(unsigned samples) {
  Program& ui = uiPrograms_[samples];
  if (ui.id) return ui;
  ui = Link(gl_shaders::kUiVertex, gl_shaders::UiFragment(samples), "ui " + std::to_string(samples));
  if (const GLint rgba = ui.Uniform("u_rgba"); rgba >= 0) glUniform1i(rgba, 0);
  if (const GLint coverage = ui.Uniform("u_coverage"); coverage >= 0) glUniform1i(coverage, 1);
  currentProgram_ = 0;  // linking made it current, but without the screen size a bind gives it
  return ui;
}

GlRenderer::Program& GlRenderer::ParticleProgram() {
  if (!particleProgram_.id) particleProgram_ = Link(gl_shaders::kParticleVertex, gl_shaders::kParticleFragment, "particle");
  return particleProgram_;
}

GlRenderer::Program& GlRenderer::SkyProgram() {
  if (!skyProgram_.id) skyProgram_ = Link(gl_shaders::kSkyVertex, gl_shaders::kSkyFragment, "sky");
  return skyProgram_;
}

GlRenderer::Program& GlRenderer::ShadowProgram(bool skinned) {
  Program& program = shadowPrograms_[skinned ? 1 : 0];
  if (!program.id) program = Link(gl_shaders::MeshVertex(skinned), gl_shaders::kShadowFragment, "shadow");
  return program;
}

GlRenderer::~GlRenderer() {
  for (auto& [mesh, gpu] : meshes_) DeleteGpuMesh(gpu);
  for (auto& [path, texture] : textures_) glDeleteTextures(1, &texture.id);
  for (auto& [key, slot] : uiTextures_) glDeleteTextures(1, &slot.id);
  for (auto& byShader : programs_)
    for (auto& [shader, variants] : byShader)
      for (auto& [features, program] : variants) glDeleteProgram(program.id);
  for (Program* p : {&particleProgram_, &skyProgram_, &shadowPrograms_[0], &shadowPrograms_[1]}) glDeleteProgram(p->id);
  for (Program& p : uiPrograms_) glDeleteProgram(p.id);
  if (shadowFramebuffer_) glDeleteFramebuffers(1, &shadowFramebuffer_);
  glDeleteTextures(1, &shadowTexture_);
  const GLuint buffers[4] = {bonesBuffer_, particleBuffer_, uiBuffer_, uiIndexBuffer_};
  glDeleteBuffers(4, buffers);
  const GLuint vaos[3] = {particleVao_, uiVao_, emptyVao_};
  glDeleteVertexArrays(3, vaos);
  glDeleteTextures(1, &whiteTexture_);
  glDeleteTextures(2, uiWhite_);
}

GlRenderer::Program& GlRenderer::MeshProgram(const std::string& shader, bool skinned, unsigned features) {
  auto& byShader = programs_[skinned ? 1 : 0];
  auto it = byShader.find(shader);
  if (it == byShader.end()) it = byShader.emplace(shader, std::map<unsigned, Program>{}).first;
  if (const auto found = it->second.find(features); found != it->second.end()) return found->second;
  Program program;
  try {
    program = Link(gl_shaders::MeshVertex(skinned, features), gl_shaders::MeshFragment(shader, features),
                   shader + (skinned ? "+skin" : "") + "/" + std::to_string(features));
  } catch (const EngineError& e) {
    if (shader == "lit") throw;
    log::Error("{}; drawing with \"lit\"", e.what());
    return MeshProgram("lit", skinned, features);
  }
  return it->second.emplace(features, std::move(program)).first->second;
}

GlRenderer::GpuMesh& GlRenderer::Upload(const std::shared_ptr<const Mesh>& mesh) {
  if (recent_.gpu && recent_.mesh == mesh.get()) return *recent_.gpu;
  auto [it, added] = meshes_.try_emplace(mesh.get());
  GpuMesh& gpu = it->second;
  gpu.lastUsed = sceneClock_;
  recent_.mesh = mesh.get();
  recent_.gpu = &gpu;
  if (!added) {
    if (!gpu.mesh.owner_before(mesh) && !mesh.owner_before(gpu.mesh)) return gpu;
    // Another mesh where a released one lived.
    DeleteGpuMesh(gpu);
    gpu = GpuMesh{};
    gpu.lastUsed = sceneClock_;
  }
  ++stats_.meshUploads;
  gpu.mesh = mesh;
  glGenVertexArrays(1, &gpu.vao);
  glBindVertexArray(gpu.vao);
  glGenBuffers(1, &gpu.vertices);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(MeshVertex)),
               mesh->vertices.data(), GL_STATIC_DRAW);
  constexpr GLsizei stride = sizeof(MeshVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  if (mesh->skinned() && mesh->skin.size() == mesh->vertices.size()) {
    glGenBuffers(1, &gpu.skin);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.skin);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->skin.size() * sizeof(BoneWeights)), mesh->skin.data(),
                 GL_STATIC_DRAW);
    constexpr GLsizei skinStride = sizeof(BoneWeights);
    glEnableVertexAttribArray(3);
    glVertexAttribIPointer(3, 4, GL_UNSIGNED_SHORT, skinStride, reinterpret_cast<void*>(offsetof(BoneWeights, bones)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, skinStride, reinterpret_cast<void*>(offsetof(BoneWeights, weights)));
  } else {
    // A skinned program over an unskinned mesh: everything follows bone 0.
    glVertexAttribI4ui(3, 0, 0, 0, 0);
    glVertexAttrib4f(4, 1, 0, 0, 0);
  }
  if (mesh->colored()) {
    const auto packed = PackedColors(*mesh);
    glGenBuffers(1, &gpu.colors);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.colors);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.size() * sizeof(glm::u8vec4)), packed.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(kColorAttribute);
    glVertexAttribPointer(kColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, nullptr);
  } else {
    glVertexAttrib4f(kColorAttribute, 1, 1, 1, 1);  // white, open
  }
  glGenBuffers(1, &gpu.indices);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * 4), mesh->indices.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
  return gpu;
}

GLuint GlRenderer::MaterialTexture(const std::string& path) {
  auto [it, added] = textures_.try_emplace(path);
  Texture& texture = it->second;
  texture.lastUsed = sceneClock_;
  if (!added) return texture.id ? texture.id : whiteTexture_;
  const auto file = resources_ ? resources_->Locate(path, ".png") : std::nullopt;
  std::string error = "not found";
  std::optional<Bitmap> image = file ? LoadImageRgba(*file, &error) : std::nullopt;
  if (!image) {
    log::Error("texture \"{}\": {}", path, error);
    return whiteTexture_;
  }
  // Images are stored from the top row; texture coordinates start at the bottom.
  const std::size_t row = static_cast<std::size_t>(image->width) * 4;
  Bitmap flipped = *image;
  for (int y = 0; y < image->height; ++y)
    std::memcpy(&flipped.pixels[static_cast<std::size_t>(y) * row],
                &image->pixels[static_cast<std::size_t>(image->height - 1 - y) * row], row);
  image.reset();
  glGenTextures(1, &texture.id);
  glBindTexture(GL_TEXTURE_2D, texture.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Texels stay sRGB bytes, sampled as they are and decoded in the shader after filtering;
  // the mipmaps are averaged in linear light here.
  const std::vector<Bitmap> levels = SrgbMipChain(std::move(flipped));
  for (std::size_t level = 0; level < levels.size(); ++level)
    glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), GL_RGBA8, levels[level].width, levels[level].height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, levels[level].pixels.data());
  // Bilinear within the nearest level: half the fetches of trilinear, and on these noisy
  // tiles the step between levels does not show.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return texture.id;
}

// Keeps the GPU copy of a UI texture in step with its pixels. It uploads when the size, channels,
// version, pixel address or generation differs from what the slot recorded; a texture without
// pixels takes the GPU-built path.
GLuint GlRenderer::UiTextureId(const UiTexture& texture) {
  UiTextureSlot& slot = uiTextures_[&texture];
  slot.lastUsed = frame_.frame;
  if (texture.pixels.empty()) return GpuBuiltUiTexture(texture, slot);
  const bool same = slot.id && slot.version == texture.version && slot.width == texture.width &&
                    slot.height == texture.height && slot.channels == texture.channels &&
                    slot.pixels == texture.pixels.data() && SameGeneration(slot.generation, texture);
  if (same) return slot.id;
  // Negative sizes count as 0 here, since a cast to size_t would turn them into huge numbers. 64 x
  // 32 texels need 2048 bytes as coverage and 8192 as RGBA.
  const std::size_t expected = static_cast<std::size_t>(std::max(texture.width, 0)) *
                               static_cast<std::size_t>(std::max(texture.height, 0)) *
                               static_cast<std::size_t>(texture.channels == 1 ? 1 : 4);
  if (texture.width <= 0 || texture.height <= 0 || (texture.channels != 1 && texture.channels != 4) ||
      texture.pixels.size() < expected) {
    return whiteTexture_;  // malformed: draw plain rather than read past the pixels
  }
  if (!slot.id) glGenTextures(1, &slot.id);
  ++stats_.textureUploads;
  glBindTexture(GL_TEXTURE_2D, slot.id);
  // Rows are tightly packed: a coverage row 5 texels wide is 5 bytes, where the default alignment
  // of 4 would step 8.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (texture.channels == 1)
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, texture.width, texture.height, 0, GL_RED, GL_UNSIGNED_BYTE, texture.pixels.data());
  else
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.pixels.data());
  SetUiSampling();
  slot.version = texture.version;
  slot.width = texture.width;
  slot.height = texture.height;
  slot.channels = texture.channels;
  slot.pixels = texture.pixels.data();
  slot.generation = texture.generation;
  // The texture still holds its pixels, so EvictUnused may drop this copy and a later draw can
  // make it again.
  slot.gpuOnly = false;
  return slot.id;
}

// Handles textures that arrive as regions instead of whole pixels: storage is allocated clear
// once, then each pending region is copied in and the list emptied. The storage survives between
// calls, so only new regions cost an upload.
GLuint GlRenderer::GpuBuiltUiTexture(const UiTexture& texture, UiTextureSlot& slot) {
  if (texture.width <= 0 || texture.height <= 0 || (texture.channels != 1 && texture.channels != 4)) {
    // Emptied (a font page the atlas let go of): so is the GPU copy.
    if (slot.id) glDeleteTextures(1, &slot.id);
    slot = UiTextureSlot{};
    slot.lastUsed = frame_.frame;
    texture.pending.clear();
    return whiteTexture_;
  }
  const bool coverage = texture.channels == 1;
  const GLenum format = coverage ? GL_RED : GL_RGBA;
  // Any mismatch means that the storage does not belong to this texture as it is now, so it is
  // allocated again at the current size.
  const bool fresh = !slot.id || !slot.gpuOnly || !SameGeneration(slot.generation, texture) ||
                     slot.width != texture.width || slot.height != texture.height || slot.channels != texture.channels;
  if (!fresh && texture.pending.empty()) return slot.id;
  if (!slot.id) glGenTextures(1, &slot.id);
  ++stats_.textureUploads;
  glBindTexture(GL_TEXTURE_2D, slot.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (fresh) {
    // What no region covers reads as clear, as a page's unused space always has.
    const std::size_t texels = static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height);
    // The vector is zero-filled; passing a null pointer to glTexImage2D instead would leave the
    // contents undefined.
    const std::vector<std::uint8_t> clear(texels * (coverage ? 1u : 4u));
    glTexImage2D(GL_TEXTURE_2D, 0, coverage ? GL_R8 : GL_RGBA8, texture.width, texture.height, 0, format,
                 GL_UNSIGNED_BYTE, clear.data());
    SetUiSampling();
    slot.version = texture.version;
    slot.width = texture.width;
    slot.height = texture.height;
    slot.channels = texture.channels;
    slot.pixels = nullptr;
    slot.generation = texture.generation;
    slot.gpuOnly = true;
  }
  const std::size_t texel = coverage ? 1 : 4;
  for (const UiTextureRegion& region : texture.pending) {
    // A region must lie inside the texture and hold its pixels: never read past either.
    const bool inside = region.x >= 0 && region.y >= 0 && region.width > 0 && region.height > 0 &&
                        region.x + region.width <= texture.width && region.y + region.height <= texture.height;
    // In a texture 256 wide, a region at x = 250 with width 10 ends at 260 and is skipped.
    if (!inside || region.pixels.size() < static_cast<std::size_t>(region.width) * region.height * texel) continue;
    glTexSubImage2D(GL_TEXTURE_2D, 0, region.x, region.y, region.width, region.height, format, GL_UNSIGNED_BYTE,
                    region.pixels.data());
  }
  // Each region is uploaded once; left in the list, it would be sent again on every draw.
  texture.pending = {};
  slot.version = texture.version;
  return slot.id;
}

// currentProgram_ has to mirror GL exactly: a glUseProgram elsewhere that did not update it could
// make this skip a bind that is needed.
void GlRenderer::BindProgram(GLuint id) {
  if (currentProgram_ == id) return;
  glUseProgram(id);
  currentProgram_ = id;
}

void GlRenderer::UseProgram(Program& program) {
  BindProgram(program.id);
  ApplyFrameUniforms(program);
}

void GlRenderer::ApplyFrameUniforms(Program& program) {
  if (program.frameApplied == frame_.frame) return;
  program.frameApplied = frame_.frame;
  auto set3 = [](GLint location, const Vec3& v) {
    if (location >= 0) glUniform3fv(location, 1, glm::value_ptr(v));
  };
  if (program.viewProjection >= 0)
    glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, glm::value_ptr(frame_.viewProjection));
  set3(program.lightDirection, frame_.lightDirection);
  set3(program.lightColor, frame_.lightColor);
  set3(program.ambient, frame_.ambient);
  set3(program.cameraPosition, frame_.cameraPosition);
  set3(program.fogColor, frame_.fogColor);
  set3(program.fog, frame_.fog);
  set3(program.ambientGround, frame_.ambientGround);
  set3(program.shelterMin, frame_.shelterMin);
  set3(program.shelterMax, frame_.shelterMax);
  if (program.weather >= 0) glUniform4fv(program.weather, 1, glm::value_ptr(frame_.weather));
  if (program.shadowMatrix >= 0) glUniformMatrix4fv(program.shadowMatrix, 1, GL_FALSE, glm::value_ptr(frame_.shadowMatrix));
  set3(program.shadowParams, frame_.shadowParams);
  if (program.fadeTarget >= 0) {
    glUniform4fv(program.fadeTarget, 1, glm::value_ptr(frame_.fadeTarget));
    glUniform4fv(program.fadeShape, 1, glm::value_ptr(frame_.fadeShape));
  }
}

GlRenderer::MaterialState& GlRenderer::StateOf(const Material& material, std::uint64_t version) {
  if (recent_.material && recent_.materialVersion == version) return *recent_.material;
  auto [it, added] = materials_.try_emplace(version);
  MaterialState& state = it->second;
  state.lastUsed = sceneClock_;
  if (added) {
    if (material.HasTexture("_MainTex")) state.features |= gl_shaders::kTextured;
    if (material.GetFloat("_Flat") > 0.5f) state.features |= gl_shaders::kFlat;
    state.fadesInTheWay = material.GetFloat("_FadeInTheWay") > 0.5f && material.shader() == "lit";
  }
  recent_.materialVersion = version;
  recent_.material = &state;
  return state;
}

void GlRenderer::ApplyMaterial(Program& program, const Material& material, std::uint64_t version, MaterialState& state) {
  if (state.valuesFor != &program) {
    state.valuesFor = &program;
    state.values.clear();
    state.textures.clear();
    for (const auto& property : program.properties) {
      if (property.type == GL_FLOAT) {
        state.values.push_back(material.GetFloat(property.name, DefaultFloat(property.name)));
      } else if (property.type == GL_FLOAT_VEC4) {
        // Authored as seen (sRGB); lit in linear light.
        const Vec4 c = SrgbToLinear(material.GetColor(property.name, DefaultColor(property.name)));
        state.values.insert(state.values.end(), {c.x, c.y, c.z, c.w});
      } else if (property.type == GL_SAMPLER_2D) {
        const std::string path = material.GetTexture(property.name);
        state.textures.push_back(path.empty() ? whiteTexture_ : MaterialTexture(path));
      }
    }
  }
  // Textures are bound every time (another program may have bound its own since); values
  // only when this program does not hold them already (many materials look the same).
  for (std::size_t unit = 0; unit < state.textures.size(); ++unit) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, state.textures[unit]);
  }
  if (!state.textures.empty()) glActiveTexture(GL_TEXTURE0);
  if (program.lastVersion == version) return;
  program.lastVersion = version;
  if (program.applied == state.values) return;
  program.applied = state.values;
  std::size_t at = 0;
  for (const auto& property : program.properties) {
    if (property.type == GL_FLOAT) {
      glUniform1f(property.location, state.values[at]);
      at += 1;
    } else if (property.type == GL_FLOAT_VEC4) {
      glUniform4fv(property.location, 1, &state.values[at]);
      at += 4;
    }
  }
}

GlRenderer::Program& GlRenderer::ProgramFor(const Material& material, MaterialState& state, bool skinned, bool fade) {
  const bool fog = frame_.fog.z > 0.5f;
  // Unlit materials take no light, so no shadow and no weather either. Characters cast but do
  // not receive: on a small, round, moving body a shadow's edge reads as noise, not shape; and
  // they shake the rain and snow off.
  const bool lit = material.shader() != "unlit";
  const bool shadowed = shadowed_ && lit && !skinned;
  const bool weather = lit && !skinned && (frame_.weather.x > 0 || frame_.weather.y > 0);
  Program*& cached =
      state.programs[(skinned ? 1 : 0) | (fog ? 2 : 0) | (shadowed ? 4 : 0) | (weather ? 8 : 0) | (fade ? 16 : 0)];
  if (!cached) {
    // Weather changes the albedo by the pixel's facing and place, a flat face takes its normal
    // per pixel: both keep the light per pixel too.
    const bool plain = material.shader() == "lit" || material.shader() == "transparent";
    const bool vertexLit = plain && !weather && !(state.features & gl_shaders::kFlat);
    cached = &MeshProgram(material.shader(), skinned,
                          state.features | (fog ? gl_shaders::kFog : 0u) | (shadowed ? gl_shaders::kShadow : 0u) |
                              (weather ? gl_shaders::kWeather : 0u) | (fade ? gl_shaders::kFade : 0u) |
                              (vertexLit ? gl_shaders::kVertexLit : 0u));
  }
  return *cached;
}

void GlRenderer::DrawShadowMap(const RenderScene& scene) {
  const DirectionalLight* light = scene.mainLight();
  const Camera* camera = scene.mainCamera();
  shadowed_ = false;
  if (!shadowFramebuffer_ || !light || !light->shadows || !camera || light->intensity <= 0) return;
  // Around what the camera looks at, not the camera itself: the near half of the view.
  const float radius = light->shadowDistance;
  const Vec3 focus = camera->EyePosition() + camera->LensRotation() * Vec3(0, 0, 1) * (radius * 0.6f);
  const ShadowFrame placed = PlaceShadowFrame(frame_.lightDirection, focus, radius, kShadowDepthHalf, kShadowResolution);
  // Redrawn every kShadowRedrawFrames frames: a map a frame or two old, read through the
  // matrix it was drawn with, puts a walking rabbit's shadow a few centimetres behind it and
  // divides the pass's cost. A new scene or a turned sun draws it at once.
  const long age = sceneClock_ - shadowDrawn_.clock;
  const bool fresh = shadowDrawn_.scene == scene.id() && age >= 0 && age < kShadowRedrawFrames &&
                     shadowDrawn_.lightDirection == frame_.lightDirection;
  if (!fresh) {
    RedrawShadowMap(placed);
    shadowDrawn_ = {scene.id(), sceneClock_, frame_.lightDirection, placed};
  }
  glActiveTexture(GL_TEXTURE0 + kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glActiveTexture(GL_TEXTURE0);
  shadowed_ = true;
  frame_.shadowMatrix = shadowDrawn_.frame.lookup;
  // Texel in map units; receivers pushed out by a texel and a half along their normal.
  frame_.shadowParams = {1.0f / kShadowResolution, shadowDrawn_.frame.texelWorld * 1.5f, 0};
}

void GlRenderer::RedrawShadowMap(const ShadowFrame& placed) {
  ++stats_.shadowRedraws;
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  glViewport(0, 0, kShadowResolution, kShadowResolution);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Casters stay off the outermost texels, so what lies past the map reads lit there.
  glEnable(GL_SCISSOR_TEST);
  glScissor(1, 1, kShadowResolution - 2, kShadowResolution - 2);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Both faces: thin casters (a leaf, a plane) have no back to draw. The slope-scaled offset
  // keeps lit faces that the light grazes from shadowing themselves.
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  for (const bool skinned : {false, true}) {
    const Program& program = ShadowProgram(skinned);
    BindProgram(program.id);
    glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, glm::value_ptr(placed.viewProjection));
  }
  const FrustumPlanes reach(placed.viewProjection);
  const Bounds shelter{frame_.shelterMin, frame_.shelterMax};
  // The camera stands some way above the floor it looks at.
  const int zone = ShadowZone(frame_.cameraPosition - Vec3(0, kCameraAboveFloor, 0), shelter);
  for (const auto* batch : plan_.staticBatches)
    if (batch->castsShadows && batch->zone == zone && batch->mesh && reach.Touches(batch->mesh->bounds))
      DrawShadowCaster(*batch->mesh, batch->mesh, 0, Mat4(1), 0, 0);
  for (const DrawItem& item : plan_.opaque)
    if (item.castsShadows && ShadowZone(item.mesh->bounds, item.model, shelter) == zone)
      DrawShadowCaster(*item.mesh, item.mesh, item.submesh, item.model, item.paletteFirst, item.paletteCount);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  glEnable(GL_CULL_FACE);
}

void GlRenderer::DrawShadowCaster(const Mesh& mesh, const std::shared_ptr<const Mesh>& owner, std::uint32_t submesh,
                                  const Mat4& model, std::uint32_t paletteFirst, std::uint32_t paletteCount) {
  if (submesh >= mesh.submeshes.size()) return;
  const bool skinned = paletteCount > 0 && mesh.skinned();
  Program& program = ShadowProgram(skinned);
  BindProgram(program.id);
  if (skinned) {
    if (paletteFirst != paletteUploaded_) {
      const std::size_t count = std::min<std::size_t>(paletteCount, SkinnedMeshRenderer::kMaxBones);
      glBindBuffer(GL_UNIFORM_BUFFER, bonesBuffer_);
      glBufferSubData(GL_UNIFORM_BUFFER, 0, static_cast<GLsizeiptr>(count * sizeof(Mat4)),
                      plan_.palettes.data() + paletteFirst);
      paletteUploaded_ = paletteFirst;
    }
    glBindBufferBase(GL_UNIFORM_BUFFER, kBonesBinding, bonesBuffer_);
  } else {
    glUniformMatrix4fv(program.model, 1, GL_FALSE, glm::value_ptr(model));
  }
  const GpuMesh& gpu = Upload(owner);
  const SubMesh& sub = mesh.submeshes[submesh];
  glBindVertexArray(gpu.vao);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(static_cast<std::uintptr_t>(sub.firstIndex) * 4));
  ++stats_.shadowCasters;
  stats_.triangles += sub.indexCount / 3;
}

void GlRenderer::DrawOpaque(const DrawItem& item) {
  const bool fades = fadeRect_.on && item.mesh && !(item.paletteCount > 0 && item.mesh->skinned()) &&
                     StateOf(*item.material, item.materialVersion).fadesInTheWay;
  if (!fades) return DrawItemMesh(item);
  // A shader that drops pixels loses the early depth test, the software rasteriser's best
  // saving: it runs only inside the fade's square on screen, the plain one around it.
  const auto& r = fadeRect_;
  glEnable(GL_SCISSOR_TEST);
  glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
  DrawItemMesh(item, true);
  const int bands[4][4] = {{0, r.y1, r.width, r.height - r.y1},
                           {0, 0, r.width, r.y0},
                           {0, r.y0, r.x0, r.y1 - r.y0},
                           {r.x1, r.y0, r.width - r.x1, r.y1 - r.y0}};
  for (const auto& band : bands) {
    if (band[2] <= 0 || band[3] <= 0) continue;
    glScissor(band[0], band[1], band[2], band[3]);
    DrawItemMesh(item);
  }
  glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::PlaceFadeRect(const Camera& camera, float aspect, int width, int height) {
  fadeRect_.on = false;
  if (frame_.fadeTarget.w <= 0) return;
  const Vec4 clip = frame_.viewProjection * Vec4(Vec3(frame_.fadeTarget), 1);
  fadeRect_ = {true, 0, 0, width, height, width, height};
  if (clip.w <= 0.01f) return;  // the target behind the eye: the whole screen
  // The cone starts at the eye, so on screen it stays within a disc of its end's radius.
  constexpr float kMargin = 1.15f;
  const float radius = frame_.fadeShape.y * camera.ProjectionMatrix(aspect)[1][1] / clip.w * height * 0.5f * kMargin;
  const float cx = (clip.x / clip.w * 0.5f + 0.5f) * width;
  const float cy = (clip.y / clip.w * 0.5f + 0.5f) * height;
  const auto clampTo = [](float v, int most) { return std::clamp(static_cast<int>(v), 0, most); };
  fadeRect_.x0 = clampTo(std::floor(cx - radius), width);
  fadeRect_.x1 = clampTo(std::ceil(cx + radius), width);
  fadeRect_.y0 = clampTo(std::floor(cy - radius), height);
  fadeRect_.y1 = clampTo(std::ceil(cy + radius), height);
  if (fadeRect_.x1 <= fadeRect_.x0 || fadeRect_.y1 <= fadeRect_.y0) fadeRect_.on = false;  // off screen
}

void GlRenderer::DrawItemMesh(const DrawItem& item, bool fade) {
  const Mesh& mesh = *item.mesh;
  if (item.submesh >= mesh.submeshes.size()) return;
  const bool skinned = item.paletteCount > 0 && mesh.skinned();
  const Material& material = *item.material;
  MaterialState& state = StateOf(material, item.materialVersion);
  Program& program = ProgramFor(material, state, skinned, fade && state.fadesInTheWay && !skinned);
  UseProgram(program);
  ApplyMaterial(program, material, item.materialVersion, state);
  if (skinned) {
    // Once per renderer and frame, not per submesh: its submeshes share the palette.
    if (item.paletteFirst != paletteUploaded_) {
      const std::size_t count = std::min<std::size_t>(item.paletteCount, SkinnedMeshRenderer::kMaxBones);
      glBindBuffer(GL_UNIFORM_BUFFER, bonesBuffer_);
      glBufferSubData(GL_UNIFORM_BUFFER, 0, static_cast<GLsizeiptr>(count * sizeof(Mat4)),
                      plan_.palettes.data() + item.paletteFirst);
      paletteUploaded_ = item.paletteFirst;
    }
    glBindBufferBase(GL_UNIFORM_BUFFER, kBonesBinding, bonesBuffer_);
  } else if (program.model >= 0) {
    glUniformMatrix4fv(program.model, 1, GL_FALSE, glm::value_ptr(item.model));
  }
  // A mirroring scale turns the winding around.
  const bool mirrored = !skinned && glm::determinant(glm::mat3(item.model)) < 0;
  if (mirrored) glFrontFace(GL_CCW);
  const GpuMesh& gpu = Upload(item.mesh);
  const SubMesh& sub = mesh.submeshes[item.submesh];
  glBindVertexArray(gpu.vao);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(static_cast<std::uintptr_t>(sub.firstIndex) * 4));
  if (mirrored) glFrontFace(GL_CW);
  ++stats_.drawCalls;
  stats_.triangles += sub.indexCount / 3;
}

void GlRenderer::DrawParticles(const ParticleSystem& system) {
  const auto& particles = system.particles();
  if (particles.empty()) return;
  particleVertices_.clear();
  particleVertices_.reserve(particles.size() * 36);
  const Vec3 forward = glm::normalize(glm::cross(frame_.cameraRight, frame_.cameraUp));
  for (const Particle& p : particles) {
    const float half = system.SizeAt(p) * 0.5f;
    const Vec4 c = system.ColorAt(p);
    Vec3 right = frame_.cameraRight * half;
    Vec3 up = frame_.cameraUp * half;
    if (system.stretch > 0) {
      // A streak along the motion as the camera sees it.
      const Vec3 along = p.velocity - forward * glm::dot(p.velocity, forward);
      const float length = glm::length(along);
      if (length > 1e-4f) {
        const Vec3 axis = along / length;
        up = axis * (half + glm::length(p.velocity) * system.stretch * 0.5f);
        right = glm::normalize(glm::cross(forward, axis)) * half;
      }
    }
    const Vec3 corners[4] = {p.position - right - up, p.position + right - up, p.position + right + up,
                             p.position - right + up};
    const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i)
      particleVertices_.insert(particleVertices_.end(),
                               {corners[i].x, corners[i].y, corners[i].z, uvs[i].x, uvs[i].y, c.x, c.y, c.z, c.w});
  }
  UseProgram(ParticleProgram());
  glBindVertexArray(particleVao_);
  EnsureQuadIndices(uiIndexBuffer_, uiIndexQuads_, particles.size());
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleVertices_.size() * sizeof(float)),
               particleVertices_.data(), GL_STREAM_DRAW);
  glDisable(GL_CULL_FACE);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(particles.size() * 6), GL_UNSIGNED_INT, nullptr);
  glEnable(GL_CULL_FACE);
  ++stats_.drawCalls;
  stats_.triangles += static_cast<long>(particles.size() * 2);
}

void GlRenderer::DrawSky(const Mat4& viewProjection) {
  Program& sky = SkyProgram();
  UseProgram(sky);
  const Mat4 inverse = glm::inverse(viewProjection);
  glUniformMatrix4fv(sky.Uniform("u_inverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inverse));
  glUniform3fv(sky.Uniform("u_skyTop"), 1, glm::value_ptr(frame_.skyTop));
  glUniform3fv(sky.Uniform("u_skyHorizon"), 1, glm::value_ptr(frame_.skyHorizon));
  DrawSkyTriangle();
  ++stats_.drawCalls;
}

void GlRenderer::DrawSkyTriangle() {
  // At the far plane, after the opaque meshes: only the pixels they left are shaded.
  glEnable(GL_DEPTH_TEST);
  // The sky's depth equals the cleared depth of 1, so GL_LESS would reject it everywhere.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);  // opaque, whatever the last frame's UI left
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
}

// Warm-ups draw before the frame's clear, in the states the frame draws that kind with:
// drivers compile a program for the states it is drawn in, and the clear hides the draw.
void GlRenderer::WarmUp(RenderScene& scene, double budgetSeconds) {
  const auto begin = std::chrono::steady_clock::now();
  auto spent = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count(); };
  if (scene.warmUpsQueued() == 0) return;
  while (uiWarmUps_ < kUiWarmUps && !uiPacked_.runs.empty()) {
    WarmUpUi(uiWarmUps_++);
    if (spent() >= budgetSeconds) return;
  }
  do {
    auto item = scene.TakeWarmUp();
    if (!item) return;
    ++stats_.warmUps;
    switch (item->kind) {
      case RenderScene::WarmUp::Kind::Mesh:
        if (!item->mesh) break;
        Upload(item->mesh);
        if (!item->material) break;
        WarmUpMesh(item->mesh, *item->material, item->skinned && item->mesh->skinned());
        ShadowProgram(item->skinned && item->mesh->skinned());  // the scene's shadow map links nothing later
        break;
      case RenderScene::WarmUp::Kind::Sky: WarmUpSky(); break;
      case RenderScene::WarmUp::Kind::Particles: WarmUpParticles(); break;
    }
  } while (spent() < budgetSeconds);
}

void GlRenderer::WarmUpMesh(const std::shared_ptr<const Mesh>& mesh, const Material& material, bool skinned) {
  if (mesh->submeshes.empty() || mesh->submeshes.front().indexCount < 3) return;
  MaterialState& state = StateOf(material, material.version());
  Program& program = ProgramFor(material, state, skinned, false);
  // Not UseProgram: this frame's camera and light are not set yet, and it must still give
  // them to the program.
  BindProgram(program.id);
  ApplyMaterial(program, material, material.version(), state);  // its textures load and upload now too
  const bool transparent = material.queue() != RenderQueue::Opaque;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(transparent ? GL_FALSE : GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  if (transparent) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
  if (skinned) glBindBufferBase(GL_UNIFORM_BUFFER, kBonesBinding, bonesBuffer_);
  const GpuMesh& gpu = Upload(mesh);
  glBindVertexArray(gpu.vao);
  const auto firstTriangle = reinterpret_cast<void*>(static_cast<std::uintptr_t>(mesh->submeshes.front().firstIndex) * 4);
  glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, firstTriangle);
  // The variant that fades in the camera's way too, so the first frame that fades links
  // nothing.
  if (state.fadesInTheWay && !skinned) {
    Program& fading = ProgramFor(material, state, skinned, true);
    BindProgram(fading.id);
    ApplyMaterial(fading, material, material.version(), state);
    glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, firstTriangle);
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

void GlRenderer::WarmUpSky() {
  BindProgram(SkyProgram().id);
  DrawSkyTriangle();
}

void GlRenderer::WarmUpParticles() {
  BindProgram(ParticleProgram().id);
  // One quad of nothing: the buffer may hold no particle yet.
  const std::vector<float> quad(36, 0.0f);
  glBindVertexArray(particleVao_);
  EnsureQuadIndices(uiIndexBuffer_, uiIndexQuads_, 1);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quad.size() * sizeof(float)), quad.data(), GL_STREAM_DRAW);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

void GlRenderer::WarmUpUi(int variant) {
  const UiWarmUpVariant& warm = kUiWarmUpVariants[variant];
  const GLuint texture = UiWhiteTexture(warm.width, warm.height, false);
  BindProgram(UiProgram(warm.samples).id);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, uiWhite_[1]);
  glActiveTexture(GL_TEXTURE0);
  // The first quad the UI buffer holds (there is one: the caller checked).
  glBindVertexArray(uiVao_);
  glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  glDeleteTextures(1, &texture);
  glDepthMask(GL_TRUE);
}

void GlRenderer::Render(RenderScene& scene, const UiDrawList* ui, int width, int height) {
  ++frame_.frame;
  stats_ = {};
  recent_ = {};
  paletteUploaded_ = kNoPalette;
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // A UI hiding the whole viewport leaves the scene nothing to show: such a frame is the
  // clear and the UI, and does not age the scene's GPU copies.
  const bool hidden = ui && ui->CoversViewport({static_cast<float>(width), static_cast<float>(height)});
  if (!hidden) ++sceneClock_;
  WarmUp(scene, kWarmUpBudgetSeconds);
  const Camera* camera = scene.mainCamera();
  if (!camera) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    plan_.Clear();
    if (batcher_.Update(scene)) ReleaseDeadMeshes();
    ReleaseEndedScenes(scene);
  } else {
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    const Mat4 viewProjection = camera->ProjectionMatrix(aspect) * camera->ViewMatrix();
    frame_.viewProjection = viewProjection;
    frame_.cameraPosition = camera->EyePosition();
    const Quat lens = camera->LensRotation();
    frame_.cameraRight = lens * Vec3(1, 0, 0);
    frame_.cameraUp = lens * Vec3(0, 1, 0);
    SetFrameLighting(scene, *camera);
    PlaceFadeRect(*camera, aspect, width, height);

    if (batcher_.Update(scene)) ReleaseDeadMeshes();
    if (hidden)
      plan_.Clear();  // no culling, bone palettes or draws
    else
      BuildFramePlan(scene, batcher_, FrameView{frame_.cameraPosition, lens * Vec3(0, 0, 1), viewProjection}, plan_);
    ReleaseEndedScenes(scene);
    // The shadow map first, then the screen's clear: the software rasteriser flushes its queued
    // work at every change of target, and a frame cleared but not drawn yet is work queued.
    if (hidden) shadowed_ = false;
    else DrawShadowMap(scene);
    glViewport(0, 0, width, height);
    const Vec4 clear = camera->clear == Camera::Clear::Sky ? Vec4(frame_.skyHorizon, 1) : camera->background;
    glClearColor(clear.x, clear.y, clear.z, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    for (const auto* batch : plan_.staticBatches) {
      DrawItem item{batch->mesh, 0, &batch->material, batch->material.version(), Mat4(1), 0, 0, nullptr, 0};
      DrawOpaque(item);
      ++stats_.staticBatches;
    }
    for (const DrawItem& item : plan_.opaque) DrawOpaque(item);
    if (camera->clear == Camera::Clear::Sky && !hidden) DrawSky(viewProjection);

    if (!plan_.transparent.empty()) {
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      for (const DrawItem& item : plan_.transparent) {
        if (item.particles) DrawParticles(*item.particles);
        else DrawItemMesh(item);
      }
      glDepthMask(GL_TRUE);
    }
    if (!plan_.seeThrough.empty()) {
      // Only the fragments that something nearer hides: the rest is drawn as it is.
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      glDepthFunc(GL_GREATER);
      for (const DrawItem& item : plan_.seeThrough) DrawItemMesh(item);
      glDepthFunc(GL_LEQUAL);
      glDepthMask(GL_TRUE);
    }
  }
  if (ui) RenderUi(*ui, width, height);
  if (frame_.frame % 120 == 0) EvictUnused();
}

void GlRenderer::SetFrameLighting(const RenderScene& scene, const Camera& camera) {
  const RenderSettings& settings = scene.settings();
  const DirectionalLight* light = scene.mainLight();
  const WeatherMood* mood = scene.mood();
  frame_.lightDirection = light ? glm::normalize(light->direction()) : Vec3(0, -1, 0);
  const Vec4 sunColor = mood && mood->lightColor ? *mood->lightColor : light ? light->color : Vec4(0);
  const float intensity = mood && mood->lightIntensity ? *mood->lightIntensity : light ? light->intensity : 0.0f;
  frame_.lightColor = light ? Vec3(SrgbToLinear(sunColor)) * intensity : Vec3(0);
  const Vec4 skyAmbient = mood && mood->ambient ? *mood->ambient : light && light->ambient ? *light->ambient : settings.ambient;
  const Vec3 sky = Vec3(SrgbToLinear(skyAmbient));
  frame_.ambient = sky;
  const std::optional<Vec4> ground = mood && mood->groundAmbient ? mood->groundAmbient : light ? light->groundAmbient : std::nullopt;
  frame_.ambientGround = ground ? Vec3(SrgbToLinear(*ground)) : sky * 0.6f;
  frame_.fogColor = Vec3(settings.fogColor);
  frame_.fog = {settings.fogStart, settings.fogEnd, settings.fog ? 1.0f : 0.0f};
  if (mood && mood->fog) {
    frame_.fogColor = Vec3(mood->fog->color);
    frame_.fog = {mood->fog->start, mood->fog->end, 1.0f};
  }
  frame_.skyTop = Vec3(mood && mood->skyTop ? *mood->skyTop : camera.skyTop);
  frame_.skyHorizon = Vec3(mood && mood->skyHorizon ? *mood->skyHorizon : camera.skyHorizon);
  frame_.weather = mood ? Vec4(mood->wetness, mood->snow, 0, 0) : Vec4(0);
  const Bounds shelter = scene.ShelterBounds();
  frame_.shelterMin = shelter.min;
  frame_.shelterMax = shelter.max;
  const ViewFade& fade = scene.viewFade();
  frame_.fadeTarget = Vec4(fade.target, fade.active() ? fade.strength : 0.0f);
  frame_.fadeShape = {fade.eyeRadius, fade.targetRadius, fade.stopShort, fade.floor};
}

void GlRenderer::RenderUi(const UiDrawList& ui, int width, int height) {
  ReleaseEndedUiTextures();
  if (ui.batches.empty()) return;
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(uiVao_);

  // Packed and uploaded again only when the list changed; its runs (quads sharing one texture
  // of each kind; a third texture ends a run) are drawn from the buffer as they stand.
  const glm::vec2 screen{static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))};
  if (&ui != uiPacked_.list || ui.version() != uiPacked_.version || screen != uiPacked_.screen) PackUi(ui, screen);
  EnsureQuadIndices(uiIndexBuffer_, uiIndexQuads_, uiPacked_.quads);
  if (uiPacked_.clear) {
    glClearColor(uiPacked_.clear->x, uiPacked_.clear->y, uiPacked_.clear->z, uiPacked_.clear->w);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  for (const UiRun& run : uiPacked_.runs) {
    Program& program = UiProgram(run.samples);
    if (currentProgram_ != program.id) {
      BindProgram(program.id);
      glUniform2f(program.Uniform("u_screen"), screen.x, screen.y);
    }
    for (int i = 0; i < 2; ++i) {
      glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
      glBindTexture(GL_TEXTURE_2D, run.textures[i] ? UiTextureId(*run.textures[i]) : uiWhite_[i]);
    }
    glActiveTexture(GL_TEXTURE0);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.quads * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(run.firstQuad * 6 * sizeof(std::uint32_t)));
    ++stats_.drawCalls;
    ++stats_.uiDrawCalls;
    stats_.uiQuads += static_cast<int>(run.quads);
  }
  glDepthMask(GL_TRUE);
}

namespace {

// What one UI quad samples, as the renderer draws it.
struct UiQuadKind {
  int texture = -1;     // the run's texture it takes: 0 RGBA, 1 coverage; -1 none
  unsigned samples = 0;  // gl_shaders::UiSamples
  float slot = 0;        // the vertex's texture slot: 0 plain colour, 1 RGBA, 2 coverage
  unsigned bit() const { return samples ? samples << 1 : 1u; }
};

UiQuadKind KindOf(const UiTexture* texture, const UiVertex* corners) {
  // A quad sampling only white texels (a plain-colour image on the atlas's white sprite) is
  // its colour alone.
  if (!texture || SamplesOnlyWithin(*texture, texture->whiteRegions, corners)) return {};
  if (texture->channels == 1) return {1, gl_shaders::kUiCoverage, 2};
  return {0, gl_shaders::kUiRgba, 1};
}

float PixelsOf(const UiVertex* corners) {
  glm::vec2 low = corners[0].position, high = corners[0].position;
  for (int i = 1; i < 4; ++i) {
    low = glm::min(low, corners[i].position);
    high = glm::max(high, corners[i].position);
  }
  const float pixels = (high.x - low.x) * (high.y - low.y);
  return std::isfinite(pixels) ? pixels : 0.0f;
}

}  // namespace

void GlRenderer::PackUi(const UiDrawList& ui, glm::vec2 screen) {
  uiPacked_.list = &ui;
  uiPacked_.version = ui.version();
  uiPacked_.screen = screen;
  uiPacked_.runs.clear();
  uiVertices_.clear();
  // What lies under a quad hiding the whole screen never shows: the list is drawn from it. In
  // one plain colour it is a clear, which costs no shading at all.
  const auto cover = ui.LastCover(screen);
  const UiListPosition from = cover.value_or(UiListPosition{});
  uiPacked_.clear.reset();
  if (cover) {
    const UiBatch& batch = ui.batches[cover->batch];
    const UiVertex* corners = &batch.vertices[cover->vertex];
    const bool uniform = std::all_of(corners, corners + 4, [&](const UiVertex& v) { return v.colour == corners[0].colour; });
    if (uniform && KindOf(batch.texture, corners).samples == 0) uiPacked_.clear = corners[0].colour;
  }
  UiRun run;
  std::size_t quads = 0;
  // What the open run holds: its kinds of quad (UiQuadKind::bit) and the pixels they cover.
  unsigned runKinds = 0;
  float runPixels = 0;
  auto close = [&] {
    run.quads = quads - run.firstQuad;
    if (run.quads) uiPacked_.runs.push_back(run);
    run = UiRun{};
    run.firstQuad = quads;
    runKinds = 0;
    runPixels = 0;
  };
  for (std::size_t b = from.batch; b < ui.batches.size(); ++b) {
    const UiBatch& batch = ui.batches[b];
    const std::size_t usable = batch.vertices.size() / 4 * 4;
    for (std::size_t i = b == from.batch ? from.vertex : 0; i < usable; i += 4) {
      if (uiPacked_.clear && b == from.batch && i == from.vertex) continue;
      const UiVertex* corners = &batch.vertices[i];
      const UiQuadKind kind = KindOf(batch.texture, corners);
      const float pixels = PixelsOf(corners);
      const bool otherTexture = kind.texture >= 0 && run.textures[kind.texture] && run.textures[kind.texture] != batch.texture;
      const bool otherKind = runKinds && !(runKinds & kind.bit()) &&
                             (pixels >= kUiRunSplitPixels || runPixels >= kUiRunSplitPixels);
      if (otherTexture || otherKind) close();
      if (kind.texture >= 0) run.textures[kind.texture] = batch.texture;
      run.samples |= kind.samples;
      runKinds |= kind.bit();
      runPixels += pixels;
      for (const UiVertex& v : std::span(corners, 4))
        uiVertices_.insert(uiVertices_.end(), {v.position.x, v.position.y, v.uv.x, v.uv.y, v.colour.x, v.colour.y,
                                               v.colour.z, v.colour.w, kind.slot});
      ++quads;
    }
  }
  close();
  uiPacked_.quads = quads;
  glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertices_.size() * sizeof(float)), uiVertices_.data(),
               GL_STREAM_DRAW);
}

// GL returns the bottom row first, so the rows are reversed to give an image that starts at the
// top.
Bitmap GlRenderer::ReadPixels(int width, int height) const {
  Bitmap image;
  image.width = width;
  image.height = height;
  image.channels = 4;
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> raw(row * static_cast<std::size_t>(height));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  image.pixels.resize(raw.size());
  for (int y = 0; y < height; ++y)
    std::memcpy(&image.pixels[static_cast<std::size_t>(y) * row], &raw[static_cast<std::size_t>(height - 1 - y) * row], row);
  // What is on screen is opaque whatever the framebuffer's alpha holds.
  for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  return image;
}

void GlRenderer::ReleaseEndedScenes(RenderScene& scene) {
  // Works once per load: the counter is compared with the last one seen, and most frames end here.
  if (scene.loads() == sceneLoadsSeen_) return;
  sceneLoadsSeen_ = scene.loads();
  // Called before ReleaseDeadMeshes, so that meshes let go here have already expired when it
  // looks.
  scene.meshes().ReleaseUnused();
  ReleaseDeadMeshes();
#ifdef __GLIBC__
  // The ended scene's memory, free now, is scattered through the heap where the next scene's
  // different sizes rarely fit: hand its pages back rather than keep them resident.
  malloc_trim(0);
#endif
}

void GlRenderer::ReleaseDeadMeshes() {
  recent_ = {};  // may point into what goes
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.mesh.expired()) {
      DeleteGpuMesh(it->second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

void GlRenderer::ReleaseEndedUiTextures() {
  for (auto it = uiTextures_.begin(); it != uiTextures_.end();) {
    // Handles GPU-built textures alone; one with pixels of its own goes by age in EvictUnused.
    if (it->second.gpuOnly && it->second.generation.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = uiTextures_.erase(it);
    } else {
      ++it;
    }
  }
}

void GlRenderer::EvictUnused() {
  recent_ = {};
  std::erase_if(materials_,
                [&](const auto& entry) { return sceneClock_ - entry.second.lastUsed > kEvictMaterialStatesAfterFrames; });
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.mesh.expired() || sceneClock_ - it->second.lastUsed > kEvictAfterFrames) {
      DeleteGpuMesh(it->second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = uiTextures_.begin(); it != uiTextures_.end();) {
    // A texture built on the GPU has no other copy to upload again from: it goes with its
    // texture (ReleaseEndedUiTextures).
    if (!it->second.gpuOnly && frame_.frame - it->second.lastUsed > kEvictAfterFrames) {
      glDeleteTextures(1, &it->second.id);
      it = uiTextures_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace burrow
