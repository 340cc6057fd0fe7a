// The Android backend (compiled only for Android): calls go through JNI to SDL's activity.
// The activity answers through the static native method
//   org.burrow.game.BurrowActivity.nativeSendMessage(String node, String method, String argument)
// which posts to the mailbox for the next frame (it may be called from any Java thread).
#pragma once

#include "platform/native/native.h"

#include <memory>

namespace burrow::native {

#ifdef __ANDROID__
std::shared_ptr<NativeLayer> MakeAndroidNativeLayer();
#endif

}  // namespace burrow::native
