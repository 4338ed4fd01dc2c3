/*
 * Checks how the device description is put together: a language code cut from a locale name, and
 * an installation identifier kept in a file. Temporary folders and scoped environment variables
 * stand in for the user's configuration, so identifiers are created, read again and replaced
 * there.
 */
#include "engine/system/deviceInfo.hpp"

#include "engine/system/installationId.hpp"
#include "support/tempFolder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

using testing_support::ScopedEnv;
using testing_support::TempFolder;

TEST(deviceInfo, languageComesFromTheLocaleName) {
  struct Case {
    const char* locale;
    const char* language;
  };
  // The language is the part before "_", "." or "@", in lower case: "EN_us.utf8" gives "en". Names
  // without a usable language, such as "C", "" and "../x", fall back to "en".
  constexpr Case CASES[] = {
      {"fr_FR.UTF-8", "fr"}, {"pt_BR", "pt"}, {"de_DE@euro", "de"}, {"ja", "ja"},
      {"EN_us.utf8", "en"}, {"C", "en"},    {"C.UTF-8", "en"},     {"POSIX", "en"},
      {"", "en"},           {"../x", "en"},
  };
  for (const auto& c : CASES) EXPECT_EQ(engine::system::languageOf(c.locale), c.language) << c.locale;
}

TEST(deviceInfo, theInstallationIdIsStableAndPrivate) {
  const TempFolder folder;
  const auto first = engine::system::installationId(folder.path() / "quorzel");
  const auto second = engine::system::installationId(folder.path() / "quorzel");
  EXPECT_EQ(first, second);
  // A UUID in text form has 32 hex digits and 4 hyphens. Its version digit follows 8 + 1 + 4 + 1
  // characters, hence index 14.
  EXPECT_EQ(first.size(), 36u);
  EXPECT_EQ(first[14], '4') << "a random (version 4) UUID";

  const auto file = folder.path() / "quorzel" / "installation-id";
  // The mask drops the special bits, leaving read and write for the owner alone.
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::status(folder.path() / "quorzel").permissions() & fs::perms::all, fs::perms::owner_all);

  const TempFolder other;
  EXPECT_NE(engine::system::installationId(other.path()), first);
}

TEST(deviceInfo, aDamagedIdentifierFileIsReplaced) {
  const TempFolder folder;
  // The unusable text must be replaced on disk too, which the second call below proves by
  // returning the same identifier.
  folder.write("installation-id", "not-an-id\n");
  const auto replaced = engine::system::installationId(folder.path());
  EXPECT_EQ(replaced.size(), 36u);
  EXPECT_EQ(engine::system::installationId(folder.path()), replaced);
}

TEST(deviceInfo, describesThisMachine) {
  const TempFolder folder;
  // Set before deviceInfo() runs, so that the identifier file lands in the temporary folder.
  const ScopedEnv config("XDG_CONFIG_HOME", folder.path().string());
  const ScopedEnv lang("LANG", "it_IT.UTF-8");
  const auto info = engine::system::deviceInfo();
  EXPECT_EQ(info.platformName, "Linux");
  EXPECT_EQ(info.language, "it");
  EXPECT_FALSE(info.model.empty());
  EXPECT_FALSE(info.name.empty());
  EXPECT_TRUE(fs::exists(folder.path() / "quorzel" / "installation-id"));
  EXPECT_EQ(engine::system::deviceInfo().identifier, info.identifier);
}

}  // namespace
