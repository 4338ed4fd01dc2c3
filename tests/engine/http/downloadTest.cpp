/*
 * Downloads from a local server into a temporary folder and checks both the answer and what is on
 * disk afterwards. The helper download() sends one request, has settle() bring the answer to its
 * callback and returns it. A destination changes only when a successful answer arrived complete;
 * otherwise its former content stays, and no second file may remain beside it.
 */
#include "support/httpFixture.hpp"
#include "support/tempFolder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace {

using engine::http::ErrorKind;
using engine::http::Response;
using testing_support::Route;

std::string contentOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class DownloadTest : public testing_support::HttpFixture {
 protected:
  DownloadTest() {
    // The length of 9 keeps the zero byte and what follows; without it the string would end after
    // the 4 bytes before the zero.
    server.route("/avatar.png", Route{200, std::string("\x89PNG\0data", 9)});
  }
  Response download(const std::string& path, const std::filesystem::path& file) {
    std::optional<Response> answer;
    // The callback writes to a local variable by reference, so it has to run before this method
    // returns; settle() sees to that.
    client.download(get(server.url(path)), file, {}, [&](const Response& r) { answer = r; });
    settle();
    EXPECT_TRUE(answer.has_value());
    // A failed EXPECT does not leave the method, so a missing answer becomes a default Response
    // instead of a read from an empty optional.
    return answer.value_or(Response{});
  }

  // Only the destinations the test wrote: no temporary file is left behind.
  std::size_t filesInFolder() const {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                  std::filesystem::directory_iterator()));
  }

  // Must stay declared before folder, which is initialised from its path; members are initialised
  // in the order of declaration.
  const testing_support::TempFolder temporary;
  const std::filesystem::path folder = temporary.path();
};

TEST_F(DownloadTest, aCompleteAnswerIsStoredInTheFile) {
  const auto file = folder / "avatar.png";
  const Response answer = download("/avatar.png", file);
  EXPECT_EQ(answer.error, ErrorKind::NONE) << answer.errorMessage;
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.file, file);
  EXPECT_TRUE(answer.body.empty());
  EXPECT_EQ(contentOf(file), std::string("\x89PNG\0data", 9));
  EXPECT_EQ(filesInFolder(), 1u);
}

TEST_F(DownloadTest, aFailedDownloadKeepsWhatTheFileHad) {
  const auto file = temporary.write("avatar.png", "cached");
  struct Case {
    std::string path;
    ErrorKind error;
    long status;
  };
  // A 404 is a complete HTTP answer, so its error is NONE, yet its body must not replace the
  // cached file. A reset connection brings no status, hence 0.
  const Case cases[] = {{"/missing.png", ErrorKind::NONE, 404},
                        {"/reset", ErrorKind::CONNECTION_RESET, 0}};
  server.route("/reset", Route{200, "", {}, testing_support::Behaviour::RESET});
  for (const auto& c : cases) {
    const Response answer = download(c.path, file);
    EXPECT_EQ(answer.error, c.error) << c.path;
    EXPECT_EQ(answer.status, c.status) << c.path;
    EXPECT_FALSE(answer.file) << c.path;
    EXPECT_EQ(contentOf(file), "cached") << c.path;
    EXPECT_EQ(filesInFolder(), 1u) << c.path;
  }
}

TEST_F(DownloadTest, anAnswerLongerThanTheLimitIsCutOffAndNotStored) {
  const auto file = temporary.write("avatar.png", "cached");
  // 64 * 1024 = 65,536 bytes, far over the limit of 1000 set below.
  server.route("/huge.png", Route{200, std::string(64 * 1024, 'x')});
  auto request = get(server.url("/huge.png"));
  request.maxBodyBytes = 1000;
  std::optional<Response> answer;
  client.download(request, file, {}, [&](const Response& r) { answer = r; });
  settle();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->error, ErrorKind::TOO_LARGE);
  EXPECT_FALSE(answer->file);
  EXPECT_EQ(contentOf(file), "cached");
  EXPECT_EQ(filesInFolder(), 1u);
}

TEST_F(DownloadTest, aFolderThatDoesNotExistIsAFileError) {
  const Response answer = download("/avatar.png", folder / "absent" / "avatar.png");
  EXPECT_EQ(answer.error, ErrorKind::FILE);
  // The destination fails before anything is sent, so the server sees no request.
  EXPECT_TRUE(server.received().empty());
}

}  // namespace
