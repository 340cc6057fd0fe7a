/*
 * Checks timeline parsing and sampling without an engine. ParseTimeline takes a content name and
 * JSON text and gives back an asset with its activations, transforms and markers, or throws a
 * ContentError that points to the faulty spot. The later tests ask tracks for their value at a
 * given time, so the curve and span rules are pinned here apart from any playback.
 */
#include "platform/timeline/timeline_asset.h"

#include "platform/engine/content.h"

#include <gtest/gtest.h>

#include <cmath>

namespace burrow::timeline {
namespace {

// The latest clip end is 2, key 3 and marker 4, so the duration is 4. Clips are sorted by start
// and markers by time, and a marker's own binding wins over its track's. A given duration is taken
// as it stands, even with no tracks.
TEST(TimelineAsset, DurationDefaultsToTheLastThingOnIt) {
  const TimelineAsset asset = ParseTimeline("Timelines/T", R"({"tracks": [
      {"type": "activation", "binding": "A", "clips": [{"start": 1, "end": 2}, {"start": 0, "end": 0.5}]},
      {"type": "transform", "binding": "Cam", "keys": [{"time": 0, "position": [0, 0, 0]}, {"time": 3, "rotation": [0, 90, 0]}]},
      {"type": "signal", "binding": "S", "markers": [{"time": 4, "method": "B"}, {"time": 1, "method": "A", "binding": "Other"}]}]})");
  EXPECT_FLOAT_EQ(asset.duration, 4);
  ASSERT_EQ(asset.activations.size(), 1u);
  EXPECT_FLOAT_EQ(asset.activations[0].clips[0].start, 0);  // sorted by start
  ASSERT_EQ(asset.markers.size(), 2u);
  EXPECT_EQ(asset.markers[0].method, "A");
  EXPECT_EQ(asset.markers[0].binding, "Other");
  EXPECT_EQ(asset.markers[1].binding, "S");
  EXPECT_FLOAT_EQ(ParseTimeline("T", R"({"duration": 9, "tracks": []})").duration, 9);
}

// The whole message is compared: content name with ".json#", JSON pointer, then the reason. A
// changed wording or a pointer to the wrong element fails the row.
TEST(TimelineAsset, ErrorsNameTheFileAndPointer) {
  struct Case {
    const char* text;
    const char* error;
  };
  // The two large times end differently. 1e300 fits a double but not a float and is out of range
  // as a number, while 1e6 is a fine float that the limit on times turns down.
  const Case cases[] = {
      {R"({"tracks": [{"type": "animation"}]})",
       "Timelines/Bad.json#/tracks/0/type: unknown track type 'animation' (activation, transform, signal)"},
      {R"({"tracks": [{"type": "activation", "clips": [{"start": 2, "end": 1}]}]})",
       "Timelines/Bad.json#/tracks/0/clips/0/end: a clip must end after it starts"},
      {R"({"tracks": [{"type": "activation", "clips": [{"end": 1}]}]})",
       "Timelines/Bad.json#/tracks/0/clips/0/start: missing"},
      {R"({"tracks": [{"type": "transform", "keys": [{"time": 1, "position": [0,0,0]}, {"time": 1, "position": [1,0,0]}]}]})",
       "Timelines/Bad.json#/tracks/0/keys/1/time: key times must increase"},
      {R"({"tracks": [{"type": "transform", "keys": []}]})",
       "Timelines/Bad.json#/tracks/0/keys: a transform track needs at least one key"},
      {R"({"tracks": [{"type": "signal", "markers": [{"time": -1, "method": "A"}]}]})",
       "Timelines/Bad.json#/tracks/0/markers/0/time: a time must not be negative"},
      {R"({"tracks": [{"type": "signal", "markers": [{"time": 1}]}]})",
       "Timelines/Bad.json#/tracks/0/markers/0/method: a marker needs a method name"},
      {R"({"tracks": [{"type": "activation", "postPlayback": "hide", "clips": []}]})",
       "Timelines/Bad.json#/tracks/0/postPlayback: unknown post-playback state 'hide' (revert, active, inactive, leave)"},
      {R"({"tracks": [{"type": "signal", "markers": [{"time": 1e300, "method": "A"}]}]})",
       "Timelines/Bad.json#/tracks/0/markers/0/time: number out of range"},
      {R"({"tracks": [{"type": "signal", "markers": [{"time": 1e6, "method": "A"}]}]})",
       "Timelines/Bad.json#/tracks/0/markers/0/time: a time must be a finite number of seconds"},
      {R"({"duration": "long", "tracks": []})", "Timelines/Bad.json#/duration: expected a number, got string"},
      {R"([1, 2])", "Timelines/Bad.json#: a timeline is a JSON object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ParseTimeline("Timelines/Bad", c.text);
      // Reached only when nothing was thrown; without it a row whose bad text parses would pass.
      ADD_FAILURE() << "parsed";
    } catch (const ContentError& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
  }
  // Only the type is checked for broken JSON, so the test does not depend on how the parser words
  // its message.
  EXPECT_THROW(ParseTimeline("Timelines/Bad", "{\"tracks\": ["), ContentError);
  // A number beyond a double is json's out_of_range, not a parse_error; still a content error.
  EXPECT_THROW(ParseTimeline("Timelines/Bad", R"({"duration": 1e999})"), ContentError);
}

TEST(TimelineAsset, SmoothPositionsPassThroughKeysStartAndStopAtRestAndHaveNoKinks) {
  const TimelineAsset asset = ParseTimeline("T", R"({"tracks": [{"type": "transform", "binding": "Cam", "keys": [
      {"time": 0, "position": [0, 0, 0]}, {"time": 1, "position": [10, 0, 0]}, {"time": 3, "position": [10, 0, 10]}]}]})");
  const TransformTrack& track = asset.transforms[0];
  // Times before the first key and after the last are clamped to those keys and not extrapolated.
  EXPECT_EQ(*track.PositionAt(-1), Vec3(0, 0, 0));
  EXPECT_EQ(*track.PositionAt(1), Vec3(10, 0, 0));
  EXPECT_EQ(*track.PositionAt(5), Vec3(10, 0, 10));
  // No key has a rotation, so the result is empty and not an identity rotation, and a caller can
  // tell "not animated" from "turned to zero".
  EXPECT_FALSE(track.RotationAt(1).has_value());
  const float h = 1e-3f;
  // Central difference over 2h. It is fine for the speed at a key but would hide a kink there, so
  // the two sides are measured apart below.
  auto velocity = [&](float t) { return (*track.PositionAt(t + h) - *track.PositionAt(t - h)) / (2 * h); };
  // At the leg's average speed of 10 units a second, 0.001 s would cover 0.01. The bound is a
  // tenth of that, so it holds only if the curve starts slowly.
  EXPECT_LT(glm::length(*track.PositionAt(h) - Vec3(0)), 1e-3f);   // at rest at the start
  EXPECT_LT(glm::length(*track.PositionAt(3 - h) - Vec3(10, 0, 10)), 1e-3f);
  // The legs on either side of this key last 1 s and 2 s, so the tangent has to allow for their
  // different lengths, or the speed would jump at the key.
  const Vec3 before = (*track.PositionAt(1) - *track.PositionAt(1 - h)) / h;
  const Vec3 after = (*track.PositionAt(1 + h) - *track.PositionAt(1)) / h;
  EXPECT_LT(glm::length(before - after), 0.05f);  // same velocity on both sides of the key
  EXPECT_GT(glm::length(velocity(1)), 1.0f);      // and it does not stop there
}

// 0.5 s of 2 s is a quarter of the way, giving (1, 0.5, 0). At 1 s the turn is 45 degrees about y,
// which splits forward evenly between x and z.
TEST(TimelineAsset, LinearInterpolationLerpsAndSlerps) {
  const TimelineAsset asset = ParseTimeline("T", R"({"tracks": [{"type": "transform", "binding": "Cam",
      "interpolation": "linear", "keys": [
      {"time": 0, "position": [0, 0, 0], "rotation": [0, 0, 0]}, {"time": 2, "position": [4, 2, 0], "rotation": [0, 90, 0]}]}]})");
  const TransformTrack& track = asset.transforms[0];
  EXPECT_TRUE(ApproxEqual(*track.PositionAt(0.5f), Vec3(1, 0.5f, 0)));
  EXPECT_TRUE(ApproxEqual(*track.RotationAt(1) * kForward, Vec3(std::sqrt(0.5f), 0, std::sqrt(0.5f))));
}

TEST(TimelineAsset, SmoothRotationFollowsTheAuthoredAngles) {
  // 350 to 370 degrees is a 20-degree turn through 0, not 340 degrees the other way.
  const TimelineAsset asset = ParseTimeline("T", R"({"tracks": [{"type": "transform", "binding": "Cam", "keys": [
      {"time": 0, "rotation": [0, 350, 0]}, {"time": 1, "rotation": [0, 370, 0]}]}]})");
  // The midpoint is 360 degrees, which faces the same way as 0. Angles above 360 are accepted as
  // written.
  EXPECT_TRUE(ApproxEqual(*asset.transforms[0].RotationAt(0.5f) * kForward, kForward));
}

// The second argument is the timeline's duration. A clip includes its start and not its end, so
// clips that touch do not overlap; the exception is an end that falls on the duration.
TEST(TimelineAsset, ActivationSpansAreHalfOpenExceptAtTheEnd) {
  ActivationTrack track;
  track.clips = {{1, 2}, {3, 4}};
  EXPECT_FALSE(track.ActiveAt(0.5f, 4));
  EXPECT_TRUE(track.ActiveAt(1, 4));
  EXPECT_FALSE(track.ActiveAt(2, 4));
  EXPECT_TRUE(track.ActiveAt(3.5f, 4));
  EXPECT_TRUE(track.ActiveAt(4, 4));  // holding at the end
  // Time 2 ends the first clip but not the timeline, which runs to 2.5, so the exception does not
  // apply.
  EXPECT_FALSE(track.ActiveAt(2, 2.5f));
}

}  // namespace
}  // namespace burrow::timeline
