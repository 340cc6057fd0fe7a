// Delayed and repeated handlers on the game clock (scaled time: a pause freezes them).
// One component on the entry node; everyone reaches it through GetInstance(engine).
#pragma once

#include "shell/services/instance_base.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace burrow::shell {

enum class TimeUnit : std::int32_t { MilliSecond = 0, Second = 1, Minute = 2, Hour = 3, Day = 4 };

// `delayTime` in `unit` as milliseconds; an unknown unit logs "时间单位有错误" and is taken
// as milliseconds.
float ToMilliseconds(float delayTime, TimeUnit unit);

// One scheduled task.
class Timer {
 public:
  Timer(float curTime, std::int32_t uId, std::function<void()> callBack, std::int32_t count, float delayTime)
      : DelTime(curTime), UId(uId), CallBack(std::move(callBack)), Count(count), DelayTime(delayTime) {}

  float DelTime;                  // next due time, ms of the game clock
  std::int32_t UId;
  std::function<void()> CallBack;
  std::int32_t Count;             // 0: forever; 1 or -1: last run; n: |n| runs left
  float DelayTime;                // interval in ms, also the first delay

 private:
  friend class TimerCallBackSystem;
  std::uint64_t examinedInPass_ = 0;
};

class TimerCallBackSystem : public MonoInstanceBase<TimerCallBackSystem> {
  BURROW_COMPONENT(TimerCallBackSystem)
 public:
  static constexpr std::int32_t kLastUId = 2147483646;

  // Tasks in the order they were added.
  std::vector<std::shared_ptr<Timer>> TimerList;
  std::int32_t Uid = 0;

  std::int32_t AddTimerTask(float delayTime, std::int32_t count, std::function<void()> callBack,
                            TimeUnit unit = TimeUnit::MilliSecond);
  bool DeleteTimerTask(std::int32_t uId);
  bool ReplaceTimerTask(std::int32_t uId, float delayTime, std::int32_t count, std::function<void()> callBack,
                        TimeUnit unit = TimeUnit::MilliSecond);
  std::int32_t GetUId();
  // One pass over all tasks; runs every frame.
  void CalTimeFlow();

 protected:
  void Start() override;
  void Update() override;

 private:
  std::shared_ptr<Timer> MakeTimer(std::int32_t uId, float delayTime, std::int32_t count,
                                   std::function<void()> callBack, TimeUnit unit) const;
  std::uint64_t pass_ = 0;
};

}  // namespace burrow::shell
