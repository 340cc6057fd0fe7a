// The Android backend (compiled only for Android): calls go through JNI to SDL's activity.
// The activity answers through the static native method
//   org.burrow.game.BurrowActivity.nativeSendMessage(String node, String method, String argument)
// which posts to the mailbox for the next frame (it may be called from any Java thread), and
//   org.burrow.game.BurrowActivity.nativeSetSafeArea(int left, int top, int right, int bottom)
// which the activity calls from its window-insets listener with the display cut-out's safe
// insets in pixels (WindowInsets.getDisplayCutout()), at the start and on every rotation.
#pragma once

#include "platform/native/native.h"

#include <memory>

namespace burrow::native {

#ifdef __ANDROID__
std::shared_ptr<NativeLayer> MakeAndroidNativeLayer();
#endif

}  // namespace burrow::native
