#include "platform/engine/scene_manager.h"

#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/world.h"

namespace burrow {

SceneManager::SceneManager(World& world, Resources& resources, const ComponentRegistry& registry)
    : world_(world), resources_(resources), registry_(registry) {}

SceneManager::~SceneManager() {
  for (auto& load : pending_)
    if (load.reading.valid()) load.reading.wait();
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

bool SceneManager::Activate(const std::string& name, const ContentDocument& document) {
  // Build everything first: a bad tree fails this load and leaves the current scene alone.
  std::vector<Node*> built;
  try {
    for (const NodeSpec& root : document.roots) built.push_back(&resources_.Build(root, document.file));
  } catch (const EngineError& e) {
    for (Node* node : built) world_.DestroyImmediate(*node);
    log::Error("cannot load scene \"{}\": {}", name, e.what());
    return false;
  }
  world_.UnloadNonPersistentScenes();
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
  PendingLoad load{std::string(name), operation, {}, std::nullopt};
  // The worker reports progress itself only when runs need not replay exactly.
  AsyncOperation* progress = readsFinishNextFrame_ ? nullptr : operation.get();
  load.reading = std::async(std::launch::async, [this, sceneName = load.name, progress] {
    return ReadScene(sceneName, progress);
  });
  pending_.push_back(std::move(load));
  return operation;
}

void SceneManager::Update() {
  // Loads activate in the order they were asked for.
  while (!pending_.empty()) {
    PendingLoad& load = pending_.front();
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
    if (!load.operation->allowSceneActivation()) return;
    // Off the queue first: waking components may ask for further loads.
    const std::string name = std::move(load.name);
    const auto operation = std::move(load.operation);
    const ContentDocument document = std::move(*load.document);
    pending_.erase(pending_.begin());
    operation->Finish(Activate(name, document));
  }
}

}  // namespace burrow
