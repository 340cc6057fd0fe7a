// The page's side of the safe area: it reads the display cut-out from CSS (env(safe-area-inset-*))
// and reports it here at the start and after every resize or turn of the phone, as the Android
// activity reports its window insets.
#include "platform/native/native.h"

#include <emscripten.h>

extern "C" EMSCRIPTEN_KEEPALIVE void burrow_post_safe_area(float left, float top, float right, float bottom) {
  burrow::native::PostSafeArea({left, top, right, bottom});
}
