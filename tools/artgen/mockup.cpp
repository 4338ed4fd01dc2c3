/*
 * Builds one level screen by running the pictures' own draw functions and pasting the results at
 * fixed centres, then drawing loose pieces and a barrier line on top. Pictures are looked up by
 * path in the given list. Each call paints over the ones before, so the background has to come
 * first.
 */
#include "mockup.hpp"

#include "palette.hpp"
#include "playObjects.hpp"

#include <string>

namespace artgen {

namespace {

// Answers the first match as a pointer into the vector, valid only until the vector changes.
const Picture* find(const std::vector<Picture>& pictures, const std::string& path) {
  for (const auto& p : pictures) {
    if (p.path == path) return &p;
  }
  return nullptr;
}

// Draws the named picture centred on (x, y), mirrored when asked.
void place(cairo_t* cr, const std::vector<Picture>& pictures, const std::string& path, double x, double y,
           bool mirrored = false) {
  const Picture* p = find(pictures, path);
  // A path that isn't in the list leaves a gap in the screen and raises no error.
  if (!p) return;
  // A surface of its own keeps a draw function that resets the matrix from losing its place on the
  // screen.
  Surface s(p->width, p->height);
  p->draw(s.cr(), p->width, p->height);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  // Coming after the translation, the flip turns about the picture's own centre, so x stays the
  // centre either way.
  if (mirrored) cairo_scale(cr, -1, 1);
  cairo_set_source_surface(cr, s.get(), -p->width / 2.0, -p->height / 2.0);
  cairo_paint(cr);
  cairo_restore(cr);
}

}  // namespace

Surface levelMockup(const std::vector<Picture>& pictures, int world) {
  Surface screen(320, 480);
  cairo_t* cr = screen.cr();
  const std::string w = "worlds/" + std::to_string(world) + "/";
  place(cr, pictures, w + "background.jpg", 160, 240);
  place(cr, pictures, w + "header_bg.png", 160, 76);
  place(cr, pictures, "gfx/header.png", 160, 47);
  place(cr, pictures, "gfx/bt_launch_off.png", 280, 39);
  place(cr, pictures, "gfx/bt_pause_off.png", 40, 39);
  place(cr, pictures, w + "wall.png", 8, 285);
  place(cr, pictures, w + "wall.png", 312, 285, true);
  place(cr, pictures, w + "pyramid_footer_1.png", 160, 457);
  place(cr, pictures, "gfx/block_fixed.png", 120, 250);
  place(cr, pictures, "gfx/triangle_fixed.png", 230, 300);
  drawSquareBlock(cr, 88, 330, 41, colors::BLOCK);
  drawTriangleBlock(cr, 200, 200, 42, 47, colors::BLOCK);
  drawBumperSquare(cr, 260, 180, 41, colors::BUMPER, 0);
  drawRoundBumper(cr, 70, 190, 29, 0);
  drawOrb(cr, 160, 300, 14, colors::GOLD, 0.5);
  drawOrb(cr, 250, 360, 14, colors::GOLD, 0.5);
  drawBall(cr, 160, 110, 19, colors::BALL);
  // the barrier across the holes
  cairo_set_source_rgba(cr, 1, 0.2, 0.2, 0.8);
  cairo_rectangle(cr, 12, 412, 296, 3);
  cairo_fill(cr);
  return screen;
}

}  // namespace artgen
