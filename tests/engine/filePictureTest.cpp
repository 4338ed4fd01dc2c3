/*
 * Loads PNG files from a temporary folder under a byte limit and a side limit, and checks both the
 * accepted picture and several kinds of refusal.
 */
#include "engine/display/filePicture.hpp"

#include "support/logCapture.hpp"
#include "support/tempResources.hpp"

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
  // Half a PNG still begins with a valid signature, so a check of the first bytes alone would
  // accept it.
  folder.write("cut.png", png.substr(0, png.size() / 2));
  folder.write("page.png", "<html><body>not found</body></html>");
  folder.write("empty.png", "");
  // A valid small picture padded past maxBytes, so the byte limit is the reason to refuse it.
  folder.write("big.png", png + std::string(LIMITS.maxBytes, '\0'));
  for (const char* name : {"wide.png", "cut.png", "page.png", "empty.png", "big.png", "absent.png"}) {
    // The capture spans both calls below, which together may log one line.
    testing_support::LogCapture log;
    EXPECT_FALSE(engine::FilePicture::load(folder.path() / name, LIMITS, 28, 28)) << name;
    EXPECT_TRUE(engine::FilePicture::whyRefused(folder.path() / name, LIMITS)) << name;
    EXPECT_EQ(log.captured().size(), 1u) << name;
  }
}

}  // namespace
