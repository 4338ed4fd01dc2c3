#include "engine/display/filePicture.hpp"

#include "support/logCapture.hpp"
#include "support/tempResources.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

constexpr engine::PictureLimits LIMITS{.maxBytes = 64 * 1024, .maxSide = 256};

TEST(filePicture, aPngWithinTheLimitsIsShownAtTheAskedSize) {
  testing_support::TempResources folder;
  folder.writePng("avatar.png", 64, 32);
  const auto picture = engine::FilePicture::load(folder.path() / "avatar.png", LIMITS, 28, 28);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->pixelWidth(), 64);
  EXPECT_EQ(picture->pixelHeight(), 32);
  // The shown size is the one asked for, even though 28 by 28 does not keep the file's 2:1 shape.
  EXPECT_EQ(picture->width(), 28);
  EXPECT_EQ(picture->height(), 28);
}

TEST(filePicture, filesThatAreNoPictureOrTooLargeAreRefusedWithOneLine) {
  testing_support::TempResources folder;
  folder.writePng("wide.png", 300, 4);
  folder.writePng("good.png", 16, 16);
  std::ifstream in(folder.path() / "good.png", std::ios::binary);
  const std::string png{std::istreambuf_iterator<char>(in), {}};
  folder.write("cut.png", png.substr(0, png.size() / 2));
  folder.write("page.png", "<html><body>not found</body></html>");
  folder.write("empty.png", "");
  folder.write("big.png", png + std::string(LIMITS.maxBytes, '\0'));
  for (const char* name : {"wide.png", "cut.png", "page.png", "empty.png", "big.png", "absent.png"}) {
    testing_support::LogCapture log;
    EXPECT_FALSE(engine::FilePicture::load(folder.path() / name, LIMITS, 28, 28)) << name;
    EXPECT_FALSE(engine::FilePicture::decode(folder.path() / name, LIMITS).ok()) << name;
    EXPECT_EQ(log.captured().size(), 1u) << name;
  }
}

// 287 bytes may claim 30,000 by 30,000 pixels: refused from the header, never decoded.
TEST(filePicture, aPictureClaimingTooManyPixelsIsRefusedFromItsHeader) {
  testing_support::TempResources folder;
  const std::string frame("\xFF\xC0\x00\x11\x08\x75\x30\x75\x30\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 19);
  folder.write("huge.jpg", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\0\x01\x01\x00\x00\x01\x00\x01\x00\x00", 20) + frame +
                               std::string("\xFF\xD9", 2));
  folder.writeJpeg("small.jpg", 40, 30);
  const auto refused = engine::FilePicture::decode(folder.path() / "huge.jpg", LIMITS);
  EXPECT_EQ(refused.error(), "is larger than 256 pixels a side");
  const auto small = engine::FilePicture::decode(folder.path() / "small.jpg", LIMITS);
  ASSERT_TRUE(small.ok()) << small.error();
  EXPECT_EQ((*small)->w, 40);
}

}  // namespace
