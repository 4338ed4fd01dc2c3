// Every still picture the game names, with its path under the resource folder and its size in
// pixels (one content point per pixel), and the function that draws it.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace artgen {

struct Picture {
  std::string path;  // "gfx/header.png"; a ".jpg" path is written as JPEG
  int width = 0, height = 0;
  std::function<void(cairo_t*, double w, double h)> draw;
};

void addPlayPictures(std::vector<Picture>& out);    // level pieces, buttons, dialogs, world scenery
void addFontPictures(std::vector<Picture>& out);    // bitmap font glyph grids
void addScreenPictures(std::vector<Picture>& out);  // title, selection, share and online screens
void addSlidePictures(std::vector<Picture>& out);   // tutorials, introduction, end story
void addWorldPagePictures(std::vector<Picture>& out);  // world pages, level tiles, decorations

std::vector<Picture> allPictures();

}  // namespace artgen
