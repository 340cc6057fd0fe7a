#include "platform/bundles/bundle_manifest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace burrow {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(BundleManifest, ReadsNameAndDependenciesInOrder) {
  std::string error;
  const auto manifest = ParseBundleManifest(
      R"({"name": "cube_wall.001", "dependencies": ["walls.001", "materials-2"]})", error);
  ASSERT_TRUE(manifest) << error;
  EXPECT_EQ(manifest->name, "cube_wall.001");
  EXPECT_THAT(manifest->dependencies, ElementsAre("walls.001", "materials-2"));

  const auto leaf = ParseBundleManifest(R"({"name": "walls.001"})", error);
  ASSERT_TRUE(leaf) << error;
  EXPECT_THAT(leaf->dependencies, IsEmpty());
}

struct BadManifest {
  const char* text;
  const char* error;
};

class BundleManifestRejects : public ::testing::TestWithParam<BadManifest> {};

TEST_P(BundleManifestRejects, NamingWhereAndWhy) {
  std::string error;
  EXPECT_FALSE(ParseBundleManifest(GetParam().text, error));
  EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BundleManifestRejects,
    ::testing::Values(
        BadManifest{R"({"name": "a",)", "not valid JSON"},
        BadManifest{R"(["a"])", "'/': expected an object"},
        BadManifest{R"({"dependencies": []})", "'/': missing \"name\""},
        BadManifest{R"({"name": 7})", "'/name': expected a bundle name"},
        // A dependency is also a file name in the bundle folder: it must not walk out of it.
        BadManifest{R"({"name": "../up"})", "'/name': expected a bundle name"},
        BadManifest{R"({"name": "a", "dependencies": "b"})", "'/dependencies': expected an array of bundle names"},
        BadManifest{R"({"name": "a", "dependencies": ["b", "sub/c"]})", "'/dependencies/1': expected a bundle name"},
        BadManifest{R"({"name": "a", "dependencies": [".hidden"]})", "'/dependencies/0': expected a bundle name"},
        BadManifest{R"({"name": "a", "dependencies": ["b", "b"]})", "'/dependencies/1': 'b' listed twice"},
        BadManifest{R"({"name": "a", "dependecies": ["b"]})", "'/dependecies': unknown key"}));

}  // namespace
}  // namespace burrow
