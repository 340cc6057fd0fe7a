// A native layer for tests: records every call with its argument, and can answer the way the
// phone would (a message posted for the next frame).
//
//   auto& phone = native::InstallNativeRecorder(engine);
//   phone.AnswerWith("GameVideo1", [](auto arg) { return NativeMessage{"AndroidObj", "AdSuccessCallBack", std::string(arg)}; });
#pragma once

#include "platform/native/native.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace burrow::native {

struct NativeCall {
  std::string method;
  std::optional<std::string> argument;  // none: the no-argument form
  friend bool operator==(const NativeCall&, const NativeCall&) = default;
};

class RecordingNativeLayer : public NativeLayer {
 public:
  using Answer = std::function<std::optional<NativeMessage>(std::optional<std::string_view> argument)>;

  std::string_view backend() const override { return "recorder"; }

  const std::vector<NativeCall>& calls() const { return calls_; }
  // How many calls named `method`.
  int CountOf(std::string_view method) const;
  void Clear() { calls_.clear(); }

  // After each call of `method`, posts what `answer` returns (if anything) for the next frame.
  void AnswerWith(std::string method, Answer answer);
  // Posts a callback for the next frame, as the phone would.
  void Reply(NativeMessage message);

 protected:
  void Send(std::string_view method, std::optional<std::string_view> argument) override;

 private:

  std::vector<NativeCall> calls_;
  std::map<std::string, Answer, std::less<>> answers_;
};

}  // namespace burrow::native
