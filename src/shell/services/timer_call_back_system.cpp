#include "shell/services/timer_call_back_system.h"

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

#include <algorithm>
#include <cstdlib>

namespace burrow::shell {
namespace {

// The game clock in ms, read anew at every use (a handler may have run in between).
float NowMilliseconds(const World& world) { return world.engine().time().time() * 1000.0f; }

}  // namespace

float ToMilliseconds(float delayTime, TimeUnit unit) {
  switch (unit) {
    case TimeUnit::MilliSecond: return delayTime;
    case TimeUnit::Second: return delayTime * 1000.0f;
    case TimeUnit::Minute: return delayTime * 60000.0f;
    case TimeUnit::Hour: return delayTime * 3600000.0f;
    case TimeUnit::Day: return delayTime * 86400000.0f;
  }
  log::Error("时间单位有错误");
  return delayTime;
}

void TimerCallBackSystem::Start() { Uid = 0; }

void TimerCallBackSystem::Update() { CalTimeFlow(); }

std::int32_t TimerCallBackSystem::GetUId() {
  Uid = Uid == kLastUId ? 0 : Uid + 1;
  return Uid;
}

std::shared_ptr<Timer> TimerCallBackSystem::MakeTimer(std::int32_t uId, float delayTime, std::int32_t count,
                                                      std::function<void()> callBack, TimeUnit unit) const {
  const float delay = ToMilliseconds(delayTime, unit);
  return std::make_shared<Timer>(delay + NowMilliseconds(world()), uId, std::move(callBack), count, delay);
}

std::int32_t TimerCallBackSystem::AddTimerTask(float delayTime, std::int32_t count, std::function<void()> callBack,
                                               TimeUnit unit) {
  const std::int32_t id = GetUId();
  TimerList.push_back(MakeTimer(id, delayTime, count, std::move(callBack), unit));
  return id;
}

bool TimerCallBackSystem::DeleteTimerTask(std::int32_t uId) {
  const auto it = std::find_if(TimerList.begin(), TimerList.end(), [&](const auto& t) { return t->UId == uId; });
  if (it == TimerList.end()) return false;
  TimerList.erase(it);
  return true;
}

bool TimerCallBackSystem::ReplaceTimerTask(std::int32_t uId, float delayTime, std::int32_t count,
                                           std::function<void()> callBack, TimeUnit unit) {
  auto replacement = MakeTimer(uId, delayTime, count, std::move(callBack), unit);
  const auto it = std::find_if(TimerList.begin(), TimerList.end(), [&](const auto& t) { return t->UId == uId; });
  if (it == TimerList.end()) return false;
  *it = std::move(replacement);
  return true;
}

void TimerCallBackSystem::CalTimeFlow() {
  // Each task is examined at most once per pass. A handler may add, delete or replace
  // tasks, so after a run the fired task is found again by identity rather than trusted
  // to still sit at its index; tasks already examined are skipped by their pass mark.
  const std::uint64_t pass = ++pass_;
  for (std::size_t index = 0; index < TimerList.size(); ++index) {
    const std::shared_ptr<Timer> task = TimerList[index];
    if (task->examinedInPass_ == pass) continue;
    task->examinedInPass_ = pass;
    if (NowMilliseconds(world()) < task->DelTime) continue;
    if (!task->CallBack) continue;  // stays for ever, never run

    // Copied: the handler may replace or delete its own task.
    const std::function<void()> callBack = task->CallBack;
    World::GuardStep("timer task", callBack);

    const auto it = std::find(TimerList.begin(), TimerList.end(), task);
    if (it == TimerList.end()) {
      index = static_cast<std::size_t>(-1);  // the list changed under us: rescan, skipping marked tasks
      continue;
    }
    index = static_cast<std::size_t>(it - TimerList.begin());
    if (task->Count == 1 || task->Count == -1) {
      TimerList.erase(it);
      --index;  // wraps for index 0; the ++ brings it back
    } else {
      // Widened: |INT32_MIN| does not fit an int32.
      if (task->Count != 0) task->Count = static_cast<std::int32_t>(std::llabs(task->Count) - 1);
      task->DelTime += task->DelayTime;
    }
  }
}

}  // namespace burrow::shell
