// One frame of the reference scene offscreen at 1280x720: 300 meshes (57,600 triangles)
// under a directional light, and a UI of 40 widgets (20 images, 20 texts), drawn by our
// renderer (the UI's draw list rebuilt every frame, as in the game); beside it a minimal
// raw GL ES program drawing the same triangles with the same lighting and the same UI quads.
// BM_FrameRatio times the two alternately in one run and reports our time over the raw one.
// Every frame ends with glFinish so the GPU's work is in the figure. BM_SubmitRatio times the
// submission alone (the CPU's side, before glFinish) per draw call, ours over raw. Both give
// `ratio` (the sums over the run) and `ratio_median` (the median of the turns' pairs). BM_OurFrame
// also runs with 2x and 4x the meshes (further layers behind), to show how the cost grows.
// BM_SkinnedFrame draws skinned characters, some or all of them behind the camera.
// BM_UiFillRatio draws one full-screen blended plain-colour UI layer through our UI path and
// through a colour-only shader, in turn, and reports ours over the colour-only one in process
// CPU time.
//
//   build/bench/render/render_bench --benchmark_min_time=2
#include "platform/engine/module_context.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/input/input_module.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/primitives.h"
#include "platform/render/render_components.h"
#include "platform/render/render_scene.h"
#include "platform/render/window.h"
#include "platform/ui/ui_module.h"
#include "platform/ui/ui_system.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

namespace burrow {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kColumns = 20;
constexpr int kRows = 15;

Mesh ReferenceMesh() { return primitives::Sphere(12, 9); }  // 192 triangles

constexpr int kMeshes = kColumns * kRows;

// Copies past the first stand in further layers behind it.
Vec3 PlaceOf(int index) {
  const int layer = index / kMeshes;
  const int column = index % kColumns;
  const int row = index % kMeshes / kColumns;
  return {(static_cast<float>(column) - (kColumns - 1) * 0.5f) * 1.1f, (static_cast<float>(row) - (kRows - 1) * 0.5f) * 1.1f,
          12.0f + static_cast<float>((column + row) % 3) + 4.0f * static_cast<float>(layer)};
}

// The game's path: a content root, the render scene, the UI system, our renderer.
class OurScene {
 public:
  explicit OurScene(bool staticMeshes, int copies = 1)
      : root_(std::filesystem::temp_directory_path() / ("burrow-render-bench-" + std::to_string(::getpid()))),
        engine_(MakeConfig(root_)) {
    log::SetConsoleEnabled(false);
    std::ofstream(root_ / "Materials/Matte.json") << R"({"shader": "lit", "properties": {"_Color": "#C0A080"}})";
    RegisterRenderComponents(engine_.registry());
    engine_.AddService(std::make_shared<RenderScene>(&engine_.resources()));
    options_.headless = true;  // the UI's own render step is not wanted: the frame below builds the list
    ModuleContext context{engine_, options_, nullptr};
    InstallInput(context);
    InstallUi(context);
    engine_.world().SetActiveScene(engine_.world().CreateScene("Bench"));
    engine_.Service<UiSystem>().SetScreenSize({kWidth, kHeight});

    Node& eye = engine_.world().CreateNode("Eye");
    eye.SetTag("MainCamera");
    auto& camera = eye.AddComponent<Camera>();
    camera.clear = Camera::Clear::Color;
    Node& sun = engine_.world().CreateNode("Sun");
    sun.transform().SetEulerAngles({40, 30, 0});
    sun.AddComponent<DirectionalLight>();

    auto mesh = std::make_shared<const Mesh>(ReferenceMesh());
    for (int i = 0; i < kMeshes * copies; ++i) {
      Node& node = engine_.world().CreateNode("Ball" + std::to_string(i));
      node.transform().SetPosition(PlaceOf(i));
      node.AddComponent<MeshFilter>().SetMesh(mesh);
      auto& renderer = node.AddComponent<MeshRenderer>();
      renderer.SetMaterials({"Materials/Matte"});
      renderer.SetStatic(staticMeshes);
    }
    BuildUi();
    engine_.Frame();
  }
  const UiDrawList& ui() { return engine_.Service<UiSystem>().BuildDrawList(); }
  ~OurScene() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  void Frame(GlRenderer& renderer) {
    Submit(renderer, true);
    glFinish();
  }
  // The CPU's side of a frame: everything up to the GPU's work. Without the UI its list is
  // not built either (the raw side has none to build).
  void Submit(GlRenderer& renderer, bool withUi) {
    const UiDrawList* ui = withUi ? &engine_.Service<UiSystem>().BuildDrawList() : nullptr;
    renderer.Render(engine_.Service<RenderScene>(), ui, kWidth, kHeight);
  }

 private:
  static EngineConfig MakeConfig(const std::filesystem::path& root) {
    std::filesystem::create_directories(root / "Materials");
    return EngineConfig{root, 1.0 / 60.0, 1};
  }

  void BuildUi() {
    std::string children;
    for (int i = 0; i < 20; ++i) {
      const int x = 20 + (i % 5) * 250;
      const int y = 20 + (i / 5) * 170;
      if (!children.empty()) children += ",";
      children += R"({"name": "Panel)" + std::to_string(i) + R"(", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
           "anchoredPosition": [)" + std::to_string(x) + ", " + std::to_string(y) + R"(], "sizeDelta": [230, 60]},
          {"type": "Image", "color": "#20304080"}]},
        {"name": "Label)" + std::to_string(i) + R"(", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
           "anchoredPosition": [)" + std::to_string(x + 10) + ", " + std::to_string(y + 10) + R"(], "sizeDelta": [210, 40]},
          {"type": "Text", "text": "提示 <color=#FFD040>)" + std::to_string(i) + R"(</color>", "fontSize": 24, "richText": true}]})";
    }
    std::ofstream(root_ / "Hud.json") << R"({"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
        "children": [)" + children + "]}";
    engine_.resources().Instantiate("Hud");
  }

  std::filesystem::path root_;
  Engine engine_;
  ModuleOptions options_;
};

// A raw program from its two sources.
GLuint Link(const char* vs, const char* fs) {
  const GLuint program = glCreateProgram();
  for (auto [type, source] : {std::pair{GL_VERTEX_SHADER, vs}, std::pair{GL_FRAGMENT_SHADER, fs}}) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    glDeleteShader(shader);
  }
  glLinkProgram(program);
  return program;
}

// The minimal raw GL ES program: one buffer per mesh shape, one draw per object with its
// model matrix, the same diffuse-plus-ambient lighting; then, when given, the same UI quads
// from a buffer filled once, in one blended draw over the same two textures.
class RawScene {
 public:
  explicit RawScene(int copies = 1) {
    const char* vs = R"(#version 300 es
      layout(location = 0) in vec3 a_position;
      layout(location = 1) in vec3 a_normal;
      uniform mat4 u_model;
      uniform mat4 u_viewProjection;
      out vec3 v_normal;
      void main() {
        v_normal = mat3(u_model) * a_normal;
        gl_Position = u_viewProjection * u_model * vec4(a_position, 1.0);
      })";
    const char* fs = R"(#version 300 es
      precision highp float;
      in vec3 v_normal;
      out vec4 o_color;
      uniform vec3 u_light;
      void main() {
        float d = max(dot(normalize(v_normal), -u_light), 0.0);
        o_color = vec4(vec3(0.75, 0.63, 0.5) * (0.25 + d), 1.0);
      })";
    program_ = Link(vs, fs);
    model_ = glGetUniformLocation(program_, "u_model");
    const Mesh mesh = ReferenceMesh();
    count_ = static_cast<GLsizei>(mesh.indices.size());
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)), mesh.vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * 4), mesh.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    for (int i = 0; i < kMeshes * copies; ++i) models_.push_back(glm::translate(Mat4(1), PlaceOf(i)));
    viewProjection_ = glm::perspectiveLH_NO(glm::radians(60.0f), float(kWidth) / kHeight, 0.1f, 200.0f);
  }

  // Takes the UI's triangles and textures as they are now; they never change after.
  void SetUi(const UiDrawList& ui) {
    const char* vs = R"(#version 300 es
      layout(location = 0) in vec2 a_position;
      layout(location = 1) in vec2 a_uv;
      layout(location = 2) in vec4 a_color;
      layout(location = 3) in float a_kind;
      out vec2 v_uv;
      out vec4 v_color;
      flat out int v_kind;
      void main() {
        v_uv = a_uv;
        v_color = a_color;
        v_kind = int(a_kind + 0.5);
        gl_Position = vec4(a_position / vec2(1280.0, 720.0) * 2.0 - 1.0, 0.0, 1.0);
      })";
    const char* fs = R"(#version 300 es
      precision mediump float;
      in vec2 v_uv;
      in vec4 v_color;
      flat in int v_kind;
      out vec4 o_color;
      uniform sampler2D u_rgba;
      uniform sampler2D u_coverage;
      void main() {
        vec4 c = v_color;
        if (v_kind == 1) c *= texture(u_rgba, v_uv);
        else if (v_kind == 2) c.a *= texture(u_coverage, v_uv).r;
        o_color = c;
      })";
    uiProgram_ = Link(vs, fs);
    glUseProgram(uiProgram_);
    glUniform1i(glGetUniformLocation(uiProgram_, "u_rgba"), 0);
    glUniform1i(glGetUniformLocation(uiProgram_, "u_coverage"), 1);
    std::vector<float> vertices;
    std::vector<std::uint32_t> indices;
    for (const UiBatch& batch : ui.batches) {
      float kind = 0;
      if (batch.texture) {
        const int slot = batch.texture->channels == 1 ? 1 : 0;
        if (!uiTextures_[slot]) uiTextures_[slot] = Upload(*batch.texture);
        kind = static_cast<float>(slot + 1);
      }
      for (std::size_t i = 0; i + 3 < batch.vertices.size(); i += 4) {
        const auto base = static_cast<std::uint32_t>(vertices.size() / 9);
        for (std::size_t k = 0; k < 4; ++k) {
          const UiVertex& v = batch.vertices[i + k];
          vertices.insert(vertices.end(), {v.position.x, v.position.y, v.uv.x, v.uv.y, v.colour.x, v.colour.y, v.colour.z,
                                           v.colour.w, kind});
        }
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
      }
    }
    uiCount_ = static_cast<GLsizei>(indices.size());
    glGenVertexArrays(1, &uiVao_);
    glBindVertexArray(uiVao_);
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * 4), vertices.data(), GL_STATIC_DRAW);
    const int sizes[4] = {2, 2, 4, 1};
    std::uintptr_t offset = 0;
    for (GLuint a = 0; a < 4; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, 9 * 4, reinterpret_cast<void*>(offset));
      offset += static_cast<std::uintptr_t>(sizes[a]) * 4;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
  }

  void Frame() {
    Submit();
    glFinish();
  }
  int drawCalls() const { return static_cast<int>(models_.size()) + (uiCount_ ? 1 : 0); }

  void Submit() {
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0.45f, 0.6f, 0.8f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glUseProgram(program_);
    glUniformMatrix4fv(glGetUniformLocation(program_, "u_viewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection_));
    glUniform3f(glGetUniformLocation(program_, "u_light"), 0.3f, -0.64f, 0.7f);
    glBindVertexArray(vao_);
    for (const Mat4& model : models_) {
      glUniformMatrix4fv(model_, 1, GL_FALSE, glm::value_ptr(model));
      glDrawElements(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr);
    }
    if (uiCount_) {
      glDisable(GL_DEPTH_TEST);
      glDisable(GL_CULL_FACE);
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glUseProgram(uiProgram_);
      for (int i = 0; i < 2; ++i) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
        glBindTexture(GL_TEXTURE_2D, uiTextures_[i]);
      }
      glActiveTexture(GL_TEXTURE0);
      glBindVertexArray(uiVao_);
      glDrawElements(GL_TRIANGLES, uiCount_, GL_UNSIGNED_INT, nullptr);
    }
  }

 private:
  static GLuint Upload(const UiTexture& texture) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool coverage = texture.channels == 1;
    glTexImage2D(GL_TEXTURE_2D, 0, coverage ? GL_R8 : GL_RGBA8, texture.width, texture.height, 0, coverage ? GL_RED : GL_RGBA,
                 GL_UNSIGNED_BYTE, texture.pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return id;
  }

  GLuint uiProgram_ = 0;
  GLuint uiVao_ = 0;
  GLsizei uiCount_ = 0;
  GLuint uiTextures_[2] = {0, 0};
  GLuint program_ = 0;
  GLuint vao_ = 0;
  GLint model_ = -1;
  GLsizei count_ = 0;
  std::vector<Mat4> models_;
  Mat4 viewProjection_{1};
};

// The window, context and renderer live for the whole run.
struct Gpu {
  std::unique_ptr<Window> window;
  std::unique_ptr<GlRenderer> renderer;
  static Gpu& Get() {
    static Gpu gpu = [] {
      Gpu made;
      std::string error;
      WindowOptions options;
      options.width = kWidth;
      options.height = kHeight;
      options.offscreen = true;
      made.window = Window::Create(options, &error);
      if (made.window) made.renderer = std::make_unique<GlRenderer>(nullptr);
      else std::cerr << "render_bench: " << error << "\n";
      return made;
    }();
    return gpu;
  }
};

void Report(benchmark::State& state, const RenderStats& stats) {
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["ui_draw_calls"] = stats.uiDrawCalls;
  state.counters["triangles"] = static_cast<double>(stats.triangles);
  state.counters["ui_uploads"] = stats.textureUploads;
}

void BM_OurFrame(benchmark::State& state) {
  Gpu& gpu = Gpu::Get();
  if (!gpu.renderer) return state.SkipWithError("no offscreen GL ES context");
  OurScene scene(state.range(0) != 0, static_cast<int>(state.range(1)));
  scene.Frame(*gpu.renderer);
  for (auto _ : state) scene.Frame(*gpu.renderer);
  Report(state, gpu.renderer->stats());
}
BENCHMARK(BM_OurFrame)->ArgsProduct({{0, 1}, {1, 2, 4}})->ArgNames({"static", "copies"})->Unit(benchmark::kMillisecond);

void BM_RawFrame(benchmark::State& state) {
  Gpu& gpu = Gpu::Get();
  if (!gpu.renderer) return state.SkipWithError("no offscreen GL ES context");
  RawScene raw;
  std::unique_ptr<OurScene> ui;
  if (state.range(0)) {
    ui = std::make_unique<OurScene>(false);
    raw.SetUi(ui->ui());
  }
  raw.Frame();
  for (auto _ : state) raw.Frame();
}
BENCHMARK(BM_RawFrame)->Arg(0)->Arg(1)->ArgName("ui")->Unit(benchmark::kMillisecond);

// Skinned characters, as the battle's rabbit and opponent and the select scene's rabbits are
// drawn: 12 of them, each a sphere of 3,072 triangles whose upper half follows a second bone
// that swings every frame. `behind`: how many stand behind the camera, where nothing of them
// is seen (culled, they cost their palette and bounds, not their vertices).
class SkinnedScene {
 public:
  static constexpr int kCharacters = 12;

  explicit SkinnedScene(int behind)
      : root_(std::filesystem::temp_directory_path() / ("burrow-skin-bench-" + std::to_string(::getpid()))),
        engine_(EngineConfig{MakeRoot(root_), 1.0 / 60.0, 1}) {
    log::SetConsoleEnabled(false);
    std::ofstream(root_ / "Materials/Fur.json") << R"({"shader": "lit", "properties": {"_Color": "#E0E0E0"}})";
    RegisterRenderComponents(engine_.registry());
    scene_ = &engine_.AddService(std::make_shared<RenderScene>(&engine_.resources()));
    engine_.world().SetActiveScene(engine_.world().CreateScene("Skinned"));
    Node& eye = engine_.world().CreateNode("Eye");
    eye.SetTag("MainCamera");
    eye.AddComponent<Camera>().clear = Camera::Clear::Color;
    engine_.world().CreateNode("Sun").AddComponent<DirectionalLight>();

    auto mesh = std::make_shared<Mesh>(primitives::Sphere(64, 25));
    mesh->skin.resize(mesh->vertices.size());
    for (std::size_t v = 0; v < mesh->vertices.size(); ++v)
      if (mesh->vertices[v].position.y > 0) mesh->skin[v].bones = {1, 0, 0, 0};
    mesh->boneNames = {"Hip", "Chest"};
    mesh->inverseBindMatrices = {Mat4(1), Mat4(1)};
    const std::shared_ptr<const Mesh> shared = mesh;
    for (int i = 0; i < kCharacters; ++i) {
      Node& character = engine_.world().CreateNode("Character" + std::to_string(i));
      const float x = (static_cast<float>(i % 6) - 2.5f) * 1.4f;
      const float y = i / 6 == 0 ? -0.8f : 0.8f;
      character.transform().SetPosition({x, y, i < behind ? -8.0f : 8.0f});
      Node& hip = engine_.world().CreateNode("Hip", &character);
      chests_.push_back(&engine_.world().CreateNode("Chest", &hip));
      auto& skin = character.AddComponent<SkinnedMeshRenderer>();
      skin.SetMesh(shared);
      skin.SetMaterials({"Materials/Fur"});
    }
  }
  ~SkinnedScene() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  void Frame(GlRenderer& renderer) {
    swing_ += 3;
    for (Node* chest : chests_) chest->transform().SetLocalEulerAngles({0, 0, std::fmod(swing_, 40.0f) - 20});
    renderer.Render(*scene_, nullptr, kWidth, kHeight);
    glFinish();
  }

 private:
  static std::filesystem::path MakeRoot(const std::filesystem::path& root) {
    std::filesystem::create_directories(root / "Materials");
    return root;
  }

  std::filesystem::path root_;
  Engine engine_;
  RenderScene* scene_ = nullptr;
  std::vector<Node*> chests_;
  float swing_ = 0;
};

void BM_SkinnedFrame(benchmark::State& state) {
  Gpu& gpu = Gpu::Get();
  if (!gpu.renderer) return state.SkipWithError("no offscreen GL ES context");
  SkinnedScene scene(static_cast<int>(state.range(0)));
  scene.Frame(*gpu.renderer);
  for (auto _ : state) scene.Frame(*gpu.renderer);
  Report(state, gpu.renderer->stats());
}
BENCHMARK(BM_SkinnedFrame)->Arg(0)->Arg(6)->Arg(12)->ArgName("behind")->Unit(benchmark::kMillisecond);

// Seconds in `ours` and in `raw` over the run, the two timed in turn so that both see the
// same machine load; `after` runs after each, outside the figures. Each turn's pair is kept
// too: the sum-based ratio counts every frame's cost (work done one frame in many included)
// but one interval in which the machine was busy elsewhere moves it; the median of the
// pairs' ratios is not moved by a few such intervals. Both are reported.
struct Turns {
  double ours = 0;
  double raw = 0;
  std::vector<double> pairRatios;  // ours over raw, one per turn

  double Ratio() const { return raw > 0 ? ours / raw : 0; }
  double MedianRatio() const {
    if (pairRatios.empty()) return 0;
    std::vector<double> sorted = pairRatios;
    const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
    std::nth_element(sorted.begin(), middle, sorted.end());
    if (sorted.size() % 2) return *middle;
    return (*middle + *std::max_element(sorted.begin(), middle)) / 2;
  }
};

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The CPU time of every thread of the process: the rasteriser's threads shade the pixels.
double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

template <class Ours, class Raw, class After>
Turns TimeInTurn(benchmark::State& state, Ours ours, Raw raw, After after, double (*clock)() = WallSeconds) {
  Turns turns;
  const auto timed = [&](auto& run) {
    const double start = clock();
    run();
    const double seconds = clock() - start;
    after();
    return seconds;
  };
  bool oursFirst = true;
  for (auto _ : state) {
    // Each goes first in every other turn, so neither always follows the other's frame.
    double a = 0;
    double b = 0;
    if (oursFirst) {
      a = timed(ours);
      b = timed(raw);
    } else {
      b = timed(raw);
      a = timed(ours);
    }
    oursFirst = !oursFirst;
    turns.ours += a;
    turns.raw += b;
    if (b > 0) turns.pairRatios.push_back(a / b);
  }
  return turns;
}

// Ours and raw (meshes and UI quads) alternately; the ratio is the figure.
void BM_FrameRatio(benchmark::State& state) {
  Gpu& gpu = Gpu::Get();
  if (!gpu.renderer) return state.SkipWithError("no offscreen GL ES context");
  OurScene scene(state.range(0) != 0);
  RawScene raw;
  raw.SetUi(scene.ui());
  scene.Frame(*gpu.renderer);
  raw.Frame();
  const Turns turns = TimeInTurn(
      state, [&] { scene.Frame(*gpu.renderer); }, [&] { raw.Frame(); }, [] {});
  state.counters["ratio"] = turns.Ratio();
  state.counters["ratio_median"] = turns.MedianRatio();
  state.counters["ours_ms"] = turns.ours * 1000 / static_cast<double>(state.iterations());
  state.counters["raw_ms"] = turns.raw * 1000 / static_cast<double>(state.iterations());
  Report(state, gpu.renderer->stats());
}
// A turn is a few milliseconds: at the default half second, one turn slowed by the machine
// moves a run's ratio by a few per cent. Two seconds hold it to about one.
constexpr double kRatioSeconds = 2;
BENCHMARK(BM_FrameRatio)->Arg(0)->Arg(1)->ArgName("static")->MinTime(kRatioSeconds)->Unit(benchmark::kMillisecond);

// The submission alone per draw call, 300 meshes each (no UI), ours over raw alternately: the
// CPU time from the first call to the last draw; the GPU's work finishes outside the figure.
void BM_SubmitRatio(benchmark::State& state) {
  Gpu& gpu = Gpu::Get();
  if (!gpu.renderer) return state.SkipWithError("no offscreen GL ES context");
  OurScene scene(false);
  RawScene raw;
  scene.Frame(*gpu.renderer);
  raw.Frame();
  const Turns turns = TimeInTurn(
      state, [&] { scene.Submit(*gpu.renderer, false); }, [&] { raw.Submit(); }, [] { glFinish(); });
  const double n = static_cast<double>(state.iterations());
  const double oursDraws = std::max(gpu.renderer->stats().drawCalls, 1);
  const double rawDraws = std::max(raw.drawCalls(), 1);
  const double oursPerDraw = turns.ours / n / oursDraws;
  const double rawPerDraw = turns.raw / n / rawDraws;
  state.counters["ratio"] = rawPerDraw > 0 ? oursPerDraw / rawPerDraw : 0;
  state.counters["ratio_median"] = turns.MedianRatio() * rawDraws / oursDraws;
  state.counters["ours_us_per_draw"] = oursPerDraw * 1e6;
  state.counters["raw_us_per_draw"] = rawPerDraw * 1e6;
  Report(state, gpu.renderer->stats());
}
BENCHMARK(BM_SubmitRatio)->MinTime(kRatioSeconds)->Unit(benchmark::kMillisecond);

// A full-screen, half-transparent plain-colour layer (a dimming panel, a backdrop), as the
// start and pause screens stack them: an Image of the UI with a colour and no sprite, with a
// small label drawn after it as every screen has. Ours draws the UI's list; raw draws the
// layer alone through a program that does nothing but output the vertex colour. Both clear
// first and end with glFinish.
class UiFill {
 public:
  UiFill()
      : root_(std::filesystem::temp_directory_path() / ("burrow-fill-bench-" + std::to_string(::getpid()))),
        engine_(EngineConfig{MakeRoot(root_), 1.0 / 60.0, 1}) {
    log::SetConsoleEnabled(false);
    options_.headless = true;  // the list is drawn below, not by the UI's render step
    ModuleContext context{engine_, options_, nullptr};
    InstallInput(context);
    InstallUi(context);
    engine_.world().SetActiveScene(engine_.world().CreateScene("Fill"));
    engine_.Service<UiSystem>().SetScreenSize({kWidth, kHeight});
    std::ofstream(root_ / "Layer.json") << R"({"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
        "children": [
          {"name": "Dim", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                         {"type": "Image", "color": "#334D6680"}]},
          {"name": "Label", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
             "anchoredPosition": [10, 10], "sizeDelta": [120, 30]},
            {"type": "Text", "text": "暂停", "fontSize": 24}]}]})";
    engine_.resources().Instantiate("Layer");
    engine_.Frame();
    list_ = &engine_.Service<UiSystem>().BuildDrawList();
    const glm::vec4 colour{0.2f, 0.3f, 0.4f, 0.5f};
    const float corners[4][2] = {{0, 0}, {kWidth, 0}, {kWidth, kHeight}, {0, kHeight}};
    const char* vs = R"(#version 300 es
      layout(location = 0) in vec2 a_position;
      layout(location = 1) in vec4 a_color;
      out vec4 v_color;
      void main() {
        v_color = a_color;
        gl_Position = vec4(a_position / vec2(1280.0, 720.0) * 2.0 - 1.0, 0.0, 1.0);
      })";
    const char* fs = R"(#version 300 es
      precision mediump float;
      in vec4 v_color;
      out vec4 o_color;
      void main() { o_color = v_color; })";
    program_ = Link(vs, fs);
    std::vector<float> vertices;
    for (const auto& corner : corners) vertices.insert(vertices.end(), {corner[0], corner[1], colour.x, colour.y, colour.z, colour.w});
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * 4), vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 6 * 4, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 6 * 4, reinterpret_cast<void*>(2 * 4));
    glBindVertexArray(0);
  }
  ~UiFill() {
    glDeleteProgram(program_);
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  void Ours(GlRenderer& renderer) {
    Clear();
    renderer.RenderUi(*list_, kWidth, kHeight);
    glFinish();
  }
  void Raw() {
    Clear();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    glBindVertexArray(0);
    glFinish();
  }

 private:
  static std::filesystem::path MakeRoot(const std::filesystem::path& root) {
    std::filesystem::create_directories(root);
    return root;
  }
  static void Clear() {
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0.45f, 0.6f, 0.8f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  std::filesystem::path root_;
  Engine engine_;
  ModuleOptions options_;
  const UiDrawList* list_ = nullptr;
  GLuint program_ = 0;
  GLuint vao_ = 0;
  GLuint buffer_ = 0;
};

void BM_UiFillRatio(benchmark::State& state) {
  Gpu& gpu = Gpu::Get();
  if (!gpu.renderer) return state.SkipWithError("no offscreen GL ES context");
  UiFill fill;
  fill.Ours(*gpu.renderer);
  fill.Raw();
  // On a software rasteriser the pixels cost CPU on its threads while the caller waits: the
  // process's CPU time is the figure, not the wall clock's.
  const Turns turns = TimeInTurn(
      state, [&] { fill.Ours(*gpu.renderer); }, [&] { fill.Raw(); }, [] {}, ProcessCpuSeconds);
  state.counters["ratio"] = turns.Ratio();
  state.counters["ratio_median"] = turns.MedianRatio();
  state.counters["ours_cpu_ms"] = turns.ours * 1000 / static_cast<double>(state.iterations());
  state.counters["raw_cpu_ms"] = turns.raw * 1000 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UiFillRatio)->MinTime(kRatioSeconds)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace burrow

BENCHMARK_MAIN();
