// The directors of one engine: advanced once a frame at the animation phase, with a cache of
// the timeline assets they play.
#pragma once

#include "platform/engine/handle.h"
#include "platform/timeline/timeline_asset.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace burrow {
class Engine;
}

namespace burrow::timeline {

class PlayableDirector;

class DirectorSystem {
 public:
  explicit DirectorSystem(Engine& engine) : engine_(engine) {}
  DirectorSystem(const DirectorSystem&) = delete;
  DirectorSystem& operator=(const DirectorSystem&) = delete;

  // The engine's director system, installed (service and frame step) on first use.
  static DirectorSystem& Of(Engine& engine);

  void Add(PlayableDirector& director);
  // The parsed asset at `path`, cached; nullptr with an error line when missing or invalid.
  std::shared_ptr<const TimelineAsset> Load(std::string_view path);
  void Step();

  std::size_t directorCount() const;

 private:
  Engine& engine_;
  std::vector<Handle<PlayableDirector>> directors_;
  std::map<std::string, std::shared_ptr<const TimelineAsset>, std::less<>> cache_;
};

}  // namespace burrow::timeline
