// The test program: SDL runs without a display, a sound card or a GPU, however it is started,
// and the user's own settings, save file and caches stay out of it: the program reads and
// writes a throw-away home of its own, without any QUORZEL_ variable of the user's.
#include "support/tempFolder.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

void clearSettingVariables() {
  std::vector<std::string> names;
  for (char** entry = environ; *entry; ++entry) {
    const std::string variable = *entry;
    if (variable.starts_with("QUORZEL_")) names.push_back(variable.substr(0, variable.find('=')));
  }
  for (const auto& name : names) unsetenv(name.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_RENDER_DRIVER", "software", 0);
  testing::InitGoogleTest(&argc, argv);
  const testing_support::TempFolder home;
  setenv("XDG_CONFIG_HOME", (home.path() / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (home.path() / "data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (home.path() / "cache").c_str(), 1);
  clearSettingVariables();
  return RUN_ALL_TESTS();
}
