/*
 * Checks how file names are confined to a folder, where the user's data, cache and config folders
 * lie, and how folders are created and listed. The environment variables and the documents
 * override are state shared by the whole process, so tests set variables through scoped helpers
 * and put the override back themselves. Real files live in temporary folders.
 */
#include "engine/files/folders.hpp"

#include "support/tempFolder.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

namespace {

using testing_support::ScopedEnv;
using testing_support::TempFolder;

// Keeps the nine permission bits. If stat fails, the test is marked failed and the zeroed status
// gives 0.
mode_t modeOf(const std::filesystem::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 0777;
}

TEST(folders, joinInsideNeverLeavesTheFolder) {
  const std::filesystem::path folder = "/data/res";
  const struct {
    const char* name;
    const char* joined;  // nullptr: refused
  } cases[] = {
      {"gfx/level.png", "/data/res/gfx/level.png"},
      {"./gfx/../sfx/pop.ogg", "/data/res/sfx/pop.ogg"},
      {"a/../b", "/data/res/b"},
      {"../x", nullptr},
      {"/etc/passwd", nullptr},
      {"a/../../b", nullptr},
      {"a/b/../../../c", nullptr},
      {"..", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    const auto joined = engine::files::joinInside(folder, c.name);
    if (c.joined) {
      ASSERT_TRUE(joined) << c.name;
      EXPECT_EQ(*joined, c.joined) << c.name;
    } else {
      EXPECT_EQ(joined, std::nullopt) << c.name;
    }
  }
}

TEST(folders, userFoldersFollowXdgAndFallBackToHome) {
  TempFolder temp;
  const auto home = temp.path() / "home";
  const auto xdg = temp.path() / "xdg";
  using Folder = std::function<engine::Result<std::filesystem::path>()>;
  // An unset, empty or relative variable falls back to the home folder. The config folder is only
  // named, while the other two are also created.
  const struct {
    const char* variable;
    std::optional<std::string> value;
    Folder folder;
    std::filesystem::path expected;
    bool created;
  } cases[] = {
      {"XDG_DATA_HOME", xdg.string(), engine::files::documentsFolder, xdg / "quorzel", true},
      {"XDG_DATA_HOME", std::nullopt, engine::files::documentsFolder,
       home / ".local/share/quorzel", true},
      {"XDG_DATA_HOME", "", engine::files::documentsFolder, home / ".local/share/quorzel", true},
      {"XDG_DATA_HOME", "relative/data", engine::files::documentsFolder,
       home / ".local/share/quorzel", true},
      {"XDG_CACHE_HOME", xdg.string(), engine::files::temporaryFolder, xdg / "quorzel/tmp", true},
      {"XDG_CACHE_HOME", std::nullopt, engine::files::temporaryFolder, home / ".cache/quorzel/tmp",
       true},
      {"XDG_CONFIG_HOME", xdg.string(), engine::files::configFolder, xdg / "quorzel", false},
      {"XDG_CONFIG_HOME", std::nullopt, engine::files::configFolder, home / ".config/quorzel",
       false},
  };
  const ScopedEnv homeVariable("HOME", home.string());
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.variable << "=" << c.value.value_or("(unset)"));
    // Both trees are removed before each case, so a folder found afterwards was made by this call
    // and not by an earlier row.
    std::filesystem::remove_all(home);
    std::filesystem::remove_all(xdg);
    const ScopedEnv variable(c.variable, c.value);
    const auto folder = c.folder();
    ASSERT_TRUE(folder) << folder.error();
    EXPECT_EQ(*folder, c.expected);
    EXPECT_EQ(std::filesystem::is_directory(c.expected), c.created);
    if (c.created) {
      // A created folder is open to its owner alone.
      EXPECT_EQ(modeOf(c.expected), 0700u);
    }
  }
}

TEST(folders, theDataDirOverridesTheDocumentsFolder) {
  TempFolder temp;
  const ScopedEnv data("XDG_DATA_HOME", (temp.path() / "xdg").string());
  // Neither level exists yet, so the override has to create both.
  const auto chosen = temp.path() / "chosen" / "saves";
  engine::files::setDocumentsFolder(chosen);
  const auto overridden = engine::files::documentsFolder();
  // The override is cleared before the assertions, because a failing ASSERT returns at once and
  // would leave it set for later tests.
  engine::files::setDocumentsFolder({});
  ASSERT_TRUE(overridden) << overridden.error();
  EXPECT_EQ(*overridden, chosen);
  EXPECT_EQ(modeOf(chosen), 0700u);
  EXPECT_EQ(*engine::files::documentsFolder(), temp.path() / "xdg" / "quorzel");
}

TEST(folders, aFileInTheWayOfAFolderIsAnError) {
  TempFolder temp;
  temp.write("blocked", "a file");
  // A regular file stands where a parent folder is needed, so creation fails, and the error text
  // names the path.
  const auto made = engine::files::makePrivateFolder(temp.path() / "blocked" / "inner");
  ASSERT_FALSE(made);
  EXPECT_NE(made.error().find("blocked"), std::string::npos) << made.error();
}

TEST(folders, listingGivesSortedNames) {
  TempFolder temp;
  temp.write("b.json", "{}");
  temp.write("a.json", "{}");
  temp.write("sub/c.json", "{}");
  const auto names = engine::files::listFolder(temp.path());
  ASSERT_TRUE(names) << names.error();
  // Names come sorted although b.json was written first, and sub is listed without its contents.
  EXPECT_EQ(*names, (std::vector<std::string>{"a.json", "b.json", "sub"}));
  // A missing folder is an error, which a caller can tell apart from an empty list.
  EXPECT_FALSE(engine::files::listFolder(temp.path() / "missing"));
}

}  // namespace
