// One-line console diagnostics. Game logic logs and goes on; nothing here throws.
#pragma once

#include <fmt/format.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::log {

enum class Level { INFO, NOTICE, WARN, ERROR };

void write(Level level, std::string_view line);
// The console line a write makes when no sink is set, on stderr: "NOTICE: ", "WARNING: " or
// "ERROR: " before the text; an info line as it is.
void printToConsole(Level level, std::string_view line);

// Text from outside made fit for a console line: control characters (a terminal's escapes, line
// breaks) as "?", cut to `maxBytes` with "..." after it.
inline constexpr std::size_t EXCERPT_BYTES = 200;
std::string excerpt(std::string_view text, std::size_t maxBytes = EXCERPT_BYTES);

using Sink = void (*)(Level, std::string_view);
// Tests capture what was logged instead of printing it; nullptr restores the console.
void setSink(Sink sink);

template <class... Args>
void info(fmt::format_string<Args...> format, Args&&... args) {
  write(Level::INFO, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void notice(fmt::format_string<Args...> format, Args&&... args) {
  write(Level::NOTICE, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void warn(fmt::format_string<Args...> format, Args&&... args) {
  write(Level::WARN, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void error(fmt::format_string<Args...> format, Args&&... args) {
  write(Level::ERROR, fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace engine::log
