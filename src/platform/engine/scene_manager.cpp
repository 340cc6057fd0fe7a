#include "platform/engine/scene_manager.h"

#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/world.h"

#include <algorithm>

namespace burrow {

SceneManager::SceneManager(World& world, Resources& resources, const ComponentRegistry& registry)
    : world_(world), resources_(resources), registry_(registry) {}

SceneManager::~SceneManager() { FinishBackgroundWork(); }

void SceneManager::FinishBackgroundWork() {
  stopping_ = true;
  for (auto& load : pending_)
    if (load.preloading.valid() && load.preloading.wait_for(std::chrono::seconds(0)) != std::future_status::deferred)
      load.preloading.wait();
}

void SceneManager::AddPreloader(std::string componentType, Preloader preloader) {
  preloaders_[std::move(componentType)].push_back(std::move(preloader));
}

void SceneManager::AddPreloadList(std::string scene, PreloadList list) {
  preloadLists_[std::move(scene)].push_back(std::move(list));
}

namespace {
// Shares of a scene load's work as its bar shows them: the read and parse, the preload, the
// roots built during the hold.
constexpr float kReadShare = 0.1f, kPreloadShare = 0.8f;
}  // namespace

SceneManager::Keep SceneManager::Preload(const ContentDocument& document, const std::vector<std::string>& alsoPreload,
                                         AsyncOperation* work) {
  Keep keep;
  // Templates the scene's own code instantiates as it starts.
  std::vector<std::string> templates;
  if (document.settings.is_object())
    if (const auto listed = document.settings.find("preload"); listed != document.settings.end() && listed->is_array())
      for (const auto& path : *listed)
        if (path.is_string()) templates.push_back(path.get<std::string>());
  templates.insert(templates.end(), alsoPreload.begin(), alsoPreload.end());
  const std::size_t items = document.roots.size() + templates.size();
  std::size_t done = 0;
  const auto itemDone = [&] {
    if (work) work->ReportWork(kReadShare + kPreloadShare * static_cast<float>(++done) / static_cast<float>(items));
  };
  for (const NodeSpec& root : document.roots) {
    PreloadNode(root, document.file, 0, keep);
    itemDone();
  }
  for (std::string& path : templates) {
    NodeSpec spec;
    spec.templatePath = std::move(path);
    PreloadNode(spec, document.file, 0, keep);
    itemDone();
  }
  return keep;
}

void SceneManager::PreloadNode(const NodeSpec& spec, const std::string& file, int templateDepth, Keep& keep) {
  constexpr int kMaximumTemplateDepth = 16;
  if (stopping_) return;
  if (!spec.templatePath.empty() && templateDepth < kMaximumTemplateDepth) {
    // Quietly: a template that is missing or broken fails its build, which says so.
    if (const auto inner = resources_.LoadTemplate(spec.templatePath, Resources::Quiet::Yes))
      for (const NodeSpec& root : inner->roots) PreloadNode(root, inner->file, templateDepth + 1, keep);
  }
  for (const ComponentSpec& component : spec.components) {
    const auto found = preloaders_.find(component.type);
    if (found == preloaders_.end()) continue;
    for (const Preloader& preload : found->second) {
      try {
        if (auto held = preload(ContentFields(component.fields, file, component.pointer))) keep.push_back(std::move(held));
      } catch (...) {
        // The component meets the same problem when it wakes, and reports it there.
      }
    }
  }
  for (const NodeSpec& child : spec.children) PreloadNode(child, file, templateDepth, keep);
}

std::string SceneManager::activeSceneName() const {
  const Scene* scene = world_.activeScene();
  return scene ? scene->name() : std::string();
}

ContentDocument SceneManager::ReadScene(const std::string& name, AsyncOperation* progress) const {
  const std::string path = "Scenes/" + name;
  const auto text = resources_.ReadText(path, ".json");
  if (!text) throw EngineError("scene not found: \"" + name + "\"");
  if (progress) progress->ReportProgress(0.3f);
  ContentDocument document = ParseScene(path + ".json", *text, registry_);
  if (progress) progress->ReportProgress(0.9f);
  return document;
}

void SceneManager::BuildNextRoot(PendingLoad& load) {
  if (load.buildFailed || load.built.size() >= load.document->roots.size()) return;
  try {
    load.built.push_back(&resources_.Build(load.document->roots[load.built.size()], load.document->file));
  } catch (const EngineError&) {
    load.buildFailed = true;  // the activation builds that root again and reports it
  }
}

bool SceneManager::Activate(const std::string& name, const ContentDocument& document, Keep preloaded,
                            std::vector<Node*> built) {
  // Build everything first: a bad tree, or a step that refuses the scene, fails this load and
  // leaves the current scene alone.
  try {
    while (built.size() < document.roots.size())
      built.push_back(&resources_.Build(document.roots[built.size()], document.file));
    for (const auto& step : activationSteps_) step(name, document);
  } catch (const EngineError& e) {
    for (Node* node : built) world_.DestroyImmediate(*node);
    log::Error("cannot load scene \"{}\": {}", name, e.what());
    return false;
  }
  world_.UnloadNonPersistentScenes();
  activePreload_ = std::move(preloaded);
  Scene& scene = world_.CreateScene(name);
  world_.SetActiveScene(scene);
  for (const auto& handler : loadedHandlers_) World::GuardStep("scene loaded handler", [&] { handler(scene, document); });
  for (Node* node : built) world_.AttachRoot(*node, scene);
  return true;
}

bool SceneManager::LoadScene(std::string_view name) {
  const std::string sceneName(name);
  try {
    return Activate(sceneName, ReadScene(sceneName, nullptr));
  } catch (const EngineError& e) {
    log::Error("cannot load scene \"{}\": {}", sceneName, e.what());
    return false;
  }
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  auto operation = std::make_shared<AsyncOperation>();
  PendingLoad load;
  load.name = std::string(name);
  load.operation = operation;
  // The worker reports progress itself only when runs need not replay exactly.
  AsyncOperation* progress = readsFinishNextFrame_ ? nullptr : operation.get();
  auto read = std::make_shared<std::promise<std::shared_ptr<const ContentDocument>>>();
  std::vector<std::string> alsoPreload;
  if (const auto lists = preloadLists_.find(load.name); lists != preloadLists_.end())
    for (const PreloadList& list : lists->second)
      World::GuardStep("preload list", [&] {
        for (std::string& path : list()) alsoPreload.push_back(std::move(path));
      });
  load.reading = read->get_future();
  // The read is ready before the preload starts: progress shows and the hold begins while
  // the preload goes on.
#ifdef BURROW_NO_THREADS
  // No thread to be had (the browser build for a page without shared memory): the preload runs
  // on this thread at the next Update, after a frame has shown the loading screen.
  constexpr auto kPolicy = std::launch::deferred;
#else
  constexpr auto kPolicy = std::launch::async;
#endif
  load.preloading = std::async(kPolicy, [this, sceneName = load.name, progress, read,
                                         alsoPreload = std::move(alsoPreload)]() -> Keep {
    std::shared_ptr<const ContentDocument> document;
    try {
      document = std::make_shared<const ContentDocument>(ReadScene(sceneName, progress));
    } catch (...) {
      read->set_exception(std::current_exception());
      return {};
    }
    read->set_value(document);
    if (progress) progress->ReportWork(kReadShare);
    return Preload(*document, alsoPreload, progress);
  });
  pending_.push_back(std::move(load));
  return operation;
}

void SceneManager::Update() {
  // Loads activate in the order they were asked for.
  while (!pending_.empty()) {
    PendingLoad& load = pending_.front();
    if (load.preloading.wait_for(std::chrono::seconds(0)) == std::future_status::deferred) load.preloading.wait();
    if (!load.document) {
      if (!readsFinishNextFrame_ && load.reading.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
      try {
        load.document = load.reading.get();
        if (readsFinishNextFrame_) load.operation->ReportProgress(0.9f);
      } catch (const EngineError& e) {
        log::Error("cannot load scene \"{}\": {}", load.name, e.what());
        load.operation->Finish(false);
        pending_.erase(pending_.begin());
        continue;
      }
    }
    const bool preloadDone = load.preloading.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    // The work done, for a bar: fixed-step runs, which must replay, count only what this thread
    // sees (the roots built); otherwise the preload reports from its thread, then the roots.
    const float rootsBuilt = static_cast<float>(load.built.size()) /
                             static_cast<float>(std::max<std::size_t>(load.document->roots.size(), 1));
    if (readsFinishNextFrame_) load.operation->ReportWork(kReadShare + (1 - kReadShare) * rootsBuilt);
    else if (preloadDone) load.operation->ReportWork(kReadShare + kPreloadShare + (1 - kReadShare - kPreloadShare) * rootsBuilt);
    // While it waits, a root of its trees a frame: its activation then mostly attaches. Only
    // once the preload is done: a root built beside the loading thread took up to 18 ms of a
    // frame, against 1 ms after it. Fixed-step runs build regardless, to replay frame for frame.
    const auto waitAFrame = [&] {
      if (preloadDone || readsFinishNextFrame_) BuildNextRoot(load);
    };
    if (!load.operation->allowSceneActivation()) return waitAFrame();
    // The preload runs during the hold; a fixed-step run waits for it so that it replays.
    if (!readsFinishNextFrame_ && !preloadDone) return;
    if (!readsFinishNextFrame_ && load.gatedFrames < kGateFrames &&
        !std::all_of(gates_.begin(), gates_.end(), [](const ActivationGate& open) { return open(); })) {
      ++load.gatedFrames;
      return waitAFrame();
    }
    Keep preloaded = load.preloading.get();
    // Off the queue first: waking components may ask for further loads.
    const std::string name = std::move(load.name);
    const auto operation = std::move(load.operation);
    const auto document = std::move(load.document);
    std::vector<Node*> built = std::move(load.built);
    pending_.erase(pending_.begin());
    operation->Finish(Activate(name, *document, std::move(preloaded), std::move(built)));
  }
}

}  // namespace burrow
