/*
 * Checks that picture sizes are read from PNG and JPEG headers, and that absent, cut or foreign
 * files give an empty result instead of a size.
 */
#include "engine/display/pictureHeader.hpp"

#include "support/tempResources.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(pictureHeader, aPngGivesItsSizeFromItsHeader) {
  testing_support::TempResources resources;
  resources.writePng("gfx/wide.png", 300, 7);
  const auto size = engine::pngHeaderSize(resources.path() / "gfx/wide.png");
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, 300);
  EXPECT_EQ(size->height, 7);
}

TEST(pictureHeader, aJpegGivesItsSizeFromItsFrameHeader) {
  testing_support::TempResources resources;
  resources.writeJpeg("photo.jpg", 48, 20);
  const auto size = engine::jpegHeaderSize(resources.path() / "photo.jpg");
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, 48);
  EXPECT_EQ(size->height, 20);
  EXPECT_FALSE(engine::jpegHeaderSize(resources.path() / "absent.jpg"));
  // The explicit length of 10 keeps the zero byte inside the literal. The file stops within its
  // first segment, before any frame header that could give a size.
  resources.write("cut.jpg", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10));
  EXPECT_FALSE(engine::jpegHeaderSize(resources.path() / "cut.jpg"));
}

TEST(pictureHeader, otherAndDamagedFilesGiveNoHeaderSize) {
  testing_support::TempResources resources;
  resources.write("short.png", "\x89PNG");
  resources.write("text.png", "not a picture at all, only words here");
  // The 24 bytes reach just to the end of the height: the width is 0 and the height 5, so a
  // well-formed start alone is not enough.
  std::string zeroWidth("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\0\0\0\0\0\x05", 24);
  resources.write("zero.png", zeroWidth);
  for (const char* name : {"short.png", "text.png", "zero.png", "absent.png"}) {
    EXPECT_FALSE(engine::pngHeaderSize(resources.path() / name)) << name;
    EXPECT_FALSE(engine::pictureFileSize(resources.path() / name)) << name;
  }
}

}  // namespace
