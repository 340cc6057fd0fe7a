// Audio for game code: sources on nodes and clips by resource path. The one header the
// game includes.
//
//   AudioSource& music = node.AddComponent<AudioSource>();
//   if (!music.isPlaying()) { music.SetClip(LoadAudioClip("Audios/StartSceneBg")); music.Play(); }
//   sounds.PlayOneShot(LoadAudioClip("Audios/OpenDoor"));
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_service.h"
#include "platform/audio/audio_source.h"
