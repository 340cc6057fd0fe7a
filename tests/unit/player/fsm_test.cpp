// The player's state machine: the switch rules on recording states, and the six states as the
// rabbit's animator sees them.
#include "player/fsm.h"

#include "platform/engine/error.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace burrow::player {
namespace {

// Writes "<label>.<callback>" into a shared journal.
class RecordingState : public FsmBase {
 public:
  // The journal is held by reference and must outlive the state.
  RecordingState(player::FsmManager& manager, std::vector<std::string>& journal, std::string label)
      : FsmBase({}, manager), journal_(journal), label_(std::move(label)) {}
  void OnEnter() override { journal_.push_back(label_ + ".enter"); }
  void OnUpdate() override { journal_.push_back(label_ + ".update"); }
  void OnExit() override { journal_.push_back(label_ + ".exit"); }

 private:
  std::vector<std::string>& journal_;
  std::string label_;
};

class FsmRulesTest : public ::testing::Test {
 protected:
  FsmRulesTest() {
    // Labels match slot numbers, so "3.enter" in the journal means that slot 3 was entered.
    for (int i = 0; i < 6; ++i) machine_.AddState(std::make_unique<RecordingState>(machine_, journal_, std::to_string(i)));
  }
  // Hands over the entries and leaves the journal empty, so a check sees just the calls made since
  // the last Take.
  std::vector<std::string> Take() { return std::exchange(journal_, {}); }

  // Declared before the machine so that it is built first and destroyed last, as the machine's
  // states refer to it.
  std::vector<std::string> journal_;
  FsmManager machine_{6};
};

TEST_F(FsmRulesTest, SwitchesLeaveThenEnterFromTheFirstOn) {
  using Journal = std::vector<std::string>;
  struct Step {
    int stateNum;
    Journal calls;
    int current;
  };
  // Each row starts from the state the row before left current. Numbers past the last slot wrap
  // round by six: 6 - 6 = 0 and 11 - 6 = 5.
  const Step steps[] = {
      {3, {"3.enter"}, 3},              // the first switch leaves nothing
      {1, {"3.exit", "1.enter"}, 1},
      {1, {"1.exit", "1.enter"}, 1},    // the current state is left and entered again
      {6, {"1.exit", "0.enter"}, 0},    // MaxValue wraps to Idle
      {11, {"0.exit", "5.enter"}, 5},   // 11 is Catch
      {static_cast<int>(FsmState::WalkBack), {"5.exit", "2.enter"}, 2},
  };
  for (const Step& step : steps) {
    machine_.StateSwitch(step.stateNum);
    EXPECT_EQ(Take(), step.calls) << "switch to " << step.stateNum;
    EXPECT_EQ(machine_.CurrentIndex, step.current);
  }
}

TEST_F(FsmRulesTest, UpdateTicksOnlyTheCurrentState) {
  machine_.UpdateState();
  EXPECT_TRUE(Take().empty()) << "nothing before the first switch";
  machine_.StateSwitch(FsmState::Walk);
  // Drops the "1.enter" of the switch, so that the next check sees the update alone.
  Take();
  machine_.UpdateState();
  EXPECT_EQ(Take(), std::vector<std::string>{"1.update"});
}

TEST_F(FsmRulesTest, AFullMachineIgnoresMoreStates) {
  // StateIndex is the last filled slot, not a count: 5 after six states, and 0 after one in the
  // test below.
  EXPECT_EQ(machine_.StateIndex, 5);
  // A plain pointer, kept to prove that the slot still holds the same object. The machine owns the
  // state.
  FsmBase* sixth = machine_.AllStates[5].get();
  machine_.AddState(std::make_unique<RecordingState>(machine_, journal_, "extra"));
  EXPECT_EQ(machine_.StateIndex, 5);
  EXPECT_EQ(machine_.AllStates.size(), 6u);
  EXPECT_EQ(machine_.AllStates[5].get(), sixth);
  // Had the extra state taken the slot, the journal would read "extra.enter".
  machine_.StateSwitch(5);
  EXPECT_EQ(Take(), std::vector<std::string>{"5.enter"});
}

TEST(FsmManagerTest, ANegativeOrEmptySlotFailsWithoutLeavingTheCurrentState) {
  std::vector<std::string> journal;
  FsmManager machine(6);
  // One of the six slots is filled, so slot 3 is within range but empty. Adding a state does not
  // enter it: CurrentIndex stays at -1.
  machine.AddState(std::make_unique<RecordingState>(machine, journal, "0"));
  EXPECT_EQ(machine.StateIndex, 0);
  EXPECT_EQ(machine.CurrentIndex, -1);
  machine.StateSwitch(0);
  EXPECT_THROW(machine.StateSwitch(3), EngineError) << "a slot never filled";
  EXPECT_THROW(machine.StateSwitch(-1), EngineError);
  EXPECT_EQ(machine.CurrentIndex, 0);
  // The target has to be checked before the current state's OnExit runs. Otherwise a failed switch
  // would leave "0.exit" here and a machine whose current state had already been left.
  EXPECT_EQ(journal, std::vector<std::string>{"0.enter"}) << "no exit before a failed switch";
}

}  // namespace
}  // namespace burrow::player
