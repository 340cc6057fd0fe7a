// The game's clips, synthesised from nothing but fixed seeds: the same bytes on every run.
#pragma once

#include <string>
#include <vector>

#include "wav_file.h"

namespace burrow::audiogen {

// Looping music: the menu tune and the hiding heartbeat.
Sound StartSceneBg();
Sound Breathe();
// Jingles for the end of a match.
Sound GameWin();
Sound GameOver();
// Sound effects.
Sound OpenDoor();
Sound RingDown();
Sound DisAppear();
Sound Appear();
// The seeker's entry in a Hide match: the count's tick and the alarm as it comes in.
Sound Tick();
Sound SeekerIn();
// The caught hider's prop bursting back into its body.
Sound CatchPuff();

struct Clip {
  std::string name;  // the file is Audios/<name> with FileExtension's ending
  Sound sound;
};

// Music and sounds this long or longer are Ogg Vorbis, shorter effects WAV: a WAV plays with
// nothing to decode, and a short one is small anyway.
constexpr double kOggFromSeconds = 3.0;
// ".ogg" or ".wav".
const char* FileExtension(const Clip& clip);

// Every clip the game plays, in a fixed order.
std::vector<Clip> SynthesiseClips();
// The cues of a match's last moments, which go with the clips above.
std::vector<Clip> SynthesiseMomentClips();

}  // namespace burrow::audiogen
