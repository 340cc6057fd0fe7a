// The front end's calls into the phone's native layer through the bridge singleton (which
// writes each call's log line), in one place.
#pragma once

namespace burrow::frontend::native_calls {

void Interstitial();     // an interstitial advert ("ChaPing")
void QuitGame();         // quit the application ("QuitGame"; the desktop layer quits too)
void PrivacyPolicy();    // "Hide"
void CustomerService();  // "KeFu"
void MoreGames();        // "MoreGame"

}  // namespace burrow::frontend::native_calls
