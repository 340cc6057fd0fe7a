// A folder of bundles ("AssetsBundles/"): up to three archive files a, b and c, whose
// manifests may name each other. Loading one with its dependencies ends in bundles or one
// error line: cycles, missing files, bad archives and wrong names alike.
#include "../fuzz_support.h"
#include "bundle_chunks.h"
#include "platform/bundles/bundle_folder.h"
#include "platform/engine/log.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  burrow::log::SetConsoleEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace burrow;
  const auto folder = fuzzing::Scratch() / "AssetsBundles";
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  std::filesystem::create_directories(folder);
  const char* names[] = {"a", "b", "c"};
  const auto chunks = fuzzing::SplitChunks(data, size, 3);
  for (std::size_t i = 0; i < chunks.size(); ++i)
    fuzzing::WriteScratch(std::string("AssetsBundles/") + names[i],
                          reinterpret_cast<const std::uint8_t*>(chunks[i].data()), chunks[i].size());
  ArchiveLimits limits;
  limits.max_unpacked_bytes = 1 << 20;
  limits.max_entries = 256;
  BundleFolder bundles(folder, limits);
  (void)bundles.Dependencies("a");
  if (const auto bundle = bundles.Load("a"))
    if (!bundles.Loaded("a")) std::abort();
  return 0;
}
