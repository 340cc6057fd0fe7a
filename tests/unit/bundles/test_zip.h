// Small zip archives made with libzip, for bundle tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace burrow::test {

struct ZipEntry {
  std::string path;
  std::string data;
  bool stored = false;  // no compression, so a test can damage the bytes in place
};

std::vector<std::uint8_t> MakeZip(const std::vector<ZipEntry>& entries);

// A bundle archive: its manifest first, then `files`.
std::vector<std::uint8_t> MakeBundleZip(const std::string& name, const std::vector<std::string>& dependencies,
                                        const std::vector<ZipEntry>& files = {});

// Replaces every occurrence of `from` with `to` (same length) in the raw bytes.
void ReplaceBytes(std::vector<std::uint8_t>& bytes, std::string_view from, std::string_view to);

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

// A fresh folder under the temp dir, named after the running test, removed when destroyed.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace burrow::test
