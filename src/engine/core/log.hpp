// One-line console diagnostics. Game logic logs and goes on; nothing here throws.
#pragma once

#include <fmt/format.h>

#include <string_view>

namespace engine::log {

enum class Level { INFO, NOTICE, WARN, ERROR };

void write(Level level, std::string_view line);
// The console line a write makes when no sink is set, on stderr: "NOTICE: ", "WARNING: " or
// "ERROR: " before the text; an info line as it is.
void printToConsole(Level level, std::string_view line);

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
