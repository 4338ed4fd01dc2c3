/*
 * Checks the prefix printToConsole puts before a line at each level, and how excerpt cleans and
 * shortens text without splitting a UTF-8 character.
 */
#include "engine/core/log.hpp"
#include "support/tempFolder.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// What printToConsole writes on stderr, read back from a file put in its place.
std::string consoleLine(engine::log::Level level, std::string_view line) {
  const testing_support::TempFolder folder;
  const auto file = folder.path() / "stderr";
  // Empties the buffer first, or text already waiting there could end up in the file.
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  const int out = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  dup2(out, STDERR_FILENO);
  close(out);
  engine::log::printToConsole(level, line);
  // Must come before stderr is put back, or buffered output would miss the file and the result
  // would lack it.
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(log, consoleLinesCarryTheirLevelsPrefix) {
  using engine::log::Level;
  const std::pair<Level, std::string> cases[] = {{Level::INFO, "x\n"},
                                                 {Level::NOTICE, "NOTICE: x\n"},
                                                 {Level::WARN, "WARNING: x\n"},
                                                 {Level::ERROR, "ERROR: x\n"}};
  for (const auto& [level, printed] : cases) EXPECT_EQ(consoleLine(level, "x"), printed);
}

TEST(log, anExcerptHasNoControlCharactersAndIsCut) {
  // Each control byte becomes its own question mark, so the \r\n pair gives two.
  EXPECT_EQ(engine::log::excerpt("bad\x1b[2J\r\ntoken\x7f"), "bad?[2J??token?");
  EXPECT_EQ(engine::log::excerpt(std::string(100000, 'x')), std::string(engine::log::EXCERPT_BYTES, 'x') + "...");
  EXPECT_EQ(engine::log::excerpt("caf\xc3\xa9"), "caf\xc3\xa9");
  // The last character takes two bytes, the third and fourth; a cut at 3 would keep half of it, so
  // both go.
  EXPECT_EQ(engine::log::excerpt("ab\xc3\xa9", 3), "ab...") << "no half character";
}

}  // namespace
