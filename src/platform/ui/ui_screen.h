// The screen size as the UI sees it, for code that may run without a UI system (tests of a
// bare engine): the current engine's UiSystem, else the default 1280×720.
#pragma once

#include "platform/engine/math.h"

namespace burrow {

Vec2 CurrentScreenSize();

}  // namespace burrow
