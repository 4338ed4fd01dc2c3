// The quorzel program.
#include "app/startup.hpp"
#include "core/context.hpp"
#include "core/levelIds.hpp"
#include "engine/app/app.hpp"
#include "engine/core/log.hpp"
#include "engine/files/folders.hpp"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

struct Options {
  bool headless = false;
  std::optional<std::uint64_t> frames;
  std::optional<std::string> screenshot;
  std::optional<std::string> dataDir;
  std::optional<std::string> level;  // "W-L": straight into that level
};

void usage() {
  std::fprintf(stderr,
               "usage: quorzel [--headless] [--frames N] [--screenshot FILE.png] [--data-dir DIR] [--level W-L]\n");
}

// Gives nothing for an unknown option, a missing value or a bad one, and main then prints the
// usage. An option given twice keeps its last value.
std::optional<Options> parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--frames" && hasValue) {
      const std::string_view value = argv[++i];
      std::uint64_t frames = 0;
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), frames);
      // from_chars stops at the first character that is not a digit, so "60x" yields 60 with end
      // short of the text's end and is refused. Empty, negative and too large values set error.
      if (error != std::errc{} || end != value.data() + value.size()) return std::nullopt;
      options.frames = frames;
    } else if (arg == "--screenshot" && hasValue) {
      options.screenshot = argv[++i];
    } else if (arg == "--data-dir" && hasValue) {
      options.dataDir = argv[++i];
    } else if (arg == "--level" && hasValue && game::isCatalogueLevelId(argv[i + 1])) {
      options.level = argv[++i];
    } else {
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace

// Returns 2 for bad arguments, 1 when startup, the screenshot or an exception fails the run, and 0
// otherwise.
int main(int argc, char** argv) {
  const auto options = parse(argc, argv);
  if (!options) {
    usage();
    return 2;
  }
  // Set before the context exists, so storage opened later finds the chosen folder.
  if (options->dataDir) engine::files::setDocumentsFolder(*options->dataDir);
  try {
    engine::App app({.headless = options->headless});
    game::Context context(app);
    game::Startup startup(context);
    if (!startup.run({.debugLevel = options->level})) return 1;
    app.run(options->frames);
    // Taken after the run but inside the try block, while app still stands.
    if (options->screenshot && !app.screenshot(*options->screenshot)) return 1;
  } catch (const std::exception& e) {
    engine::log::error("{}", e.what());
    return 1;
  }
  return 0;
}
