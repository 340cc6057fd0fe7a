// Scenes by name from "Scenes/<name>.json" under the content root. Loading replaces every
// non-persistent scene. An async load reads and parses on a worker thread and reports
// progress; with activation held it waits at 0.9; activation happens at the start of the
// next frame that allows it, on the main thread: the new scene's trees are built, the old
// scenes' nodes destroyed, the new scene made active and its trees attached (waking them).
#pragma once

#include "platform/engine/async_operation.h"
#include "platform/engine/content.h"

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace burrow {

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

 private:
  struct PendingLoad {
    std::string name;
    std::shared_ptr<AsyncOperation> operation;
    std::future<ContentDocument> reading;
    std::optional<ContentDocument> document;  // once read
  };

  ContentDocument ReadScene(const std::string& name, AsyncOperation* progress) const;
  bool Activate(const std::string& name, const ContentDocument& document);

  World& world_;
  Resources& resources_;
  const ComponentRegistry& registry_;
  std::vector<PendingLoad> pending_;
  std::vector<LoadedHandler> loadedHandlers_;
  bool readsFinishNextFrame_ = false;
};

}  // namespace burrow
