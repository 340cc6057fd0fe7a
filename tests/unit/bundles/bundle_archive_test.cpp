/*
 * Builds small zip archives in memory and checks how ReadBundle accepts or rejects them and how
 * the resulting bundle looks files up. A good archive yields a Bundle that answers Find by path,
 * with or without the extension. A bad one yields null and a message in the error string, so one
 * unsafe or damaged entry costs the whole archive. Lookup failures are reported through the log
 * instead, which the fixture captures. Some archives are patched byte by byte after being built,
 * to get contents that disagree with their headers.
 */
#include "platform/bundles/bundle_archive.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "test_zip.h"

namespace burrow {
namespace {

using ::testing::ElementsAre;
using test::MakeBundleZip;
using test::MakeZip;
using test::ZipEntry;

std::string Text(const BundleAsset& asset) {
  return std::string(reinterpret_cast<const char*>(asset.bytes.data()), asset.bytes.size());
}

// Takes the bytes by value and moves them on, so callers can pass a temporary or keep their own
// copy. The default limits apply unless a test passes tighter ones.
std::shared_ptr<const Bundle> Read(std::vector<std::uint8_t> bytes, std::string& error,
                                   const ArchiveLimits& limits = {}) {
  return ReadBundle(std::move(bytes), limits, nullptr, error);
}

class BundleArchiveTest : public ::testing::Test {
 protected:
  BundleArchiveTest() { log::SetConsoleEnabled(false); }
  // The console switch is global, so it must be turned back on for the tests that run afterwards.
  ~BundleArchiveTest() override { log::SetConsoleEnabled(true); }
  log::LogCapture capture_;
};

TEST_F(BundleArchiveTest, FindsFilesByPathWithoutExtensionOrExactPath) {
  std::string error;
  const auto bundle = Read(MakeBundleZip("cube_wall.001", {"walls.001"},
                                         {{"Walls/", ""},
                                          {"Walls/CubeWall.json", R"({"node": "CubeWall"})"},
                                          {"Walls/cube.001.png", "png"},
                                          {"Sounds/Knock.wav", "wav"}}),
                           error);
  ASSERT_TRUE(bundle) << error;
  EXPECT_EQ(bundle->Name(), "cube_wall.001");
  EXPECT_THAT(bundle->Dependencies(), ElementsAre("walls.001"));
  // The manifest and directory entries are not files of the bundle; archive order is kept.
  EXPECT_THAT(bundle->Paths(), ElementsAre("Walls/CubeWall.json", "Walls/cube.001.png", "Sounds/Knock.wav"));

  const auto wall = bundle->Find("Walls/CubeWall");
  ASSERT_TRUE(wall);
  EXPECT_EQ(wall->path, "Walls/CubeWall.json");
  EXPECT_EQ(Text(*wall), R"({"node": "CubeWall"})");
  // Only the last extension is dropped: "cube.001.png" is found as "cube.001", and the ".001" in
  // the request is not taken for an extension.
  ASSERT_TRUE(bundle->Find("Walls/cube.001"));
  EXPECT_EQ(bundle->Find("Walls/cube.001")->path, "Walls/cube.001.png");
  ASSERT_TRUE(bundle->Find("Sounds/Knock.wav"));
  EXPECT_EQ(Text(*bundle->Find("Sounds/Knock.wav")), "wav");

  EXPECT_FALSE(bundle->Find("Walls/Missing"));
  EXPECT_FALSE(bundle->Find("CubeWall"));  // no search by last part alone
  EXPECT_FALSE(bundle->Find("bundle"));
  // A plain miss is silent; only ambiguous or rejected names are logged.
  EXPECT_TRUE(capture_.Lines().empty());
}

TEST_F(BundleArchiveTest, SharedStemNeedsTheExtension) {
  std::string error;
  const auto bundle =
      Read(MakeBundleZip("rabbit", {}, {{"MainChar/Rabbit3.gltf", "{}"}, {"MainChar/Rabbit3.bin", "buf"}}), error);
  ASSERT_TRUE(bundle) << error;
  // Two files share the stem, so the lookup refuses to pick one and logs the reason. The full name
  // still works.
  EXPECT_FALSE(bundle->Find("MainChar/Rabbit3"));
  EXPECT_THAT(capture_.Lines(),
              ElementsAre("[error] bundle 'rabbit': several files are named 'MainChar/Rabbit3'; ask for one with "
                          "its extension"));
  ASSERT_TRUE(bundle->Find("MainChar/Rabbit3.bin"));
  EXPECT_EQ(Text(*bundle->Find("MainChar/Rabbit3.bin")), "buf");
}

TEST_F(BundleArchiveTest, LookupRejectsNamesThatLeaveTheBundle) {
  std::string error;
  const auto bundle = Read(MakeBundleZip("b", {}, {{"a.json", "{}"}}), error);
  ASSERT_TRUE(bundle) << error;
  // The bundle holds a.json, so several of these would find it if the name were tidied up instead
  // of refused. The explicit length of 7 keeps the NUL inside the string; without it the name
  // would end after "a" and be valid.
  for (const std::string& name : std::vector<std::string>{"../a", "/a", "x/../a", "x\\a", std::string("a\0.json", 7), "C:/a", ""}) {
    capture_.Clear();
    EXPECT_FALSE(bundle->Find(name));
    EXPECT_EQ(capture_.Lines().size(), 1u) << name;
  }
  capture_.Clear();
  bundle->Find(std::string("a\0.json", 7));
  // The NUL is shown as \x00, so a control character cannot cut the log line short.
  EXPECT_THAT(capture_.Lines(), ElementsAre("[error] bundle 'b': rejected asset name 'a\\x00.json'"));
}

struct UnsafeEntry {
  std::string name;
  // Quoted exactly as in the message, so the test can append it to the fixed prefix.
  std::string shown;  // as the error shows it
};

class BundleArchiveUnsafeEntry : public BundleArchiveTest, public ::testing::WithParamInterface<UnsafeEntry> {};

TEST_P(BundleArchiveUnsafeEntry, RejectsTheWholeArchive) {
  // A valid file sits beside the bad entry, showing that the archive is refused as a whole rather
  // than loaded without it.
  const auto bytes = MakeBundleZip("evil", {}, {{"good.json", "{}"}, {GetParam().name, "x"}});
  std::string error;
  EXPECT_FALSE(Read(bytes, error));
  EXPECT_EQ(error, "unsafe entry name " + GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BundleArchiveUnsafeEntry,
    ::testing::Values(UnsafeEntry{"/etc/passwd", "'/etc/passwd'"},
                      UnsafeEntry{"../up.json", "'../up.json'"},
                      UnsafeEntry{"Walls/../../up.json", "'Walls/../../up.json'"},
                      UnsafeEntry{"Walls\\..\\up.json", "'Walls\\..\\up.json'"},
                      UnsafeEntry{"C:/up.json", "'C:/up.json'"},
                      UnsafeEntry{"Walls//up.json", "'Walls//up.json'"},
                      UnsafeEntry{"./up.json", "'./up.json'"},
                      UnsafeEntry{"../dir/", "'../dir/'"}));

TEST_F(BundleArchiveTest, RejectsBrokenArchives) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    ArchiveLimits limits;
    std::string error;
  };
  // Stored uncompressed, so the text appears literally in the archive and can be altered there.
  // The replacement has the same length, so sizes and offsets still agree and only the checksum
  // fails.
  auto damaged = MakeBundleZip("b", {}, {{"a.json", "original text", /*stored=*/true}});
  test::ReplaceBytes(damaged, "original", "ORIGINAL");
  ArchiveLimits small;
  small.max_unpacked_bytes = 1000;
  ArchiveLimits few;
  few.max_entries = 2;
  ArchiveLimits tiny_archive;
  tiny_archive.max_archive_bytes = 10;

  std::vector<Case> cases;
  cases.push_back({"not a zip", {'h', 'e', 'l', 'l', 'o'}, {}, "not a readable zip archive (Not a zip archive)"});
  // Zero bytes count as an archive without entries, so the complaint is the missing manifest, not
  // an unreadable zip.
  cases.push_back({"empty", {}, {}, "no bundle.json manifest"});
  cases.push_back({"no manifest", MakeZip({{"a.json", "{}"}}), {}, "no bundle.json manifest"});
  cases.push_back({"bad manifest", MakeZip({{"bundle.json", "{\"name\": 1}"}}), {},
                   "bundle.json '/name': expected a bundle name"});
  cases.push_back({"duplicate", MakeZip({{"bundle.json", "{\"name\": \"b\"}"}, {"a.json", "1"}, {"a.jsoX", "2"}}), {},
                   "not a readable zip archive (File already exists)"});
  // The archive is built with two different names and then patched; "a.jsoX" and "a.json" are
  // equally long, so the headers stay valid and only the duplicate is wrong.
  test::ReplaceBytes(cases.back().bytes, "a.jsoX", "a.json");
  cases.push_back({"damaged", damaged, {}, "entry 'a.json': CRC error"});
  cases.push_back({"declared too big", MakeBundleZip("b", {}, {{"big.json", std::string(2000, ' ')}}), small,
                   "the files unpack to more than the limit of 1000 bytes"});
  // The manifest counts too: bundle.json plus "1" and "2" makes three entries, one over the limit
  // of 2.
  cases.push_back({"too many entries", MakeBundleZip("b", {}, {{"1", ""}, {"2", ""}}), few, "more than 2 entries"});
  // The message contains the archive's size, known only once it is built, so the expected text is
  // filled in afterwards.
  cases.push_back({"archive too big", MakeBundleZip("b", {}), tiny_archive, ""});
  cases.back().error =
      "the archive's " + std::to_string(cases.back().bytes.size()) + " bytes are over the limit of 10";

  for (auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Read(c.bytes, error, c.limits)) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
  }
}

TEST_F(BundleArchiveTest, TrustsRealSizesNotDeclaredOnes) {
  // The entry claims 10 bytes (in both headers) but inflates to 5000: the limit must still hold.
  auto bytes = MakeBundleZip("b", {}, {{"bomb.json", std::string(5000, 'x')}});
  // 5000 is 0x1388, stored little-endian as 88 13 00 00, and is overwritten with 10, or 0a 00 00
  // 00. The declared total then fits under 1000, so only a count kept while inflating can stop the
  // entry. The error names the entry, unlike the one for sizes declared too big.
  test::ReplaceBytes(bytes, std::string("\x88\x13\x00\x00", 4), std::string("\x0a\x00\x00\x00", 4));
  ArchiveLimits limits;
  limits.max_unpacked_bytes = 1000;
  std::string error;
  EXPECT_FALSE(Read(bytes, error, limits));
  EXPECT_EQ(error, "entry 'bomb.json': unpacks to more than the limit of 1000 bytes");
}

}  // namespace
}  // namespace burrow
