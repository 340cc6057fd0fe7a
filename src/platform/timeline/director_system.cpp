/*
 * Advances an engine's directors once per frame and shares parsed timelines between them. A
 * director adds itself from its Awake and calls Load when it first needs its asset; Step then
 * calls Advance on those that are alive and enabled. Directors are held by handle, so a destroyed
 * one simply stops resolving and is dropped at the end of a step.
 */
#include "platform/timeline/director_system.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/timeline/playable_director.h"
#include "platform/timeline/timeline_module.h"

namespace burrow::timeline {

DirectorSystem& DirectorSystem::Of(Engine& engine) {
  if (DirectorSystem* existing = engine.TryService<DirectorSystem>()) return *existing;
  DirectorSystem& system = engine.AddService(std::make_shared<DirectorSystem>(engine));
  // The step holds a reference, so the system must stay at the address AddService returned.
  engine.AddFrameStep(FramePhase::Animation, "timelines", [&system] { system.Step(); });
  return system;
}

void DirectorSystem::Add(PlayableDirector& director) { directors_.emplace_back(&director); }

std::shared_ptr<const TimelineAsset> DirectorSystem::Load(std::string_view path) {
  if (const auto it = cache_.find(path); it != cache_.end()) return it->second;
  const auto text = engine_.resources().ReadText(path, ".json");
  if (!text) {
    log::Error("timeline not found: \"{}\"", path);
    return nullptr;
  }
  try {
    auto asset = std::make_shared<const TimelineAsset>(ParseTimeline(std::string(path), *text));
    return cache_.emplace(std::string(path), std::move(asset)).first->second;
  } catch (const ContentError& e) {
    // A failure is not cached, so another call reads the file again; PlayableDirector remembers
    // its own failure to avoid that.
    log::Error("content {}", e.what());
    return nullptr;
  }
}

void DirectorSystem::Step() {
  const Time& time = engine_.time();
  // By index over the directors present now: one woken by a marker starts next frame.
  const std::size_t present = directors_.size();
  for (std::size_t i = 0; i < present; ++i) {
    // Copied, because Advance may wake a director whose Add reallocates the vector.
    const Handle<PlayableDirector> director = directors_[i];
    PlayableDirector* live = director.TryGet();
    if (!live || !live->isActiveAndEnabled()) continue;
    World::Guard("timeline", live, [&] { live->Advance(time.frameCount(), time.deltaTime(), time.unscaledDeltaTime()); });
  }
  // Erased after the loop, so that indices below `present` stay valid during it.
  std::erase_if(directors_, [](const Handle<PlayableDirector>& director) { return !director; });
}

std::size_t DirectorSystem::directorCount() const {
  return static_cast<std::size_t>(std::count_if(directors_.begin(), directors_.end(),
                                                [](const Handle<PlayableDirector>& d) { return d.Alive(); }));
}

void InstallTimeline(Engine& engine) {
  engine.registry().Register<PlayableDirector>();
  DirectorSystem::Of(engine);
}

}  // namespace burrow::timeline
