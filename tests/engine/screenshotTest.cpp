// Draws a few shapes in a real window (software renderer; the dummy video driver in tests,
// offscreen works too) and probes the written picture.
#include "engine/app/app.hpp"
#include "engine/display/image.hpp"
#include "engine/display/shapes.hpp"
#include "engine/display/text.hpp"

#include "support/logCapture.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

struct Rgb {
  int r, g, b;
};

Rgb pixelAt(SDL_Surface* surface, int x, int y) {
  const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
  Uint32 value = 0;
  std::memcpy(&value, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
  Uint8 r, g, b;
  SDL_GetRGB(value, surface->format, &r, &g, &b);
  return {r, g, b};
}

TEST(screenshot, shapesLandWhereTheTreeSaysWithClippingAndAlpha) {
  engine::App app({.headless = false, .windowWidth = 320, .windowHeight = 480});
  auto& stage = app.stage();
  auto& red = stage.emplace<engine::Rect>(100.f, 100.f);
  red.setPosition(60, 60);
  red.fill = {1, 0, 0, 1};

  auto& group = stage.emplace<engine::Group>();
  group.setPosition(200, 300);
  group.setMask(engine::Bounds::ofRect(-20, -20, 40, 40));
  auto& green = group.emplace<engine::Rect>(200.f, 200.f);
  green.fill = {0, 1, 0, 1};

  auto& faint = stage.emplace<engine::Rect>(40.f, 40.f);
  faint.setPosition(60, 400);
  faint.fill = {1, 1, 1, 1};
  faint.setAlpha(0.5f);

  auto& line = stage.emplace<engine::Line>(engine::Point{250, 50}, engine::Point{310, 50});
  line.strokeWidth = 6;
  line.color = {0, 0, 1, 1};

  const auto file = std::filesystem::temp_directory_path() / "quorzel-screenshot-test.png";
  ASSERT_TRUE(app.screenshot(file));
  SDL_Surface* shot = IMG_Load(file.c_str());
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->w, 320);
  EXPECT_EQ(shot->h, 480);

  struct Probe {
    int x, y;
    Rgb expected;
    const char* what;
  };
  const Probe probes[] = {
      {60, 60, {255, 0, 0}, "centre of the red square"},
      {5, 5, {0, 0, 0}, "outside it"},
      {200, 300, {0, 255, 0}, "inside the mask"},
      {200, 330, {0, 0, 0}, "outside the mask"},
      {60, 400, {128, 128, 128}, "half transparent white"},
      {280, 50, {0, 0, 255}, "on the line"},
  };
  for (const auto& p : probes) {
    const Rgb got = pixelAt(shot, p.x, p.y);
    EXPECT_NEAR(got.r, p.expected.r, 2) << p.what;
    EXPECT_NEAR(got.g, p.expected.g, 2) << p.what;
    EXPECT_NEAR(got.b, p.expected.b, 2) << p.what;
  }
  SDL_FreeSurface(shot);
  std::filesystem::remove(file);
}

TEST(display, aMissingPictureDrawsNothingAndLogsOneLine) {
  testing_support::LogCapture log;
  engine::App app({.headless = false, .windowWidth = 320, .windowHeight = 480});
  app.stage().emplace<engine::Image>("gfx/none-such.png");
  app.stage().emplace<engine::Image>("gfx/none-such.png", 10.f, 10.f);
  app.advance(3);
  EXPECT_EQ(log.countContaining("gfx/none-such.png"), 1u);
}

TEST(display, anUnknownFontFallsBackToTheDefault) {
  engine::App app;
  const engine::Text known("123", "Arial", 20);
  const engine::Text unknown("123", "No Such Font", 20);
  EXPECT_GT(known.width(), 0);
  EXPECT_GT(unknown.width(), 0);
}

}  // namespace
