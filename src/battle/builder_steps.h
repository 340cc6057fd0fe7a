// What each step of a character calls on it, in order. Written over the character type so the
// order is checked against a recording stand-in; the builders run the first steps and the
// builder manager the per-frame ones on the real player and opponent.
#pragma once

namespace burrow::battle::steps {

// Once, right after the player is built.
template <class MC>
void MainCharInit(MC& mc) {
  mc.ResetDirect();
  mc.AddFsmState();
  mc.AddAniEvent();
  mc.CameraFollow();
}

// Every frame of a Hide match: the player walks and may take a prop's shape.
template <class MC, class Props>
void MainCharUpdate_Hide(MC& mc, const Props& props) {
  mc.Move();
  mc.JudgeCameraThrough();
  mc.ShootRayControlDoor(0.8f);
  mc.JudgeTrigger(props);
}

// Every frame of a Catch match once the opening tip has ended.
template <class MC, class Pos>
void MainCharUpdate_Catch(MC& mc, const Pos& enemyPos) {
  mc.Move();
  mc.JudgeCameraThrough();
  mc.ShootRayControlDoor(0.8f);
  mc.CatchAI(enemyPos);
}

// While the opening tip shows: everything but walking, doors at the slower speed.
template <class MC, class Props>
void StopMovingUpdate(MC& mc, const Props& props) {
  mc.JudgeCameraThrough();
  mc.ShootRayControlDoor(0.4f);
  mc.JudgeTrigger(props);
}

// Once, right after the opponent is built, with its row's speed.
template <class E>
void EnemyInit(E& e, float speed) {
  e.SetSteering(speed, 360, 1, 0.3f);
  e.TransmitCallBack();
}

// Every frame of a Hide match once the opponent has entered: it seeks.
template <class E, class MC, class Props>
void EnemyUpdate_Catch(E& e, MC& mc, const Props& props) {
  e.AIToCatch_NotBecome(mc);
  e.AIToCatch_Becoming(mc, props);
  e.RangeControlDoor(0.4f);
  e.GameOver(mc);
}

// Every frame of a Catch match: it hides, then minds its hint marker.
template <class E, class Names>
void EnemyUpdate_Hide(E& e, const Names& names) {
  e.TipTiming();
  e.AIToHide(names);
}

}  // namespace burrow::battle::steps
