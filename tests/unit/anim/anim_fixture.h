// An engine with the animation module installed and the test rig's content copied in.
#pragma once

#include "engine/engine_fixture.h"
#include "platform/anim/anim_module.h"
#include "platform/anim/animator.h"
#include "platform/engine/node.h"

#include <filesystem>
#include <string>
#include <vector>

namespace burrow::testing {

// Records the by-name messages it is told to listen for as "<method>" or "<method>:<arg>".
class Listener : public Component {
  BURROW_COMPONENT(Listener)
 public:
  std::vector<std::string> heard;
  std::function<void(std::string_view method)> onHeard;

  void Listen(const std::string& method) {
    OnMessage(method, [this, method](std::string_view argument) {
      heard.push_back(argument.empty() ? method : method + ":" + std::string(argument));
      if (onHeard) onHeard(method);
    });
  }
  int Count(std::string_view method) const {
    int n = 0;
    for (const auto& h : heard)
      if (h == method || h.rfind(std::string(method) + ":", 0) == 0) ++n;
    return n;
  }
};

class AnimTest : public EngineTest {
 protected:
  AnimTest() {
    std::filesystem::copy(ANIM_TEST_DATA, root_,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    InstallAnim(engine_);
  }

  // A fresh instance of the test rig: "Rabbit" with "Body" and "Body/Arm".
  Node& Rig() {
    Handle<Node> node = engine_.resources().Instantiate("Rigs/TestRig");
    EXPECT_TRUE(node) << ::testing::PrintToString(log_.Lines());
    return node.Get();
  }
  static Animator& AnimatorOf(Node& node) { return node.GetComponent<Animator>().Get(); }
  static Transform& Bone(Node& rig, std::string_view name) {
    Node* found = nullptr;
    rig.ForEachDescendant([&](Node& n) {
      if (!found && n.name() == name) found = &n;
    });
    if (!found) throw EngineError("no bone " + std::string(name));
    return found->transform();
  }
};

}  // namespace burrow::testing
