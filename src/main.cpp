// The quorzel program.
#include "engine/app/app.hpp"
#include "engine/core/log.hpp"
#include "engine/display/shapes.hpp"
#include "engine/display/text.hpp"
#include "engine/files/folders.hpp"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

// Frames and screenshot stay empty unless asked for, so main can tell "not given" from a value
// such as 0 frames.
struct Options {
  bool headless = false;
  std::optional<std::uint64_t> frames;
  std::optional<std::string> screenshot;
  std::optional<std::string> dataDir;
};

void usage() {
  std::fprintf(stderr,
               "usage: quorzel [--headless] [--frames N] [--screenshot FILE.png] [--data-dir DIR]\n");
}

// Returns nothing for an unknown argument or a malformed number, and main then prints the usage.
// An option given twice keeps its last value.
std::optional<Options> parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // An option that needs a value but stands last fails this test, falls through to the final
    // branch and is refused.
    const bool hasValue = i + 1 < argc;
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--frames" && hasValue) {
      const std::string_view value = argv[++i];
      std::uint64_t frames = 0;
      // The whole text has to be a number: "12x" stops at the x and is refused, as are an empty
      // value, "-1" and a number too large for 64 bits.
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), frames);
      if (error != std::errc{} || end != value.data() + value.size()) return std::nullopt;
      options.frames = frames;
    } else if (arg == "--screenshot" && hasValue) {
      options.screenshot = argv[++i];
    } else if (arg == "--data-dir" && hasValue) {
      options.dataDir = argv[++i];
    } else {
      return std::nullopt;
    }
  }
  return options;
}

// Until the game's screens exist, a placeholder shows that the window and the loop run.
void showPlaceholder(engine::App& app) {
  auto& group = app.stage().scenes().emplace<engine::Group>();
  auto& background = group.emplace<engine::Rect>(engine::CONTENT_WIDTH, engine::CONTENT_HEIGHT);
  background.setAnchor(0, 0);
  background.fill = engine::Color::rgb255(32, 48, 96);
  auto& title = group.emplace<engine::Text>("Quorzel", "Neuropol", 40);
  title.setPosition(engine::CONTENT_WIDTH / 2, engine::CONTENT_HEIGHT / 2);
}

}  // namespace

// Exit codes: 2 for bad arguments, 1 for an exception or a screenshot that could not be made, 0
// otherwise.
int main(int argc, char** argv) {
  const auto options = parse(argc, argv);
  if (!options) {
    usage();
    return 2;
  }
  if (options->dataDir) engine::files::setDocumentsFolder(*options->dataDir);
  try {
    engine::App app({.headless = options->headless});
    showPlaceholder(app);
    app.run(options->frames);
    // Taken after the loop has ended, so the frame count decides what the picture shows.
    if (options->screenshot && !app.screenshot(*options->screenshot)) return 1;
  } catch (const std::exception& e) {
    engine::log::error("{}", e.what());
    return 1;
  }
  return 0;
}
