// What the player sees when a scene cannot load (its file or one it needs is damaged): a
// short line over every scene for a few seconds of real time, while the game goes back to a
// scene that works. Built in code, not from a template: the content that would describe it
// may be what is damaged.
#pragma once

#include "platform/engine/component.h"

#include <string>
#include <string_view>

namespace burrow {
class World;
}

namespace burrow::shell {

class LoadFailedNotice : public Behaviour {
  BURROW_COMPONENT(LoadFailedNotice)
 public:
  static constexpr float kSeconds = 6.0f;
  static constexpr std::string_view kText = "加载失败：游戏文件已损坏";

  // Shows the notice, or shows it for its full time again when it is up.
  static void Show(World& world);
  float remaining() const { return remaining_; }

 protected:
  void Update() override;

 private:
  float remaining_ = kSeconds;
};

// Where the game goes when loading `failed` (asked for from the scene `from`, "" when none had
// started) did not work: back to `from`, or to the start screen when it came from a match or
// from nowhere; "" when even the start screen failed, and nothing is left to go back to.
std::string SceneAfterFailedLoad(const std::string& from, const std::string& failed);

}  // namespace burrow::shell
