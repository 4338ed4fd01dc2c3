/*
 * Checks that engine::cachedSheet calls its reader again only when the descriptor or the atlas has
 * changed, and that a reader that throws leaves nothing in the cache. The tests write real files
 * to a temporary folder and count reader calls, so a cache hit shows as a count that stays put.
 */
#include "engine/sprite/sheetCache.hpp"

#include "engine/sprite/sheetDescriptor.hpp"
#include "support/tempFolder.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_support::TempFolder;

// A read that counts its calls and names the sheet after the descriptor's text.
struct CountingRead {
  std::filesystem::path descriptor;
  int calls = 0;
  engine::SpriteSheet operator()() {
    ++calls;
    engine::SpriteSheet sheet;
    // The byte size stands for the content: "{}" gives "2" and "{ }" gives "3", so the name tells
    // which version was read.
    sheet.module = std::to_string(std::filesystem::file_size(descriptor));
    return sheet;
  }
};

TEST(sheetCache, readsAFileOnceUntilItChanges) {
  const TempFolder folder;
  const engine::SheetFiles files{folder.write("sprites/a.json", "{}"), folder.write("sprites/a.png", "png")};
  CountingRead read{files.descriptor};
  // std::ref keeps the count in this one object; a copied reader would count in the copy.
  const auto call = [&] { return engine::cachedSheet(files, std::ref(read)); };

  EXPECT_EQ(call().module, "2");
  EXPECT_EQ(call().module, "2");
  EXPECT_EQ(read.calls, 1) << "the second load comes from the cache";

  folder.write("sprites/a.json", "{ }");
  EXPECT_EQ(call().module, "3");
  // Both rewrites change the length, 2 to 3 bytes and 3 to 11, so the files differ even if their
  // timestamps do not.
  folder.write("sprites/a.png", "a new atlas");
  call();
  EXPECT_EQ(read.calls, 3) << "a changed descriptor or atlas is read again";
}

TEST(sheetCache, keepsNothingOfAFailedRead) {
  const TempFolder folder;
  const engine::SheetFiles files{folder.write("sprites/b.json", "{}"), folder.write("sprites/b.png", "png")};
  int calls = 0;
  const auto failing = [&]() -> engine::SpriteSheet {
    ++calls;
    throw engine::SheetError("sprites/b.json: bad");
  };
  EXPECT_THROW(engine::cachedSheet(files, failing), engine::SheetError);
  EXPECT_THROW(engine::cachedSheet(files, failing), engine::SheetError);
  EXPECT_EQ(calls, 2) << "a bad sheet is reported at every load";

  const engine::SheetFiles missing{folder.path() / "sprites/none.json", files.atlas};
  EXPECT_THROW(engine::cachedSheet(missing, failing), engine::SheetError);
}

}  // namespace
