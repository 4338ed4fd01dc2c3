#include "engine/files/settings.hpp"

#include "engine/core/log.hpp"
#include "support/tempFolder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::ScopedEnv;

std::vector<std::string> logged;
void capture(engine::log::Level, std::string_view line) { logged.emplace_back(line); }

TEST(settings, variableNamesAreUpperSnakeCase) {
  EXPECT_EQ(engine::files::settingVariable("clientSecret"), "QUORZEL_CLIENT_SECRET");
  EXPECT_EQ(engine::files::settingVariable("scoreServiceHost"), "QUORZEL_SCORE_SERVICE_HOST");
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

  logged.clear();
  engine::log::setSink(capture);
  EXPECT_EQ(engine::files::setting("clientId"), "from-file");
  EXPECT_EQ(engine::files::setting("clientSecret"), "env-secret");
  EXPECT_EQ(engine::files::setting("port"), "8080");
  EXPECT_EQ(engine::files::setting("nothing"), "");
  EXPECT_EQ(engine::files::setting("scoreServiceHost"), "");
  EXPECT_EQ(engine::files::setting("nested"), "");
  engine::log::setSink(nullptr);
  EXPECT_EQ(logged.size(), 1u);  // the object, named without its content
  for (const auto& line : logged) EXPECT_EQ(line.find("secret"), std::string::npos) << line;
}

TEST(settings, aMalformedFileGivesEmptySettingsAndNeverQuotesIt) {
  testing_support::TempFolder temp;
  temp.write("quorzel/settings.json", R"({"clientSecret": hunter2})");
  const ScopedEnv config("XDG_CONFIG_HOME", temp.path().string());
  const ScopedEnv noSecret("QUORZEL_CLIENT_SECRET", std::nullopt);

  logged.clear();
  engine::log::setSink(capture);
  EXPECT_EQ(engine::files::setting("clientSecret"), "");
  engine::log::setSink(nullptr);
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("settings.json"), std::string::npos) << logged[0];
  EXPECT_EQ(logged[0].find("hunter2"), std::string::npos) << logged[0];
}

}  // namespace
