/*
 * Owns the nodes and scenes and drives component callbacks from waking to destruction.
 * RefreshActive settles whether a node is active and passes changes down the tree;
 * ActivateComponent queues behaviours that have not started for RunStarts. RunUpdates and
 * RunLateUpdates then call the behaviours whose bits are set in passes_, an array parallel to
 * behaviours_, through lists rebuilt when stale. Destroy only queues; FlushDestroyed frees what
 * was queued and closes the gaps in behaviours_. Callbacks may change the tree while it is being
 * walked, hence the handles, the copied lists and the flags set before calls.
 */
#include "platform/engine/world.h"

#include "platform/engine/log.h"
#include "platform/engine/routine.h"

#include <algorithm>

namespace burrow {
namespace {

// Removes the first match and keeps the order of the rest, on which the results of Find and the
// order of roots depend. An absent node changes nothing.
void EraseValue(std::vector<Node*>& nodes, const Node* node) {
  const auto it = std::find(nodes.begin(), nodes.end(), node);
  if (it != nodes.end()) nodes.erase(it);
}

}  // namespace

World::World() {
  scenes_.push_back(std::make_unique<Scene>("DontDestroyOnLoad", true));
  // Scenes are held by unique_ptr, so this pointer stays valid when scenes_ grows.
  persistentScene_ = scenes_.back().get();
}

World::~World() {
  // Tear down without callbacks into a half-destroyed world: mark everything dead first.
  routines_ = nullptr;
  for (auto& node : nodes_)
    for (auto& component : node->components_) component->live_ = false;
  nodes_.clear();
}

Engine& World::engine() const {
  if (!engine_) throw EngineError("this world runs in no engine");
  return *engine_;
}

// Throws when there is no scheduler. Teardown code tests routines_ directly instead, because a
// world without a clock must still be able to deactivate and destroy components.
RoutineScheduler& World::routines() const {
  if (!routines_) throw EngineError("routines need an engine clock");
  return *routines_;
}

namespace {

// Behaviour's own runners make a virtual call for each target: right for any type.
const detail::PassRunners& VirtualRunners() { return *detail::PassRunnersFor<Behaviour>(); }

}  // namespace

void detail::ReportPassFailure(int pass, const Behaviour& behaviour, const char* what) {
  World::LogFailure(pass == 0 ? "Update" : "LateUpdate", &behaviour, what);
}

// One instance for the whole process, built on first use, so all worlds share the record of
// repeated lines.
RepeatedFailures& World::Failures() {
  static RepeatedFailures failures;
  return failures;
}

void World::LogFailure(std::string_view callback, const Component* component, const char* what) {
  const std::string line = component ? fmt::format("{} of {} on '{}' failed: {}", callback, component->TypeName(),
                                                   component->node().name(), what)
                                     : fmt::format("{} failed: {}", callback, what);
  // The finished line is what Admit judges, so the same error from a node with another name makes
  // a different line.
  if (Failures().Admit(line)) log::Error(line);
}

// ---------------------------------------------------------------- creation

void World::Register(Node& node) {
  IndexName(node);
}

Node& World::CreateDetachedNode(std::string name) {
  nodes_.push_back(std::make_unique<Node>(*this, std::move(name)));
  Node& node = *nodes_.back();
  // Invariant: nodes_[worldSlot_] is this node. Free relies on it to remove a node without
  // searching.
  node.worldSlot_ = nodes_.size() - 1;
  Register(node);
  return node;
}

Node& World::CreateNode(std::string name, Node* parent) {
  Node& node = CreateDetachedNode(std::move(name));
  if (parent) {
    node.SetParent(parent, false);
  } else {
    // A root needs a scene to be active, so the first one created without any scene gets a fresh
    // one.
    if (!activeScene_) SetActiveScene(CreateScene("Untitled"));
    AttachRoot(node, *activeScene_);
  }
  return node;
}

// Moves a tree into a scene as a root. RefreshActive comes last: it treats a node without a scene
// as inactive, and the Awake and OnEnable calls it makes should find the tree already listed in
// its scene.
void World::AttachRoot(Node& root, Scene& scene) {
  NoteStructureChange();
  if (root.parent_) root.SetParent(nullptr, true);
  if (root.scene_) RemoveFromScene(root);
  SetSceneRecursive(root, &scene);
  AddToScene(root, scene);
  RefreshActive(root);
}

Scene& World::CreateScene(std::string name) {
  scenes_.push_back(std::make_unique<Scene>(std::move(name), false));
  return *scenes_.back();
}

void World::AddToScene(Node& node, Scene& scene) {
  node.scene_ = &scene;
  scene.roots_.push_back(&node);
}

// Leaves node.scene_ as it was; the callers here set a new scene next or free the node.
void World::RemoveFromScene(Node& node) {
  if (node.scene_) EraseValue(node.scene_->roots_, &node);
}

void World::SetSceneRecursive(Node& node, Scene* scene) {
  node.scene_ = scene;
  for (Node* child : node.children_) SetSceneRecursive(*child, scene);
}

void World::MarkPersistent(Node& node) {
  // Scenes list only roots, so a child cannot persist alone: its whole tree moves with it.
  Node& root = node.root();
  if (root.scene_ == persistentScene_) return;
  RemoveFromScene(root);
  SetSceneRecursive(root, persistentScene_);
  AddToScene(root, *persistentScene_);
}

// ---------------------------------------------------------------- indices

void World::IndexName(Node& node) { byName_[node.name_].push_back(&node); }

// Looks the node up under its current name, so it must run before that name changes. Empty lists
// are dropped so that names no longer used do not pile up in the map.
void World::UnindexName(Node& node) {
  auto it = byName_.find(node.name_);
  if (it == byName_.end()) return;
  EraseValue(it->second, &node);
  if (it->second.empty()) byName_.erase(it);
}

void World::IndexTag(Node& node) {
  // Untagged nodes stay out of the index, so looking up an empty tag finds nothing.
  if (!node.tag_.empty()) byTag_[node.tag_].push_back(&node);
}

void World::UnindexTag(Node& node) {
  auto it = byTag_.find(node.tag_);
  if (it == byTag_.end()) return;
  EraseValue(it->second, &node);
  if (it->second.empty()) byTag_.erase(it);
}

Handle<Node> World::Find(std::string_view name) const {
  const auto it = byName_.find(std::string(name));
  if (it == byName_.end()) return {};
  // The first active node in index order wins; inactive ones of the same name are passed over.
  for (Node* node : it->second)
    if (node->activeInHierarchy_) return Handle<Node>(node);
  return {};
}

Handle<Node> World::FindWithTag(std::string_view tag) const {
  const auto it = byTag_.find(std::string(tag));
  if (it == byTag_.end()) return {};
  for (Node* node : it->second)
    if (node->activeInHierarchy_) return Handle<Node>(node);
  return {};
}

std::vector<Handle<Node>> World::FindAllWithTag(std::string_view tag) const {
  std::vector<Handle<Node>> found;
  const auto it = byTag_.find(std::string(tag));
  if (it == byTag_.end()) return found;
  for (Node* node : it->second)
    if (node->activeInHierarchy_) found.emplace_back(node);
  return found;
}

// ---------------------------------------------------------------- lifecycle

void World::Adopt(Component& component) {
  NoteStructureChange();
  if (auto* behaviour = component.As<Behaviour>()) {
    const detail::PassRunners* own = behaviour->passRunners();
    // Typed runners serve only the exact class they were made for. A subclass that inherits its
    // base's runners fails the typeid test and gets the virtual ones, which reach its own
    // overrides.
    behaviour->runners_ = own && *own->type == typeid(*behaviour) ? own : &VirtualRunners();
    behaviour->updateSlot_ = behaviours_.size();
    behaviours_.push_back(behaviour);
    // Grows in step with behaviours_, as one slot number indexes both. The bits stay 0 until the
    // behaviour is live and started.
    passes_.push_back(0);
  }
  if (component.node_->activeInHierarchy_) ActivateComponent(component);
}

void World::ActivateComponent(Component& component) {
  if (!component.awoken_) {
    // Set before the call, so an Awake that leads back here does not run a second time.
    component.awoken_ = true;
    Guard("Awake", &component, [&] { component.Awake(); });
  }
  // Awake may have disabled it, deactivated the node or enabled it already.
  if (component.live_ || !component.enabled_ || !component.node_->activeInHierarchy_) return;
  // Set before OnEnable, so a handler that disables its own component finds it live and gets the
  // matching OnDisable.
  component.live_ = true;
  NoteStructureChange();
  if (auto* behaviour = component.As<Behaviour>()) RefreshPasses(*behaviour);
  if (auto* behaviour = component.As<Behaviour>(); behaviour && !behaviour->started_ &&
                                                              !behaviour->queuedForStart_) {
    // Disabling and enabling again before RunStarts would otherwise queue the behaviour twice.
    behaviour->queuedForStart_ = true;
    pendingStart_.emplace_back(behaviour);
  }
  Guard("OnEnable", &component, [&] { component.OnEnable(); });
}

void World::DeactivateComponent(Component& component) {
  if (!component.live_) return;
  // Cleared before OnDisable, so a nested call returns at the test above and the callback runs
  // once.
  component.live_ = false;
  NoteStructureChange();
  if (auto* behaviour = component.As<Behaviour>()) RefreshPasses(*behaviour);
  Guard("OnDisable", &component, [&] { component.OnDisable(); });
}

void World::RefreshActive(Node& node) {
  // Three conditions: the node's own switch, a scene, and an active parent if it has one. A
  // detached tree therefore stays asleep however its switches are set.
  const bool active = node.activeSelf_ && node.scene_ && (!node.parent_ || node.parent_->activeInHierarchy_);
  if (active == node.activeInHierarchy_) return;
  node.activeInHierarchy_ = active;
  NoteStructureChange();
  // Handles: callbacks may destroy components or re-parent children.
  std::vector<Handle<Component>> components;
  components.reserve(node.components_.size());
  for (auto& c : node.components_) components.emplace_back(c.get());
  for (auto& handle : components) {
    Component* c = handle.TryGet();
    // Skips components destroyed by an earlier callback, and stops the remaining ones when a
    // callback has flipped this node back, since the nested call has already dealt with them.
    if (!c || node.activeInHierarchy_ != active) continue;
    if (active) {
      // A disabled component that never woke still goes in: it gets Awake, then ActivateComponent
      // returns before OnEnable.
      if (c->enabled_ || !c->awoken_) ActivateComponent(*c);
    } else {
      DeactivateComponent(*c);
      if (auto* behaviour = c->As<Behaviour>(); behaviour && routines_) routines_->StopAll(*behaviour);
    }
  }
  // Copied because callbacks may re-parent children; the parent test then leaves out those that
  // moved away.
  const std::vector<Node*> children = node.children_;
  for (Node* child : children)
    if (child->parent_ == &node) RefreshActive(*child);
}

void World::RunStarts() {
  // Starts may add components that start in this same pass.
  for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
    Behaviour* behaviour = pendingStart_[i].TryGet();
    if (!behaviour) continue;
    // Cleared even if the behaviour is not live now, so that its next activation can queue it
    // again.
    behaviour->queuedForStart_ = false;
    if (behaviour->started_ || !behaviour->live_) continue;
    // Marked before Start, so the pass bits are set and the behaviour can join this frame's
    // updates.
    behaviour->started_ = true;
    RefreshPasses(*behaviour);
    Guard("Start", behaviour, [&] { behaviour->Start(); });
  }
  pendingStart_.clear();
}

void World::RunPass(int pass, std::string_view callback) {
  const std::uint8_t bit = pass == 0 ? kUpdatePass : kLateUpdatePass;
  PassList& list = passLists_[pass];
  // A reference, not a copy: callbacks set the flag through RefreshPasses or ReleaseComponent, and
  // the loops below must see it at once.
  bool& stale = passOrderStale_[pass];
  if (stale) {
    list.targets.clear();
    list.slots.clear();
    list.runs.clear();
    for (std::size_t i = 0; i < passes_.size(); ++i)
      if (passes_[i] & bit) {
        const detail::PassRunner runner = behaviours_[i]->runners_->pass[pass];
        // Neighbours with the same runner share a run. Its end is an exclusive index into targets,
        // so each run begins where the one before it ended.
        if (list.runs.empty() || list.runs.back().runner != runner) list.runs.push_back({runner, 0});
        list.targets.push_back(behaviours_[i]);
        list.slots.push_back(static_cast<std::uint32_t>(i));
        list.runs.back().end = static_cast<std::uint32_t>(list.targets.size());
      }
    MergeShortRuns(list.runs, VirtualRunners().pass[pass]);
    stale = false;
  }
  // While no bit changes the list is exact: straight through it, a run of one type's
  // behaviours at a time, with no look-up or test of a slot (a base version that takes its
  // behaviour out marks the list stale and the run stops after it).
  std::size_t next = 0;
  for (const PassRun& run : list.runs) {
    if (stale) break;
    // The runner returns how many behaviours it called; fewer than the run holds means it stopped
    // early.
    next += run.runner(list.targets.data() + next, run.end - next, stale);
    if (next < run.end) break;
  }
  // With slots {0, 2, 5} and two called, the loop below goes on at slot 3. A started behaviour
  // enabled meanwhile in slot 4 is still called this frame, one in slot 1 is not.
  if (next == list.targets.size() && !stale) return;
  // A callback enabled, disabled or destroyed some behaviour: on by the bits themselves from
  // the slot after the last one called. Behaviours added during the pass have not started and
  // wait for the next frame.
  for (std::size_t slot = next == 0 ? 0 : list.slots[next - 1] + 1;; ++slot) {
    while (slot < passes_.size() && !(passes_[slot] & bit)) ++slot;
    // The size is read again each round because a callback may add behaviours.
    if (slot >= passes_.size()) return;
    Behaviour* behaviour = behaviours_[slot];
    Guard(callback, behaviour, [&] { pass == 0 ? behaviour->Update() : behaviour->LateUpdate(); });
  }
}

// A short run costs a runner's call apiece, more than the virtual calls it saves: short runs
// go to the virtual runner, merged with their neighbours.
void World::MergeShortRuns(std::vector<PassRun>& runs, detail::PassRunner anyType) {
  constexpr std::uint32_t kShortestTypedRun = 4;
  std::size_t kept = 0;
  std::uint32_t begin = 0;
  for (PassRun run : runs) {
    // Runs of 3, 7, 1 and 2 have ends 3, 10, 11 and 13. The first, third and fourth turn virtual
    // and the last two merge, leaving ends 3, 10 and 13. Writing in place works because kept never
    // passes the run being read.
    if (run.end - begin < kShortestTypedRun) run.runner = anyType;
    begin = run.end;
    if (kept > 0 && runs[kept - 1].runner == run.runner)
      runs[kept - 1].end = run.end;
    else
      runs[kept++] = run;
  }
  runs.resize(kept);
}

void World::RunUpdates() { RunPass(0, "Update"); }

void World::RunLateUpdates() { RunPass(1, "LateUpdate"); }

void World::RefreshPasses(const Behaviour& behaviour) {
  const std::size_t slot = behaviour.updateSlot_;
  // A released behaviour no longer owns its slot, so a late call must not set bits there.
  if (slot >= behaviours_.size() || behaviours_[slot] != &behaviour) return;
  std::uint8_t passes = 0;
  if (behaviour.live_ && behaviour.started_) {
    if (behaviour.updates_) passes |= kUpdatePass;
    if (behaviour.lateUpdates_) passes |= kLateUpdatePass;
  }
  // Only a list whose bit changed goes stale: a behaviour that gains LateUpdate while keeping
  // Update leaves the Update list as it is.
  const std::uint8_t changed = passes_[slot] ^ passes;
  passes_[slot] = passes;
  if (changed & kUpdatePass) passOrderStale_[0] = true;
  if (changed & kLateUpdatePass) passOrderStale_[1] = true;
}

// ---------------------------------------------------------------- destruction

void World::Destroy(Node& node) {
  // A second request for the same node is dropped. The queue holds handles, since the node may be
  // freed some other way before the flush.
  if (node.destroyRequested_) return;
  node.destroyRequested_ = true;
  destroyNodes_.emplace_back(&node);
}

void World::Destroy(Component& component) {
  if (component.destroyRequested_) return;
  component.destroyRequested_ = true;
  destroyComponents_.emplace_back(&component);
}

void World::FlushDestroyed() {
  // OnDestroy handlers may destroy more; keep going until nothing is queued.
  while (!destroyComponents_.empty() || !destroyNodes_.empty()) {
    auto components = std::move(destroyComponents_);
    // A moved-from vector has no guaranteed content; clearing it makes sure that requests made by
    // the callbacks below start a new round.
    destroyComponents_.clear();
    for (auto& handle : components)
      if (Component* c = handle.TryGet()) DestroyImmediate(*c);
    auto nodes = std::move(destroyNodes_);
    destroyNodes_.clear();
    for (auto& handle : nodes)
      if (Node* n = handle.TryGet()) DestroyImmediate(*n);
  }
  CompactBehaviours();
}

void World::DestroyImmediate(Component& component) {
  NoteStructureChange();
  component.destroyRequested_ = true;
  DeactivateComponent(component);
  ReleaseComponent(component);
  auto& list = component.node_->components_;
  // Searched only after the callbacks, which may have changed the list.
  const auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
  if (it != list.end()) list.erase(it);  // frees it
}

void World::ReleaseComponent(Component& component) {
  if (auto* behaviour = component.As<Behaviour>()) {
    if (routines_) routines_->StopAll(*behaviour);
    if (behaviour->updateSlot_ < behaviours_.size() && behaviours_[behaviour->updateSlot_] == behaviour) {
      // The slot is emptied rather than erased, so the other slot numbers stay valid for a pass in
      // progress. CompactBehaviours closes the gap later.
      behaviours_[behaviour->updateSlot_] = nullptr;
      passes_[behaviour->updateSlot_] = 0;
      passOrderStale_[0] = passOrderStale_[1] = true;
      ++freeBehaviourSlots_;
    }
  }
  // Only a component that woke gets OnDestroy, and resetting the flag first keeps it to one call.
  if (component.awoken_) {
    component.awoken_ = false;
    Guard("OnDestroy", &component, [&] { component.OnDestroy(); });
  }
}

void World::DestroyImmediate(Node& node) {
  NoteStructureChange();
  node.destroyRequested_ = true;
  // Disable the whole tree first, as deactivation would, then tell each component.
  node.activeSelf_ = false;
  RefreshActive(node);
  DestroyTree(node);
  // Unlinks the node before it is freed, so that neither its parent nor its scene keeps a dangling
  // pointer.
  if (node.parent_) {
    EraseValue(node.parent_->children_, &node);
  } else {
    RemoveFromScene(node);
  }
  Free(node);
}

// Runs OnDestroy from the top down, a node's components before its children's, and frees nothing
// yet, so the handlers still find the tree in memory.
void World::DestroyTree(Node& node) {
  for (auto& component : node.components_) {
    component->destroyRequested_ = true;
    ReleaseComponent(*component);
  }
  const std::vector<Node*> children = node.children_;
  for (Node* child : children) DestroyTree(*child);
}

void World::Free(Node& node) {
  for (Node* child : node.children_) {
    child->parent_ = nullptr;
    Free(*child);
  }
  UnindexName(node);
  UnindexTag(node);
  // Read only after the children are gone: freeing one may move this node into another slot. The
  // last node fills the gap, so removal takes constant time but nodes_ keeps no order.
  const std::size_t slot = node.worldSlot_;
  if (slot != nodes_.size() - 1) {
    std::swap(nodes_[slot], nodes_.back());
    nodes_[slot]->worldSlot_ = slot;
  }
  nodes_.pop_back();  // frees the node and its components
}

void World::CompactBehaviours() {
  if (freeBehaviourSlots_ == 0) return;
  std::size_t next = 0;
  // Slides the survivors down in order: [A, null, C] becomes [A, C], with C and its bits moving
  // from slot 2 to 1. The lists go stale because they store the old slots.
  for (std::size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* behaviour = behaviours_[i];
    if (!behaviour) continue;
    behaviour->updateSlot_ = next;
    passes_[next] = passes_[i];
    behaviours_[next++] = behaviour;
  }
  behaviours_.resize(next);
  passes_.resize(next);
  passOrderStale_[0] = passOrderStale_[1] = true;
  freeBehaviourSlots_ = 0;
}

void World::UnloadNonPersistentScenes() {
  for (auto& scene : scenes_) {
    if (scene->persistent()) continue;
    // Copied because DestroyImmediate takes each root out of roots_.
    const std::vector<Node*> roots = scene->roots_;
    for (Node* root : roots) DestroyImmediate(*root);
  }
  std::erase_if(scenes_, [](const auto& scene) { return !scene->persistent(); });
  // No scene is active from here on; the caller sets the next one, or CreateNode makes one for the
  // first new root.
  activeScene_ = nullptr;
  CompactBehaviours();
}

}  // namespace burrow
