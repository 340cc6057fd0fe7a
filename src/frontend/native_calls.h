// The front end's calls into the phone's native layer through the engine's bridge (which
// writes each call's log line), in one place.
#pragma once

namespace burrow {
class Engine;
}

namespace burrow::frontend::native_calls {

void Interstitial(Engine& engine);     // an interstitial advert ("ChaPing")
void QuitGame(Engine& engine);         // quit the application ("QuitGame"; the desktop layer quits too)
void PrivacyPolicy(Engine& engine);    // "Hide"
void CustomerService(Engine& engine);  // "KeFu"
void MoreGames(Engine& engine);        // "MoreGame"

}  // namespace burrow::frontend::native_calls
