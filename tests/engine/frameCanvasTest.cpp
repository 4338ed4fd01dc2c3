// The window keeps its picture between frames and draws again only where something changed:
// which places count as changed, and that the kept picture always equals one drawn whole.
#include "engine/app/app.hpp"
#include "engine/display/frameCanvas.hpp"
#include "engine/display/image.hpp"
#include "engine/display/shapes.hpp"

#include "support/tempResources.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <functional>
#include <optional>
#include <vector>

namespace {

using engine::Bounds;
using engine::Drawn;

const Bounds WHOLE = Bounds::ofRect(0, 0, engine::CONTENT_WIDTH, engine::CONTENT_HEIGHT);

bool same(const Bounds& a, const Bounds& b) {
  return a.xMin == b.xMin && a.yMin == b.yMin && a.xMax == b.xMax && a.yMax == b.yMax;
}

struct RegionCase {
  const char* what;
  std::vector<Drawn> before;
  std::vector<Drawn> now;
  std::vector<Bounds> expected;
};

TEST(frameCanvas, onlyTheBoundsOfChangedCallsAreDrawnAgain) {
  const Drawn background{1, WHOLE};
  const Drawn ball{2, Bounds::ofRect(10.5f, 20, 10, 10)};
  const Drawn ballLater{2, Bounds::ofRect(100, 200, 10, 10)};
  const Drawn ballNear{2, Bounds::ofRect(14, 20, 10, 10)};
  const Drawn score{3, Bounds::ofRect(200, 10, 30, 12)};
  const Drawn otherScore{4, Bounds::ofRect(200, 10, 30, 12)};
  std::vector<Drawn> confetti, confettiMoved;
  for (int i = 0; i < 9; ++i) {
    confetti.push_back({10, Bounds::ofRect(static_cast<float>(i) * 35, 400, 4, 4)});
    confettiMoved.push_back({10, Bounds::ofRect(static_cast<float>(i) * 35, 410, 4, 4)});
  }
  const RegionCase cases[] = {
      {"nothing changed", {background, ball, score}, {background, ball, score}, {}},
      {"a move far away: where it was and where it is, grown a point to whole points",
       {background, ball},
       {background, ballLater},
       {Bounds{9, 19, 22, 31}, Bounds{99, 199, 111, 211}}},
      {"a short move: one region", {background, ball}, {background, ballNear}, {Bounds{9, 19, 25, 31}}},
      {"a new picture in the same place", {background, score}, {background, otherScore}, {Bounds{199, 9, 231, 23}}},
      {"two calls trade places in the order", {background, ball, ballLater}, {background, ballLater, ball},
       {Bounds{9, 19, 22, 31}, Bounds{99, 199, 111, 211}}},
      {"a call more or less: all of it", {background, ball}, {background, ball, score}, {WHOLE}},
      {"more than a few places: all of it", confetti, confettiMoved, {WHOLE}},
      {"most of the picture: all of it", {ball}, {{5, Bounds::ofRect(0, 0, 320, 300)}}, {WHOLE}},
  };
  for (const RegionCase& c : cases) {
    const auto regions = engine::changedRegions(c.before, c.now);
    ASSERT_EQ(regions.size(), c.expected.size()) << c.what;
    for (const Bounds& expected : c.expected) {
      EXPECT_TRUE(std::any_of(regions.begin(), regions.end(), [&](const Bounds& r) { return same(r, expected); }))
          << c.what << ": no region " << expected.xMin << "," << expected.yMin << " to " << expected.xMax << ","
          << expected.yMax;
    }
  }
}

TEST(frameCanvas, aRegionIsDrawnFromTheLastCallThatCoversItWhole) {
  const Bounds area = Bounds::ofRect(100, 100, 50, 50);
  const Drawn background{1, WHOLE, true};
  const Drawn panel{2, Bounds{99, 99, 151, 151}, true};
  const Drawn panelShortOfAPoint{3, Bounds{99.5f, 99, 151, 151}, true};
  const Drawn translucentPanel{4, Bounds{0, 0, 200, 200}, false};
  const Drawn ball{5, Bounds::ofRect(110, 110, 10, 10)};
  struct Case {
    const char* what;
    std::vector<Drawn> calls;
    Bounds area;
    std::optional<std::uint64_t> expected;
  };
  const Case cases[] = {
      {"the last of two covers", {background, panel, ball}, area, 2},
      {"a cover a point larger all round", {panel, ball}, area, 2},
      {"a cover short of the point more", {background, panelShortOfAPoint, ball}, area, 1},
      {"a call that lets the picture behind show", {translucentPanel, ball}, area, std::nullopt},
      {"the whole picture, up to its edges", {ball, background, ball}, WHOLE, 1},
      {"nothing drawn", {}, area, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::coveringCall(c.calls, c.area), c.expected) << c.what;
}

SDL_Surface* screenshot(engine::App& app, const testing_support::TempResources& resources, const char* name) {
  const auto file = resources.path() / name;
  return app.screenshot(file) ? IMG_Load(file.c_str()) : nullptr;
}

// Pixels that differ by more than rounding between two pictures of the same size.
int differingPixels(SDL_Surface* a, SDL_Surface* b) {
  int differing = 0;
  for (int y = 0; y < a->h; ++y) {
    const auto* rowA = static_cast<const Uint8*>(a->pixels) + y * a->pitch;
    const auto* rowB = static_cast<const Uint8*>(b->pixels) + y * b->pitch;
    for (int x = 0; x < a->w * a->format->BytesPerPixel; x += a->format->BytesPerPixel) {
      for (int channel = 0; channel < 3; ++channel) {
        if (std::abs(rowA[x + channel] - rowB[x + channel]) > 1) {
          ++differing;
          break;
        }
      }
    }
  }
  return differing;
}

// A scene whose every part can change: a background picture, a ball that moves and turns, a
// fading square, a clipped group, a picture masked by another, and a shape that goes and comes
// back (the frames after it are drawn in parts again), and one that leaves past the bottom-right corner.
// An opaque panel hides a square moving under it; a translucent copy of the panel over another
// square, and a turned one by a square moving in its corner, hide nothing. (The first frame,
// drawn whole, finds no picture covering everything and draws every call.)
struct Scene {
  engine::Rect* underPanel = nullptr;
  engine::Rect* underTranslucentPanel = nullptr;
  engine::Rect* byTurnedPanel = nullptr;
  engine::Image* ball = nullptr;
  engine::Rect* fading = nullptr;
  engine::Group* clipped = nullptr;
  engine::Group* masked = nullptr;
  engine::Rect* blinking = nullptr;
  engine::Rect* leaving = nullptr;

  explicit Scene(engine::Stage& stage) {
    stage.emplace<engine::Image>("gfx/background.png", 320.f, 480.f).setPosition(160, 240);
    underPanel = &stage.emplace<engine::Rect>(20.f, 20.f);
    underPanel->fill = {0, 1, 1, 1};
    underTranslucentPanel = &stage.emplace<engine::Rect>(10.f, 10.f);
    underTranslucentPanel->fill = {0, 1, 1, 1};
    byTurnedPanel = &stage.emplace<engine::Rect>(8.f, 8.f);
    byTurnedPanel->fill = {1, 0, 1, 1};
    stage.emplace<engine::Image>("gfx/panel.png", 120.f, 90.f).setPosition(200, 200);
    auto& translucentPanel = stage.emplace<engine::Image>("gfx/panel.png", 60.f, 60.f);
    translucentPanel.setPosition(270, 400);
    translucentPanel.setAlpha(0.5f);
    // Its bounds reach past its corners, where the square moves.
    auto& turnedPanel = stage.emplace<engine::Image>("gfx/panel.png", 80.f, 80.f);
    turnedPanel.setPosition(80, 200);
    turnedPanel.setRotation(30);
    ball = &stage.emplace<engine::Image>("gfx/ball.png");
    fading = &stage.emplace<engine::Rect>(60.f, 60.f);
    fading->fill = {0, 0, 1, 1};
    fading->setPosition(250, 100);
    clipped = &stage.emplace<engine::Group>();
    clipped->setMask(Bounds::ofRect(-30, -30, 60, 60));
    clipped->emplace<engine::Rect>(200.f, 40.f).fill = {0, 1, 0, 1};
    masked = &stage.emplace<engine::Group>();
    masked->setMaskPicture("gfx/ball.png");
    masked->emplace<engine::Rect>(300.f, 300.f).fill = {1, 1, 0, 1};
    blinking = &stage.emplace<engine::Rect>(30.f, 30.f);
    blinking->fill = {1, 0, 1, 1};
    leaving = &stage.emplace<engine::Rect>(12.f, 12.f);
    leaving->fill = {1, 1, 1, 1};
  }

  void atStep(int step) {
    const auto s = static_cast<float>(step);
    underPanel->setPosition(180 + s * 2, 190 + s);
    underTranslucentPanel->setPosition(265 + s * 0.5f, 400);
    byTurnedPanel->setPosition(40 + s * 0.3f, 160);
    ball->setPosition(40 + s * 7.3f, 60 + s * 11.1f);
    ball->setRotation(s * 17);
    fading->setAlpha(1 - s * 0.04f);
    clipped->setPosition(160, 300);
    clipped->child(0).setX(-100 + s * 9);
    masked->setPosition(80 + s * 5, 380);
    blinking->setPosition(40, 440 - s * 3);
    blinking->setVisible(step != 5);
    leaving->setPosition(300 + s * 1.6f, 460 + s * 1.6f);
  }
};

// The name of the renderer drawing the current OpenGL window, if one does.
std::string openGlRenderer() {
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  SDL_Renderer* renderer = window ? SDL_GetRenderer(window) : nullptr;
  SDL_RendererInfo info;
  return renderer && SDL_GetRendererInfo(renderer, &info) == 0 ? info.name : "";
}

// The software renderer of the other tests draws every frame whole; the build runs these
// again on OpenGL (see CMakeLists.txt), where the picture is kept.
class frameCanvasOnOpenGL : public testing::Test {
 protected:
  void SetUp() override {
    const char* driver = std::getenv("SDL_RENDER_DRIVER");
    if (!driver || std::string_view(driver) != "opengl") GTEST_SKIP() << "runs on OpenGL in its own test entry";
  }
};

TEST_F(frameCanvasOnOpenGL, theKeptPictureAfterManyFramesEqualsOneDrawnWhole) {
  // 1.5 puts the edges of whole points between pixels.
  for (const float pixelsPerPoint : {1.f, 1.5f, 2.f}) {
    SCOPED_TRACE(pixelsPerPoint);
    testing_support::TempResources resources;
    resources.writePng("gfx/background.png", 32, 48, {{4, 4, 10, 10}, {20, 30, 6, 12}});
    resources.writePng("gfx/ball.png", 24, 24, {{0, 0, 12, 12}});
    resources.writePng("gfx/panel.png", 12, 9, {{0, 0, 12, 9}});
    const engine::AppOptions window{.headless = false, .windowWidth = static_cast<int>(320 * pixelsPerPoint),
                                    .windowHeight = static_cast<int>(480 * pixelsPerPoint)};
    constexpr int STEPS = 20;
    SDL_Surface* kept = nullptr;
    {
      engine::App app(window);
      ASSERT_EQ(openGlRenderer(), "opengl");
      Scene scene(app.stage());
      for (int step = 0; step <= STEPS; ++step) {
        scene.atStep(step);
        app.advance();
      }
      kept = screenshot(app, resources, "kept.png");
    }
    SDL_Surface* whole = nullptr;
    {
      engine::App app(window);
      Scene scene(app.stage());
      scene.atStep(STEPS);
      whole = screenshot(app, resources, "whole.png");
    }
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(whole, nullptr);
    ASSERT_EQ(kept->w, whole->w);
    EXPECT_EQ(differingPixels(kept, whole), 0);
    SDL_FreeSurface(kept);
    SDL_FreeSurface(whole);
  }
}

// The colour of a pixel of a screenshot, given in content points.
SDL_Color colourAt(SDL_Surface* shot, engine::Point content, float pixelsPerPoint) {
  const int x = static_cast<int>(content.x * pixelsPerPoint), y = static_cast<int>(content.y * pixelsPerPoint);
  Uint32 value = 0;
  std::memcpy(&value, static_cast<const Uint8*>(shot->pixels) + y * shot->pitch + x * shot->format->BytesPerPixel,
              shot->format->BytesPerPixel);
  SDL_Color c{};
  SDL_GetRGB(value, shot->format, &c.r, &c.g, &c.b);
  return c;
}

// A masked group draws into a layer and back onto what the frame is drawn on: the kept picture,
// or the window itself when the picture is not kept. Both must show the same.
TEST_F(frameCanvasOnOpenGL, aMaskedGroupDrawnStraightToTheWindowEqualsTheKeptPicture) {
  for (const float pixelsPerPoint : {1.f, 1.5f, 2.f}) {
    SCOPED_TRACE(pixelsPerPoint);
    testing_support::TempResources resources;
    // Red, of brightness 0.3, over the top-left quarter; transparent black elsewhere.
    resources.writePng("gfx/mask.png", 24, 24, {{0, 0, 12, 12}});
    SDL_Surface* shots[2] = {};
    for (const bool keeping : {true, false}) {
      engine::App app({.headless = false, .windowWidth = static_cast<int>(320 * pixelsPerPoint),
                       .windowHeight = static_cast<int>(480 * pixelsPerPoint), .keepWindowPicture = keeping});
      ASSERT_EQ(openGlRenderer(), "opengl");
      auto& background = app.stage().emplace<engine::Rect>(320.f, 480.f);
      background.setPosition(160, 240);
      background.fill = {0, 0, 1, 1};
      // Upright on half points, so that its edges fall between pixels at 1.5; and turned.
      for (const float rotation : {0.f, 30.f}) {
        auto& masked = app.stage().emplace<engine::Group>();
        masked.setPosition(rotation == 0 ? 100.5f : 220, rotation == 0 ? 150.5f : 320);
        masked.setRotation(rotation);
        masked.setMaskPicture("gfx/mask.png");
        masked.emplace<engine::Rect>(300.f, 300.f).fill = {1, 1, 0, 1};
      }
      app.advance();
      shots[keeping ? 0 : 1] = screenshot(app, resources, keeping ? "kept.png" : "straight.png");
      ASSERT_NE(shots[keeping ? 0 : 1], nullptr);
    }
    ASSERT_EQ(shots[0]->w, shots[1]->w);
    EXPECT_EQ(differingPixels(shots[0], shots[1]), 0);
    // Under the mask's red quarter: 0.3 of the yellow over the blue.
    for (SDL_Surface* shot : shots) {
      const SDL_Color c = colourAt(shot, {94, 144}, pixelsPerPoint);
      EXPECT_NEAR(c.r, 76, 3);
      EXPECT_NEAR(c.g, 76, 3);
      EXPECT_NEAR(c.b, 179, 3);
      SDL_FreeSurface(shot);
    }
  }
}

// The kept picture reaches the window by a copy of its own: upright, and inside the letterbox
// bars whichever way they lie.
TEST_F(frameCanvasOnOpenGL, theKeptPictureReachesTheWindowUprightBetweenItsBars) {
  struct Case {
    int width, height;
  };
  for (const Case window : {Case{400, 480}, Case{320, 600}, Case{640, 960}}) {
    SCOPED_TRACE(testing::Message() << window.width << "x" << window.height);
    testing_support::TempResources resources;
    // Red in the top-left corner: content points 0 to 40 across and 0 to 60 down.
    resources.writePng("gfx/corner.png", 32, 48, {{0, 0, 4, 6}});
    engine::App app({.headless = false, .windowWidth = window.width, .windowHeight = window.height});
    ASSERT_EQ(openGlRenderer(), "opengl");
    app.stage().emplace<engine::Image>("gfx/corner.png", 320.f, 480.f).setPosition(160, 240);
    app.advance();
    SDL_Surface* shot = screenshot(app, resources, "shot.png");
    ASSERT_NE(shot, nullptr);
    const float pixelsPerPoint = static_cast<float>(shot->w) / engine::CONTENT_WIDTH;
    const auto red = [&](float x, float y) {
      const SDL_Color c = colourAt(shot, {x, y}, pixelsPerPoint);
      return c.r > 200 && c.g < 50 && c.b < 50;
    };
    EXPECT_TRUE(red(2, 2));
    EXPECT_TRUE(red(38, 58));
    EXPECT_FALSE(red(42, 2));
    EXPECT_FALSE(red(2, 62));
    EXPECT_FALSE(red(2, 478));
    SDL_FreeSurface(shot);
  }
}

}  // namespace
