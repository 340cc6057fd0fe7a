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
  // Takes the canvas of the scene that is current now: systems are made in their facade's
  // Start, when their scene has just become active.
  BaseSystem();
  virtual ~BaseSystem() = default;

  virtual void Start() = 0;
  virtual void Update() = 0;
  virtual void End() = 0;

  // The engine the scene's canvas lives in.
  Engine& engine() const;

  Handle<Node> Canvas;  // the scene's "Canvas" node; its transform is the panels' parent
  std::string PATH;     // folder of this system's panel templates
};

}  // namespace burrow::shell
