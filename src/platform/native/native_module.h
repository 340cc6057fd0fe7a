// Plugs the native layer into an engine: the backend as the NativeLayer service and the
// delivery of queued callbacks at the start of each frame (the input phase).
#pragma once

namespace burrow {
class Engine;
struct ModuleContext;
}  // namespace burrow

namespace burrow::native {

class NativeLayer;
class RecordingNativeLayer;

enum class Backend {
  Platform,  // Android on a phone, the desktop layer elsewhere
  Desktop,
  Recorder,
};

struct NativeOptions {
  Backend backend = Backend::Platform;
};

// Replaces a layer installed before; the delivery step is added once.
NativeLayer& InstallNative(Engine& engine, NativeOptions options = {});
// The game binary's form: the platform's backend.
void InstallNative(ModuleContext& context);
// The recorder, for tests.
RecordingNativeLayer& InstallNativeRecorder(Engine& engine);

}  // namespace burrow::native
