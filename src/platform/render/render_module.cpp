/*
 * Connects rendering to the engine: it registers the components and the RenderScene service, and
 * in a run with a window or offscreen also a RenderBackend that draws once per Render phase. While
 * a scene loads, preloaders read its meshes and queue GPU work in RenderScene, and an activation
 * gate holds the scene until that queue is empty. Screenshots pass through two optionals in the
 * backend: the script command sets a path, the next RenderFrame turns it into a result, and a
 * later visit of the command collects that result.
 */
#include "platform/render/render_module.h"

#include "platform/engine/module_context.h"
#include "platform/engine/script_commands.h"
#include "platform/input/sdl_events.h"
#include "platform/engine/engine.h"
#include "platform/engine/error.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/particles.h"
#include "platform/render/render_components.h"
#include "platform/render/render_scene.h"
#include "platform/render/ui_draw_list.h"
#include "platform/render/window.h"

namespace burrow {

// Members initialise in declaration order, so window_ already owns the GL context when GlRenderer
// is constructed. Keep window_ declared before renderer_.
RenderBackend::RenderBackend(std::unique_ptr<Window> window, const Resources* resources, bool reportStats)
    : window_(std::move(window)), renderer_(std::make_unique<GlRenderer>(resources)), reportStats_(reportStats) {}

// The renderer's GL objects go before the context that holds them.
RenderBackend::~RenderBackend() {
  // The figures are read from the renderer, so they must be logged before the reset below destroys
  // it.
  if (reportStats_) {
    const RenderStats& s = renderer_->stats();
    log::Info("render: last frame {} draw calls ({} static batches, {} for the UI), {} shadow casters, {} triangles",
              s.drawCalls, s.staticBatches, s.uiDrawCalls, s.shadowCasters, s.triangles);
  }
  renderer_.reset();
}

// Storing the size here is what stops RenderFrame from calling this again until the window
// changes. The size is stored even without a UiOverlay, so the overlay service has to exist before
// the first call to be told the starting size.
void RenderBackend::SyncScreenSize(Engine& engine) {
  lastWidth_ = window_->width();
  lastHeight_ = window_->height();
  if (auto* ui = engine.TryService<UiOverlay>()) ui->SetScreenSize({float(lastWidth_), float(lastHeight_)});
}

// Width and height are read once, so the drawing and the screenshot's readback use the same size
// even if the window changes meanwhile.
void RenderBackend::RenderFrame(Engine& engine) {
  const int width = window_->width();
  const int height = window_->height();
  // Catches a size change that did not come through PumpWindowEvents, before anything is drawn at
  // the new size.
  if (width != lastWidth_ || height != lastHeight_) SyncScreenSize(engine);
  const auto* overlay = engine.TryService<UiOverlay>();
  const UiDrawList* ui = overlay ? &overlay->drawList() : nullptr;
  if (auto* scene = engine.TryService<RenderScene>()) renderer_->Render(*scene, ui, width, height);
  // Pixels are read after drawing and before the swap, because a back buffer's contents are not
  // guaranteed once it has been swapped.
  if (screenshotPath_) {
    std::string error;
    const Bitmap image = renderer_->ReadPixels(width, height);
    screenshotResult_ = WritePng(*screenshotPath_, image, &error) ? std::string() : error;
    if (screenshotResult_->empty()) log::Info("screenshot {}", screenshotPath_->string());
    // Clearing the path makes one request yield one picture; otherwise each later frame would
    // write the file again.
    screenshotPath_.reset();
  }
  window_->Swap();
}

// A new request replaces one still pending and drops an uncollected result, so the next result
// taken belongs to this path.
void RenderBackend::RequestScreenshot(std::filesystem::path path) {
  screenshotPath_ = std::move(path);
  screenshotResult_.reset();
}

// A moved-from optional still holds a value, so without the reset a second call would report a
// result again instead of nothing.
std::optional<std::string> RenderBackend::TakeScreenshotResult() {
  auto result = std::move(screenshotResult_);
  screenshotResult_.reset();
  return result;
}

// Empties the whole SDL queue each call; a quit does not end the loop, so events behind it still
// reach input.
void PumpWindowEvents(Engine& engine) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) engine.RequestQuit(0);
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
      if (auto* backend = engine.TryService<RenderBackend>()) backend->SyncScreenSize(engine);
    FeedSdlEvent(event);
  }
}

void InstallRender(ModuleContext& context) {
  Engine& engine = context.engine;
  RegisterRenderComponents(engine.registry());
  auto& scene = engine.AddService(std::make_shared<RenderScene>(&engine.resources()));
  engine.scenes().AddLoadedHandler([&scene](Scene&, const ContentDocument& document) {
    // The old scene's nodes are gone by now, and with them its hold on its meshes.
    scene.CountLoad();
    scene.meshes().ReleaseUnused();
    try {
      scene.settings() = ParseRenderSettings(document.settings, document.file);
    } catch (const std::exception& e) {
      // ParseRenderSettings throws before the assignment above happens, so without this line the
      // new scene would keep the previous scene's ambient and fog.
      scene.settings() = RenderSettings{};
      log::Error("{}", e.what());
    }
  });

  // Stays null in a headless run; the warm-up setup and the screenshot command below both test it
  // to tell the modes apart.
  RenderBackend* backend = nullptr;
  if (!context.options.headless) {
    WindowOptions options;
    options.width = context.options.width;
    options.height = context.options.height;
    options.offscreen = context.options.offscreen;
    std::string error;
    auto window = Window::Create(options, &error);
    if (!window) throw EngineError("no GL ES 3.0 context: " + error);
    log::Info("renderer: {}{}", window->Description(), options.offscreen ? " (offscreen)" : "");
    backend = &engine.AddService(std::make_shared<RenderBackend>(std::move(window), &engine.resources(), context.options.stats));
    backend->SyncScreenSize(engine);
    engine.AddFrameStep(FramePhase::Render, "render", [&engine, backend] { backend->RenderFrame(engine); });
    // After the UI's handler has let go of the ended scene's sprites: their pages' textures go
    // before the new scene's are made.
    engine.scenes().AddLoadedHandler(
        [backend](Scene&, const ContentDocument&) { backend->renderer().ReleaseEndedUiTextures(); });
  }

  // A scene loading in the background reads its meshes and materials on the loading thread
  // and, with a renderer, queues their GPU work for it: the renderer does it a little each
  // frame of the loading hold, and the scene waits for it, so its first frame compiles and
  // uploads nothing.
  using WarmUp = RenderScene::WarmUp;
  const bool warmUp = backend != nullptr;
  // Captures nothing and is copied into the preloaders, since they run after this function has
  // returned. An item without a material asks for the mesh upload alone.
  auto item = [](WarmUp::Kind kind, std::shared_ptr<const Mesh> mesh = nullptr, std::optional<Material> material = {},
                 bool skinned = false) {
    WarmUp made;
    made.kind = kind;
    made.mesh = std::move(mesh);
    made.material = std::move(material);
    made.skinned = skinned;
    return made;
  };
  // Headless runs load the mesh too, so a bad name shows up in every mode, but they queue nothing.
  // An empty name gives a null result without a load.
  auto preloadMesh = [&scene, warmUp, item](const ContentFields& fields) -> std::shared_ptr<const void> {
    const std::string name = fields.String("mesh");
    auto mesh = name.empty() ? nullptr : scene.meshes().Load(name);
    if (mesh && warmUp) scene.QueueWarmUp(item(WarmUp::Kind::Mesh, mesh));
    return mesh;
  };
  auto preloadMaterials = [&scene, item](bool skinned) {
    return [&scene, item, skinned](const ContentFields& fields) -> std::shared_ptr<const void> {
      std::vector<std::string> paths;
      if (fields.Has("materials")) paths = fields.Strings("materials");
      // When a component has both fields, the single "material" replaces the "materials" list.
      if (fields.Has("material")) paths = {fields.String("material")};
      // A skinned material is drawn over its renderer's own mesh; any plain mesh has the
      // vertex layout of every other.
      const std::string name = skinned ? fields.String("mesh") : std::string("primitive:box");
      auto mesh = name.empty() ? nullptr : scene.meshes().Load(name);
      if (!mesh) return nullptr;
      // Queues one item per path, all sharing the mesh: three materials give three items. Paths
      // that fail the check are passed over here without an error.
      for (const auto& path : paths)
        if (IsSafeResourcePath(path))
          scene.QueueWarmUp(item(WarmUp::Kind::Mesh, mesh, scene.materials().Instance(path), skinned));
      return mesh;
    };
  };
  engine.scenes().AddPreloader(std::string(MeshFilter::kTypeName), preloadMesh);
  engine.scenes().AddPreloader(std::string(SkinnedMeshRenderer::kTypeName), preloadMesh);
  // Only a renderer takes items off the queue, so queuing work or adding the gate in a headless
  // run would keep a scene waiting forever.
  if (warmUp) {
    engine.scenes().AddPreloader(std::string(MeshRenderer::kTypeName), preloadMaterials(false));
    engine.scenes().AddPreloader(std::string(SkinnedMeshRenderer::kTypeName), preloadMaterials(true));
    engine.scenes().AddPreloader(std::string(Camera::kTypeName), [&scene, item](const ContentFields& fields) {
      // A camera without a "clear" field counts as "sky", matching the default of Camera::clear.
      if (fields.String("clear", "sky") == "sky") scene.QueueWarmUp(item(WarmUp::Kind::Sky));
      return std::shared_ptr<const void>();
    });
    engine.scenes().AddPreloader(std::string(ParticleSystem::kTypeName), [&scene, item](const ContentFields&) {
      scene.QueueWarmUp(item(WarmUp::Kind::Particles));
      return std::shared_ptr<const void>();
    });
    engine.scenes().AddActivationGate([&scene] { return scene.warmUpsQueued() == 0; });
  }

  if (context.script) {
    // Runs over several visits: the first files the request and waits, later ones poll. No result
    // yet means wait again, an empty string means done, and other text fails the command with that
    // reason.
    context.script->AddCommand("screenshot", [backend](const ScriptCommand& command, bool firstVisit) {
      using Outcome = ScriptCommands::Outcome;
      // A script that asks for pictures of a headless run would pass without any.
      if (!backend) return Outcome{Outcome::Fail, "screenshot " + command.args[0] + ": a headless run has no pixels"};
      if (firstVisit) {
        backend->RequestScreenshot(command.args[0]);
        return Outcome{Outcome::Wait, {}};
      }
      const auto result = backend->TakeScreenshotResult();
      if (!result) return Outcome{Outcome::Wait, {}};
      if (!result->empty()) return Outcome{Outcome::Fail, "screenshot " + command.args[0] + ": " + *result};
      return Outcome{};
    }, [](const ScriptCommand& command) -> std::optional<std::string> {
      // The command reads args[0] unchecked and relies on this count.
      if (command.args.size() != 1) return "screenshot needs one PATH";
      return std::nullopt;
    });
  }
}

}  // namespace burrow
