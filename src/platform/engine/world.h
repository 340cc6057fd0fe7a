// The World owns every node and runs the component lifecycle:
//   wake when added to an active node (or when the node first becomes active), enable and
//   disable with the node, start once before the first update, update and late update in
//   creation order, destroyed at the end of the frame.
// Every callback runs inside the failure boundary (Guard): an exception is logged as an
// error naming the callback, the component and its node, and the frame goes on.
#pragma once

#include "platform/engine/error.h"
#include "platform/engine/handle.h"
#include "platform/engine/node.h"
#include "platform/engine/repeated_failures.h"
#include "platform/engine/scene.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace burrow {

class Behaviour;
class Engine;
class RoutineScheduler;

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Creation. A node made under no parent becomes a root of the active scene.
  Node& CreateNode(std::string name, Node* parent = nullptr);
  // A node outside every scene, inactive in hierarchy until attached (templates are built so).
  Node& CreateDetachedNode(std::string name);
  // Places a detached tree as a root of `scene`; it wakes there if active.
  void AttachRoot(Node& root, Scene& scene);

  // Destruction: deferred to the end of the frame, or at once.
  void Destroy(Node& node);
  void Destroy(Component& component);
  void DestroyImmediate(Node& node);
  void DestroyImmediate(Component& component);
  void FlushDestroyed();

  // Scenes.
  Scene& CreateScene(std::string name);
  Scene* activeScene() const { return activeScene_; }
  void SetActiveScene(Scene& scene) { activeScene_ = &scene; }
  Scene& persistentScene() { return *persistentScene_; }
  // Moves the root of `node`'s hierarchy into the persistent scene.
  void MarkPersistent(Node& node);
  // Destroys every non-persistent scene with its nodes, at once.
  void UnloadNonPersistentScenes();
  const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }

  // Finds over the active nodes of all loaded scenes; an empty handle when none.
  Handle<Node> Find(std::string_view name) const;
  Handle<Node> FindWithTag(std::string_view tag) const;
  std::vector<Handle<Node>> FindAllWithTag(std::string_view tag) const;

  // Frame phases driven by the Engine.
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();

  // Bumped by every change of hierarchy, activity or components, and by components whose
  // settings others derive state from (UI placement, canvas groups): a system that derives
  // state from those recomputes only when it moved.
  std::uint64_t structureVersion() const { return structureVersion_; }
  void NoteStructureChange() { ++structureVersion_; }

  std::size_t nodeCount() const { return nodes_.size(); }
  std::size_t behaviourCount() const { return behaviours_.size() - freeBehaviourSlots_; }

  // The failure boundary: runs `body`, logging any exception as "<callback> of <Type> on
  // '<node>' failed: <what>". Returns false when it threw. A line that comes back frame after
  // frame is written once, then as a count (Failures; the Engine ends its frames).
  template <class F>
  static bool Guard(std::string_view callback, const Component* component, F&& body);
  template <class F>
  static bool GuardStep(std::string_view step, F&& body);
  static RepeatedFailures& Failures();

  // Routines of behaviours; set by the Engine (a bare World runs none).
  RoutineScheduler& routines() const;
  void SetRoutineScheduler(RoutineScheduler* scheduler) { routines_ = scheduler; }
  // The engine this world runs in, so a component reaches its clock, random and services
  // through its node; EngineError for a bare World.
  Engine& engine() const;
  void SetEngine(Engine* engine) { engine_ = engine; }

 private:
  friend class Node;
  friend class Component;
  friend class Behaviour;

  void Register(Node& node);
  void IndexName(Node& node);
  void UnindexName(Node& node);
  void IndexTag(Node& node);
  void UnindexTag(Node& node);
  void AddToScene(Node& node, Scene& scene);
  void RemoveFromScene(Node& node);
  void SetSceneRecursive(Node& node, Scene* scene);
  void RefreshActive(Node& node);
  void Adopt(Component& component);
  void ActivateComponent(Component& component);
  void DeactivateComponent(Component& component);
  void DestroyTree(Node& node);
  void ReleaseComponent(Component& component);
  void Free(Node& node);
  void CompactBehaviours();
  // Whether a behaviour takes part in the update passes, kept beside the slots so that the
  // passes skip the rest without touching them.
  void RefreshPasses(const Behaviour& behaviour);
  void RunPass(int pass, std::string_view callback);  // 0: Update, 1: LateUpdate
  static constexpr std::uint8_t kUpdatePass = 1;
  static constexpr std::uint8_t kLateUpdatePass = 2;
  friend void detail::ReportPassFailure(int pass, const Behaviour& behaviour, const char* what);
  static void LogFailure(std::string_view callback, const Component* component, const char* what);

  std::vector<std::unique_ptr<Node>> nodes_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Engine* engine_ = nullptr;
  Scene* activeScene_ = nullptr;
  Scene* persistentScene_ = nullptr;

  // Updated behaviours in creation order; destroyed ones leave a null slot until compaction.
  std::vector<Behaviour*> behaviours_;
  std::vector<std::uint8_t> passes_;  // kUpdatePass | kLateUpdatePass, by slot
  // Consecutive targets of one dynamic type share a run, called by one per-type runner.
  struct PassRun {
    detail::PassRunner runner;
    std::uint32_t end;  // one past the run's last target
  };
  // Each pass's behaviours in creation order, with their slots and runs; made again after any
  // slot's bits changed.
  struct PassList {
    std::vector<Behaviour*> targets;
    std::vector<std::uint32_t> slots;
    std::vector<PassRun> runs;
  };
  static void MergeShortRuns(std::vector<PassRun>& runs, detail::PassRunner anyType);
  PassList passLists_[2];
  bool passOrderStale_[2] = {true, true};
  std::size_t freeBehaviourSlots_ = 0;
  std::vector<Handle<Behaviour>> pendingStart_;

  std::vector<Handle<Node>> destroyNodes_;
  std::vector<Handle<Component>> destroyComponents_;

  std::unordered_map<std::string, std::vector<Node*>> byName_;
  std::unordered_map<std::string, std::vector<Node*>> byTag_;
  RoutineScheduler* routines_ = nullptr;
  std::uint64_t structureVersion_ = 0;
};

template <class F>
bool World::Guard(std::string_view callback, const Component* component, F&& body) {
  return RunGuarded(body, [&](const char* what) { LogFailure(callback, component, what); });
}

template <class F>
bool World::GuardStep(std::string_view step, F&& body) {
  return RunGuarded(body, [&](const char* what) { LogFailure(step, nullptr, what); });
}

}  // namespace burrow
