/*
 * Builds an animator controller from JSON and replaces the names in it by indices, so that
 * conditions, states and transitions refer to their targets by position. ParseController reads in
 * order of dependency: parameters and clips first, then states, which need the clips, then
 * transitions, which need both states and parameters. A name that can't be resolved raises an
 * error. The vectors must keep their order afterwards, since the stored indices point into them.
 */
#include "platform/anim/controller_asset.h"

#include "platform/anim/clip_json.h"

#include <fmt/format.h>

#include <cmath>
#include <set>

namespace burrow {
namespace {

using json = nlohmann::json;

void RejectUnknown(const ContentFields& fields, const std::set<std::string, std::less<>>& known, std::string_view what) {
  for (const auto& [key, _] : fields.raw().items())
    if (!known.contains(key)) fields.Fail(key, fmt::format("unknown {} field \"{}\"", what, key));
}

// An entry with "path" or "gltf" goes to the loader; one with neither is parsed as an inline clip.
// The inline case passes an empty fallback name, so such an entry must name itself.
std::shared_ptr<const ClipData> ParseClipEntry(const ContentFields& entry, const ClipLoader& loadClip) {
  const bool external = entry.Has("path") || entry.Has("gltf");
  if (!external) return std::make_shared<const ClipData>(ParseClip(entry, ""));

  // Keys of an inline clip, such as "curves" or "length", are refused here, because the file
  // supplies them.
  static const std::set<std::string, std::less<>> kKeys = {"name", "path", "gltf", "animation", "loop", "events"};
  RejectUnknown(entry, kKeys, "clip entry");
  if (entry.Has("path") && entry.Has("gltf")) entry.Fail("gltf", "give \"path\" or \"gltf\", not both");
  // Calling an empty std::function would throw bad_function_call, which carries no file or
  // pointer.
  if (!loadClip) entry.Fail(entry.Has("path") ? "path" : "gltf", "no loader for clip files here");
  std::shared_ptr<const ClipData> loaded = loadClip(entry);
  if (!loaded) entry.Fail(entry.Has("path") ? "path" : "gltf", "clip could not be loaded");
  // With nothing to adjust, the loader's own pointer is passed on and no copy is made.
  if (!entry.Has("name") && !entry.Has("loop") && !entry.Has("events")) return loaded;

  // The entry adjusts the loaded clip: a copy, so the file's own clip stays as it is.
  ClipData adjusted = *loaded;
  adjusted.name = entry.String("name", loaded->name);
  if (adjusted.name.empty()) entry.Fail("name", "a clip needs a name");
  adjusted.loop = entry.Bool("loop", loaded->loop);
  // These events add to the ones the file brought; they don't replace them. Only the added ones
  // are checked against the length.
  std::vector<AnimationEvent> extra = ParseEvents(entry);
  for (std::size_t i = 0; i < extra.size(); ++i)
    if (extra[i].time > adjusted.length)
      throw ContentError(entry.file(), fmt::format("{}/{}/time", entry.PointerTo("events"), i),
                         fmt::format("event time is past the clip's end ({} s)", adjusted.length));
  adjusted.events.insert(adjusted.events.end(), extra.begin(), extra.end());
  // Appending can put an event at 0.1 s behind a loaded one at 0.4 s, so the joined list is
  // normalised as a whole.
  NormaliseEvents(adjusted.events, adjusted.length);
  return std::make_shared<const ClipData>(std::move(adjusted));
}

// The asset's parameters must already be filled in, as the name is resolved to an index here.
AnimatorCondition ParseCondition(const ContentFields& fields, const AnimatorControllerAsset& asset) {
  static const std::set<std::string, std::less<>> kKeys = {"parameter", "equals", "notEquals", "greater", "less"};
  RejectUnknown(fields, kKeys, "condition");
  AnimatorCondition condition;
  const std::string parameter = fields.String("parameter");
  condition.parameter = asset.FindParameter(parameter);
  if (condition.parameter < 0) fields.Fail("parameter", fmt::format("no parameter \"{}\" in \"parameters\"", parameter));
  static const std::pair<const char*, AnimatorCondition::Mode> kModes[] = {
      {"equals", AnimatorCondition::Mode::Equals},
      {"notEquals", AnimatorCondition::Mode::NotEquals},
      {"greater", AnimatorCondition::Mode::Greater},
      {"less", AnimatorCondition::Mode::Less}};
  int given = 0;
  // Runs through all four modes without stopping at a match, so that surplus comparisons are
  // counted. {"greater": 1, "less": 5} gives 2 and fails; a range takes two conditions on the same
  // parameter.
  for (const auto& [key, mode] : kModes) {
    if (!fields.Has(key)) continue;
    ++given;
    condition.mode = mode;
    condition.value = fields.Int(key, 0);
  }
  if (given != 1) fields.Fail("parameter", "a condition needs exactly one of equals, notEquals, greater, less");
  return condition;
}

// Valid only once every state has been added, otherwise a reference to a later state would fail.
int StateIndex(const ContentFields& fields, std::string_view key, const AnimatorControllerAsset& asset) {
  const std::string name = fields.String(key);
  const int index = asset.FindState(name);
  if (index < 0) fields.Fail(key, fmt::format("no state \"{}\"", name));
  return index;
}

}  // namespace

// Greater and Less are strict: with value 3, a current 3 satisfies neither.
bool AnimatorCondition::Holds(int current) const {
  switch (mode) {
    case Mode::Equals: return current == value;
    case Mode::NotEquals: return current != value;
    case Mode::Greater: return current > value;
    case Mode::Less: return current < value;
  }
  return false;
}

// Linear search, first match wins.
int AnimatorControllerAsset::FindParameter(std::string_view wanted) const {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == wanted) return static_cast<int>(i);
  return -1;
}

int AnimatorControllerAsset::FindState(std::string_view wanted) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == wanted) return static_cast<int>(i);
  return -1;
}

AnimatorControllerAsset ParseController(const std::string& file, std::string_view text, const ClipLoader& loadClip) {
  const json document = ParseAnimJson(file, text);
  const ContentFields root(document, file, "");
  static const std::set<std::string, std::less<>> kKeys = {"name", "parameters", "clips", "states", "defaultState", "transitions"};
  RejectUnknown(root, kKeys, "controller");

  AnimatorControllerAsset asset;
  asset.name = root.String("name");

  if (root.Has("parameters")) {
    const ContentFields parameters = root.Object("parameters");
    // A nlohmann::json object iterates its keys in sorted order, not file order: {"Speed": 0,
    // "Jump": 1} puts Jump at index 0 and Speed at 1. The Has test above is needed because
    // operator[] on a const object requires the key to exist.
    for (const auto& [name, _] : document["parameters"].items())
      asset.parameters.push_back({name, parameters.Int(name, 0)});
  }

  // Clip names may repeat; a lookup by name takes the first.
  for (const ContentFields& entry : root.Objects("clips")) asset.clips.push_back(ParseClipEntry(entry, loadClip));

  static const std::set<std::string, std::less<>> kStateKeys = {"name", "clip", "speed"};
  for (const ContentFields& entry : root.Objects("states")) {
    RejectUnknown(entry, kStateKeys, "state");
    AnimatorStateSpec state;
    state.name = entry.String("name");
    if (state.name.empty()) entry.Fail("name", "a state needs a name");
    // Transitions name their states, so a duplicate would leave the second one unreachable by
    // name.
    if (asset.FindState(state.name) >= 0) entry.Fail("name", fmt::format("state \"{}\" is defined twice", state.name));
    const std::string clip = entry.String("clip");
    state.clip = -1;
    // Stops at the first clip of that name; -1 remains when there is none.
    for (std::size_t i = 0; i < asset.clips.size() && state.clip < 0; ++i)
      if (asset.clips[i]->name == clip) state.clip = static_cast<int>(i);
    if (state.clip < 0) entry.Fail("clip", fmt::format("no clip \"{}\" in \"clips\"", clip));
    state.speed = entry.Float("speed", 1);
    // Zero is accepted, negative speeds are not.
    if (!std::isfinite(state.speed) || state.speed < 0) entry.Fail("speed", "a state's speed is a number, at least 0");
    asset.states.push_back(std::move(state));
  }
  if (asset.states.empty()) root.Fail("states", "a controller needs at least one state");
  // Index 0 is valid because an empty state list was refused just before.
  asset.defaultState = root.Has("defaultState") ? StateIndex(root, "defaultState", asset) : 0;

  static const std::set<std::string, std::less<>> kTransitionKeys = {"from", "to", "conditions", "duration", "atEnd", "toSelf"};
  // Two lists let any-state transitions move to the front while each group keeps its file order:
  // Hop to Idle, * to OpenDoor, Idle to Walk ends up as * to OpenDoor, Hop to Idle, Idle to Walk.
  std::vector<AnimatorTransition> fromAny;
  std::vector<AnimatorTransition> fromState;
  for (const ContentFields& entry : root.Objects("transitions")) {
    RejectUnknown(entry, kTransitionKeys, "transition");
    AnimatorTransition transition;
    // A transition without "from" counts as any-state.
    const std::string from = entry.String("from", "*");
    transition.from = from == "*" ? AnimatorTransition::kAnyState : StateIndex(entry, "from", asset);
    transition.to = StateIndex(entry, "to", asset);
    for (const ContentFields& condition : entry.Objects("conditions")) transition.conditions.push_back(ParseCondition(condition, asset));
    // Passing the field's current value keeps the struct's default of 0.1 when the key is absent.
    transition.duration = entry.Float("duration", transition.duration);
    if (!std::isfinite(transition.duration) || transition.duration < 0) entry.Fail("duration", "a cross-fade lasts 0 seconds or more");
    transition.atEnd = entry.Bool("atEnd", false);
    transition.toSelf = entry.Bool("toSelf", false);
    // Either a condition or "atEnd" is enough to hold an any-state transition back.
    if (transition.from == AnimatorTransition::kAnyState && transition.conditions.empty() && !transition.atEnd)
      entry.Fail("conditions", "an any-state transition without conditions would fire every frame");
    (transition.from == AnimatorTransition::kAnyState ? fromAny : fromState).push_back(std::move(transition));
  }
  asset.transitions = std::move(fromAny);
  asset.transitions.insert(asset.transitions.end(), fromState.begin(), fromState.end());
  return asset;
}

}  // namespace burrow
