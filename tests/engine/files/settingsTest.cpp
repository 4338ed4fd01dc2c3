/*
 * Looks settings up and checks which source answers: an environment variable named after the
 * setting comes before settings.json in the quorzel folder under XDG_CONFIG_HOME, and an empty
 * string stands for no usable value. The lookup tests point XDG_CONFIG_HOME at a temporary folder
 * before they call setting(), so the settings of the machine play no part. LogCapture then counts
 * the warnings and searches them for values that must stay out of the log.
 */
#include "engine/files/settings.hpp"

#include "support/logCapture.hpp"
#include "support/tempFolder.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sys/stat.h>

namespace {

using testing_support::ScopedEnv;

TEST(settings, variableNamesAreUpperSnakeCase) {
  EXPECT_EQ(engine::files::settingVariable("clientSecret"), "QUORZEL_CLIENT_SECRET");
  EXPECT_EQ(engine::files::settingVariable("scoreServiceHost"), "QUORZEL_SCORE_SERVICE_HOST");
  // A digit stays with the word before it, and the next capital starts a new one: ad2Id gives AD2
  // and ID.
  EXPECT_EQ(engine::files::settingVariable("ad2Id"), "QUORZEL_AD2_ID");
  EXPECT_EQ(engine::files::settingVariable("SHARE_LINK"), "QUORZEL_SHARE_LINK");
  EXPECT_EQ(engine::files::settingVariable("web.url"), "QUORZEL_WEB_URL");
}

TEST(settings, theEnvironmentWinsOverTheFileAndNothingIsEmpty) {
  testing_support::TempFolder temp;
  temp.write("quorzel/settings.json",
             R"({"clientId": "from-file", "clientSecret": "file-secret", "port": 8080,
                 "nothing": null, "nested": {"a": 1}})");
  const ScopedEnv config("XDG_CONFIG_HOME", temp.path().string());
  const ScopedEnv secret("QUORZEL_CLIENT_SECRET", "env-secret");
  const ScopedEnv noHost("QUORZEL_SCORE_SERVICE_HOST", std::nullopt);
  const ScopedEnv noId("QUORZEL_CLIENT_ID", std::nullopt);

  const testing_support::LogCapture log;
  EXPECT_EQ(engine::files::setting("clientId"), "from-file");
  EXPECT_EQ(engine::files::setting("clientSecret"), "env-secret");
  EXPECT_EQ(engine::files::setting("port"), "8080");
  // Null in the file and a name absent from it both give an empty string without a warning: the
  // single message counted below is for the nested object.
  EXPECT_EQ(engine::files::setting("nothing"), "");
  EXPECT_EQ(engine::files::setting("scoreServiceHost"), "");
  EXPECT_EQ(engine::files::setting("nested"), "");
  EXPECT_EQ(log.captured().size(), 1u);  // the object, named without its content
  // Both values, file-secret and env-secret, contain this lower-case word, so one search covers
  // them.
  EXPECT_EQ(log.countContaining("secret"), 0u);
}

TEST(settings, aMalformedFileGivesEmptySettingsAndNeverQuotesIt) {
  testing_support::TempFolder temp;
  // The value has no quotes, so parsing fails right at it, where a parser's own error text might
  // repeat it.
  temp.write("quorzel/settings.json", R"({"clientSecret": hunter2})");
  const ScopedEnv config("XDG_CONFIG_HOME", temp.path().string());
  const ScopedEnv noSecret("QUORZEL_CLIENT_SECRET", std::nullopt);

  const testing_support::LogCapture log;
  EXPECT_EQ(engine::files::setting("clientSecret"), "");
  EXPECT_EQ(log.captured().size(), 1u);
  EXPECT_EQ(log.countContaining("settings.json"), 1u);
  EXPECT_EQ(log.countContaining("hunter2"), 0u);
}

// Start-up asks for a dozen settings: the file is read once, and a bad one warns once.
TEST(settings, theFileIsReadOnceAndABadOneWarnsOnce) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
  };
  // The FIFO has no writer, so a plain blocking open for reading would hang here. The large file
  // is valid JSON of 2 << 20 = 2,097,152 spaces between two brackets.
  const Case cases[] = {
      {"malformed", [](const auto& file) { std::ofstream(file) << "{"; }},
      {"not an object", [](const auto& file) { std::ofstream(file) << "[1]"; }},
      {"a FIFO", [](const auto& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
      {"a folder", [](const auto& file) { std::filesystem::create_directory(file); }},
      {"too large", [](const auto& file) { std::ofstream(file) << "[" << std::string(2 << 20, ' ') << "]"; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case gives a new path, which must be read and warned about afresh,
    // whatever was remembered for the path before.
    testing_support::TempFolder temp;
    std::filesystem::create_directories(temp.path() / "quorzel");
    c.make(temp.path() / "quorzel" / "settings.json");
    const ScopedEnv config("XDG_CONFIG_HOME", temp.path().string());
    const ScopedEnv noId("QUORZEL_CLIENT_ID", std::nullopt);
    const testing_support::LogCapture log;
    for (int i = 0; i < 12; ++i) EXPECT_EQ(engine::files::setting("clientId"), "");
    EXPECT_EQ(log.captured().size(), 1u);
    EXPECT_EQ(log.countContaining("settings.json"), 1u);
  }

  testing_support::TempFolder temp;
  const auto file = temp.write("quorzel/settings.json", R"({"clientId": "first"})");
  const ScopedEnv config("XDG_CONFIG_HOME", temp.path().string());
  const ScopedEnv noId("QUORZEL_CLIENT_ID", std::nullopt);
  EXPECT_EQ(engine::files::setting("clientId"), "first");
  // The temporary stream closes at the end of this statement, so the new content is in the file
  // before the next lookup, which must still give the first value.
  std::ofstream(file) << R"({"clientId": "second"})";
  EXPECT_EQ(engine::files::setting("clientId"), "first");
}

}  // namespace
