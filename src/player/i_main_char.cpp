#include "player/i_main_char.h"

#include "match/match_state.h"
#include "platform/anim/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/error.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/nav/nav.h"
#include "platform/physics/physics_world.h"
#include "player/camera_slider.h"
#include "player/fsm.h"
#include "player/heart_light.h"
#include "player/heart_placer.h"
#include "player/main_char_ani_event.h"
#include "player/melt.h"
#include "player/moment_camera.h"
#include "player/sight_keeper.h"
#include "match/moment_motion.h"
#include "platform/render/render_components.h"
#include "shell/services/audio_manager.h"
#include "shell/panels/base_panel.h"
#include "shell/panels/find_tool.h"
#include "bridge/android_tool.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"

namespace burrow::player {

namespace {

// The catch box in front of the rabbit's "Pos".
constexpr float kCatchLength = 1.5f;
constexpr float kCatchWidth = 1.5f;
constexpr float kCatchHeight = 0.5f;
constexpr float kCatchDrop = 0.5f;
// The camera ray reaches a little past the camera, so a wall right behind it counts.
constexpr float kCameraRayMargin = 0.1f;
// The lens stays this far in front of a wall the camera stands on: past the corners of the
// near plane (0.1 away, at the widest screen's aspect) with a margin.
constexpr float kLensOffWall = 0.25f;
// The follow point stands this far above the rabbit's head (the character templates).
constexpr float kFollowAboveHead = 0.95f;

}  // namespace

IMainChar::IMainChar(std::string name, Handle<burrow::Node> node, float speed, Vec3 birPos)
    : match::IPlayerChar(std::move(name), std::move(node), speed, birPos) {
  MainCharCamera = Node->world().FindWithTag("MainCharCamera");
  MainCharEntity = shell::FindTool::ToFindChild(*Node, "Entity");
  Heart = shell::FindTool::ToFindChild(*Node, "Heart");
  Heart->AddComponent<HeartLight>().Owner = this;
  HeartPlacer& placer = Heart->AddComponent<HeartPlacer>();
  placer.Owner = this;
  placer.camera = MainCharCamera;
  // Hidden until the battle shows it.
  Heart->GetComponent<MeshRenderer>()->SetEnabled(false);
  Node->AddComponent<Melt>();
  IsCatchAI = false;
}

// The rabbit's components can outlive this object (its node goes with the scene): they let go
// of it here.
IMainChar::~IMainChar() {
  if (Heart) {
    if (const Handle<HeartLight> heart = Heart->GetComponent<HeartLight>()) heart->Owner = nullptr;
    if (const Handle<HeartPlacer> placer = Heart->GetComponent<HeartPlacer>()) placer->Owner = nullptr;
  }
  if (Node)
    if (const Handle<MainCharAniEvent> events = Node->GetComponent<MainCharAniEvent>()) events->Owner = nullptr;
}

player::FsmManager& IMainChar::P_FsmManager() const {
  // Reached when Move or a catch comes before AddFsmState.
  if (!FsmManager) throw EngineError("the player's state machine is not built yet");
  return *FsmManager;
}

void IMainChar::ResetDirect() { match().Direct() = Vec2(0); }

void IMainChar::AddFsmState() {
  // The member hides the class of the same name, hence the qualified player::FsmManager. The
  // manager is built first because every state is given a reference to it.
  FsmManager = std::make_unique<player::FsmManager>(static_cast<std::uint8_t>(FsmState::MaxValue));
  player::FsmManager& fsm = *FsmManager;
  fsm.AddState(std::make_unique<FsmIdle>(Animator, fsm));
  fsm.AddState(std::make_unique<FsmWalk>(Animator, fsm));
  fsm.AddState(std::make_unique<FsmWalkBack>(Animator, fsm));
  fsm.AddState(std::make_unique<FsmOpenDoor>(Animator, fsm));
  fsm.AddState(std::make_unique<FsmCloseDoor>(Animator, fsm));
  fsm.AddState(std::make_unique<FsmCatch>(Animator, fsm));
}

void IMainChar::AddAniEvent() {
  Node->AddComponent<MainCharAniEvent>().Owner = this;
  AddAnimationEvent(*Animator, "OpenDoor", "OpenDoorEvent", 0.07f);
  AddAnimationEvent(*Animator, "CloseDoor", "CloseDoorEvent", 0.07f);
  AddAnimationEvent(*Animator, "Catch", "CatchEvent", 0.05f);
}

void IMainChar::AddAnimationEvent(burrow::Animator& animator, const std::string& clipName,
                                  const std::string& eventFunctionName, float time) {
  // The first clip of that name only; a name no clip has adds nothing.
  animator.runtimeAnimatorController().AddEvent(clipName, AnimationEvent{eventFunctionName, time, {}});
  animator.Rebind();
}

void IMainChar::CameraFollow() {
  Transform& camera = MainCharCamera->transform();
  Transform& follow = FollowPoint->transform();
  camera.SetPositionAndRotation(follow.position(), follow.rotation());
  camera.node().SetParent(&follow.node(), true);
  const Vec3 body = Node->transform().position();
  const Vec3 at = camera.position();
  MaxFollowDis = glm::distance(Vec3(body.x, at.y, body.z), at);
  camera.node().AddComponent<CameraSlider>().target = Node;
  SightKeeper& sight = camera.node().AddComponent<SightKeeper>();
  sight.subject = Node;
  if (FollowPoint) sight.subjectHeight = std::max(0.3f, FollowPoint->transform().localPosition().y - kFollowAboveHead);
}

void IMainChar::Move() {
  const float dt = engine().time().deltaTime();
  const Transform& body = Node->transform();
  const Vec2 direct = match().Direct();
  Agent->Move(body.forward() * Speed * direct.y * dt);
  Agent->Move(body.right() * Speed * direct.x * dt);
  P_FsmManager().UpdateState();
}

void IMainChar::JudgeCameraThrough() {
  Transform& camera = MainCharCamera->transform();
  const Vec3 body = Node->transform().position();
  const Vec3 at = camera.position();
  RayStartPos = Vec3(body.x, at.y, body.z);
  const Vec3 towards = at - RayStartPos;
  const auto hit = physics::PhysicsWorld::Current().Raycast(RayStartPos, towards,
                                                            glm::length(towards) + kCameraRayMargin);
  const bool onWall = hit && glm::distance(RayStartPos, hit->point) < MaxFollowDis;
  if (onWall) {
    camera.SetPosition(hit->point);
  } else {
    camera.SetLocalPosition(Vec3(0));
  }
  // The lens looks from a little off the wall: from on it, the near plane's corners would
  // reach through to what lies behind (the garden beside the stair).
  if (const Handle<burrow::Camera> lens = MainCharCamera->GetComponent<burrow::Camera>())
    lens->eyeShift = onWall ? hit->normal * kLensOffWall : Vec3(0);
}

void IMainChar::CatchAI(const Handle<burrow::Node>& enemyPos) {
  // Once set, this stops later frames from restarting the Catch state while the opponent is still
  // in the box.
  if (IsCatchAI) return;
  if (!IsLocateTriggerArea_Rec(*CalPos, *enemyPos, kCatchLength, kCatchWidth, kCatchHeight, kCatchDrop)) return;
  log::Info("在主角触发范围内");
  P_FsmManager().StateSwitch(FsmState::Catch);
  IsCatchAI = true;
}

namespace {

// The steps both ends of a match share: the result panel fades in over the HUD and then stops
// the clock, the dissolve effect goes, the music gives way to the jingle, and an advert is
// asked for.
void ShowResult(burrow::Node& character, match::IHud& hud, match::MatchResult result, const std::string& jingle) {
  hud.ShowResult(result);
  if (const Handle<Melt> melt = character.GetComponent<Melt>()) character.world().Destroy(*melt);
  shell::AudioManager& audio = *shell::AudioManager::GetInstance(character.world().engine());
  audio.StopSound();
  audio.StopMusic();
  audio.PlaySound(jingle);
  bridge::AndroidTool::single(character.world().engine()).Ad2Func();
}

}  // namespace

void IMainChar::GameWin() {
  if (!Outcome.Settle(match::MatchResult::Win)) return;
  log::Info("游戏胜利");
  ShowResult(*Node, match().hud(), match::MatchResult::Win, "Audios/GameWin");
}

void IMainChar::GameOver() {
  if (!Outcome.Settle(match::MatchResult::Lose)) return;
  log::Info("游戏失败");
  ShowResult(*Node, match().hud(), match::MatchResult::Lose, "Audios/GameOver");
}

void IMainChar::FrameMoment(const Handle<burrow::Node>& other) {
  if (!MainCharCamera || !other) return;
  Handle<MomentCamera> camera = MainCharCamera->GetComponent<MomentCamera>();
  if (!camera) camera = Handle<MomentCamera>(&MainCharCamera->AddComponent<MomentCamera>());
  camera->Frame(Node, other);
}

void IMainChar::Flinch() {
  // What shows of the rabbit: its skeleton, or the prop it turned into.
  Handle<burrow::Node> body;
  if (MainCharEntity && MainCharEntity->activeInHierarchy())
    body = shell::FindTool::ToFindChild(*Node, "Armature");
  else
    body = CurrentShiftObj;
  if (!body) return;
  Handle<match::MomentMotion> motion = body->GetComponent<match::MomentMotion>();
  if (!motion) motion = Handle<match::MomentMotion>(&body->AddComponent<match::MomentMotion>());
  motion->Play(match::MomentMove::Flinch);
}

}  // namespace burrow::player
