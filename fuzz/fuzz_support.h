// Shared by the harnesses: a scratch folder of this process for inputs that the game reads
// from files, removed at exit.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace burrow::fuzzing {

inline const std::filesystem::path& Scratch() {
  static const std::filesystem::path dir = [] {
    auto made = std::filesystem::temp_directory_path() / ("burrow-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(made);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(std::filesystem::temp_directory_path() / ("burrow-fuzz-" + std::to_string(::getpid())),
                                  ignored);
    });
    return made;
  }();
  return dir;
}

// Writes the bytes to `name` in the scratch folder and returns its path.
inline std::filesystem::path WriteScratch(const std::string& name, const std::uint8_t* data, std::size_t size) {
  const auto path = Scratch() / name;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                               static_cast<std::streamsize>(size));
  return path;
}

}  // namespace burrow::fuzzing
