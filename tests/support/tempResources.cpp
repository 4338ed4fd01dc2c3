/*
 * Switches the engine's resource folder for the length of a scope and draws plain pictures with
 * SDL for tests to load. Nested switches must end in reverse order, since each restores the folder
 * it found.
 */
#include "support/tempResources.hpp"

#include "engine/files/folders.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

namespace testing_support {

UseResourceFolder::UseResourceFolder(const std::filesystem::path& folder)
    : previous(engine::files::resourceFolder()) {
  // The old folder was already saved in the initializer; setting the new one first would lose it.
  engine::files::setResourceFolder(folder);
}

UseResourceFolder::~UseResourceFolder() { engine::files::setResourceFolder(previous); }

void TempResources::writePng(const std::string& name, int width, int height,
                             const std::vector<PixelRect>& red) const {
  const auto file = path() / name;
  // The name may contain subfolders, and saving does not create them.
  std::filesystem::create_directories(file.parent_path());
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  // A failed assertion leaves only this function, so the calling test goes on.
  ASSERT_NE(surface, nullptr) << SDL_GetError();
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 0, 0, 0));
  for (const PixelRect& r : red) {
    const SDL_Rect rect{r.x, r.y, r.width, r.height};
    SDL_FillRect(surface, &rect, SDL_MapRGBA(surface->format, 255, 0, 0, 255));
  }
  EXPECT_EQ(IMG_SavePNG(surface, file.c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(surface);
}

void TempResources::writeJpeg(const std::string& name, int width, int height) const {
  const auto file = path() / name;
  std::filesystem::create_directories(file.parent_path());
  // JPEG has no alpha channel, hence 24 bits here.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
  ASSERT_NE(surface, nullptr) << SDL_GetError();
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 128, 128, 128));
  EXPECT_EQ(IMG_SaveJPG(surface, file.c_str(), 90), 0) << IMG_GetError();
  SDL_FreeSurface(surface);
}

}  // namespace testing_support
