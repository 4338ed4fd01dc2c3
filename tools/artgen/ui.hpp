// Interface pieces shared by the pictures: buttons with an icon or a label, framed panels,
// headline banners and full-screen backdrops in a world's palette.
#pragma once

#include "palette.hpp"

#include <functional>
#include <string_view>

namespace artgen {

enum class Icon { PLAY, PAUSE, RETRY, NEXT, LEVELS, SHARE, BACK, OPTIONS, CLOSE, MORE, TROPHY, NONE };

void drawIcon(cairo_t* cr, Icon icon, double cx, double cy, double size, const Color& color);
// A round-cornered button filling w x h; pressed buttons are darker and sit lower.
void button(cairo_t* cr, double w, double h, const Color& base, Icon icon, std::string_view label, bool pressed);
// A round button of 2/3 the box, centred: the play buttons, whose pictures are larger than the
// button so the finger has room.
void roundButton(cairo_t* cr, double w, double h, const Color& base, Icon icon, bool pressed);
// A dialog panel with a title band and optional body lines.
void panel(cairo_t* cr, double w, double h, std::string_view title, std::initializer_list<std::string_view> lines);
// A word picture: outlined text filling the box.
void banner(cairo_t* cr, double w, double h, std::string_view text, const Color& fill);
// A world's sky with soft hills and light; used by backgrounds and slides.
void backdrop(cairo_t* cr, double w, double h, int world);
void drawStar(cairo_t* cr, double cx, double cy, double radius, bool lit);
// A lit star as large as its picture allows with its glow fading out inside it, so no edge of
// the glow shows as a box.
void starPicture(cairo_t* cr, double w, double h);

}  // namespace artgen
