// A loaded scene: a name and its ordered root nodes. The World keeps one persistent scene
// for nodes that survive scene loads.
#pragma once

#include <string>
#include <vector>

namespace burrow {

class Node;

class Scene {
 public:
  Scene(std::string name, bool persistent) : name_(std::move(name)), persistent_(persistent) {}

  const std::string& name() const { return name_; }
  bool persistent() const { return persistent_; }
  const std::vector<Node*>& roots() const { return roots_; }

 private:
  friend class World;
  friend class Node;
  std::string name_;
  bool persistent_;
  std::vector<Node*> roots_;
};

}  // namespace burrow
