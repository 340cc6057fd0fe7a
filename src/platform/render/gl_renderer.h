// The GL ES 3.0 renderer: sky or clear colour, opaque meshes (static batches, then the
// rest grouped by shader), transparent meshes and particles back to front, then the UI.
// When the UI hides the whole viewport the scene is cleared but not drawn.
// Needs a current GL ES 3.0 context for its whole life.
#pragma once

#include "platform/render/frame_plan.h"
#include "platform/render/gl_shaders.h"
#include "platform/render/image_io.h"
#include "platform/render/shadow_frame.h"
#include "platform/render/ui_draw_list.h"

#include <GLES3/gl3.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace burrow {

class Resources;
class RenderScene;
class Camera;

struct RenderStats {
  int drawCalls = 0;
  int uiDrawCalls = 0;
  int uiQuads = 0;  // drawn: none hidden under a quad that covers the screen
  long triangles = 0;
  int staticBatches = 0;
  int textureUploads = 0;  // UI textures (re)uploaded this frame
  int meshUploads = 0;     // meshes (static batches too) uploaded this frame
  int programsLinked = 0;  // shader variants linked this frame
  int warmUps = 0;         // queued warm-ups done this frame (RenderScene::QueueWarmUp)
  int shadowCasters = 0;   // draws into the shadow map this frame
  int shadowRedraws = 0;   // the shadow map was drawn this frame (it is every other frame)
};

class GlRenderer {
 public:
  explicit GlRenderer(const Resources* resources);
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Draws one frame into the current framebuffer of `width` x `height` pixels.
  void Render(RenderScene& scene, const UiDrawList* ui, int width, int height);
  // Draws only the UI over what is there (tests and the benchmark use it alone too).
  void RenderUi(const UiDrawList& ui, int width, int height);
  const RenderStats& stats() const { return stats_; }
  // The framebuffer's pixels, rows from the top (GL's come from the bottom).
  Bitmap ReadPixels(int width, int height) const;
  // Deletes the GPU copies of UI textures without pixels whose texture ended or was emptied
  // (each UI draw does too).
  void ReleaseEndedUiTextures();

 private:
  struct GpuMesh {
    GLuint vao = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
    GLuint skin = 0;
    GLuint colors = 0;
    // Not an owner: the copy goes once the mesh does (the scene or batch that held it ended).
    std::weak_ptr<const Mesh> mesh;
    long lastUsed = 0;
  };
  struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> uniforms;
    struct Property {
      std::string name;
      GLenum type;
      GLint location;
    };
    std::vector<Property> properties;  // uniforms named like material properties ("_...")
    std::uint64_t lastVersion = 0;  // the material version whose values it holds (0: none)
    std::vector<float> applied;  // the material values it holds, as MaterialState::values
    long frameApplied = -1;  // the frame whose camera and light uniforms it holds
    // Resolved once at link time: the per-draw and per-frame uniforms.
    GLint model = -1, viewProjection = -1, lightDirection = -1, lightColor = -1, ambient = -1,
          cameraPosition = -1, fogColor = -1, fog = -1, ambientGround = -1, weather = -1, shelterMin = -1,
          shelterMax = -1, shadowMatrix = -1, shadowParams = -1, fadeTarget = -1, fadeShape = -1;
    GLint Uniform(const char* name) const;
  };
  // What a material gives each draw: the feature bits, the programs per (skinned, fog) and
  // its values for one program's properties. Kept by material version: a version names one
  // content, so the instances of one material file share their state.
  struct MaterialState {
    unsigned features = 0;
    bool fadesInTheWay = false;  // "_FadeInTheWay": drawn with kFade while the view fade is on
    Program* programs[32] = {};  // by skinned, fog, shadowed, weather and fade, one bit each
    const Program* valuesFor = nullptr;
    std::vector<float> values;    // per property: 1 (float) or 4 (colour) floats
    std::vector<GLuint> textures;  // per sampler property
    long lastUsed = 0;
  };
  struct Texture {
    GLuint id = 0;
    long lastUsed = 0;
  };
  struct UiTextureSlot {
    GLuint id = 0;
    std::uint64_t version = ~std::uint64_t(0);
    int width = 0;
    int height = 0;
    int channels = 0;
    const void* pixels = nullptr;
    std::weak_ptr<const int> generation;
    bool gpuOnly = false;  // built from pending regions: the texture keeps no pixels
    long lastUsed = 0;
  };

  // The program for a material shader with the given gl_shaders features.
  Program& MeshProgram(const std::string& shader, bool skinned, unsigned features);
  Program Link(const std::string& vertex, const std::string& fragment, const std::string& label);
  // Linked at first use.
  Program& ParticleProgram();
  Program& SkyProgram();
  Program& ShadowProgram(bool skinned);
  Program& UiProgram(unsigned samples);  // by the textures it samples
  GpuMesh& Upload(const std::shared_ptr<const Mesh>& mesh);
  GLuint MaterialTexture(const std::string& path);
  GLuint UiTextureId(const UiTexture& texture);
  // A texture that keeps no pixels: allocated once, then given its pending regions.
  GLuint GpuBuiltUiTexture(const UiTexture& texture, UiTextureSlot& slot);
  // Makes `id` current, no call when it is already; UseProgram also gives it this frame's
  // camera and light.
  void BindProgram(GLuint id);
  void UseProgram(Program& program);
  void ApplyFrameUniforms(Program& program);
  // This frame's light, ambient, fog, weather and shelter from the scene.
  void SetFrameLighting(const RenderScene& scene, const Camera& camera);
  // `version` is the material's (a draw item carries it, so a draw that matches the last
  // one's material reads nothing of it).
  void ApplyMaterial(Program& program, const Material& material, std::uint64_t version, MaterialState& state);
  MaterialState& StateOf(const Material& material, std::uint64_t version);
  // `fade`: with the fade variant, when the material fades in the camera's way.
  void DrawItemMesh(const DrawItem& item, bool fade = false);
  // An opaque draw; one that fades this frame is drawn with the fade variant inside the fade's
  // square on screen and without it around.
  void DrawOpaque(const DrawItem& item);
  // Where on screen this frame's fade can reach (nowhere while it is off).
  void PlaceFadeRect(const Camera& camera, float aspect, int width, int height);
  void DrawParticles(const ParticleSystem& system);
  void DrawSky(const Mat4& viewProjection);
  // The material's program for this frame's fog and shadow, and the fade when `fade`.
  Program& ProgramFor(const Material& material, MaterialState& state, bool skinned, bool fade);
  // Draws the casters of this frame's plan from the main light into the shadow map and sets
  // the frame's shadow uniforms; leaves the shadow off when there is no light to cast from.
  void DrawShadowMap(const RenderScene& scene);
  void RedrawShadowMap(const ShadowFrame& placed);
  void DrawShadowCaster(const Mesh& mesh, const std::shared_ptr<const Mesh>& owner, std::uint32_t submesh,
                        const Mat4& model, std::uint32_t paletteFirst, std::uint32_t paletteCount);
  // Some of the scene's queued warm-ups, for about `budgetSeconds` (at least one when any
  // is queued); the first time, the UI's texture variants too.
  void WarmUp(RenderScene& scene, double budgetSeconds);
  void WarmUpMesh(const std::shared_ptr<const Mesh>& mesh, const Material& material, bool skinned);
  void WarmUpSky();
  // The sky's one triangle in the states every frame draws it with.
  void DrawSkyTriangle();
  void WarmUpParticles();
  void WarmUpUi(int variant);
  void PackUi(const UiDrawList& ui, glm::vec2 screen);
  void EvictUnused();
  // GPU copies of meshes that are gone (and, at a scene's first frame, of meshes only an ended
  // scene used).
  void ReleaseDeadMeshes();
  void ReleaseEndedScenes(RenderScene& scene);

  const Resources* resources_;
  // By shader name, then features; [1]: skinned.
  std::map<std::string, std::map<unsigned, Program>, std::less<>> programs_[2];
  Program particleProgram_;
  Program skyProgram_;
  Program uiPrograms_[gl_shaders::kUiVariants];  // by the textures they sample
  Program shadowPrograms_[2];  // depth only; [1]: skinned
  // The sun's depth from above: one map, drawn each frame the scene shows.
  static constexpr int kShadowResolution = 768;
  GLuint shadowTexture_ = 0;
  GLuint shadowFramebuffer_ = 0;
  bool shadowed_ = false;  // this frame samples the shadow map
  struct {
    std::uint64_t scene = 0;
    long clock = -1;  // the scene clock it was drawn at; -1: draw at the next frame
    Vec3 lightDirection{0};
    ShadowFrame frame;
  } shadowDrawn_;
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  std::map<std::string, Texture, std::less<>> textures_;
  std::unordered_map<const UiTexture*, UiTextureSlot> uiTextures_;
  std::unordered_map<std::uint64_t, MaterialState> materials_;
  // The last look-ups of this frame: consecutive draws mostly share a material and a mesh.
  struct {
    std::uint64_t materialVersion = 0;
    MaterialState* material = nullptr;
    const Mesh* mesh = nullptr;
    GpuMesh* gpu = nullptr;
  } recent_;
  GLuint whiteTexture_ = 0;
  // What an untextured UI quad samples: white in each slot's format, sampled as UI textures
  // are, so drivers that compile per texture state (llvmpipe) need no program variant for it.
  GLuint uiWhite_[2] = {0, 0};  // RGBA, coverage
  int uiWarmUps_ = 0;  // of the UI's program variants, those warmed up
  GLuint bonesBuffer_ = 0;
  GLuint particleVao_ = 0;
  GLuint particleBuffer_ = 0;
  GLuint uiVao_ = 0;
  GLuint uiBuffer_ = 0;
  GLuint uiIndexBuffer_ = 0;
  std::size_t uiIndexQuads_ = 0;
  GLuint emptyVao_ = 0;
  GLuint currentProgram_ = 0;
  std::uint64_t sceneLoadsSeen_ = 0;
  // Counts the frames that showed the scene: the scene's GPU copies (meshes, material states)
  // age by it, so a UI covering the scene for a while does not evict what it will show again.
  long sceneClock_ = 0;

  // This frame's camera and lighting, applied to each program once per frame.
  struct FrameUniforms {
    Mat4 viewProjection{1};
    Vec3 cameraPosition{0};
    Vec3 cameraRight{1, 0, 0};
    Vec3 cameraUp{0, 1, 0};
    Vec3 lightDirection{0, -1, 0};
    Vec3 lightColor{1};
    Vec3 ambient{0.25f};
    Vec3 fogColor{0.6f};
    Vec3 fog{0};
    Vec3 ambientGround{0.15f};
    Vec4 weather{0};  // wetness, snow cover
    Vec3 skyTop{0.3f, 0.5f, 0.85f};
    Vec3 skyHorizon{0.8f, 0.86f, 0.92f};
    Vec3 shelterMin{1e9f};
    Vec3 shelterMax{-1e9f};
    Mat4 shadowMatrix{1};
    Vec3 shadowParams{0};
    Vec4 fadeTarget{0};  // see ViewFade: the target and the strength (0: no fade this frame)
    Vec4 fadeShape{0};
    long frame = 0;
  } frame_;

  // The screen's square (pixels, GL's origin) the fade's disc lies in, and the screen.
  struct {
    bool on = false;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int width = 0, height = 0;
  } fadeRect_;

  StaticBatcher batcher_;
  FramePlan plan_;
  // Where in plan_.palettes the bones buffer was last filled from this frame.
  static constexpr std::uint32_t kNoPalette = ~std::uint32_t(0);
  std::uint32_t paletteUploaded_ = kNoPalette;
  std::vector<float> particleVertices_;
  std::vector<float> uiVertices_;
  // The UI list in the vertex buffer now: which list and version, and its draw runs.
  struct UiRun {
    const UiTexture* textures[2] = {nullptr, nullptr};  // RGBA, coverage
    unsigned samples = 0;  // gl_shaders::UiSamples: which of the two its quads sample
    std::size_t firstQuad = 0;
    std::size_t quads = 0;
  };
  struct {
    const UiDrawList* list = nullptr;
    std::uint64_t version = 0;
    glm::vec2 screen{0};
    std::optional<glm::vec4> clear;  // the plain colour that covers the screen, drawn as a clear
    std::vector<UiRun> runs;
    std::size_t quads = 0;
  } uiPacked_;
  RenderStats stats_;
};

}  // namespace burrow
