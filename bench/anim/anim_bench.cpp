// One animation frame of many rigs: sampling, cross-fading and writing bone poses, and
// passing events. Figures should grow linearly with animators x bones.
#include "platform/anim/anim_module.h"
#include "platform/anim/animator.h"
#include "platform/anim/controller_asset.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/node.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace burrow {
namespace {

// Two looping clips over `bones` bones with eight keys each, switched by "StateIndex".
std::shared_ptr<const AnimatorControllerAsset> MakeController(int bones) {
  auto asset = std::make_shared<AnimatorControllerAsset>();
  asset->name = "Bench";
  asset->parameters = {{"StateIndex", 0}};
  for (int c = 0; c < 2; ++c) {
    auto clip = std::make_shared<ClipData>();
    clip->name = c == 0 ? "Idle" : "Walk";
    clip->length = 1;
    clip->loop = true;
    clip->events = {{"Step", 0.5f, ""}};
    for (int b = 0; b < bones; ++b) {
      BoneCurve curve;
      curve.bone = "Bone" + std::to_string(b);
      curve.position.emplace();
      curve.rotation.emplace();
      for (int k = 0; k < 8; ++k) {
        // Dividing by 7, not 8, puts the last of the eight keys at t = 1, exactly the clip's
        // length.
        const float t = k / 7.0f;
        curve.position->times.push_back(t);
        curve.position->values.emplace_back(0, t * (c + 1), 0);
        curve.rotation->times.push_back(t);
        // Keys are 40 degrees apart in clip 0 and 80 in clip 1, both under 180, so the short way
        // between neighbouring keys is the intended turn.
        curve.rotation->values.push_back(EulerToQuat({0, 40.0f * k * (c + 1), 0}));
      }
      clip->curves.push_back(std::move(curve));
    }
    // The state must be added before the clip is moved away, since it reads clip->name; c is also
    // the index the clip is about to get in asset->clips.
    asset->states.push_back({clip->name, c, 1});
    asset->clips.push_back(std::move(clip));
  }
  // One transition per target state, its condition comparing with the target's own index: a
  // "StateIndex" of 1 selects state 1.
  for (int to = 0; to < 2; ++to) {
    AnimatorTransition transition;
    transition.to = to;
    transition.duration = 0.2f;
    transition.conditions = {{0, AnimatorCondition::Mode::Equals, to}};
    asset->transitions.push_back(transition);
  }
  return asset;
}

// Gives the clips' "Step" event a listener on each rig. The handler captures this, so it must not
// outlive the component.
class Receiver : public Component {
  BURROW_COMPONENT(Receiver)
 public:
  Receiver() {
    OnMessage("Step", [this] { ++heard; });
  }
  long heard = 0;
};

void BM_AnimationFrame(benchmark::State& state) {
  const int rigs = static_cast<int>(state.range(0));
  const int bones = static_cast<int>(state.range(1));
  const bool fading = state.range(2) != 0;
  log::SetConsoleEnabled(false);
  Engine engine(EngineConfig{std::filesystem::temp_directory_path(), 1.0 / 60.0, 1});
  InstallAnim(engine);
  const auto controller = MakeController(bones);
  std::vector<Animator*> animators;
  for (int r = 0; r < rigs; ++r) {
    Node& root = engine.world().CreateNode("Rig" + std::to_string(r));
    Node* parent = &root;
    // Every fifth bone hangs from the root and the rest chain on, so 30 bones make six chains of
    // five. The names must match those MakeController gives its curves.
    for (int b = 0; b < bones; ++b) parent = &engine.world().CreateNode("Bone" + std::to_string(b), b % 5 == 0 ? &root : parent);
    root.AddComponent<Receiver>();
    Animator& animator = root.AddComponent<Animator>();
    animator.SetController(controller);
    animators.push_back(&animator);
  }
  AnimationSystem& system = engine.Service<AnimationSystem>();
  system.Step(1 / 60.0f);  // bind
  // Advances only when fading, because the && below stops early otherwise; the flip then falls on
  // frames 0, 6, 12 and so on.
  int frame = 0;
  for (auto _ : state) {
    // With fading, every rig starts a 0.2 s cross-fade every 0.1 s, so it is always blending.
    if (fading && frame++ % 6 == 0)
      for (Animator* animator : animators) animator->SetInteger("StateIndex", animator->GetInteger("StateIndex") ^ 1);
    system.Step(1 / 60.0f);
  }
  // An item is one bone of one rig, so linear growth shows as a steady items-per-second figure
  // across the argument rows.
  state.SetItemsProcessed(state.iterations() * rigs * bones);
  state.counters["bones"] = rigs * bones;
  log::SetConsoleEnabled(true);
}

BENCHMARK(BM_AnimationFrame)
    ->ArgNames({"rigs", "bones", "fading"})
    ->Args({10, 30, 0})
    ->Args({100, 30, 0})
    ->Args({1000, 30, 0})
    ->Args({100, 30, 1})
    ->Args({100, 120, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace burrow
