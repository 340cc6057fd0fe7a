// The screen size as the UI sees it, for code that may run without a UI system (tests of a
// bare engine): the current engine's UiSystem, else the default 1280×720 with no insets.
#pragma once

#include "platform/engine/math.h"
#include "platform/engine/screen_insets.h"

namespace burrow {

Vec2 CurrentScreenSize();
// The safe-area insets that apply at the current screen size (UiSystem::usableSafeArea).
ScreenInsets CurrentSafeArea();

}  // namespace burrow
