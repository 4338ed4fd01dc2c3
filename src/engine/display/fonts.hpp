// The game's named fonts, mapped to free fonts from Debian in one table. An unknown name falls
// back to the default font.
#pragma once

#include <string>
#include <string_view>

typedef struct _TTF_Font TTF_Font;

namespace engine::fonts {

std::string fileFor(std::string_view fontName);
// Opened once per file and pixel size, kept for the run; nullptr when no font can be opened.
TTF_Font* open(std::string_view fontName, int pixelSize);
// Closes every opened font; the App calls it when it ends.
void closeAll();

}  // namespace engine::fonts
