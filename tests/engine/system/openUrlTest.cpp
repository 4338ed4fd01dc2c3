/*
 * Checks the way from an address to a started program: isOpenableUrl decides, openUrl builds the
 * argument list and hands it to a launcher, and spawnDetached starts a program. The openUrl tests
 * pass their own launcher, so no browser starts.
 */
#include "engine/system/openUrl.hpp"

#include "engine/system/spawnDetached.hpp"
#include "support/logCapture.hpp"

#include <gtest/gtest.h>

namespace {

TEST(openUrl, onlyHttpAndHttpsAddressesWithAHostOpen) {
  struct Case {
    const char* url;
    bool opens;
  };
  constexpr Case CASES[] = {
      {"http://example.com", true},
      {"https://example.com/web/players/me?lang=en#top", true},
      {"HTTPS://Example.com:8443/", true},
      {"https://user@example.com/", true},
      {"http://[::1]:8080/", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"", false},
      {"http", false},
      {"http:", false},
      {"http://", false},
      {"http:///path", false},
      {"http://user@/path", false},
      {"http://:80/", false},
      {"http://[]/", false},
      {"http:example.com", false},
      {"mailto:someone@example.com", false},
      {"ftp://example.com/", false},
      {"-http://example.com", false},
      {"http://exa mple.com/", false},
      {"https://example.com/\n--help", false},
  };
  for (const auto& c : CASES) EXPECT_EQ(engine::system::isOpenableUrl(c.url), c.opens) << c.url;
}

TEST(openUrl, aRefusedAddressStartsNothingAndLogsOneLine) {
  const testing_support::LogCapture log;
  int launches = 0;
  // Counts its calls and reports success, so a false result below comes from openUrl itself.
  const engine::system::Launcher launch = [&](const std::vector<std::string>&) { return ++launches > 0; };
  EXPECT_FALSE(engine::system::openUrl("javascript:alert(1)", launch));
  EXPECT_FALSE(engine::system::openUrl("file:///etc/passwd", launch));
  EXPECT_EQ(launches, 0);
  EXPECT_EQ(log.captured().size(), 2u);
}

TEST(openUrl, theAddressIsTheOpenersOneArgumentWhateverItHolds) {
  // Full of characters that a shell would act on, to show that they arrive unchanged.
  const std::string url = "https://example.com/a?q=$(reboot);x&y=`id`|z'\"";
  std::vector<std::string> argv;
  EXPECT_TRUE(engine::system::openUrl(url, [&](const std::vector<std::string>& given) {
    argv = given;
    return true;
  }));
  // Exactly two elements: the address is neither split nor quoted.
  EXPECT_EQ(argv, (std::vector<std::string>{"xdg-open", url}));
}

TEST(spawnDetached, startsProgramsWithoutAShell) {
  const testing_support::LogCapture log;
  // The program "true" ignores its arguments and succeeds. Only a shell would read the second
  // string as another command.
  EXPECT_TRUE(engine::system::spawnDetached({"true", "; rm -rf /nonexistent"}));
  EXPECT_FALSE(engine::system::spawnDetached({"quorzel-no-such-program"}));
  EXPECT_FALSE(engine::system::spawnDetached({}));
}

}  // namespace
