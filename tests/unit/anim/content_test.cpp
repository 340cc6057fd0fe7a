/*
 * Checks how animator controllers and the Animator fields of a template are read from JSON, both
 * well formed and faulty. The ControllerContent tests pass text straight to ParseController
 * without an engine, while AnimatorContentTest writes files into the fixture's content and loads
 * them through Instantiate. A fault shows differently on the two routes: the parser throws
 * ContentError, whereas a load yields an empty handle and an error line in the log.
 */
#include "anim_fixture.h"

#include "platform/anim/controller_asset.h"

#include <gmock/gmock.h>

namespace burrow::testing {
namespace {

using ::testing::HasSubstr;

TEST(ControllerContent, FaultsNameTheFileAndThePointer) {
  struct Case {
    std::string json;
    // A substring of the message: the file name, then "#" and the JSON pointer to the faulty
    // value, then the reason.
    const char* expected;
  };
  // Valid pieces that fit together, since state S plays clip A. The transition cases splice them
  // in so that the planted fault is the one the parser meets.
  const std::string clip = R"({"name": "A", "length": 1})";
  const std::string state = R"({"name": "S", "clip": "A"})";
  // Several clip cases have no "states" at all and still expect the clip's fault, so clips must be
  // read before the check for at least one state. The key time 1e39 fits a double but not a float,
  // whose largest value is about 3.4e38, hence the range error.
  const Case cases[] = {
      {"[1, 2]", "c.json#: expected a JSON object"},
      {"{\"states\": [", "c.json#: invalid JSON"},
      {"{\"clips\": [{\"name\": \"A\"}]}", "c.json#/states: a controller needs at least one state"},
      {"{\"clips\": [{\"name\": \"A\"}], \"states\": [{\"name\": \"S\", \"clip\": \"B\"}]}",
       "c.json#/states/0/clip: no clip \"B\" in \"clips\""},
      {"{\"clips\": [{\"name\": \"A\", \"curves\": [{\"bone\": \"x\", \"position\": {\"times\": [0, 1, 0.5], "
       "\"values\": [[0,0,0],[0,0,0],[0,0,0]]}}]}]}",
       "c.json#/clips/0/curves/0/position/times/2: key times must not decrease"},
      {"{\"clips\": [{\"name\": \"A\", \"curves\": [{\"bone\": \"x\", \"rotation\": {\"times\": [0, 1], "
       "\"values\": [[0,0,0,1]]}}]}]}",
       "c.json#/clips/0/curves/0/rotation/values: expected 2 values for 2 keys"},
      {"{\"clips\": [{\"name\": \"A\", \"curves\": [{\"bone\": \"x\", \"rotation\": {\"times\": [0], "
       "\"values\": [[0,0,0,0]]}}]}]}",
       "c.json#/clips/0/curves/0/rotation/values/0: a rotation key must not be zero"},
      {"{\"clips\": [{\"name\": \"A\", \"curves\": [{\"bone\": \"x\", \"scale\": {\"times\": [1e39], "
       "\"values\": [[1,1,1]]}}]}]}",
       "c.json#/clips/0/curves/0/scale/times/0: number out of range"},
      {"{\"clips\": [{\"name\": \"A\", \"length\": 1, \"events\": [{\"time\": 2, \"function\": \"F\"}]}]}",
       "c.json#/clips/0/events/0/time: event time is past the clip's end (1 s)"},
      {"{\"clips\": [{\"name\": \"A\", \"lenght\": 1}]}", "c.json#/clips/0/lenght: unknown clip field \"lenght\""},
      {"{\"clips\": [{\"name\": \"A\", \"path\": \"Anim/A\"}]}", "c.json#/clips/0/path: no loader for clip files here"},
      {("{\"clips\": [" + clip + "], \"states\": [" + state +
        "], \"transitions\": [{\"to\": \"S\", \"conditions\": [{\"parameter\": \"P\", \"equals\": 1}]}]}"),
       "c.json#/transitions/0/conditions/0/parameter: no parameter \"P\" in \"parameters\""},
      {("{\"parameters\": {\"P\": 0}, \"clips\": [" + clip + "], \"states\": [" + state +
        "], \"transitions\": [{\"to\": \"S\", \"conditions\": [{\"parameter\": \"P\", \"equals\": 1, \"less\": 2}]}]}"),
       "c.json#/transitions/0/conditions/0/parameter: a condition needs exactly one of equals, notEquals, greater, less"},
      {("{\"clips\": [" + clip + "], \"states\": [" + state + "], \"transitions\": [{\"to\": \"S\"}]}"),
       "c.json#/transitions/0/conditions: an any-state transition without conditions would fire every frame"},
      {("{\"clips\": [" + clip + "], \"states\": [" + state + "], \"transitions\": [{\"from\": \"T\", \"to\": \"S\"}]}"),
       "c.json#/transitions/0/from: no state \"T\""},
      {("{\"clips\": [" + clip + "], \"states\": [" + state + ", " + state + "]}"),
       "c.json#/states/1/name: state \"S\" is defined twice"},
  };
  for (const Case& c : cases) {
    try {
      (void)ParseController("c.json", c.json, nullptr);
      // Reached only when the parser accepts the text. The failure is not fatal, so the remaining
      // cases still run.
      ADD_FAILURE() << "accepted: " << c.json;
    } catch (const ContentError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.expected)) << c.json;
    }
  }
}

// The JSON lists the S to T transition first and the any-state one second; the parsed asset must
// hold them the other way round.
TEST(ControllerContent, TransitionsAreOrderedAnyStateFirst) {
  const auto asset = ParseController("c.json", R"({
      "parameters": {"P": 3},
      "clips": [{"name": "A"}],
      "states": [{"name": "S", "clip": "A"}, {"name": "T", "clip": "A", "speed": 2}],
      "defaultState": "T",
      "transitions": [{"from": "S", "to": "T", "atEnd": true},
                      {"from": "*", "to": "S", "duration": 0.3, "conditions": [{"parameter": "P", "greater": 2}]}]})",
                                     nullptr);
  ASSERT_EQ(asset.transitions.size(), 2u);
  EXPECT_EQ(asset.transitions[0].from, AnimatorTransition::kAnyState);
  EXPECT_FLOAT_EQ(asset.transitions[0].duration, 0.3f);
  EXPECT_TRUE(asset.transitions[1].atEnd);
  // The default state is stored as an index into the states: "T" is the second one, so 1.
  EXPECT_EQ(asset.defaultState, 1);
  EXPECT_FLOAT_EQ(asset.states[1].speed, 2.0f);
  EXPECT_EQ(asset.parameters.at(0).defaultValue, 3);
}

class AnimatorContentTest : public AnimTest {};

TEST_F(AnimatorContentTest, TemplateFieldsSetTheAnimator) {
  // The parameter and speed differ from the usual starting values, so the checks below can tell
  // that the template's fields were applied.
  WriteContent("Rigs/Fast.json", R"({"name": "Fast", "components": [{"type": "Animator",
      "controller": "Animations/TestController", "parameters": {"StateIndex": 1}, "speed": 2}]})");
  Handle<Node> node = engine_.resources().Instantiate("Rigs/Fast");
  ASSERT_TRUE(node);
  Animator& animator = AnimatorOf(*node);
  EXPECT_EQ(animator.GetInteger("StateIndex"), 1);
  EXPECT_FLOAT_EQ(animator.speed(), 2.0f);
  EXPECT_EQ(animator.runtimeAnimatorController().name(), "TestController");
  std::vector<std::string> names;
  for (const AnimationClip& clip : animator.runtimeAnimatorController().animationClips()) names.push_back(clip.name());
  EXPECT_EQ(names, (std::vector<std::string>{"Idle", "Walk", "OpenDoor", "Hop", "Broken"}));
  EXPECT_TRUE(animator.runtimeAnimatorController().animationClips()[0].isLooping());
  EXPECT_FLOAT_EQ(animator.runtimeAnimatorController().animationClips()[0].length(), 2.0f);
}

TEST_F(AnimatorContentTest, BadAnimatorFieldsFailTheOneLoad) {
  struct Case {
    // Members of the Animator object without the enclosing braces; the loop below wraps them into
    // a whole template.
    const char* fields;
    const char* expected;
  };
  const Case cases[] = {
      {R"("controller": "Animations/Missing")",
       "#/components/0/controller: animator controller not found: \"Animations/Missing\""},
      {R"("controller": "Animations/TestController", "parameters": {"StartIndex": 1})",
       "#/components/0/parameters/StartIndex: the controller has no such parameter"},
      {R"("controller": "Animations/TestController", "speed": -1)",
       "#/components/0/speed: an animator's speed is a number, at least 0"},
      {R"("controller": "Animations/Broken")", "Animations/Broken.json#/clips/0/path: animation clip not found"},
  };
  // The states list is empty as well, but the single error expected is the one about the clip's
  // path.
  WriteContent("Animations/Broken.json", R"({"clips": [{"name": "X", "path": "Animations/Nope"}], "states": []})");
  int index = 0;
  for (const Case& c : cases) {
    // One file each: templates are cached by path.
    const std::string path = "Rigs/Bad" + std::to_string(index++);
    // The prefix leaves the component object open after its type; the case's fields follow, and
    // the suffix closes the object, the array and the template.
    WriteContent(path + ".json", std::string(R"({"name": "Bad", "components": [{"type": "Animator", )") + c.fields + "}]}");
    // Drops the previous case's lines, as the check below counts the errors of this load alone.
    log_.Clear();
    EXPECT_FALSE(engine_.resources().Instantiate(path));
    // ElementsAre with one matcher demands exactly one error line, so a load that reports its
    // fault twice fails too.
    EXPECT_THAT(log_.Matching("[error]"), ::testing::ElementsAre(HasSubstr(c.expected))) << c.fields;
  }
}

}  // namespace
}  // namespace burrow::testing
