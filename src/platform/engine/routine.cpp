/*
 * Suspends a coroutine by storing a condition in its promise and resumes it once that condition
 * holds. A co_await picks an await_transform overload, which fills resumeWhen; Step polls it and
 * hands ready entries to Resume. Start runs the first segment before the routine joins entries_,
 * so one that ends there is never stored. Stop and StopAll only clear an entry's owner, and Step
 * erases ownerless entries after its loop, so no index shifts under it.
 */
#include "platform/engine/routine.h"

#include "platform/engine/async_operation.h"
#include "platform/engine/component.h"
#include "platform/engine/node.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"

#include <algorithm>

namespace burrow {

using Suspend = Routine::promise_type::Suspend;

Suspend Routine::promise_type::await_transform(WaitFrame) {
  // A wait begun in frame 10 holds until frameCount() reads 11, so another poll within frame 10
  // cannot end it.
  const long frame = time->frameCount();
  const Time* clock = time;
  resumeWhen = [clock, frame] { return clock->frameCount() > frame; };
  return {};
}

Suspend Routine::promise_type::await_transform(WaitSeconds wait) {
  const Time* clock = time;
  // The deadline is fixed once: a wait of 0.5 begun at 2.0 ends at the first poll that reads 2.5
  // or more.
  const double until = clock->time() + wait.seconds;
  resumeWhen = [clock, until] { return clock->time() >= until; };
  return {};
}

Suspend Routine::promise_type::await_transform(WaitRealSeconds wait) {
  const Time* clock = time;
  const double until = clock->realtimeSinceStartup() + wait.seconds;
  resumeWhen = [clock, until] { return clock->realtimeSinceStartup() >= until; };
  return {};
}

Suspend Routine::promise_type::await_transform(WaitUntil wait) {
  resumeWhen = std::move(wait.condition);
  return {};
}

Suspend Routine::promise_type::await_transform(std::shared_ptr<AsyncOperation> operation) {
  // A null operation counts as done. The capture shares ownership, so the operation outlives the
  // wait.
  resumeWhen = [operation = std::move(operation)] { return !operation || operation->isDone(); };
  return {};
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    // Erasing in Step move-assigns later entries over dropped ones, so a stopped routine's frame
    // may be destroyed here.
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

RoutineId RoutineScheduler::Start(Behaviour& owner, Routine routine) {
  // Ids start at 1, which leaves 0 free to mean that nothing is running.
  if (!routine.handle_) return 0;
  routine.handle_.promise().time = &time_;
  Entry entry{nextId_++, &owner, std::move(routine)};
  pendingOwner_ = &owner;
  const bool running = Resume(entry);
  pendingOwner_ = nullptr;
  if (!running) return 0;
  entries_.push_back(std::move(entry));
  return entries_.back().id;
}

bool RoutineScheduler::Resume(Entry& entry) {
  // Copies: the routine may start others, which moves the entries.
  std::coroutine_handle<Routine::promise_type> handle = entry.routine.handle_;
  const RoutineId id = entry.id;
  auto& promise = handle.promise();
  promise.resumeWhen = nullptr;
  handle.resume();
  if (promise.error) {
    std::exception_ptr error = std::exchange(promise.error, nullptr);
    World::Guard("routine", OwnerOf(id), [&] { std::rethrow_exception(error); });
    return false;
  }
  return !handle.done();
}

const Behaviour* RoutineScheduler::OwnerOf(RoutineId id) const {
  for (const auto& entry : entries_)
    if (entry.id == id) return entry.owner;
  return pendingOwner_;
}

void RoutineScheduler::Stop(RoutineId id) {
  for (auto& entry : entries_)
    if (entry.id == id) entry.owner = nullptr;
}

void RoutineScheduler::StopAll(const Behaviour& owner) {
  for (auto& entry : entries_)
    if (entry.owner == &owner) entry.owner = nullptr;
}

void RoutineScheduler::Step() {
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Entry& entry = entries_[i];
    if (!entry.owner) continue;
    auto& promise = entry.routine.handle_.promise();
    bool ready = true;
    if (promise.resumeWhen) {
      World::Guard("routine wait", entry.owner, [&] { ready = promise.resumeWhen(); });
    }
    // Indexed afresh: Resume may start routines and reallocate entries_, leaving the reference
    // above dangling.
    if (ready && !Resume(entry)) entries_[i].owner = nullptr;
  }
  // Stopped and finished routines go; their frames are destroyed with them.
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.owner; }),
                 entries_.end());
}

}  // namespace burrow
