/*
 * Keeps each call in order as owned strings, then looks up a scripted answer by method name; a
 * resulting message goes through the same PostMessage queue as any other callback.
 */
#include "platform/native/recording_native_layer.h"

#include <algorithm>

namespace burrow::native {

void RecordingNativeLayer::Send(std::string_view method, std::optional<std::string_view> argument) {
  calls_.push_back({std::string(method), argument ? std::optional<std::string>(std::string(*argument)) : std::nullopt});
  // The call is already recorded here, so an answer that reads calls() sees it.
  if (const auto it = answers_.find(method); it != answers_.end())
    if (auto message = it->second(argument)) Reply(std::move(*message));
}

int RecordingNativeLayer::CountOf(std::string_view method) const {
  return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const NativeCall& c) { return c.method == method; }));
}

void RecordingNativeLayer::AnswerWith(std::string method, Answer answer) { answers_[std::move(method)] = std::move(answer); }

void RecordingNativeLayer::Reply(NativeMessage message) { PostMessage(std::move(message)); }

}  // namespace burrow::native
