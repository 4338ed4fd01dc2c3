// A group masked by a picture, drawn at twice the content size and probed in the screenshot.
#include "engine/app/app.hpp"
#include "engine/display/shapes.hpp"

#include "support/logCapture.hpp"
#include "support/tempResources.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr int SCALE = 2;  // window pixels per content point

// 100 × 60: white on the left (x 0 to 49), black in the middle, mid grey from x 75.
void writeMask(const std::filesystem::path& file) {
  SDL_Surface* mask = SDL_CreateRGBSurfaceWithFormat(0, 100, 60, 32, SDL_PIXELFORMAT_RGBA32);
  // The whole picture starts as opaque black, and the stretch from x 50 to 74 keeps that. Alpha is
  // 255 throughout, so brightness alone can make the mask hide anything.
  SDL_FillRect(mask, nullptr, SDL_MapRGBA(mask->format, 0, 0, 0, 255));
  const SDL_Rect white{0, 0, 50, 60}, grey{75, 0, 25, 60};
  SDL_FillRect(mask, &white, SDL_MapRGBA(mask->format, 255, 255, 255, 255));
  SDL_FillRect(mask, &grey, SDL_MapRGBA(mask->format, 128, 128, 128, 255));
  // IMG_SavePNG does not create folders, so the one for the picture has to exist first.
  std::filesystem::create_directories(file.parent_path());
  IMG_SavePNG(mask, file.c_str());
  SDL_FreeSurface(mask);
}

int redAt(SDL_Surface* shot, engine::Point content) {
  // Content points are cut to whole numbers and then scaled: (170, 240) reads pixel (340, 480).
  const int x = static_cast<int>(content.x) * SCALE, y = static_cast<int>(content.y) * SCALE;
  // The pitch is the length of a row in bytes and may include padding, so it cannot be replaced by
  // width times pixel size.
  const auto* row = static_cast<const Uint8*>(shot->pixels) + y * shot->pitch;
  Uint32 value = 0;
  // A loaded PNG may have 3 or 4 bytes per pixel. Copying just that many avoids an unaligned read
  // and keeps the next pixel's bytes out.
  std::memcpy(&value, row + x * shot->format->BytesPerPixel, shot->format->BytesPerPixel);
  Uint8 r, g, b;
  SDL_GetRGB(value, shot->format, &r, &g, &b);
  return r;
}

// The caller owns the surface and frees it. The result is nullptr both when the shot could not be
// saved and when it could not be loaded again.
SDL_Surface* screenshot(engine::App& app, const testing_support::TempResources& resources) {
  const auto file = resources.path() / "shot.png";
  return app.screenshot(file) ? IMG_Load(file.c_str()) : nullptr;
}

struct Probe {
  engine::Point at;  // content point
  // The rectangle is pure red, so the value equals the mask's brightness: 255 under white, 128
  // under the grey and 0 under black or outside.
  int red;           // over black
  const char* what;
};

struct MaskCase {
  const char* what;
  float rotation;
  std::vector<Probe> probes;
};

// The group sits at (160, 240), so the mask spans x 110 to 210 and y 210 to 270.
const MaskCase CASES[] = {
    {"upright",
     0,
     {{{120, 240}, 255, "under white"},
      {{170, 240}, 0, "under black"},
      {{200, 240}, 128, "under grey"},
      {{100, 240}, 0, "left of the mask"},
      {{160, 200}, 0, "above the mask"}}},
    {"turned half round: the mask turns with the group",
     180,
     {{{200, 240}, 255, "under white"}, {{150, 240}, 0, "under black"}, {{120, 240}, 128, "under grey"}}},
};

TEST(maskPicture, itsBrightnessIsTheOpacityOfTheGroupAndNothingShowsOutsideIt) {
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.what);
    // Declared before the app, so the folder is still there while the app is being destroyed.
    testing_support::TempResources resources;
    writeMask(resources.path() / "gfx" / "mask.png");
    engine::App app({.headless = false, .windowWidth = 320 * SCALE, .windowHeight = 480 * SCALE});

    auto& masked = app.stage().emplace<engine::Group>();
    masked.setPosition(160, 240);
    // At 180 degrees the point (200, 240), 40 right of the centre, falls on mask column 50 - 40 =
    // 10, which is white. (150, 240) falls on column 60, black, and (120, 240) on column 90, grey.
    masked.setRotation(c.rotation);
    masked.setMaskPicture("gfx/mask.png");
    // Larger than the mask on every side, so the probes left of it and above it would be red if
    // the mask did not cut the group off.
    masked.emplace<engine::Rect>(300.f, 300.f).fill = {1, 0, 0, 1};
    // The bounds follow the mask's width, not the 300 of the child inside.
    EXPECT_NEAR(masked.contentBounds().width(), 100, 1e-3);

    SDL_Surface* shot = screenshot(app, resources);
    ASSERT_NE(shot, nullptr);
    // A tolerance of 3 steps in 255 leaves room for rounding when colours are blended and scaled.
    for (const auto& p : c.probes) EXPECT_NEAR(redAt(shot, p.at), p.red, 3) << p.what;
    SDL_FreeSurface(shot);
  }
}

TEST(maskPicture, aMissingMaskShowsNothingAndLogsOneLine) {
  testing_support::TempResources resources;
  const testing_support::LogCapture log;
  engine::App app({.headless = false, .windowWidth = 320 * SCALE, .windowHeight = 480 * SCALE});
  auto& missing = app.stage().emplace<engine::Group>();
  missing.setPosition(160, 400);
  missing.setMaskPicture("gfx/no-such-mask.png");
  missing.emplace<engine::Rect>(50.f, 50.f).fill = {1, 0, 0, 1};
  app.advance(2);
  SDL_Surface* shot = screenshot(app, resources);
  ASSERT_NE(shot, nullptr);
  // This is the middle of the red square, which would read 255 if a group with a missing mask were
  // drawn unmasked.
  EXPECT_EQ(redAt(shot, {160, 400}), 0);
  SDL_FreeSurface(shot);
  // Ticks and a screenshot have passed since the mask was set, yet the missing picture is reported
  // just once.
  EXPECT_EQ(log.countContaining("gfx/no-such-mask.png"), 1u);
}

}  // namespace
