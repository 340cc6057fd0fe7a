// Scenes by name from "Scenes/<name>.json" under the content root. Loading replaces every
// non-persistent scene. An async load reads and parses on a worker thread and reports
// progress; with activation held it waits at 0.9. The worker then preloads: the modules'
// preloaders load into their caches what the scene's components will ask for when they wake
// (meshes, ...), for the scene's trees, the templates they include and the templates its
// "preload" setting lists (those its code instantiates as it starts), so that waking is cheap.
// Activation happens at the start of the first frame that allows it once the preload is
// done and the activation gates are open (the GPU work the preload queued is done), on the
// main thread: the new scene's trees are built (those not built yet: while a preloaded scene
// waits, one of its roots is built a frame, detached and asleep), the old scenes' nodes destroyed,
// the new scene made active and its trees attached (waking them).
#pragma once

#include "platform/engine/async_operation.h"
#include "platform/engine/content.h"

#include <atomic>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace burrow {

class Node;
class Resources;
class Scene;
class World;

class SceneManager {
 public:
  SceneManager(World& world, Resources& resources, const ComponentRegistry& registry);
  ~SceneManager();

  // Loads at once; false (with an error line) when the scene is missing or invalid, in
  // which case the current scenes stay.
  bool LoadScene(std::string_view name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  // Activates finished loads whose activation is allowed; the Engine calls it each frame.
  void Update();
  // Fixed-step runs must replay frame for frame: a load's read then completes, progress and
  // all, on the first frame after the request, however fast the worker thread was.
  void SetReadsFinishNextFrame(bool finishNextFrame) { readsFinishNextFrame_ = finishNextFrame; }

  // The active scene's name, or "" before the first load.
  std::string activeSceneName() const;

  // Called for each scene just before its trees are attached (services read its settings).
  using LoadedHandler = std::function<void(Scene&, const ContentDocument&)>;
  void AddLoadedHandler(LoadedHandler handler) { loadedHandlers_.push_back(std::move(handler)); }

  // Runs on the main thread as a scene activates, once its trees are built and before the old
  // scenes go: the last word on whether it can run. An EngineError refuses it, and the load
  // fails with that reason (a navmesh the scene needs and cannot have).
  using ActivationStep = std::function<void(const std::string& scene, const ContentDocument&)>;
  void AddActivationStep(ActivationStep step) { activationSteps_.push_back(std::move(step)); }

  // Runs on the loading thread (so it must be thread-safe) for each component of that type
  // in a scene being loaded in the background; it loads what the component's waking will
  // need. What it returns is held while that scene is the active one (the templates its
  // code instantiates later among it), so a cache that lets go of unused entries keeps them.
  // Errors are left to the component: a preloader throws nothing that matters (anything
  // thrown is ignored).
  using Preloader = std::function<std::shared_ptr<const void>(const ContentFields& fields)>;
  void AddPreloader(std::string componentType, Preloader preloader);
  // Templates a scene's code instantiates as it starts that only the running game can name
  // (the character the player chose): asked on the main thread as each background load of
  // `scene` begins, and preloaded as its "preload" setting's are.
  using PreloadList = std::function<std::vector<std::string>()>;
  void AddPreloadList(std::string scene, PreloadList list);
  // Asked on the main thread, once a scene's preload is done and its activation allowed:
  // while some gate says false the scene waits (the renderer's, until the GPU work its
  // preloaders queued is done), for at most kGateFrames frames. Runs with fixed steps wait
  // for no gate: what gates wait on takes real frames, and such runs must replay.
  using ActivationGate = std::function<bool()>;
  void AddActivationGate(ActivationGate gate) { gates_.push_back(std::move(gate)); }
  static constexpr int kGateFrames = 600;

  // Stops and waits for the background work (the engine's end: before the services go).
  void FinishBackgroundWork();

 private:
  using Keep = std::vector<std::shared_ptr<const void>>;
  struct PendingLoad {
    std::string name;
    std::shared_ptr<AsyncOperation> operation;
    std::future<std::shared_ptr<const ContentDocument>> reading;
    std::future<Keep> preloading;  // finishes after the read
    std::shared_ptr<const ContentDocument> document;  // once read
    int gatedFrames = 0;
    std::vector<Node*> built;  // its roots built while it waits, detached
    bool buildFailed = false;
  };

  ContentDocument ReadScene(const std::string& name, AsyncOperation* progress) const;
  // `work` (null in fixed-step runs, which must replay) hears how far the preload got.
  Keep Preload(const ContentDocument& document, const std::vector<std::string>& alsoPreload, AsyncOperation* work);
  void PreloadNode(const NodeSpec& spec, const std::string& file, int templateDepth, Keep& keep);
  void BuildNextRoot(PendingLoad& load);
  // Builds the roots not in `built` yet, then swaps the scenes.
  bool Activate(const std::string& name, const ContentDocument& document, Keep preloaded = {},
                std::vector<Node*> built = {});

  World& world_;
  Resources& resources_;
  const ComponentRegistry& registry_;
  std::vector<PendingLoad> pending_;
  std::vector<LoadedHandler> loadedHandlers_;
  std::vector<ActivationStep> activationSteps_;
  std::vector<ActivationGate> gates_;
  // What the active scene's preload read stays held while that scene runs: caches that let go
  // of what nobody holds keep the templates its code instantiates later.
  Keep activePreload_;
  std::map<std::string, std::vector<Preloader>, std::less<>> preloaders_;  // set at install, read by workers
  std::map<std::string, std::vector<PreloadList>, std::less<>> preloadLists_;
  std::atomic<bool> stopping_{false};
  bool readsFinishNextFrame_ = false;
};

}  // namespace burrow
