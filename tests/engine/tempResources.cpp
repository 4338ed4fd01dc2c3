/*
 * Gives tests a resource folder of their own and a record of log lines, each tied to the lifetime
 * of an object. The two folder classes remember the engine's current folder, set another and put
 * the old one back on destruction, so nested uses must end in reverse order. Captured lines live
 * in one list shared by the whole program.
 */
#include "engine/tempResources.hpp"

#include "engine/core/log.hpp"
#include "engine/files/folders.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace testSupport {
namespace {

std::vector<std::string>& captured() {
  static std::vector<std::string> lines;
  return lines;
}

// A plain function without an object to write to, which is why the list is static.
void capture(engine::log::Level, std::string_view line) { captured().emplace_back(line); }

}  // namespace

TempResources::TempResources() : previous(engine::files::resourceFolder()) {
  static int counter = 0;
  // The process id separates test programs running at once, and the counter separates folders
  // within one of them.
  folder = std::filesystem::temp_directory_path() /
           ("quorzel-test-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
  std::filesystem::create_directories(folder);
  engine::files::setResourceFolder(folder);
}

TempResources::~TempResources() {
  // Restored before the removal, so the engine is not left pointing at a deleted folder.
  engine::files::setResourceFolder(previous);
  std::error_code ignored;
  // The error_code overload reports failure without throwing, which matters in a destructor.
  std::filesystem::remove_all(folder, ignored);
}

void TempResources::writeText(const std::string& name, const std::string& text) const {
  const auto path = folder / name;
  // Lets a name contain subfolders, as in "images/a.png".
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

void TempResources::writePng(const std::string& name, int width, int height,
                             const std::vector<PixelRect>& red) const {
  const auto path = folder / name;
  std::filesystem::create_directories(path.parent_path());
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  // A failure leaves only this function; the calling test goes on.
  ASSERT_NE(surface, nullptr) << SDL_GetError();
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 0, 0, 0));
  for (const PixelRect& r : red) {
    const SDL_Rect rect{r.x, r.y, r.width, r.height};
    // SDL_FillRect overwrites without blending, so overlapping rectangles stay plain opaque red.
    SDL_FillRect(surface, &rect, SDL_MapRGBA(surface->format, 255, 0, 0, 255));
  }
  EXPECT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(surface);
}

UseResourceFolder::UseResourceFolder(const std::filesystem::path& folder)
    : previous(engine::files::resourceFolder()) {
  engine::files::setResourceFolder(folder);
}

UseResourceFolder::~UseResourceFolder() { engine::files::setResourceFolder(previous); }

LogCapture::LogCapture() {
  // The list starts empty for each capture, so use one LogCapture at a time: a nested one would
  // wipe the outer one's lines, and its destructor would end the capture for both.
  captured().clear();
  engine::log::setSink(capture);
}

LogCapture::~LogCapture() { engine::log::setSink(nullptr); }

const std::vector<std::string>& LogCapture::lines() const { return captured(); }

}  // namespace testSupport
