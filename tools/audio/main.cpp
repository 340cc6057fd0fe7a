// burrow_audio_gen OUT_DIR: writes every clip of the game as OUT_DIR/<name>.ogg (music and long
// sounds) or OUT_DIR/<name>.wav (short effects).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <utility>

#include "clips.h"
#include "ogg_file.h"

int main(int argc, char** argv) {
  // Exit status 2 means wrong usage; 1 means the directory or a file could not be written.
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
    return 2;
  }
  const std::filesystem::path out_dir = argv[1];
  std::error_code error;
  // An existing directory is not an error, so a rerun into the same place works; the error_code
  // overload reports failure without throwing.
  std::filesystem::create_directories(out_dir, error);
  if (error) {
    std::fprintf(stderr, "cannot create %s: %s\n", out_dir.c_str(), error.message().c_str());
    return 1;
  }
  auto clips = burrow::audiogen::SynthesiseClips();
  // The returned vector lives until the loop ends, so its clips can be moved from.
  for (auto& clip : burrow::audiogen::SynthesiseMomentClips()) clips.push_back(std::move(clip));
  for (const auto& clip : clips) {
    const std::string extension = burrow::audiogen::FileExtension(clip);
    // The extension alone selects the encoder, which keeps a file's name and contents in
    // agreement.
    const auto bytes = extension == ".ogg" ? burrow::audiogen::EncodeOgg(clip.sound) : burrow::audiogen::EncodeWav(clip.sound);
    const auto path = out_dir / (clip.name + extension);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
