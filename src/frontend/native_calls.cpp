/*
 * Forwards each front-end request to the one shared AndroidTool, so panels and components need not
 * know the bridge's own method names.
 */
#include "frontend/native_calls.h"

#include "bridge/android_tool.h"

namespace burrow::frontend::native_calls {

void Interstitial() { bridge::AndroidTool::single().Ad2Func(); }
void QuitGame() { bridge::AndroidTool::single().QuitGame(); }
void PrivacyPolicy() { bridge::AndroidTool::single().YinSiButton(); }
void CustomerService() { bridge::AndroidTool::single().KeFu(); }
void MoreGames() { bridge::AndroidTool::single().MoreGame(); }

}  // namespace burrow::frontend::native_calls
