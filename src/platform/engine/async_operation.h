// Progress of background work that the game polls once per frame (scene loads, bundles).
// Written by the loader, read on the main thread.
#pragma once

#include <atomic>

namespace burrow {

class AsyncOperation {
 public:
  // 0 to 1. A scene load whose activation is held stops at 0.9.
  float progress() const { return progress_.load(); }
  bool isDone() const { return done_.load(); }
  // False when the work ended in an error (logged by the loader).
  bool succeeded() const { return succeeded_.load(); }

  // When false, a prepared scene waits at progress 0.9 until it is set true again.
  bool allowSceneActivation() const { return allowSceneActivation_.load(); }
  void SetAllowSceneActivation(bool allow) { allowSceneActivation_ = allow; }

  // How much of the work is done, 0 to 1. Unlike progress it does not stop for a held
  // activation, so a bar can follow the real work while the scene waits.
  float workDone() const { return work_.load(); }

  void ReportProgress(float progress) { progress_ = progress; }
  void ReportWork(float work) { work_ = work; }
  void Finish(bool succeeded) {
    succeeded_ = succeeded;
    progress_ = 1.0f;
    work_ = 1.0f;
    done_ = true;
  }

 private:
  std::atomic<float> progress_{0};
  std::atomic<float> work_{0};
  std::atomic<bool> done_{false};
  std::atomic<bool> succeeded_{false};
  std::atomic<bool> allowSceneActivation_{true};
};

}  // namespace burrow
