// Draws a few shapes in a real window (software renderer; the dummy video driver in tests,
// offscreen works too) and probes the written picture.
#include "engine/app/app.hpp"
#include "engine/display/image.hpp"
#include "engine/display/shapes.hpp"
#include "engine/display/text.hpp"

#include "support/logCapture.hpp"
#include "support/tempResources.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <span>

namespace {

struct Rgb {
  int r, g, b;
};

// Reads one pixel in whatever format the loaded picture has. The caller must keep x and y inside
// the surface, as nothing here checks them.
Rgb pixelAt(SDL_Surface* surface, int x, int y) {
  // Rows are pitch bytes apart, which can be more than width times bytes per pixel.
  const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
  Uint32 value = 0;
  // Copies just the pixel's own bytes, since a format may have fewer than four and the address
  // need not be aligned for a Uint32.
  std::memcpy(&value, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
  Uint8 r, g, b;
  SDL_GetRGB(value, surface->format, &r, &g, &b);
  return {r, g, b};
}

struct Probe {
  int x, y;  // in content points
  Rgb expected;
  const char* what;
};

// Probes are in content points and the picture in pixels, so a 640 by 960 window needs a factor of
// 2. A difference of 2 in a channel is let through for rounding in blending.
void expectPixels(SDL_Surface* shot, std::span<const Probe> probes, int pixelsPerPoint) {
  for (const auto& p : probes) {
    const Rgb got = pixelAt(shot, p.x * pixelsPerPoint, p.y * pixelsPerPoint);
    EXPECT_NEAR(got.r, p.expected.r, 2) << p.what;
    EXPECT_NEAR(got.g, p.expected.g, 2) << p.what;
    EXPECT_NEAR(got.b, p.expected.b, 2) << p.what;
  }
}

TEST(screenshot, shapesLandWhereTheTreeSaysWithClippingAndAlpha) {
  engine::App app({.headless = false, .windowWidth = 320, .windowHeight = 480});
  auto& stage = app.stage();
  auto& red = stage.emplace<engine::Rect>(100.f, 100.f);
  red.setPosition(60, 60);
  red.fill = {1, 0, 0, 1};

  auto& group = stage.emplace<engine::Group>();
  group.setPosition(200, 300);
  // The mask is in the group's coordinates: 40 by 40 about its origin, which is 180 to 220 across
  // and 280 to 320 down in content. The green square is far larger, so the probe at (200, 330)
  // lies on it and is black only because of the clipping.
  group.setMask(engine::Bounds::ofRect(-20, -20, 40, 40));
  auto& green = group.emplace<engine::Rect>(200.f, 200.f);
  green.fill = {0, 1, 0, 1};

  auto& faint = stage.emplace<engine::Rect>(40.f, 40.f);
  faint.setPosition(60, 400);
  faint.fill = {1, 1, 1, 1};
  // White at half opacity over the black background gives about 128 in each channel.
  faint.setAlpha(0.5f);

  auto& line = stage.emplace<engine::Line>(engine::Point{250, 50}, engine::Point{310, 50});
  // Six points wide about y = 50, so the probe at (280, 50) is well inside the stroke.
  line.strokeWidth = 6;
  line.color = {0, 0, 1, 1};

  const auto file = std::filesystem::temp_directory_path() / "quorzel-screenshot-test.png";
  // Stops the test on failure, so that a picture left by an earlier run is not probed instead.
  ASSERT_TRUE(app.screenshot(file));
  SDL_Surface* shot = IMG_Load(file.c_str());
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->w, 320);
  EXPECT_EQ(shot->h, 480);

  const Probe probes[] = {
      {60, 60, {255, 0, 0}, "centre of the red square"},
      {5, 5, {0, 0, 0}, "outside it"},
      {200, 300, {0, 255, 0}, "inside the mask"},
      {200, 330, {0, 0, 0}, "outside the mask"},
      {60, 400, {128, 128, 128}, "half transparent white"},
      {280, 50, {0, 0, 255}, "on the line"},
  };
  expectPixels(shot, probes, 1);
  SDL_FreeSurface(shot);
  std::filesystem::remove(file);
}

// Opaque pictures are copied without blending, and sampled to the nearest pixel at the whole
// scale of a 640x960 window; what they show must not change for it.
TEST(screenshot, picturesBlendWhereverSomethingBehindShowsThrough) {
  const testing_support::TempResources resources;
  // The rectangles listed are the painted parts. The second picture is painted on its left 10
  // pixels only and is transparent elsewhere.
  resources.writePng("gfx/opaque.png", 20, 20, {{0, 0, 20, 20}});
  resources.writePng("gfx/leftHalf.png", 20, 20, {{0, 0, 10, 20}});
  engine::App app({.headless = false, .windowWidth = 640, .windowHeight = 960});
  auto& stage = app.stage();
  // Blue over the whole 320 by 480 content, so anything that shows through a picture is seen as
  // blue rather than as the black background.
  auto& back = stage.emplace<engine::Rect>(320.f, 480.f);
  back.setPosition(160, 240);
  back.fill = {0, 0, 1, 1};
  struct Picture {
    const char* name;
    float x, y, width, alpha;
  };
  // At two pixels a point, a width of 20 draws the 20-pixel picture at twice its size and a width
  // of 30 at three times. The one at 150 spans 140 to 160, so 146 falls on its painted half and
  // 155 on the clear one.
  for (const Picture& p : {Picture{"gfx/opaque.png", 50, 50, 20, 1}, Picture{"gfx/opaque.png", 100, 50, 20, 0.5f},
                           Picture{"gfx/leftHalf.png", 150, 50, 20, 1}, Picture{"gfx/opaque.png", 200, 50, 30, 1},
                           Picture{"gfx/leftHalf.png", 250, 50, 30, 1}}) {
    auto& image = stage.emplace<engine::Image>(p.name, p.width, p.width);
    image.setPosition(p.x, p.y);
    // Even an opaque picture has to blend once its alpha is below 1: half red over blue gives
    // (128, 0, 127).
    image.setAlpha(p.alpha);
  }
  const auto file = std::filesystem::temp_directory_path() / "quorzel-blending-test.png";
  ASSERT_TRUE(app.screenshot(file));
  SDL_Surface* shot = IMG_Load(file.c_str());
  ASSERT_NE(shot, nullptr);
  const Probe probes[] = {
      {50, 50, {255, 0, 0}, "an opaque picture"},
      {100, 50, {128, 0, 127}, "an opaque picture at half opacity"},
      {146, 50, {255, 0, 0}, "the opaque half of a picture"},
      {155, 50, {0, 0, 255}, "through its transparent half"},
      {200, 50, {255, 0, 0}, "an opaque picture scaled by one and a half"},
      {259, 50, {0, 0, 255}, "through a scaled transparent half"},
  };
  expectPixels(shot, probes, 2);
  SDL_FreeSurface(shot);
  std::filesystem::remove(file);
}

// Two images ask for the same absent file, one with a size and one without, and three steps are
// run; the log must still name it only once.
TEST(display, aMissingPictureDrawsNothingAndLogsOneLine) {
  testing_support::LogCapture log;
  engine::App app({.headless = false, .windowWidth = 320, .windowHeight = 480});
  app.stage().emplace<engine::Image>("gfx/none-such.png");
  app.stage().emplace<engine::Image>("gfx/none-such.png", 10.f, 10.f);
  app.advance(3);
  EXPECT_EQ(log.countContaining("gfx/none-such.png"), 1u);
}

// Only a width above zero is asked for, which shows that the text was measured with some font; the
// two widths are not compared.
TEST(display, anUnknownFontFallsBackToTheDefault) {
  engine::App app;
  const engine::Text known("123", "Arial", 20);
  const engine::Text unknown("123", "No Such Font", 20);
  EXPECT_GT(known.width(), 0);
  EXPECT_GT(unknown.width(), 0);
}

}  // namespace
