/*
 * Resolves a font name to a file and hands out opened fonts from one process-wide cache. open()
 * starts SDL_ttf when needed. The cache owns the fonts: callers must not close them, nor use them
 * after closeAll().
 */
#include "engine/display/fonts.hpp"

#include "engine/core/log.hpp"

#include <SDL_ttf.h>

#include <array>
#include <filesystem>
#include <map>
#include <utility>

namespace engine::fonts {
namespace {

constexpr std::string_view DEFAULT_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct Alias {
  std::string_view name;
  std::string_view file;
};

constexpr std::array ALIASES = {
    Alias{"Neuropol", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
    Alias{"baveuse", "/usr/share/fonts/truetype/freefont/FreeSansBold.ttf"},
    Alias{"DIN-Black", "/usr/share/fonts/truetype/liberation/LiberationSansNarrow-Bold.ttf"},
    Alias{"Arial", "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf"},
    Alias{"Impact", "/usr/share/fonts/truetype/liberation/LiberationSansNarrow-Bold.ttf"},
    Alias{"impact", "/usr/share/fonts/truetype/liberation/LiberationSansNarrow-Bold.ttf"},
};

std::map<std::pair<std::string, int>, TTF_Font*>& openFonts() {
  static std::map<std::pair<std::string, int>, TTF_Font*> fonts;
  return fonts;
}

}  // namespace

std::string fileFor(std::string_view fontName) {
  // Names match exactly, case included. An alias whose file isn't installed falls through to the
  // default.
  for (const auto& alias : ALIASES) {
    if (alias.name == fontName && std::filesystem::exists(alias.file)) return std::string(alias.file);
  }
  return std::string(DEFAULT_FONT);
}

TTF_Font* open(std::string_view fontName, int pixelSize) {
  auto& opened = openFonts();
  if (!TTF_WasInit() && TTF_Init() != 0) {
    log::warn("fonts: {}", TTF_GetError());
    return nullptr;
  }
  // Keyed by file, not name, so two names that resolve to the same file share one font per size. A
  // size of 0 or less becomes 1.
  const auto key = std::make_pair(fileFor(fontName), std::max(1, pixelSize));
  if (auto it = opened.find(key); it != opened.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(key.first.c_str(), key.second);
  if (!font) log::warn("font '{}' ({}): {}", fontName, key.first, TTF_GetError());
  // A null is stored too: a font that fails to open is warned about once and not tried again until
  // closeAll().
  opened.emplace(key, font);
  return font;
}

void closeAll() {
  // Fonts are closed before TTF_Quit() shuts down the library they depend on.
  for (auto& [key, font] : openFonts()) {
    if (font) TTF_CloseFont(font);
  }
  openFonts().clear();
  if (TTF_WasInit()) TTF_Quit();
}

}  // namespace engine::fonts
