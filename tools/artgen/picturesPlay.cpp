// Pictures of the play: fixed pieces, world scenery (backgrounds, headers, walls, footers,
// obstacle pieces, falling decorations), the play buttons, dialogs and end-of-level pictures.
#include "effects.hpp"
#include "footerHoles.hpp"
#include "pictures.hpp"
#include "playObjects.hpp"
#include "ui.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

namespace artgen {

namespace {

// A larger number also needs a new palette, because worldPalette answers world 1's colours for
// anything past 4.
constexpr int WORLDS = 4;

using Draw = std::function<void(cairo_t*, double, double)>;

// The draw function is stored and runs long after this call, so the lambdas passed here must
// capture by value; a reference to a loop variable or local table would dangle.
void add(std::vector<Picture>& out, std::string path, int w, int h, Draw draw) {
  out.push_back({std::move(path), w, h, std::move(draw)});
}

std::string worldPath(int world, const char* name) { return "worlds/" + std::to_string(world) + "/" + name; }

// An organic rock filling the box, with a lit top edge; the obstacle pieces of a world.
void rock(cairo_t* cr, double w, double h, int world, int seed) {
  // The outline is a ring of 14 points pushed in by different amounts. The seed feeds the noise,
  // which is how pieces of the same world come to differ in shape.
  const WorldPalette& p = worldPalette(world);
  const int n = 14;
  cairo_new_path(cr);
  for (int i = 0; i < n; ++i) {
    const double a = i * 2 * PI / n;
    // A noise value of 0 puts the corner at 86 percent of the half size and 1 puts it at 98
    // percent. The 2 points taken off the half size leave room for the outline.
    const double r = 0.86 + 0.12 * noise(seed, i);
    cairo_line_to(cr, w / 2 + std::cos(a) * (w / 2 - 2) * r, h / 2 + std::sin(a) * (h / 2 - 2) * r);
  }
  cairo_close_path(cr);
  fillShaded(cr, p.ground, 2);
  for (int i = 0; i < 6; ++i) {
    // Soft dark blotches sized by the shorter side: a rock of 71 x 90 gets a radius of about 8.5.
    // They need the empty path that fillShaded leaves behind.
    glow(cr, w * (0.2 + 0.6 * noise(i, seed)), h * (0.2 + 0.6 * noise(seed, i + 9)), std::min(w, h) * 0.12,
         p.groundDark.withAlpha(0.35));
  }
  if (world == 1 || world == 2) {
    // moss or moss-pink on the top
    cairo_save(cr);
    cairo_translate(cr, w / 2, h * 0.2);
    cairo_scale(cr, w * 0.38, h * 0.12);
    // A unit circle under a stretched matrix becomes an ellipse, and its points are fixed when
    // added, so the matrix can be restored before the fill. The colour is set after the restore,
    // which would otherwise undo it.
    cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
    cairo_restore(cr);
    setColor(cr, p.accent.withAlpha(0.65));
    cairo_fill(cr);
  }
}

void footer(cairo_t* cr, double w, double h, int world, int variant) {
  const WorldPalette& p = worldPalette(world);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(g, 0, p.ground.lighter(0.2).r, p.ground.lighter(0.2).g, p.ground.lighter(0.2).b);
  cairo_pattern_add_color_stop_rgb(g, 1, p.groundDark.r, p.groundDark.g, p.groundDark.b);
  // holes at the scoring zones: x 26-76, 135-185, 244-294
  const double holes[3][2] = {{26, 76}, {135, 185}, {244, 294}};
  cairo_move_to(cr, 0, 8);
  for (const auto& hole : holes) {
    cairo_line_to(cr, hole[0] - 6, 14);
    cairo_line_to(cr, hole[0], h);
    cairo_line_to(cr, hole[1], h);
    cairo_line_to(cr, hole[1] + 6, 14);
  }
  cairo_line_to(cr, w, 8);
  cairo_line_to(cr, w, h);
  cairo_line_to(cr, 0, h);
  cairo_close_path(cr);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  setColor(cr, p.groundDark.darker(0.5));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  const HoleMultipliers multipliers = footerHoleMultipliers(world, variant);
  for (int i = 0; i < 3; ++i) {
    const double cx = (holes[i][0] + holes[i][1]) / 2;
    const int multiplier = multipliers[static_cast<std::size_t>(i)];
    const Color color = multiplier == 4 ? colors::GOLD : colors::CYAN;
    glow(cr, cx, h, 30, color.withAlpha(0.6));
    outlinedText(cr, "x" + std::to_string(multiplier), cx, h - 14, 14, color, colors::DARK);
  }
  // stone steps: the pyramid, with a little per-variant ornament
  for (int i = 0; i < 4; ++i) {
    const double x = holes[0][1] + 10 + i * 14 + (i >= 2 ? holes[1][1] - holes[0][1] : 0);
    roundedRectPath(cr, x, 18 + (variant + i) % 3 * 3, 10, 10, 2);
    setColor(cr, p.light.withAlpha(0.25));
    cairo_fill(cr);
  }
}

// The side wall stands at the screen's edge (x 0 of the picture; the right wall is this picture
// flipped). Only its outer rim is solid: a ball against the wall (its centre about 11 points in)
// and the barrier's emitter (8 points in) stay in sight over the rest.
constexpr double WALL_RIM = 4;

void wall(cairo_t* cr, double w, double h, int world) {
  const WorldPalette& p = worldPalette(world);
  cairo_pattern_t* shadow = cairo_pattern_create_linear(WALL_RIM, 0, w * 0.6, 0);
  cairo_pattern_add_color_stop_rgba(shadow, 0, p.groundDark.r, p.groundDark.g, p.groundDark.b, 0.35);
  cairo_pattern_add_color_stop_rgba(shadow, 1, p.groundDark.r, p.groundDark.g, p.groundDark.b, 0);
  cairo_set_source(cr, shadow);
  cairo_rectangle(cr, WALL_RIM, 0, w - WALL_RIM, h);
  cairo_fill(cr);
  cairo_pattern_destroy(shadow);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, WALL_RIM, 0);
  cairo_pattern_add_color_stop_rgb(g, 0, p.groundDark.r, p.groundDark.g, p.groundDark.b);
  cairo_pattern_add_color_stop_rgb(g, 1, p.ground.r, p.ground.g, p.ground.b);
  cairo_set_source(cr, g);
  cairo_rectangle(cr, 0, 0, WALL_RIM, h);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  for (int y = 10; y < int(h); y += 48) glow(cr, WALL_RIM / 2, y, 2.5, p.accent.withAlpha(0.6));
}

void header(cairo_t* cr, double w, double h, int world) {
  const WorldPalette& p = worldPalette(world);
  // The lower colour is the same sky with no alpha, so the header melts into the background it is
  // laid over.
  verticalGradient(cr, h, p.skyTop.lighter(0.1), p.skyTop.withAlpha(0));
  for (int i = 0; i < 10; ++i) {
    const double x = w * noise(i, world + 3);
    cairo_save(cr);
    cairo_translate(cr, x, 0);
    cairo_scale(cr, 18 + 14 * noise(world, i), 30 + 40 * noise(i, 1));
    // With y growing downwards, 0 to PI is the lower half of the circle, so each shape hangs from
    // the top edge.
    cairo_arc(cr, 0, 0, 1, 0, PI);
    cairo_restore(cr);
    setColor(cr, p.accent.darker(0.3 + 0.3 * noise(i, 2)).withAlpha(0.9));
    cairo_fill(cr);
  }
}

void worldScenery(std::vector<Picture>& out) {
  for (int w = 1; w <= WORLDS; ++w) {
    add(out, worldPath(w, "background.jpg"), 320, 480, [w](cairo_t* cr, double width, double height) {
      backdrop(cr, width, height, w);
      // the playfield is a little darker, so pieces stand out
      roundedRectPath(cr, 14, 100, width - 28, height - 150, 18);
      // The path was laid after the backdrop, and the low alpha darkens the scene without hiding
      // it.
      setColor(cr, colors::DARK.withAlpha(0.22));
      cairo_fill(cr);
    });
    add(out, worldPath(w, "header_bg.png"), 320, 153, [w](cairo_t* cr, double width, double height) { header(cr, width, height, w); });
    add(out, worldPath(w, "wall.png"), 15, 345, [w](cairo_t* cr, double width, double height) { wall(cr, width, height, w); });
    for (int v = 1; v <= 3; ++v) {
      // The joined name is a temporary that lasts to the end of this statement, and worldPath
      // copies it into a string before then.
      add(out, worldPath(w, ("pyramid_footer_" + std::to_string(v) + ".png").c_str()), 320, 47,
          [w, v](cairo_t* cr, double width, double height) { footer(cr, width, height, w, v); });
    }
  }
  for (int i = 1; i <= 3; ++i) {
    add(out, worldPath(1, ("leaf_" + std::to_string(i) + ".png").c_str()), 11, 20, [i](cairo_t* cr, double w, double h) {
      cairo_translate(cr, w / 2, h / 2);
      // The three leaves lean by -0.3, 0 and 0.3 radians.
      cairo_rotate(cr, (i - 2) * 0.3);
      cairo_scale(cr, w / 2 - 1, h / 2 - 1);
      cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
      // Resetting before the fill keeps the gradient upright and the outline evenly thick. It
      // drops any matrix the caller had set, so a leaf must be drawn on a surface whose matrix is
      // still the identity.
      cairo_identity_matrix(cr);
      // The share of yellow grows with the number: 0, 0.2, then 0.4.
      fillShaded(cr, worldPalette(1).accent.mix(colors::YELLOW, 0.2 * (i - 1)), 1);
      setColor(cr, worldPalette(1).groundDark);
      cairo_move_to(cr, w / 2, 2);
      cairo_line_to(cr, w / 2, h - 2);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    });
    add(out, worldPath(2, ("flower_" + std::to_string(i) + ".png").c_str()), 23, 25, [i](cairo_t* cr, double w, double h) {
      const Color petal = i == 1 ? Color::hex(0xff6fa8) : (i == 2 ? Color::hex(0xffd34d) : Color::hex(0xa0d0ff));
      for (int k = 0; k < 5; ++k) {
        // Adding the flower's number in radians turns each one differently. Petals of radius 5 set
        // 6 from the centre reach 11, just inside the half width of 11.5.
        const double a = k * 2 * PI / 5 + i;
        shadedCircle(cr, w / 2 + std::cos(a) * 6, h / 2 + std::sin(a) * 6, 5, petal, 1);
      }
      // Drawn last to cover the inner ends of the petals.
      shadedCircle(cr, w / 2, h / 2, 4, colors::YELLOW, 1);
    });
  }
  const struct {
    int world;
    const char* name;
    int w, h;
  } PIECES[] = {{1, "blocks/01_front.png", 71, 90},  {1, "blocks/02_front.png", 71, 180}, {1, "blocks/03_front.png", 161, 92},
                {1, "blocks/01_back.png", 88, 90},   {1, "blocks/03_back.png", 180, 87},  {2, "blocks/01_front.png", 70, 70},
                {2, "blocks/05_front.png", 165, 179}, {2, "blocks/06_front.png", 164, 89}, {2, "blocks/06_back.png", 176, 99}};
  int seed = 0;
  for (const auto& p : PIECES) {
    // Chosen by name alone, so a new back piece needs "back" in its path. The folder name "blocks"
    // doesn't contain it.
    const bool back = std::string(p.name).find("back") != std::string::npos;
    const int world = p.world;
    // The seed is raised once per entry and copied into the lambda, giving 1 to 9 in table order.
    // Inserting or moving an entry changes the seeds, and so the noise, of those after it; add new
    // ones at the end.
    add(out, worldPath(p.world, p.name), p.w, p.h, [world, back, s = ++seed](cairo_t* cr, double w, double h) {
      if (back) {
        // The rock is drawn whole in a group and then faded once. Fading its layers one by one
        // would let the fill show through the blotches and moss.
        cairo_push_group(cr);
        rock(cr, w, h, world, s);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 0.6);
      } else {
        rock(cr, w, h, world, s);
      }
    });
  }
}

void playControls(std::vector<Picture>& out) {
  add(out, "gfx/header.png", 320, 99, [](cairo_t* cr, double w, double h) {
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, w, 0);
    cairo_line_to(cr, w, h * 0.55);
    // The curve's middle lies at 0.7 of the height, about y 69 of 99, below its ends at y 54. The
    // gold line has its middle at 0.63, so it runs roughly 7 points above the edge there.
    cairo_curve_to(cr, w * 0.7, h * 0.75, w * 0.3, h * 0.75, 0, h * 0.55);
    cairo_close_path(cr);
    fillShaded(cr, Color::hex(0x3a3450), 2);
    cairo_move_to(cr, 0, h * 0.48);
    cairo_curve_to(cr, w * 0.3, h * 0.68, w * 0.7, h * 0.68, w, h * 0.48);
    setColor(cr, colors::GOLD.withAlpha(0.7));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  });
  const struct {
    const char* off;
    const char* on;
    Icon icon;
    Color color;
    int w, h;
    bool round;
  } BUTTONS[] = {{"gfx/bt_launch_off.png", "gfx/bt_launch_on.png", Icon::PLAY, colors::GREEN, 96, 98, true},
                 {"gfx/bt_pause_off.png", "gfx/bt_pause_on.png", Icon::PAUSE, colors::BLUE, 96, 98, true},
                 {"gfx/bt_levels_off.png", "gfx/bt_levels_on.png", Icon::LEVELS, colors::BLUE, 79, 82, false},
                 {"gfx/bt_retry_off.png", "gfx/bt_retry_on.png", Icon::RETRY, colors::ORANGE, 79, 82, false},
                 {"gfx/bt_next_off.png", "gfx/bt_next_on.png", Icon::NEXT, colors::GREEN, 79, 82, false},
                 {"worlds/common/bt_back_off.png", "worlds/common/bt_back_on.png", Icon::BACK, colors::BLUE, 79, 82, false},
                 {"gfx/mainScreen/bt_options_off.png", "gfx/mainScreen/bt_options_on.png", Icon::OPTIONS, colors::PURPLE, 63, 63, false}};
  for (const auto& b : BUTTONS) {
    // Copied out of the row because the table is gone by the time the picture is drawn.
    const Icon icon = b.icon;
    const Color c = b.color;
    const bool round = b.round;
    // Each row yields two pictures of equal size, the resting one first, that differ just in the
    // pressed flag.
    for (const bool pressed : {false, true}) {
      add(out, pressed ? b.on : b.off, b.w, b.h, [icon, c, round, pressed](cairo_t* cr, double w, double h) {
        if (round) {
          roundButton(cr, w, h, c, icon, pressed);
        } else {
          button(cr, w, h, c, icon, "", pressed);
        }
      });
    }
  }
  // A round button without a pressed twin, separate from the square retry button in the table.
  add(out, "gfx/retry_off.png", 96, 98, [](cairo_t* cr, double w, double h) { roundButton(cr, w, h, colors::ORANGE, Icon::RETRY, false); });
  add(out, "gfx/skip_button.png", 62, 20, [](cairo_t* cr, double w, double h) { button(cr, w, h, colors::STONE, Icon::NONE, "SKIP", false); });
  // no label: the hub writes "Invite Friends" over it
  add(out, "gfx/bt_invite_friends.png", 91, 22, [](cairo_t* cr, double w, double h) { button(cr, w, h, colors::BLUE, Icon::NONE, "", false); });
  // the drag selector when a move is refused, and on a fixed block
  add(out, "sprites/selector_blocked.png", 90, 91, [](cairo_t* cr, double w, double h) {
    glow(cr, w / 2, h / 2, 44, colors::RED.withAlpha(0.3));
    cairo_set_line_width(cr, 3);
    setColor(cr, colors::RED.lighter(0.2));
    cairo_arc(cr, w / 2, h / 2, 38, 0, 2 * PI);
    cairo_stroke(cr);
    // The cross sits on the ring's upper part, at y 15.5 of 91.
    drawIcon(cr, Icon::CLOSE, w / 2, h / 2 - 30, 14, colors::RED);
  });
  add(out, "sprites/selector_fixed.png", 92, 92, [](cairo_t* cr, double w, double h) {
    cairo_set_line_width(cr, 3);
    const double dash[] = {4, 5};
    cairo_set_dash(cr, dash, 2, 0);
    setColor(cr, Color::hex(0xc0c6d0));
    cairo_arc(cr, w / 2, h / 2, 40, 0, 2 * PI);
    cairo_stroke(cr);
    // Dashing is switched off again so that the padlock's own lines come out solid.
    cairo_set_dash(cr, nullptr, 0, 0);
    drawPadlock(cr, w / 2, h / 2 - 34, 16, 16);
  });
  add(out, "gfx/block_fixed.png", 46, 46, [](cairo_t* cr, double w, double h) { drawSquareBlock(cr, w / 2, h / 2, 44, colors::STONE); });
  add(out, "gfx/triangle_fixed.png", 42, 47, [](cairo_t* cr, double w, double h) { drawTriangleBlock(cr, w / 2, h / 2, w, h, colors::STONE); });
  // The spiked block's square alone, where its body's square is: its two child sprites are its
  // rows of spikes.
  add(out, "gfx/spikes_square.png", 46, 46, [](cairo_t* cr, double w, double h) {
    drawSquareBlock(cr, w / 2, h / 2, 36, colors::STONE);
  });
  add(out, "gfx/bomb.png", 46, 46, [](cairo_t* cr, double w, double h) { drawBomb(cr, w / 2, h / 2 - 2, 20); });
}

// A dialog's button sheet: frames of 242 x 40 in rows of two, numbered from 1 in reading order;
// a frame given no button stays empty.
struct SheetButton {
  // Counts from 1, so 0 is not a valid frame.
  int frame;
  const char* label;
  Color color;
  bool pressed;
};

// The list is copied into the lambda, but the labels remain plain pointers, so they must be string
// literals or otherwise outlive the pictures. The height should be 40 for each row of frames.
void buttonSheet(std::vector<Picture>& out, const char* path, double height, std::vector<SheetButton> buttons) {
  add(out, path, 484, height, [buttons](cairo_t* cr, double, double) {
    constexpr double FRAME_W = 242, FRAME_H = 40, MARGIN = 3;
    for (const auto& b : buttons) {
      cairo_save(cr);
      // The whole-number division picks the row and the remainder the column: frame 9 starts at
      // (3, 163) and frame 10 at (245, 163). The margin keeps neighbouring frames from touching.
      cairo_translate(cr, ((b.frame - 1) % 2) * FRAME_W + MARGIN, ((b.frame - 1) / 2) * FRAME_H + MARGIN);
      button(cr, FRAME_W - 2 * MARGIN, FRAME_H - 2 * MARGIN, b.color, Icon::NONE, b.label, b.pressed);
      cairo_restore(cr);
    }
  });
}

void dialogs(std::vector<Picture>& out) {
  // Two-state buttons take their pressed look from the frame after; the sound toggle shows on,
  // then off; the solution button has one frame.
  buttonSheet(out, "gfx/bt_pause_menu.png", 240,
              {{1, "RESUME", colors::GREEN, false}, {2, "RESUME", colors::GREEN, true},
               {3, "LOAD MY BEST", colors::BLUE, false}, {4, "LOAD MY BEST", colors::BLUE, true},
               {5, "SOUND ON", colors::PURPLE, false}, {6, "SOUND OFF", colors::STONE, false},
               {9, "QUIT", colors::RED, false}, {10, "QUIT", colors::RED, true},
               {11, "SOLUTION", colors::ORANGE, false}});
  buttonSheet(out, "gfx/bt_option.png", 160,
              {{1, "INTRODUCTION", colors::BLUE, false}, {2, "INTRODUCTION", colors::BLUE, true},
               {3, "SOUND ON", colors::PURPLE, false}, {4, "SOUND OFF", colors::STONE, false},
               {5, "CREDITS", colors::GREEN, false}, {6, "CREDITS", colors::GREEN, true}});
  const struct {
    const char* path;
    const char* title;
    const char* line;
  } CONFIRMS[] = {{"gfx/confirm_free_solution.png", "SOLUTION", "See the solution for free?"},
                  {"gfx/confirm_load.png", "LOAD", "Load your best arrangement?"},
                  {"gfx/confirm_load_solution.png", "SOLUTION", "Load the designer's solution?"}};
  for (const auto& c : CONFIRMS) {
    const std::string title = c.title, line = c.line;
    // The picture is centred on (160, 220), so its x -6 to 326 covers the screen and more: the
    // box keeps 4 points inside the screen, and the buttons fill the dialog's yes and no zones
    // (content x 110 and 210, y 245, 60 by 50, that is from (116, 101) in the picture).
    add(out, c.path, 332, 152, [title, line](cairo_t* cr, double, double h) {
      constexpr double BOX_X = 10, BOX_W = 312;
      cairo_save(cr);
      cairo_translate(cr, BOX_X, 0);
      panel(cr, BOX_W, h, title, {line});
      cairo_restore(cr);
      for (const auto& [x, color, label] : {std::tuple{116.0, colors::GREEN, "YES"}, std::tuple{216.0, colors::RED, "NO"}}) {
        cairo_save(cr);
        cairo_translate(cr, x + 2, 103);
        button(cr, 56, 40, color, Icon::NONE, label, false);
        cairo_restore(cr);
      }
    });
  }
  // The top 22 points stay clear: resting, the picture's top is at y 282 to 288, and the
  // confirmation boxes reach down to y 296. So do its last 10: at rest its bottom 6 lie below
  // the screen, and the box keeps a margin above the screen's edge.
  add(out, "gfx/ingame_help.png", 320, 198, [](cairo_t* cr, double w, double h) {
    constexpr double CLEAR_TOP = 22, CLEAR_BOTTOM = 10;
    cairo_save(cr);
    cairo_translate(cr, 6, CLEAR_TOP);
    panel(cr, w - 12, h - CLEAR_TOP - CLEAR_BOTTOM, "NEED A HAND?", {"Stuck on this level?", "Pause, then press SOLUTION", "to see how the blocks go."});
    cairo_restore(cr);
  });
  add(out, "gfx/ranking_box.png", 172, 56, [](cairo_t* cr, double w, double h) {
    // Light: the place and the rank are written over it in dark grey and green.
    roundedRectPath(cr, 2, 2, w - 4, h - 4, 12);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    verticalGradient(cr, h, Color::hex(0xfffdf6), Color::hex(0xefe8d6));
    cairo_restore(cr);
    const Color edge = Color::hex(0xb9a77a);
    cairo_set_source_rgba(cr, edge.r, edge.g, edge.b, 1);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    drawIcon(cr, Icon::TROPHY, 26, h / 2, 30, colors::GOLD);
  });
}

void endOfLevel(std::vector<Picture>& out) {
  add(out, "gfx/background_scoring.jpg", 320, 480, [](cairo_t* cr, double w, double h) {
    verticalGradient(cr, h, Color::hex(0x2a2a5a), Color::hex(0x0e0e22));
    for (int i = 0; i < 16; ++i) {
      // Sixteen rays start 22.5 degrees apart, each 0.12 radians wide. Their length of 600 carries
      // them past the farthest corner, about 322 from the centre, so no ray's end shows.
      const double a = i * 2 * PI / 16;
      cairo_move_to(cr, w / 2, 200);
      cairo_line_to(cr, w / 2 + std::cos(a) * 600, 200 + std::sin(a) * 600);
      cairo_line_to(cr, w / 2 + std::cos(a + 0.12) * 600, 200 + std::sin(a + 0.12) * 600);
      cairo_close_path(cr);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.04);
      cairo_fill(cr);
    }
    glow(cr, w / 2, 200, 180, colors::GOLD.withAlpha(0.25));
  });
  const struct {
    const char* path;
    int w, h;
    const char* text;
    Color color;
  } LABELS[] = {{"gfx/scoring_perfect.png", 137, 26, "PERFECT", colors::GOLD},
                {"gfx/scoring_good.png", 84, 26, "GOOD", colors::GREEN},
                {"gfx/scoring_time.png", 65, 25, "TIME", colors::CYAN},
                {"gfx/final_score.png", 140, 28, "FINAL SCORE", colors::WHITE},
                {"gfx/highscore.png", 206, 41, "NEW BEST!", colors::GOLD},
                {"gfx/scoring_x2_combo.png", 145, 31, "x2 COMBO", colors::CYAN},
                {"gfx/scoring_x4_combo.png", 141, 31, "x4 COMBO", colors::GOLD},
                {"gfx/scoring_x8_combo.png", 146, 31, "x8 COMBO", colors::ORANGE},
                {"gfx/scoring_x16_combo.png", 146, 31, "x16 COMBO", colors::RED},
                {"gfx/level.png", 83, 23, "LEVEL", colors::WHITE},
                {"gfx/title_world_1.png", 188, 31, "THE JUNGLE", worldPalette(1).accent},
                {"gfx/title_world_2.png", 193, 31, "THE MUSHROOMS", worldPalette(2).accent},
                {"gfx/title_world_3.png", 169, 31, "THE ICE", worldPalette(3).accent},
                {"gfx/title_world_4.png", 179, 31, "THE VOLCANO", worldPalette(4).accent}};
  for (const auto& l : LABELS) {
    // Text and colour are copied, since the table does not outlive this function.
    const std::string text = l.text;
    const Color c = l.color;
    add(out, l.path, l.w, l.h, [text, c](cairo_t* cr, double w, double h) { banner(cr, w, h, text, c); });
  }
  add(out, "gfx/scoring_star_on.png", 64, 62, starPicture);
  add(out, "gfx/bg_loading.jpg", 320, 480, [](cairo_t* cr, double w, double h) {
    verticalGradient(cr, h, Color::hex(0x1a2a4a), Color::hex(0x080c18));
    glow(cr, w / 2, h / 2, 200, colors::CYAN.withAlpha(0.15));
    // Swapping the noise arguments gives each star separate values for x and y.
    for (int i = 0; i < 40; ++i) glow(cr, w * noise(i, 77), h * noise(77, i), 2 + 2 * noise(i, i), colors::WHITE.withAlpha(0.5));
  });
}

void finalCage(std::vector<Picture>& out) {
  // Sized from the height, since the picture is wider than the lock: about 46 wide in 72.
  add(out, "worlds/4/final/big_padlock.png", 72, 42, [](cairo_t* cr, double w, double h) { drawPadlock(cr, w / 2, h / 2 + 2, h * 1.1, h); });
  add(out, "worlds/4/final/small_padlock.png", 36, 36, [](cairo_t* cr, double w, double h) { drawPadlock(cr, w / 2, h / 2 + 2, w * 0.9, h); });
  add(out, "worlds/4/final/chain.png", 44, 21, [](cairo_t* cr, double w, double h) {
    drawChainLink(cr, w * 0.3, h / 2, w * 0.5, h * 0.8);
    // The links overlap by about 4 points, from x 19.8 to 24.2, and this one is drawn over the
    // first and flatter, 10.5 high against 16.8.
    drawChainLink(cr, w * 0.7, h / 2, w * 0.5, h * 0.5);
  });
  add(out, "worlds/4/final/chain_0.png", 27, 18, [](cairo_t* cr, double w, double h) { drawChainLink(cr, w / 2, h / 2, w, h); });
  add(out, "worlds/4/final/chain_1.png", 24, 5, [](cairo_t* cr, double w, double h) { drawChainLink(cr, w / 2, h / 2, w, h); });
}

}  // namespace

// The groups don't depend on each other; their order only sets the order of the list.
void addPlayPictures(std::vector<Picture>& out) {
  worldScenery(out);
  playControls(out);
  dialogs(out);
  endOfLevel(out);
  finalCage(out);
}

}  // namespace artgen
