/*
 * Compares each position with the stored sample and replaces that sample whenever JamTimer reaches
 * JamTime.
 */
#include "opponent/stuck_detector.h"

namespace burrow::opponent {

StuckDetector::Verdict StuckDetector::Sample(const Vec3& at, float deltaTime) {
  JamTimer += deltaTime;
  Verdict verdict = Verdict::Moving;
  if (ApproxEqual(at, tempJamPos)) {
    verdict = Verdict::Stuck;
    if (!IsJamming) {
      verdict = Verdict::SendOn;
      JamTimer = 0;
      IsJamming = true;
    }
  } else {
    IsJamming = false;
  }
  // Comes after the comparison; a sample stored first would equal `at` and report a moving
  // opponent as stuck.
  if (JamTimer >= JamTime) {
    tempJamPos = at;
    JamTimer = 0;
  }
  return verdict;
}

}  // namespace burrow::opponent
