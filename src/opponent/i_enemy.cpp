/*
 * Connects the rule bases, which judge times and positions, to the scene: methods feed them the
 * frame's values and act on the answer by steering the agent, swinging a door or playing a sound.
 * While seeking, several steps of one frame may set the destination, and the last call to Head
 * wins. A touch raises IsCatch, which GameOver turns into one delayed task. Hiding runs once and
 * ends by destroying the agent, so the methods that steer must not be used after it.
 */
#include "opponent/i_enemy.h"

#include "match/door_swing.h"
#include "match/level_tables.h"
#include "match/match_state.h"
#include "opponent/reach_tests.h"
#include "platform/anim/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/error.h"
#include "platform/engine/log.h"
#include "match/moment_motion.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/world.h"
#include "platform/nav/nav.h"
#include "platform/render/particles.h"
#include "shell/services/game_settings.h"
#include "shell/panels/find_tool.h"
#include "shell/services/audio_manager.h"
#include "shell/services/resources_factory.h"
#include "shell/services/timer_call_back_system.h"

namespace burrow::opponent {

namespace {



void PlaySound(Engine& engine, const char* path) { shell::AudioManager::GetInstance(engine)->PlaySound(path); }

constexpr float kTouchHeight = 1, kTouchRadius = 2;
constexpr float kGameOverDelay = 0.7f;
constexpr float kHintHeight = 2.5f;
constexpr int kStartIndexMoving = 1, kStartIndexCatching = 2;

}  // namespace

IEnemy::IEnemy(std::string name, Handle<burrow::Node> node, float speed, Vec3 birPos)
    : match::IChar(std::move(name), std::move(node), speed, birPos) {
  IsAddName = false;
  Doors = Node->world().FindAllWithTag("Door");
  EnemyEntity = shell::FindTool::ToFindChild(*Node, "Entity");
}

IEnemy::~IEnemy() = default;

// Ranges, touches and the hint's place are measured from CalPos, not from Node itself.
Vec3 IEnemy::Position() const { return CalPos->transform().position(); }
Vec3 IEnemy::PositionOf(const match::IPlayerChar& mc) { return mc.CalPos->transform().position(); }

bool IEnemy::PlayerInRange(const match::IPlayerChar& mc) const {
  return InRange(Position(), PositionOf(mc), TriggerDis_Y, TriggerDis_XZ);
}

void IEnemy::SetStartIndex(int value) { Animator->SetInteger("StartIndex", value); }

void IEnemy::Head(const Vec3& target) { Agent->SetDestination(target); }

void IEnemy::SetSteering(float speed, float angularSpeed, float accelerate, float stopDis) {
  Agent->SetSpeed(speed);
  Agent->SetAngularSpeed(angularSpeed);
  Agent->SetAcceleration(accelerate);
  Agent->SetStoppingDistance(stopDis);
}

// Each present value is handed to Tuned and replaced by its result. Call SetSteering before this,
// not after: it sets the speed that Tuned receives and would overwrite the tuned one.
void IEnemy::SeekAtLevel() {
  const match::MatchState& state = match();
  Agent->SetSpeed(state.Tuned(progress::Tuned::SeekerSpeed, Agent->speed()));
  TriggerDis_XZ = state.Tuned(progress::Tuned::SeekerSight, TriggerDis_XZ);
  NotMoveRingDownTime = state.Tuned(progress::Tuned::StillAlarm, NotMoveRingDownTime);
  AutoRingDownTime = state.Tuned(progress::Tuned::PeriodicAlarm, AutoRingDownTime);
}

void IEnemy::TransmitCallBack() {
  auto& callBack = match().TipMsgCallBack();
  if (callBack) return;
  // The handler is stored in the match state and may outlive this opponent, so the weak pointer is
  // checked before `this` is touched.
  callBack = [this, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.lock()) TipCallBack();
  };
}

const Vec3& IEnemy::Waypoint(int index) const {
  // An index outside the list throws here, so RandomLength must not exceed the number of
  // waypoints.
  return match().Waypoints.RandomPosMsgs().at(static_cast<std::size_t>(index));
}

void IEnemy::PickFreshWaypoint(std::string_view text) {
  const int r = FreshIndex(engine().random().Range(0, RandomLength));
  // Aim goes before Head, which sends the agent to tempPos.
  Aim(r, Waypoint(r));
  log::Info("{}{}", text, r);
  Head(tempPos);
}

void IEnemy::ToTargetPos() {
  if (!ReachedFresh(Position())) return;
  log::Info("到达目的地");
  PickFreshWaypoint("到达目的地后的随机值");
}

void IEnemy::AIJamming() {
  const StuckDetector::Verdict verdict = Sample(Position(), engine().time().deltaTime());
  if (verdict == StuckDetector::Verdict::Moving) return;
  log::Info("卡死");
  // A verdict that is neither Moving nor SendOn is only logged; the agent keeps its destination.
  if (verdict == StuckDetector::Verdict::SendOn) PickFreshWaypoint("卡死后的随机值");
}

void IEnemy::RangeControlDoor(float doorSpeed) {
  const Vec3 at = Position();
  for (const Handle<burrow::Node>& door : Doors) {
    if (!door) continue;  // a door taken out of the scene
    Transform& hinge = door->transform();
    if (Consider(glm::distance(at, hinge.position()), hinge.eulerAngles().y)) {
      door->SetName(match::NameCommandedOpen(door->name()));
      Door_Inter = door;
      // Raised after Door_Inter is set, because OpenDoorLogic below dereferences that door in this
      // same pass. There is one Door_Inter, so a later claim takes the swing over from the door
      // before it.
      IsOpenDoor = true;
    }
    // Once per door listed: a swing runs as many steps a frame as there are doors.
    OpenDoorLogic(doorSpeed);
  }
}

void IEnemy::OpenDoorLogic(float doorSpeed) {
  if (!IsOpenDoor) return;
  // Until the step reports the swing finished, the flag stays up and the next call continues it.
  // The sound therefore marks the end of the swing, not its start.
  if (!match::StepDoorSwing(Door_Inter->transform(), match::kDoorOpenY, OpenDoorTime, engine().time().deltaTime(), doorSpeed))
    return;
  IsOpenDoor = false;
  PlaySound(engine(), "Audios/OpenDoor");
}

void IEnemy::CloseDoorLogic(float doorSpeed) {
  if (!IsCloseDoor) return;
  log::Info("去关门{}", Door_Inter->transform().eulerAngles().y);
  // The same stepping as for opening, but towards the shut angle and with a timer of its own.
  if (match::StepDoorSwing(Door_Inter->transform(), match::kDoorShutY, CloseDoorTime, engine().time().deltaTime(), doorSpeed))
    IsCloseDoor = false;
}

bool IEnemy::IsLocateTriggerArea_Sphere(const burrow::Node& user, const burrow::Node& otherObj, float height,
                                        float radius) {
  return InSphere(user.transform().position(), otherObj.transform().position(), height, radius);
}

// --- Seeking ---------------------------------------------------------------------------------

void IEnemy::AIToCatch_NotBecome(match::IPlayerChar& mc) {
  // The order ranks the destinations: an alarm replaces the detour of a stuck seeker, and a player
  // in range replaces both.
  AIJamming();
  AutoRingDown(mc);
  NotMoveRingDown(mc);
  // The alarms above keep counting while the player's body is inactive; only the chase is left to
  // AIToCatch_Becoming then.
  if (mc.MainCharEntity->activeSelf()) AIToCatch_Normal(mc);
}

void IEnemy::AutoRingDown(match::IPlayerChar& mc) {
  if (!RingsPeriodically(engine().time().deltaTime())) return;
  PlaySound(engine(), "Audios/RingDown");
  // The place where the player was at the ring. The alarm does not follow the player from there.
  Head(PositionOf(mc));
}

void IEnemy::NotMoveRingDown(match::IPlayerChar& mc) {
  if (!RingsForStillness(engine().time().deltaTime(), match().IsMove())) return;
  PlaySound(engine(), "Audios/RingDown");
  Head(PositionOf(mc));
}

void IEnemy::AIToCatch_Normal(match::IPlayerChar& mc) {
  if (PlayerInRange(mc)) {
    EnterAIRange_NotBecome(mc);
  } else {
    NotEnterAIRange();
  }
}

void IEnemy::EnterAIRange_NotBecome(match::IPlayerChar& mc) {
  log::Info("发现主角");
  // Set before TriggerMainChar, which may change it to catching in the same frame.
  SetStartIndex(kStartIndexMoving);
  Head(PositionOf(mc));
  // Arms NotEnterAIRange, so that the first frame without the player in range picks a new
  // waypoint.
  IsRandomPos = true;
  TriggerMainChar(mc);
}

void IEnemy::NotEnterAIRange() {
  // True at the start as well, so a seeker that has not met the player yet gets its first waypoint
  // here. Later frames skip this block and only check for arrival; otherwise the destination would
  // change every frame.
  if (IsRandomPos) {
    log::Info("没有发现主角");
    // Any waypoint, the last one included: the player has just been lost.
    const int r = engine().random().Range(0, RandomLength);
    // The draw is used as it comes, without FreshIndex, so the waypoint may be the same as before.
    Aim(r, Waypoint(r));
    Head(tempPos);
    log::Info("丢失主角后的随机值{}", r);
    SetStartIndex(kStartIndexMoving);
    IsRandomPos = false;
  }
  ToTargetPos();
}

void IEnemy::AIToCatch_Becoming(match::IPlayerChar& mc, const std::vector<Handle<burrow::Node>>& shapeShifting) {
  // The opposite of the test in AIToCatch_NotBecome, so for a given state of the body only one of
  // the two chases runs.
  if (mc.MainCharEntity->activeSelf()) return;
  if (PlayerInRange(mc)) {
    EnterAIRange_Becoming(mc, shapeShifting);
  } else {
    NotEnterAIRange();
  }
  // Runs in and out of range alike, and after a visit may have been started, so arrival is checked
  // in every frame of this chase.
  AIToFindShiftObj();
}

void IEnemy::EnterAIRange_Becoming(match::IPlayerChar& mc, const std::vector<Handle<burrow::Node>>& shapeShifting) {
  IsRandomPos = true;
  TriggerMainChar(mc);
  // A disguised player who steers is chased like an undisguised one. That path calls
  // TriggerMainChar again, which returns at once if the first call made the catch.
  if (match().IsMove()) {
    AIToCatch_Normal(mc);
    Restart();
    return;
  }
  // One visit at a time: while the seeker is on its way, the list is not rebuilt and its
  // destination stands.
  if (IsGetShapeShifting) return;

  std::vector<Vec3> props;
  props.reserve(shapeShifting.size());
  for (const Handle<burrow::Node>& prop : shapeShifting)
    if (prop) props.push_back(prop->transform().position());
  // The player's own prop is always the last suspect; a shift that made no copy has none.
  std::optional<Vec3> playersProp;
  if (mc.CurrentShiftObj) playersProp = mc.CurrentShiftObj->transform().position();
  const Vec3 at = Position();
  const std::vector<Vec3> suspects = Suspects(at, props, playersProp);

  log::Info("当前索引{}", CurrentShiftObjIndex);
  // With two props in range and the player's own, visits 0, 1 and 2 go to the three suspects; at
  // index 3 nothing is returned and the seeker heads for the player.
  if (const std::optional<Vec3> beside = StartNextVisit(at, suspects)) {
    Head(*beside);
  } else {
    log::Info("主角不动,寻找主角");
    Head(PositionOf(mc));
  }
}

void IEnemy::AIToFindShiftObj() {
  if (Arrive(Position())) log::Info("到达可变身物体旁边");
}

void IEnemy::TriggerMainChar(match::IPlayerChar& mc) {
  // A player 1.9 away and 0.5 higher is touched; one 1.9 away and 1.5 higher is not, as the height
  // limit is 1. Once IsCatch is set, the test is skipped.
  if (IsCatch || !IsLocateTriggerArea_Sphere(*CalPos, *mc.CalPos, kTouchHeight, kTouchRadius)) return;
  SetStartIndex(kStartIndexCatching);
  IsCatch = true;
}

void IEnemy::GameOver(match::IPlayerChar& mc) {
  // Can be called every frame: it waits for the catch, and IsAddTimer keeps a second task from
  // being queued.
  if (!IsCatch || IsAddTimer) return;
  // The task reaches the player even if the opponent stops updating; the player's node
  // tells whether the character is still there when it fires (both die with the scene).
  shell::TimerCallBackSystem::GetInstance(engine())->AddTimerTask(
      kGameOverDelay, 1,
      [player = &mc, body = mc.Node] {
        if (!body) throw EngineError("the caught player left before the game-over");
        player->GameOver();
      },
      shell::TimeUnit::Second);
  IsAddTimer = true;
}

// --- Hiding ----------------------------------------------------------------------------------

void IEnemy::AIToHide(const std::vector<std::string>& ssoNames) {
  if (IsGetTargetPos) return;
  // One attempt: a step that fails leaves the hiding as far as it got, not retried every frame.
  IsGetTargetPos = true;
  // Without this check the draw below would have an empty range and index an empty list.
  if (ssoNames.empty()) throw EngineError("the opponent has no prop to hide as");
  const Vec3 place = Waypoint(engine().random().Range(0, RandomLength));
  // If the agent refuses the place, the node is put there directly; the agent is not needed
  // afterwards.
  if (!Agent->Warp(place)) Node->transform().SetPosition(place);

  // The upper bound is exclusive: three names draw 0, 1 or 2.
  const std::string& name = ssoNames[static_cast<std::size_t>(engine().random().Range(0, static_cast<int>(ssoNames.size())))];
  const auto& table = match().PropPoses.SSOBirthMsgs();
  const auto entry = table.find(name);
  if (entry == table.end()) throw EngineError("no prop entry for \"" + name + "\"");
  const Handle<burrow::Node> prop =
      shell::ResourcesFactory::GetInstance(engine()).GetNode("ShapeShiftObjects/" + name, place, EulerToQuat(entry->second.Rotation));
  // Under the opponent, standing exactly on the waypoint.
  prop->SetParent(&Node.Get(), true);
  prop->transform().SetPosition(place);
  HiddenProp = prop;
  // A template without its body has said so when the opponent was made; the rest still hides.
  if (EnemyEntity) EnemyEntity->SetActive(false);
  // Last, because Warp above still needs the agent. Without it nothing steers the opponent away
  // from its prop.
  Node->world().Destroy(*Agent);
}

void IEnemy::TipCallBack() {
  const Vec3 above = Position() + Vec3(0, kHintHeight, 0);
  ArrowHead = shell::ResourcesFactory::GetInstance(engine()).GetNode("Tip/ArrowHead", above, Quat(1, 0, 0, 0));
  ArrowHead->SetParent(&Node.Get(), true);
  // The match state and ArrowHead refer to the same node, the one TipTiming destroys when the time
  // is up.
  match().HintMarker = ArrowHead;
  Shown();
}

void IEnemy::TipTiming() {
  if (!Expired(engine().time().deltaTime())) return;
  // The newest marker goes; one an earlier hint made stays.
  if (ArrowHead) Node->world().Destroy(*ArrowHead);
}

// --- The end's moments ------------------------------------------------------------------------

namespace {

constexpr float kBurstHeight = 0.6f;

// A puff of pale dust round `at`: one frame's emission, then it only settles.
void Puff(burrow::Node& parent, const Vec3& at) {
  burrow::Node& node = parent.world().CreateNode("CatchBurst", &parent);
  node.transform().SetPosition(at);
  // The particles seed themselves from the game's generator: the puff must not move its draws.
  Random& random = parent.world().engine().random();
  // A copy of the generator's whole state. Assigning it back after AddComponent undoes the draws
  // made there, so the game's next random numbers are the same with or without a puff.
  const Random before = random;
  ParticleSystem& puff = node.AddComponent<ParticleSystem>();
  random = before;
  // A fixed seed in place of the drawn one makes the particles' random sequence the same for each
  // puff.
  puff.Seed(0x9e3779b9u);
  // The single step of 1/60 second emits 4800 / 60 = 80 particles, which stays under the cap of
  // 90.
  puff.rate = 4800;
  puff.maxParticles = 90;
  // Gone before the win panel stops the clock, which would hang it in the air.
  puff.lifetime = 0.45f;
  puff.velocity = Vec3(0, 3.2f, 0);
  puff.spread = 85;
  puff.speedJitter = 0.6f;
  puff.gravity = 2.5f;
  puff.size = 0.16f;
  puff.endSize = 0.45f;
  puff.color = Vec4(1.0f, 0.96f, 0.86f, 0.9f);
  puff.endColor = Vec4(1.0f, 1.0f, 1.0f, 0.0f);
  puff.box = Vec3(0.7f, 0.9f, 0.7f);
  // Follows all the settings above, since the whole puff is born in this one step; emission is
  // then switched off.
  puff.Simulate(1.0f / 60, puff.SpawnCentre());
  puff.emitting = false;

  AudioSource& sound = node.AddComponent<AudioSource>();
  // This source plays the clip itself instead of going through AudioManager, so it takes the
  // player's sound volume here.
  sound.SetVolume(shell::Settings(parent.world().engine()).current().soundVolume);
  sound.PlayOneShot(shell::ResourcesFactory::GetInstance(parent.world().engine()).GetAudioClip("Audios/CatchPuff"));
}

match::MomentMotion& MotionOn(burrow::Node& body) {
  // Reuses the component if there is one; two on the same body would both write its pose.
  if (const Handle<match::MomentMotion> motion = body.GetComponent<match::MomentMotion>()) return *motion;
  return body.AddComponent<match::MomentMotion>();
}

}  // namespace

void IEnemy::BurstFromProp() {
  // The prop is only switched off, not destroyed, so HiddenProp still refers to it.
  if (HiddenProp) HiddenProp->SetActive(false);
  if (EnemyEntity) EnemyEntity->SetActive(true);
  Puff(*Node, Position() + Vec3(0, kBurstHeight, 0));
  // A body without an Armature still gets its puff and sound, only no hop.
  if (const Handle<burrow::Node> skeleton = shell::FindTool::ToFindChild(*Node, "Armature"))
    MotionOn(*skeleton).Play(match::MomentMove::Hop);
}

// The motion goes on the skeleton, so the turn towards `whom` leaves Node's own rotation alone.
// Without an Armature nothing happens.
void IEnemy::Grab(const Handle<burrow::Node>& whom) {
  if (const Handle<burrow::Node> skeleton = shell::FindTool::ToFindChild(*Node, "Armature"))
    MotionOn(*skeleton).Play(match::MomentMove::Lunge, whom);
}

}  // namespace burrow::opponent
