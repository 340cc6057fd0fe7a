#include "platform/bundles/bundle_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "test_zip.h"

namespace burrow {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using test::MakeBundleZip;

class BundleFolderTest : public ::testing::Test {
 protected:
  BundleFolderTest() { log::SetConsoleEnabled(false); }
  ~BundleFolderTest() override { log::SetConsoleEnabled(true); }

  void Put(const std::string& name, const std::vector<std::string>& dependencies) {
    test::WriteFile(dir_.Path() / name, MakeBundleZip(name, dependencies, {{name + ".json", "{}"}}));
  }
  std::vector<std::string> Loads() const {
    std::vector<std::string> lines;
    for (const auto& line : capture_.Matching("loaded bundle")) lines.push_back(line.substr(line.find('\'')));
    return lines;
  }

  test::TempFolder dir_;
  log::LogCapture capture_;
  BundleFolder folder_{dir_.Path()};
};

TEST_F(BundleFolderTest, LoadsDependenciesFirstEachOnce) {
  // cube_wall.001 -> walls.001 -> base, and -> materials.001 -> base
  Put("base", {});
  Put("walls.001", {"base"});
  Put("materials.001", {"base"});
  Put("cube_wall.001", {"walls.001", "materials.001"});
  Put("unrelated", {});

  EXPECT_THAT(*folder_.Dependencies("cube_wall.001"), ElementsAre("base", "walls.001", "materials.001"));
  EXPECT_TRUE(Loads().empty()) << "asking for the order reads manifests only";

  const auto bundle = folder_.Load("cube_wall.001");
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->Name(), "cube_wall.001");
  EXPECT_TRUE(bundle->Find("cube_wall.001"));
  EXPECT_THAT(Loads(), ElementsAre("'base' (1 files)", "'walls.001' (1 files)", "'materials.001' (1 files)",
                                   "'cube_wall.001' (1 files)"));
  EXPECT_TRUE(folder_.Loaded("walls.001"));
  EXPECT_FALSE(folder_.Loaded("unrelated"));

  // Loaded bundles are kept: a second load and a load that shares a dependency read nothing again.
  capture_.Clear();
  EXPECT_EQ(folder_.Load("cube_wall.001"), bundle);
  EXPECT_TRUE(folder_.Load("walls.001"));
  EXPECT_TRUE(Loads().empty());
}

TEST_F(BundleFolderTest, FailsWholeWithOneErrorLine) {
  Put("a", {"b"});
  Put("b", {"c"});
  Put("c", {"a"});
  Put("needs_missing", {"base", "gone"});
  Put("base", {});
  test::WriteFile(dir_.Path() / "renamed", MakeBundleZip("other", {}));
  test::WriteFile(dir_.Path() / "broken", {'P', 'K', 3, 4});

  struct Case {
    const char* name;
    std::string error;
  };
  const std::string dir = dir_.Path().string();
  const std::vector<Case> cases{
      {"a", "bundle 'a': dependency cycle a -> b -> c -> a"},
      {"needs_missing", "bundle 'needs_missing' needs 'gone': no file " + dir + "/gone"},
      {"renamed", "bundle 'renamed' (" + dir + "/renamed): its manifest names bundle 'other'"},
      {"broken", "bundle 'broken' (" + dir + "/broken): not a readable zip archive (Not a zip archive)"},
      {"absent", "bundle 'absent': no file " + dir + "/absent"},
      // A name is a file name in the folder: nothing may walk out of it.
      {"../a", "bundle '../a': not a bundle name"},
      {"sub/a", "bundle 'sub/a': not a bundle name"},
      {"", "bundle '': not a bundle name"},
  };
  for (const auto& c : cases) {
    capture_.Clear();
    EXPECT_FALSE(folder_.Load(c.name)) << c.name;
    EXPECT_THAT(capture_.Lines(), ElementsAre("[error] " + c.error)) << c.name;
  }
  // A load that fails while it plans (a missing file, a cycle) unpacks nothing, not even the
  // dependencies that were fine.
  EXPECT_FALSE(folder_.Loaded("base"));
  EXPECT_FALSE(folder_.Dependencies("a"));
}

TEST_F(BundleFolderTest, LoadsInTheBackground) {
  Put("base", {});
  Put("walls.001", {"base"});
  BundleRequest request = folder_.LoadAsync("walls.001");
  BundleRequest missing = folder_.LoadAsync("absent");
  request.Wait();
  missing.Wait();
  ASSERT_TRUE(request.IsDone());
  ASSERT_TRUE(request.Result());
  EXPECT_EQ(request.Result()->Name(), "walls.001");
  EXPECT_TRUE(request.Operation()->succeeded());
  EXPECT_EQ(request.Progress(), 1.0f);
  EXPECT_TRUE(folder_.Loaded("base"));

  EXPECT_TRUE(missing.IsDone());
  EXPECT_FALSE(missing.Result());
  EXPECT_FALSE(missing.Operation()->succeeded());
  EXPECT_THAT(missing.Error(), HasSubstr("bundle 'absent': no file"));
}

TEST_F(BundleFolderTest, ARequestMayOutliveItsFolder) {
  Put("base", {});
  BundleRequest request = [&] {
    BundleFolder temporary(dir_.Path());
    return temporary.LoadAsync("base");
  }();
  request.Wait();
  ASSERT_TRUE(request.Result());
}

}  // namespace
}  // namespace burrow
