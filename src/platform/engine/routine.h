// Routines: C++20 coroutines owned by a behaviour and stepped once per frame after the
// updates. A routine can wait a frame, scaled seconds, real seconds, a condition or an
// async operation:
//
//   Routine Blink(Node& lamp) {
//     for (;;) { lamp.SetActive(!lamp.activeSelf()); co_await WaitSeconds{0.5f}; }
//   }
//   behaviour.StartRoutine(Blink(lamp));
//
// A routine runs at once up to its first wait. It ends with its owner (destroyed or its
// node deactivated). An exception inside it is logged and ends that routine only.
// Arguments are copied into the coroutine frame; do not pass references to temporaries.
#pragma once

#include <coroutine>
#include <utility>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace burrow {

class Behaviour;
class Time;
class AsyncOperation;

struct WaitFrame {};
struct WaitSeconds {
  float seconds;
};
struct WaitRealSeconds {
  float seconds;
};
struct WaitUntil {
  std::function<bool()> condition;
};

class Routine {
 public:
  struct promise_type {
    const Time* time = nullptr;
    std::function<bool()> resumeWhen;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    struct Suspend {
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<>) const noexcept {}
      void await_resume() const noexcept {}
    };
    Suspend await_transform(WaitFrame);
    Suspend await_transform(WaitSeconds wait);
    Suspend await_transform(WaitRealSeconds wait);
    Suspend await_transform(WaitUntil wait);
    Suspend await_transform(std::shared_ptr<AsyncOperation> operation);
  };

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

 private:
  friend class RoutineScheduler;
  explicit Routine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
  std::coroutine_handle<promise_type> handle_;
};

using RoutineId = std::uint64_t;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time) : time_(time) {}

  // Runs the routine up to its first wait; returns 0 when it already finished.
  RoutineId Start(Behaviour& owner, Routine routine);
  void Stop(RoutineId id);
  void StopAll(const Behaviour& owner);
  // Resumes every routine whose wait is over; routines started during the step wait
  // for the next one.
  void Step();
  std::size_t count() const { return entries_.size(); }

 private:
  struct Entry {
    RoutineId id;
    Behaviour* owner;
    Routine routine;
  };
  // Resumes once; false when the routine is over (finished or failed).
  bool Resume(Entry& entry);
  const Behaviour* OwnerOf(RoutineId id) const;

  const Time& time_;
  std::vector<Entry> entries_;
  RoutineId nextId_ = 1;
  const Behaviour* pendingOwner_ = nullptr;  // of the routine running its first segment
};

}  // namespace burrow
