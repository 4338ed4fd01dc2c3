/*
 * Checks that loadFile answers bad input with an error that names the file and the reason. One
 * test varies the content, the other the kind and size of the file. Both finish with a load that
 * must succeed, so a loader that refused everything would fail them.
 */
#include "engine/json/jsonFile.hpp"

#include "support/tempFolder.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

namespace {

// nested(3) gives "[[[]]]". The depth becomes a string length, so it must not be negative.
std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Every kind of bad document is an error naming its file, never an exception or a crash, and
// the message never quotes what was read.
TEST(jsonFile, badDocumentsAreErrorsNamingTheFile) {
  struct Case {
    const char* name;
    std::string text;
    const char* why;
  };
  // 1e400 and -1e999 lie beyond the largest double, about 1.8e308. The words "secret" and "999"
  // are planted in the texts so that the checks below can tell whether a message quotes them.
  const Case cases[] = {
      {"a number too large for a double", R"({"x": 1e400})", "number"},
      {"a negative one", R"({"secret": [-1e999]})", "number"},
      {"nesting far deeper than any data", nested(20000), "nested deeper"},
      {"a broken document", R"({"x": secret)", "line 1"},
  };
  testing_support::TempFolder temp;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = temp.write("doc.json", c.text);
    const auto result = engine::json::loadFile(file);
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().find(file.string()), std::string::npos) << result.error();
    EXPECT_NE(result.error().find(c.why), std::string::npos) << result.error();
    EXPECT_EQ(result.error().find("secret"), std::string::npos) << result.error();
    EXPECT_EQ(result.error().find("999"), std::string::npos) << result.error();
    // The message has to stay on one line, whatever line breaks the parser's own text may bring.
    EXPECT_EQ(result.error().find('\n'), std::string::npos) << result.error();
  }
  EXPECT_TRUE(engine::json::loadFile(temp.write("ok.json", nested(100))));
}

// Only regular files of a sane size are read: a FIFO would block the reader for ever.
TEST(jsonFile, onlyRegularFilesOfASaneSizeAreRead) {
  testing_support::TempFolder temp;
  const auto fifo = temp.path() / "fifo.json";
  // With no writer at the other end, an ordinary open for reading would wait here, so the kind of
  // file has to be settled without such a wait.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // 2002 bytes of valid JSON, nearly all of it spaces: too large for the limit of 1000 below, fine
  // for the 4000 at the end. Only the limit makes the difference.
  const auto big = temp.write("big.json", "[" + std::string(2000, ' ') + "]");
  struct Case {
    std::filesystem::path file;
    std::size_t maxBytes;
    const char* why;
  };
  // A size limit alone would not do: /dev/zero never ends, and neither it nor a FIFO has a size
  // that tells how much can be read.
  const Case cases[] = {
      {fifo, engine::json::MAX_FILE_BYTES, "not a regular file"},
      {temp.path(), engine::json::MAX_FILE_BYTES, "not a regular file"},
      {"/dev/zero", engine::json::MAX_FILE_BYTES, "not a regular file"},
      {big, 1000, "larger than"},
      {temp.path() / "missing.json", engine::json::MAX_FILE_BYTES, "cannot read"},
  };
  for (const auto& c : cases) {
    const auto result = engine::json::loadFile(c.file, c.maxBytes);
    ASSERT_FALSE(result) << c.file;
    EXPECT_NE(result.error().find(c.file.string()), std::string::npos) << result.error();
    EXPECT_NE(result.error().find(c.why), std::string::npos) << result.error();
  }
  EXPECT_TRUE(engine::json::loadFile(big, 4000));
}

}  // namespace
