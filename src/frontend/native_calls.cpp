/*
 * Each function fetches the bridge's AndroidTool for the given engine at the moment of the call
 * and forwards to one method, keeping no state between calls.
 */
#include "frontend/native_calls.h"

#include "bridge/android_tool.h"

namespace burrow::frontend::native_calls {

void Interstitial(Engine& engine) { bridge::AndroidTool::single(engine).Ad2Func(); }
void QuitGame(Engine& engine) { bridge::AndroidTool::single(engine).QuitGame(); }
void PrivacyPolicy(Engine& engine) { bridge::AndroidTool::single(engine).YinSiButton(); }
void CustomerService(Engine& engine) { bridge::AndroidTool::single(engine).KeFu(); }
void MoreGames(Engine& engine) { bridge::AndroidTool::single(engine).MoreGame(); }

}  // namespace burrow::frontend::native_calls
