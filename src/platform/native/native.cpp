/*
 * Carries calls from the game to the platform and callbacks from the platform to the game.
 * Outgoing calls have their method name checked and then go to the Send of whichever layer was
 * installed. Incoming messages and safe-area insets are stored in one process-wide mailbox under a
 * lock, then handed over by a frame step that InstallNative adds to the engine. InstallNative must
 * therefore run before OnSafeArea.
 */
#include "platform/native/native.h"

#include "platform/engine/engine.h"
#include "platform/engine/error.h"
#include "platform/native/android_native_layer.h"
#include "platform/engine/log.h"
#include "platform/native/desktop_native_layer.h"
#include "platform/native/jni_text.h"
#include "platform/native/native_module.h"
#include "platform/native/native_mailbox.h"
#include "platform/native/recording_native_layer.h"

namespace burrow::native {
namespace {

// Marks an engine whose frames already deliver the mailbox; holds its safe-area handler.
struct DeliveryStep {
  std::function<void(const ScreenInsets&)> safeAreaHandler;
  // The number of the last safe-area report handed to the handler, compared with the mailbox's own
  // count to spot a newer one.
  unsigned long safeAreaSeen = 0;
};

bool CheckName(std::string_view method) {
  if (IsJavaMethodName(method)) return true;
  log::Error("native call refused: \"{}\" is not a Java method name", method);
  return false;
}

}  // namespace

void NativeLayer::Call(std::string_view method) {
  if (CheckName(method)) Send(method, std::nullopt);
}

void NativeLayer::Call(std::string_view method, std::string_view argument) {
  if (CheckName(method)) Send(method, argument);
}

NativeLayer& Layer() { return Engine::Current().Service<NativeLayer>(); }
void Call(std::string_view method) { Layer().Call(method); }
void Call(std::string_view method, std::string_view argument) { Layer().Call(method, argument); }

void PostMessage(NativeMessage message) { NativeMailbox::Process().Post(std::move(message)); }

void PostSafeArea(const ScreenInsets& insets) { NativeMailbox::Process().PostSafeArea(insets); }

// ---------------------------------------------------------------- mailbox

NativeMailbox& NativeMailbox::Process() {
  static NativeMailbox mailbox;
  return mailbox;
}

void NativeMailbox::Post(NativeMessage message) {
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(message));
}

std::size_t NativeMailbox::Deliver(Engine& engine) {
  // The queue is swapped out under the lock and sent after it is released. A handler can then post
  // again without deadlocking on the mutex; its message waits for the next delivery.
  std::vector<NativeMessage> due;
  {
    std::lock_guard lock(mutex_);
    due.swap(queue_);
  }
  // Engine::SendMessage logs a missing node; each handler runs inside the failure boundary.
  for (const NativeMessage& message : due) engine.SendMessage(message.node, message.method, message.argument);
  return due.size();
}

std::size_t NativeMailbox::pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

void NativeMailbox::Clear() {
  std::lock_guard lock(mutex_);
  queue_.clear();
}

void NativeMailbox::PostSafeArea(const ScreenInsets& insets) {
  std::lock_guard lock(mutex_);
  safeArea_ = insets;
  // Only the latest insets are kept, and the count marks them as new. Two reports between frames,
  // taking the count from 3 to 5, reach the handler as one call with the second set of insets.
  ++safeAreaReport_;
}

std::optional<std::pair<ScreenInsets, unsigned long>> NativeMailbox::SafeAreaAfter(unsigned long seen) const {
  std::lock_guard lock(mutex_);
  // Insets and count are read under one lock, so the returned pair always belongs together.
  if (safeAreaReport_ == seen) return std::nullopt;
  return std::pair{safeArea_, safeAreaReport_};
}

// ---------------------------------------------------------------- install

namespace {

std::shared_ptr<NativeLayer> MakeLayer(Engine& engine, Backend backend) {
  switch (backend) {
    case Backend::Recorder:
      return std::make_shared<RecordingNativeLayer>();
    case Backend::Desktop:
      return std::make_shared<DesktopNativeLayer>(engine);
    // Leaves the switch for the choice made at build time: the Android layer there, the desktop
    // one elsewhere.
    case Backend::Platform:
      break;
  }
#ifdef __ANDROID__
  return MakeAndroidNativeLayer();
#else
  return std::make_shared<DesktopNativeLayer>(engine);
#endif
}

}  // namespace

NativeLayer& InstallNative(Engine& engine, NativeOptions options) {
  NativeLayer& layer = engine.AddService<NativeLayer>(MakeLayer(engine, options.backend));
  // A second install on the same engine skips this block. Adding the step again would run delivery
  // twice a frame, and the handler already set is kept.
  if (!engine.TryService<DeliveryStep>()) {
    engine.AddService(std::make_shared<DeliveryStep>());
    // Whatever an earlier engine of this process left unread is not for this one.
    NativeMailbox::Process().Clear();
    engine.AddFrameStep(FramePhase::Input, "native callbacks", [&engine] {
      NativeMailbox& mailbox = NativeMailbox::Process();
      mailbox.Deliver(engine);
      DeliveryStep& step = engine.Service<DeliveryStep>();
      // Returning before the count is updated keeps a report unread until a handler is set, so one
      // set late still receives the latest insets.
      if (!step.safeAreaHandler) return;
      if (const auto report = mailbox.SafeAreaAfter(step.safeAreaSeen)) {
        // Marked as seen before the call, so a handler that throws is not given the same report
        // again.
        step.safeAreaSeen = report->second;
        step.safeAreaHandler(report->first);
      }
    });
  }
  return layer;
}

void OnSafeArea(Engine& engine, std::function<void(const ScreenInsets&)> handler) {
  DeliveryStep* step = engine.TryService<DeliveryStep>();
  if (!step) throw EngineError("OnSafeArea needs the native layer: call InstallNative first");
  step->safeAreaHandler = std::move(handler);
}

RecordingNativeLayer& InstallNativeRecorder(Engine& engine) {
  // The cast relies on MakeLayer building a RecordingNativeLayer for Backend::Recorder; the two
  // must change together.
  return static_cast<RecordingNativeLayer&>(InstallNative(engine, {Backend::Recorder}));
}

}  // namespace burrow::native
