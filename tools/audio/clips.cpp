/*
 * Pairs each synthesised sound with its file name and picks the file format from its length; a
 * sound missing from both lists is never written out.
 */
#include "clips.h"

namespace burrow::audiogen {

std::vector<Clip> SynthesiseClips() {
  std::vector<Clip> clips;
  clips.push_back({"StartSceneBg", StartSceneBg()});
  clips.push_back({"Breathe", Breathe()});
  clips.push_back({"GameWin", GameWin()});
  clips.push_back({"GameOver", GameOver()});
  clips.push_back({"OpenDoor", OpenDoor()});
  clips.push_back({"RingDown", RingDown()});
  clips.push_back({"DisAppear", DisAppear()});
  clips.push_back({"Appear", Appear()});
  clips.push_back({"Tick", Tick()});
  clips.push_back({"SeekerIn", SeekerIn()});
  return clips;
}

// A 2.9 s sound gets .wav, one of exactly 3.0 s .ogg.
const char* FileExtension(const Clip& clip) { return clip.sound.Seconds() >= kOggFromSeconds ? ".ogg" : ".wav"; }

std::vector<Clip> SynthesiseMomentClips() { return {{"CatchPuff", CatchPuff()}}; }

}  // namespace burrow::audiogen
