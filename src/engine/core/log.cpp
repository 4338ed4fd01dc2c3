#include "engine/core/log.hpp"

#include <cstdio>

namespace engine::log {
namespace {

Sink currentSink = nullptr;

const char* prefix(Level level) {
  switch (level) {
    case Level::INFO: return "";
    case Level::NOTICE: return "NOTICE: ";
    case Level::WARN: return "WARNING: ";
    case Level::ERROR: return "ERROR: ";
  }
  return "";
}

}  // namespace

void write(Level level, std::string_view line) {
  if (currentSink) {
    currentSink(level, line);
    return;
  }
  printToConsole(level, line);
}

void printToConsole(Level level, std::string_view line) {
  std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(line.size()), line.data());
}

void setSink(Sink sink) { currentSink = sink; }

}  // namespace engine::log
