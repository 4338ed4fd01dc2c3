// Captures engine log lines for the lifetime of the object.
#pragma once

#include "engine/core/log.hpp"

#include <string>
#include <vector>

namespace testing_support {

class LogCapture {
 public:
  LogCapture() {
    lines().clear();
    // The sink captures nothing, so lines go to static storage that all objects share. Use one at
    // a time: a second would clear the first one's lines.
    engine::log::setSink([](engine::log::Level, std::string_view line) {
      lines().emplace_back(line);
    });
  }
  // Removes the sink without restoring an earlier one; the captured lines stay until the next
  // object clears them.
  ~LogCapture() { engine::log::setSink(nullptr); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& captured() const { return lines(); }
  std::size_t countContaining(std::string_view text) const {
    std::size_t n = 0;
    for (const auto& line : lines()) n += line.find(text) != std::string::npos;
    return n;
  }

 private:
  static std::vector<std::string>& lines() {
    static std::vector<std::string> captured;
    return captured;
  }
};

}  // namespace testing_support
