/*
 * Draws a trimmed sprite frame into a surface in memory with SDL's software renderer and reads
 * single pixels back. The picture must land at its stored offset inside the untrimmed frame, whose
 * centre is the group's position, first as stored and then mirrored.
 */
#include "engine/app/app.hpp"
#include "engine/display/renderContext.hpp"
#include "engine/sprite/spriteFactory.hpp"
#include "support/tempResources.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// A 2x2 image trimmed out of an 8x4 frame, stored 4 px right and 1 px down inside it.
constexpr const char* TRIMMED = R"({"name": "sprites.trim", "timeScale": 500, "sets": [
  {"name": "idle", "startFrame": 1, "frameCount": 1, "frameRate": 30, "loop": 1,
   "frames": [{"name": "idle-1", "spriteColorRect": {"x": 4, "y": 1},
               "textureRect": {"x": 0, "y": 0, "width": 2, "height": 2},
               "spriteSourceSize": {"width": 8, "height": 4}, "spriteTrimmed": true}]}]})";

bool isRed(SDL_Surface* surface, int x, int y) {
  // Takes four bytes per pixel, so the surface has to be a 32-bit one; rows are stepped by pitch,
  // which may exceed width * 4.
  const auto* pixel = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
  Uint8 r = 0, g = 0, b = 0, a = 0;
  SDL_GetRGBA(*reinterpret_cast<const Uint32*>(pixel), surface->format, &r, &g, &b, &a);
  return r > 200 && g < 50 && a > 200;
}

TEST(spriteGroup, trimmedFrameIsDrawnAtItsOffsetInsideTheUntrimmedFrame) {
  const engine::App app;
  const testing_support::TempResources resources;
  resources.writePng("sprites/trim.png", 4, 4, {{0, 0, 2, 2}});
  resources.write("sprites/trim.json", TRIMMED);
  auto factory = engine::SpriteFactory::create("sprites.trim");
  ASSERT_NE(factory, nullptr);
  auto group = factory->newSpriteGroup();
  group->setPosition(10, 10);  // the untrimmed frame spans x 6..14, y 8..12
  EXPECT_EQ(group->width(), 8);
  EXPECT_EQ(group->height(), 4);

  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 20, 20, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  {
    // The block ends the context's life before the renderer is destroyed.
    engine::RenderContext context(renderer);
    group->draw(context, engine::Transform{}, 1);
    // The frame's corner (6, 8) plus the offset (4, 1) puts the picture on x 10..11, y 9..10.
    // These two pixels are opposite corners of it; the next three lie outside.
    EXPECT_TRUE(isRed(target, 10, 9));
    EXPECT_TRUE(isRed(target, 11, 10));
    EXPECT_FALSE(isRed(target, 8, 9));
    EXPECT_FALSE(isRed(target, 12, 10));
    EXPECT_FALSE(isRed(target, 10, 11));

    // Wipes the first drawing, which would otherwise still be red at (10, 9).
    SDL_FillRect(target, nullptr, 0);
    group->setXScale(-1);  // mirrored about the frame's centre
    group->draw(context, engine::Transform{}, 1);
    // Mirroring about x = 10 turns the span 10..12 into 8..10, so columns 8 and 9 are red.
    EXPECT_TRUE(isRed(target, 8, 9));
    EXPECT_TRUE(isRed(target, 9, 10));
    EXPECT_FALSE(isRed(target, 10, 9));
  }
  group.reset();
  factory.reset();  // the atlas texture goes with the last holder of the sheet
  // The renderer goes after the texture, since SDL frees a renderer's remaining textures with it,
  // and before the surface it draws into.
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

}  // namespace
