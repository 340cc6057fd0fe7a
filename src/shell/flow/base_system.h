// A system builds and drives part of one scene visit (its panels, or the characters).
#pragma once

#include "platform/engine/handle.h"

#include <string>

namespace burrow {
class Engine;
class Node;
}

namespace burrow::shell {

class BaseSystem {
 public:
  // Takes the canvas of `engine`'s current scene: systems are made in their facade's Start,
  // when their scene has just become active.
  explicit BaseSystem(Engine& engine);
  virtual ~BaseSystem() = default;

  virtual void Start() = 0;
  virtual void Update() = 0;
  virtual void End() = 0;

  Engine& engine() const { return *engine_; }

  Handle<Node> Canvas;  // the scene's "Canvas" node; its transform is the panels' parent
  std::string PATH;     // folder of this system's panel templates

 private:
  Engine* engine_;
};

}  // namespace burrow::shell
