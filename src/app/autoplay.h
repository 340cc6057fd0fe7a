// Bot play (--autoplay hide|catch --matches N [--seed S] [--hider KIND]): whole matches with
// scripted players (autoplay_players.h), headless at the fixed step without rendering, each
// through the game's own road: the select scene, the battle with its loading screen, and back.
// Match k plays with the engine's generator seeded S + k at the battle's first frame, so
// `--seed S+k --matches 1` (with the hider that match had) plays it again. Prints one line a
// match and a summary a player kind to stdout; the game's own log stays quiet.
#pragma once

#include "app/options.h"

#include <filesystem>

namespace burrow::app {

// The process's exit status: 0 when every match ran, 1 when the game could not start.
int RunAutoplay(const Options& options, const std::filesystem::path& contentRoot);

}  // namespace burrow::app
