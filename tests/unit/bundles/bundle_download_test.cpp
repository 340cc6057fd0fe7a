#include "platform/bundles/bundle_download.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "loopback_http_server.h"
#include "platform/engine/log.h"
#include "test_zip.h"

namespace burrow {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

std::string AsText(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

class BundleDownloadTest : public ::testing::Test {
 protected:
  BundleDownloadTest() {
    log::SetConsoleEnabled(false);
    options_.max_bytes = 4000;
    options_.timeout = std::chrono::milliseconds(5000);
  }
  ~BundleDownloadTest() override { log::SetConsoleEnabled(true); }

  BundleRequest Fetch(std::string_view path) {
    BundleRequest request = DownloadBundle(server_.Url(path), options_);
    request.Wait();
    return request;
  }

  test::LoopbackHttpServer server_;
  DownloadOptions options_;
  log::LogCapture capture_;
};

TEST_F(BundleDownloadTest, AGoodDownloadIsABundle) {
  server_.Serve("/cube_wall.001",
                {.body = AsText(test::MakeBundleZip("cube_wall.001", {"walls.001"}, {{"CubeWall.json", "{}"}}))});
  const BundleRequest request = Fetch("/cube_wall.001");
  ASSERT_TRUE(request.Result()) << request.Error();
  EXPECT_EQ(request.Result()->Name(), "cube_wall.001");
  EXPECT_THAT(request.Result()->Dependencies(), ElementsAre("walls.001"));
  EXPECT_TRUE(request.Result()->Find("CubeWall"));
  EXPECT_TRUE(request.Operation()->succeeded());
  EXPECT_EQ(request.Error(), "");
  EXPECT_THAT(capture_.Lines(), ElementsAre("[info] downloaded bundle 'cube_wall.001' (1 files) from " +
                                            server_.Url("/cube_wall.001")));
}

TEST_F(BundleDownloadTest, ABadDownloadIsAnErrorLineAndNoBundle) {
  const std::string bundle = AsText(test::MakeBundleZip("b", {}, {{"a.json", std::string(500, 'a'), true}}));
  const std::string big(5000, 'x');
  server_.Serve("/truncated", {.body = bundle.substr(0, bundle.size() / 2), .announced_length = bundle.size()});
  server_.Serve("/announced-too-big", {.body = big});
  server_.Serve("/too-big", {.body = big, .close_delimited = true});
  server_.Serve("/server-error", {.status = 500, .body = bundle});
  server_.Serve("/not-a-zip", {.body = "<html>hello</html>"});
  server_.Serve("/no-manifest", {.body = AsText(test::MakeZip({{"a.json", "{}"}}))});

  struct Case {
    std::string path;
    std::string why;
  };
  const std::vector<Case> cases{
      {"/missing", "HTTP status 404"},
      {"/server-error", "HTTP status 500"},
      {"/truncated", "the connection closed after " + std::to_string(bundle.size() / 2) + " of " +
                         std::to_string(bundle.size()) + " bytes"},
      {"/announced-too-big", "the response announces 5000 bytes, over the limit of 4000"},
      {"/too-big", "the response is larger than the limit of 4000 bytes"},
      {"/not-a-zip", "not a readable zip archive (Not a zip archive)"},
      {"/no-manifest", "no bundle.json manifest"},
  };
  for (const auto& c : cases) {
    capture_.Clear();
    const BundleRequest request = Fetch(c.path);
    const std::string error = "bundle download " + server_.Url(c.path) + ": " + c.why;
    EXPECT_TRUE(request.IsDone()) << c.path;
    EXPECT_FALSE(request.Result()) << c.path;
    EXPECT_FALSE(request.Operation()->succeeded()) << c.path;
    EXPECT_EQ(request.Error(), error);
    EXPECT_THAT(capture_.Lines(), ElementsAre("[error] " + error));
  }
}

TEST_F(BundleDownloadTest, OnlyHttpAndNoCredentialsInTheLog) {
  const std::string url = "http://player:secret@127.0.0.1:" + server_.Url("").substr(17) + "/missing?token=abc#x";
  BundleRequest request = DownloadBundle(url, options_);
  request.Wait();
  EXPECT_EQ(request.Error(), "bundle download " + server_.Url("/missing") + ": HTTP status 404");
  for (const auto& line : capture_.Lines()) {
    EXPECT_THAT(line, Not(HasSubstr("secret")));
    EXPECT_THAT(line, Not(HasSubstr("token")));
  }

  for (const std::string bad : {"file:///etc/passwd", "ftp://127.0.0.1/b", "not a url"}) {
    BundleRequest refused = DownloadBundle(bad, options_);
    refused.Wait();
    EXPECT_FALSE(refused.Result()) << bad;
    EXPECT_THAT(refused.Error(), HasSubstr("only http and https URLs are allowed")) << bad;
  }
}

TEST_F(BundleDownloadTest, DroppingARunningDownloadCancelsIt) {
  // The server sends part of the body and holds the connection: only a cancel ends the transfer.
  server_.Serve("/stalled", {.body = "PK", .announced_length = 3000, .stall = true});
  {
    BundleRequest request = DownloadBundle(server_.Url("/stalled"), options_);
    EXPECT_FALSE(request.IsDone());
  }  // must return well before the 5 s timeout; a hang here fails the test by its timeout
  EXPECT_TRUE(capture_.Matching("[error]").empty()) << "a cancel is not an error";
}

}  // namespace
}  // namespace burrow
