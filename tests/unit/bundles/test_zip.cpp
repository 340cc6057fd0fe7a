#include "test_zip.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace burrow::test {

std::vector<std::uint8_t> MakeZip(const std::vector<ZipEntry>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t* archive = target ? zip_open_from_source(target, ZIP_TRUNCATE, &error) : nullptr;
  if (!archive) throw std::runtime_error(zip_error_strerror(&error));
  zip_source_keep(target);  // read the written bytes back after closing
  for (const auto& entry : entries) {
    // The entries outlive zip_close, which is when libzip reads them: no copy to own (an
    // owned empty buffer is never freed by libzip).
    zip_source_t* data = zip_source_buffer(archive, entry.data.data(), entry.data.size(), 0);
    const zip_int64_t index = zip_file_add(archive, entry.path.c_str(), data, 0);
    if (index < 0) {
      zip_source_free(data);
      throw std::runtime_error(zip_strerror(archive));
    }
    if (entry.stored) zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  if (zip_close(archive) != 0) throw std::runtime_error(zip_strerror(archive));

  zip_stat_t stat;
  zip_source_open(target);
  zip_source_stat(target, &stat);
  std::vector<std::uint8_t> bytes(stat.size);
  zip_source_read(target, bytes.data(), bytes.size());
  zip_source_close(target);
  zip_source_free(target);
  zip_error_fini(&error);
  return bytes;
}

std::vector<std::uint8_t> MakeBundleZip(const std::string& name, const std::vector<std::string>& dependencies,
                                        const std::vector<ZipEntry>& files) {
  std::string manifest = "{\"name\": \"" + name + "\", \"dependencies\": [";
  for (std::size_t i = 0; i < dependencies.size(); ++i) manifest += (i ? ", \"" : "\"") + dependencies[i] + "\"";
  manifest += "]}";
  std::vector<ZipEntry> entries{{"bundle.json", manifest}};
  entries.insert(entries.end(), files.begin(), files.end());
  return MakeZip(entries);
}

void ReplaceBytes(std::vector<std::uint8_t>& bytes, std::string_view from, std::string_view to) {
  ASSERT_EQ(from.size(), to.size());
  int replaced = 0;
  // Compared as bytes: a plain char is signed, so "\x88" would never match 0x88.
  const auto same = [](std::uint8_t byte, char c) { return byte == static_cast<std::uint8_t>(c); };
  for (auto it = bytes.begin();
       (it = std::search(it, bytes.end(), from.begin(), from.end(), same)) != bytes.end(); it += from.size()) {
    std::copy(to.begin(), to.end(), it);
    ++replaced;
  }
  ASSERT_GT(replaced, 0) << "no '" << from << "' in the archive";
}

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << path;
}

TempFolder::TempFolder() {
  const auto* test = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string("burrow_bundles_") + test->test_suite_name() + "_" + test->name() + "_" +
                     std::to_string(getpid());
  std::replace(name.begin(), name.end(), '/', '_');
  path_ = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace burrow::test
