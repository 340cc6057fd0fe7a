#include "physics_fixture.h"

#include <gmock/gmock.h>

namespace burrow::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Writes "<label> enter <other>" / "<label> exit <other>" for the by-name messages.
class Probe : public Behaviour {
  BURROW_COMPONENT(Probe)
 public:
  Probe(std::vector<std::string>* journal, std::string label) : journal_(journal), label_(std::move(label)) {
    OnMessage("OnTriggerEnter", [this](std::string_view other) { Note("enter", other); });
    OnMessage("OnTriggerExit", [this](std::string_view other) { Note("exit", other); });
  }

 private:
  void Note(const char* what, std::string_view other) { journal_->push_back(label_ + " " + what + " " + std::string(other)); }
  std::vector<std::string>* journal_;
  std::string label_;
};

// Keeps the typed contacts.
class Listener : public Component, public physics::TriggerListener {
  BURROW_COMPONENT(Listener)
 public:
  std::vector<physics::TriggerContact> enters, exits;
  void OnTriggerEnter(const physics::TriggerContact& contact) override { enters.push_back(contact); }
  void OnTriggerExit(const physics::TriggerContact& contact) override { exits.push_back(contact); }
};

// The game's trigger zone as the level uses it: an entry is logged at the next update,
// unless a leave came first.
class Zone : public Behaviour {
  BURROW_COMPONENT(Zone)
 public:
  Zone() {
    OnMessage("OnTriggerEnter", [this] { entered_ = true; });
    OnMessage("OnTriggerExit", [this] {
      entered_ = false;
      log::Info("出来");
    });
  }

 protected:
  void Update() override {
    if (entered_) log::Info("进入");
    entered_ = false;
  }

 private:
  bool entered_ = false;
};

class Thrower : public Behaviour {
  BURROW_COMPONENT(Thrower)
 public:
  Thrower() {
    OnMessage("OnTriggerEnter", [] { throw EngineError("boom"); });
  }
};

class Restepper : public Behaviour {
  BURROW_COMPONENT(Restepper)
 public:
  Restepper() {
    OnMessage("OnTriggerEnter", [] { physics::PhysicsWorld::Current().Step(); });
  }
};

class Eater : public Behaviour {
  BURROW_COMPONENT(Eater)
 public:
  Eater() {
    OnMessage("OnTriggerEnter", [this](std::string_view other) {
      if (other == "Carrot") world().DestroyImmediate(world().Find("Carrot").Get());
    });
  }
};

// A trigger box "Zone" of size 2 at the origin and a box "Rabbit" of size 1 far away.
class TriggerTest : public PhysicsTest {
 protected:
  TriggerTest()
      : zone_(BoxAt("Zone", {0, 0, 0}, Vec3(2), 0, true)), rabbit_(BoxAt("Rabbit", {10, 0, 0})) {
    zone_.AddComponent<Probe>(&journal_, "zone");
    Frames(1);
  }
  void MoveRabbit(float x) { rabbit_.transform().SetPosition({x, 0, 0}); }
  std::vector<std::string> Take() { return std::exchange(journal_, {}); }

  std::vector<std::string> journal_;
  Node& zone_;
  Node& rabbit_;
};

TEST_F(TriggerTest, EnterOnceWhileInsideThenLeaveAfterAMove) {
  EXPECT_THAT(Take(), IsEmpty());
  MoveRabbit(1.2f);  // overlaps the zone's edge at 1
  Frames(1);
  EXPECT_THAT(Take(), ElementsAre("zone enter Rabbit"));
  MoveRabbit(0);
  Frames(3);
  EXPECT_THAT(Take(), IsEmpty());
  MoveRabbit(1.6f);  // clear of the edge
  Frames(1);
  EXPECT_THAT(Take(), ElementsAre("zone exit Rabbit"));
  Frames(2);
  EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(TriggerTest, AColliderInsideAtTheFirstStepEnters) {
  BoxAt("Cup", {0, 0.5f, 0}, Vec3(0.2f));  // wholly inside
  Frames(1);
  EXPECT_THAT(Take(), ElementsAre("zone enter Cup"));
}

TEST_F(TriggerTest, LeavingByDestroyDisableOrDeactivation) {
  struct Case {
    const char* label;
    std::function<void(Node&)> leave;
    std::function<void(Node&)> back;  // null: no return
  };
  const Case cases[] = {
      {"destroyed", [this](Node& n) { world().Destroy(n); }, nullptr},
      {"collider destroyed", [this](Node& n) { world().Destroy(*n.GetComponent<physics::BoxCollider>()); }, nullptr},
      {"collider disabled", [](Node& n) { n.GetComponent<physics::BoxCollider>()->SetEnabled(false); },
       [](Node& n) { n.GetComponent<physics::BoxCollider>()->SetEnabled(true); }},
      {"node deactivated", [](Node& n) { n.SetActive(false); }, [](Node& n) { n.SetActive(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Node& mover = BoxAt("Mover", {0, 0, 0});
    Frames(1);
    ASSERT_THAT(Take(), ElementsAre("zone enter Mover"));
    c.leave(mover);
    Frames(2);  // a destroy lands at the end of the first frame, its exit in the second
    EXPECT_THAT(Take(), ElementsAre("zone exit Mover"));
    if (c.back) {
      c.back(mover);
      Frames(1);
      EXPECT_THAT(Take(), ElementsAre("zone enter Mover"));
      world().Destroy(mover);
      Frames(2);
      EXPECT_THAT(Take(), ElementsAre("zone exit Mover"));
    }
  }
}

TEST_F(TriggerTest, ADestroyedOthersExitCarriesItsLastNameAndDeadHandles) {
  auto& listener = zone_.AddComponent<Listener>();
  MoveRabbit(0);
  Frames(1);
  ASSERT_EQ(listener.enters.size(), 1u);
  EXPECT_EQ(&listener.enters[0].otherNode.Get(), &rabbit_);
  EXPECT_EQ(listener.enters[0].trigger->node().name(), "Zone");
  rabbit_.SetName("Rabbit3");
  Frames(1);
  world().Destroy(rabbit_);
  Frames(2);
  ASSERT_EQ(listener.exits.size(), 1u);
  EXPECT_EQ(listener.exits[0].otherName, "Rabbit3");
  EXPECT_FALSE(listener.exits[0].other);
  EXPECT_FALSE(listener.exits[0].otherNode);
  EXPECT_THAT(Take(), ElementsAre("zone enter Rabbit", "zone exit Rabbit3"));
}

TEST_F(TriggerTest, ADisabledTriggerTellsItsNodeOfEveryoneInside) {
  MoveRabbit(0);
  BoxAt("Cup", {0, 0.5f, 0}, Vec3(0.2f));
  Frames(1);
  EXPECT_THAT(Take(), ElementsAre("zone enter Rabbit", "zone enter Cup"));
  zone_.GetComponent<physics::BoxCollider>()->SetEnabled(false);
  Frames(1);
  EXPECT_THAT(Take(), ElementsAre("zone exit Rabbit", "zone exit Cup"));
  // A destroyed trigger's node hears nothing and nothing breaks.
  zone_.GetComponent<physics::BoxCollider>()->SetEnabled(true);
  Frames(1);
  EXPECT_THAT(Take(), ElementsAre("zone enter Rabbit", "zone enter Cup"));
  world().Destroy(zone_);
  Frames(2);
  EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(TriggerTest, PassingThroughWithinOneFrameReportsEnterThenLeave) {
  Node& small = BoxAt("Gate", {0, 0, 20}, Vec3(0.5f), 0, true);
  small.AddComponent<Probe>(&journal_, "gate");
  rabbit_.transform().SetPosition({-1, 0, 20});
  Frames(1);
  ASSERT_THAT(Take(), IsEmpty());
  rabbit_.transform().SetPosition({1, 0, 20});  // 2 in one frame: through, never inside at a step
  Frames(1);
  EXPECT_THAT(Take(), ElementsAre("gate enter Rabbit", "gate exit Rabbit"));

  // A jump longer than the sweep limit is a teleport: sampled only.
  rabbit_.transform().SetPosition({-5, 0, 20});
  Frames(1);
  EXPECT_THAT(Take(), IsEmpty());
  // Moving past beside it is no pass.
  rabbit_.transform().SetPosition({1, 0, 21.5f});
  Frames(1);
  EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(TriggerTest, TheZoneLogsOnlyTheLeaveOfAPassThrough) {
  Node& hall = BoxAt("Hall", {0, 0, 20}, Vec3(0.5f), 0, true);
  hall.AddComponent<Zone>();
  rabbit_.transform().SetPosition({-1, 0, 20});
  Frames(1);
  log_.Clear();
  rabbit_.transform().SetPosition({1, 0, 20});
  Frames(2);
  EXPECT_THAT(log_.Matching("出来"), ElementsAre("[info] 出来"));
  EXPECT_THAT(log_.Matching("进入"), IsEmpty());

  // An ordinary entry is logged at the next update, then its leave.
  rabbit_.transform().SetPosition({0, 0, 20});
  Frames(2);
  rabbit_.transform().SetPosition({-1, 0, 20});
  Frames(1);
  EXPECT_THAT(log_.Lines(), ElementsAre("[info] 出来", "[info] 进入", "[info] 出来"));
}

TEST_F(TriggerTest, ExitsComeBeforeEntersInOneStep) {
  Node& next = BoxAt("Next", {0, 0, 5}, Vec3(2), 0, true);
  next.AddComponent<Probe>(&journal_, "next");
  MoveRabbit(0);
  Frames(1);
  ASSERT_THAT(Take(), ElementsAre("zone enter Rabbit"));
  rabbit_.transform().SetPosition({0, 0, 5});  // a 5 jump: no sweep, one exit and one enter
  Frames(1);
  EXPECT_THAT(Take(), ElementsAre("zone exit Rabbit", "next enter Rabbit"));
}

TEST_F(TriggerTest, WhatATriggerSenses) {
  // Another trigger, and two static colliders, are never sensed.
  BoxAt("OtherZone", {0, 0, 0}, Vec3(1), 0, true);
  Node& floor = BoxAt("Floor", {0, -1, 0}, {10, 1, 10});
  floor.GetComponent<physics::BoxCollider>()->SetStatic(true);
  zone_.GetComponent<physics::BoxCollider>()->SetStatic(true);
  Frames(2);
  EXPECT_THAT(Take(), IsEmpty());
  // A moving collider on a static zone is.
  MoveRabbit(0);
  Frames(1);
  EXPECT_THAT(Take(), ElementsAre("zone enter Rabbit"));
  // Turning the zone into a plain collider ends the pair; turning it back starts it again.
  zone_.GetComponent<physics::BoxCollider>()->SetTrigger(false);
  Frames(1);
  EXPECT_THAT(Take(), ElementsAre("zone exit Rabbit"));
  zone_.GetComponent<physics::BoxCollider>()->SetTrigger(true);
  Frames(1);
  EXPECT_THAT(Take(), ElementsAre("zone enter Rabbit"));
  // Resizing a zone with the rabbit still inside is no new entry.
  zone_.GetComponent<physics::BoxCollider>()->SetSize(Vec3(3));
  Frames(1);
  EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(TriggerTest, ShapesOfEveryKindAreSensed) {
  Node& ball = world().CreateNode("Ball");
  ball.transform().SetPosition({0, 1.4f, 0});
  ball.AddComponent<physics::SphereCollider>();
  Node& pill = world().CreateNode("Pill");
  pill.transform().SetPosition({0, -2.9f, 0});
  pill.AddComponent<physics::CapsuleCollider>();  // height 2: top at -1.9, outside
  Node& shell = world().CreateNode("Shell");
  shell.transform().SetPosition({1.5f, 0, 0});
  shell.AddComponent<physics::MeshCollider>().AddBox(Vec3(0), Vec3(1.2f));
  Frames(1);
  EXPECT_THAT(Take(), ElementsAre("zone enter Ball", "zone enter Shell"));
  pill.transform().SetPosition({0, -1.8f, 0});  // top at -0.8, inside
  Frames(1);
  EXPECT_THAT(Take(), ElementsAre("zone enter Pill"));
}

TEST_F(TriggerTest, HandlersRunInsideTheFailureBoundary) {
  zone_.AddComponent<Thrower>();
  // The eater takes the other collider away at once: its exit comes next step.
  zone_.AddComponent<Eater>();
  zone_.AddComponent<Restepper>();
  BoxAt("Carrot", {0, 0, 0}, Vec3(0.5f));
  MoveRabbit(0);
  Frames(1);
  EXPECT_THAT(log_.Matching("boom"),
              ElementsAre("[error] message OnTriggerEnter of Thrower on 'Zone' failed: boom",
                          "[error] message OnTriggerEnter of Thrower on 'Zone' failed: boom"));
  EXPECT_THAT(log_.Matching("Restepper"),
              ::testing::AllOf(::testing::SizeIs(2), ::testing::Each(::testing::HasSubstr(
                                                         "physics step called from inside a trigger notification"))));
  EXPECT_THAT(Take(), ElementsAre("zone enter Rabbit", "zone enter Carrot"));
  Frames(1);
  EXPECT_THAT(Take(), ElementsAre("zone exit Carrot"));
}

}  // namespace
}  // namespace burrow::testing
