// Mouse and finger events of a letterboxed window arrive in content coordinates.
#include "engine/app/app.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

struct Seen {
  double x, y;
};

struct WindowCase {
  const char* what;
  int width, height;  // the window; the 320×480 content is letterboxed inside it
  SDL_Event (*event)(Uint32 windowId);
  Seen expected;
};

SDL_Event mouseDown(Uint32 windowId) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.windowID = windowId;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = SDL_PRESSED;
  e.button.x = 240;
  e.button.y = 480;
  return e;
}

// A quarter across the window and half way down.
SDL_Event fingerDown(Uint32 windowId) {
  SDL_Event e{};
  e.type = SDL_FINGERDOWN;
  e.tfinger.windowID = windowId;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = 7;
  e.tfinger.x = 0.25f;
  e.tfinger.y = 0.5f;
  return e;
}

// SDL has no list of windows; the App's is the only one open, and ids count up from 1.
Uint32 theOpenWindow() {
  for (Uint32 id = 1; id < 10000; ++id)
    if (SDL_GetWindowFromID(id)) return id;
  return 0;
}

const WindowCase CASES[] = {
    // 960×960: the content is drawn 640×960 from x = 160, so window x 240 is content x 40.
    {"mouse, bars left and right", 960, 960, mouseDown, {40, 240}},
    {"finger, bars left and right", 960, 960, fingerDown, {40, 240}},
    {"finger, no bars", 640, 960, fingerDown, {80, 240}},
};

TEST(windowTouch, pointsOfALetterboxedWindowAreInContentCoordinates) {
  for (const auto& c : CASES) {
    SCOPED_TRACE(c.what);
    engine::App app({.headless = false, .windowWidth = c.width, .windowHeight = c.height});
    std::vector<Seen> seen;
    app.runtime().addListener("touch", {}, [&](const engine::Event& e) {
      seen.push_back({e.getNumber("x"), e.getNumber("y")});
      return false;
    });
    app.advance(1);  // the window's own events
    const Uint32 windowId = theOpenWindow();
    ASSERT_NE(windowId, 0u);
    SDL_Event event = c.event(windowId);
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    app.advance(1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NEAR(seen[0].x, c.expected.x, 1);
    EXPECT_NEAR(seen[0].y, c.expected.y, 1);
  }
}

}  // namespace
