/*
 * Passes each line to the installed sink, or to stderr when there is none, and cuts text down to
 * printable excerpts.
 */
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
  // The precision bounds the read, because a string_view need not end in a null byte.
  std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(line.size()), line.data());
}

std::string excerpt(std::string_view text, std::size_t maxBytes) {
  const bool cut = text.size() > maxBytes;
  std::string out(text.substr(0, maxBytes));
  // Not halfway through a UTF-8 character.
  if (cut) {
    std::size_t lead = out.size();
    while (lead > 0 && (static_cast<unsigned char>(out[lead - 1]) & 0xC0) == 0x80) --lead;
    if (lead > 0) {
      const auto first = static_cast<unsigned char>(out[lead - 1]);
      // The lead byte tells how long the character should be. Cutting "abc€" to 4 bytes leaves one
      // of the sign's three, so it is dropped and the result is "abc...", longer than maxBytes
      // because the dots come on top.
      const std::size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
      if (out.size() - (lead - 1) < length) out.resize(lead - 1);
    }
  }
  for (char& c : out) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) c = '?';
  }
  if (cut) out += "...";
  return out;
}

void setSink(Sink sink) { currentSink = sink; }

}  // namespace engine::log
