// Pictures of the screens around the play: title, world and level selection, share screen,
// online rankings and the studio logo.
#include "effects.hpp"
#include "pictures.hpp"
#include "playObjects.hpp"
#include "ui.hpp"

#include <cmath>
#include <string>
#include <utility>

namespace artgen {

namespace {


using Draw = std::function<void(cairo_t*, double, double)>;

// Nothing is drawn here: the drawing function is stored with its size, to be called later with a
// cairo context. By then the locals of the function that called add are gone, so a lambda passed
// in must capture by value whatever it uses.
void add(std::vector<Picture>& out, std::string path, int w, int h, Draw draw) {
  out.push_back({std::move(path), w, h, std::move(draw)});
}

void bar(cairo_t* cr, double w, double h, const Color& c) {
  cairo_rectangle(cr, 0, 0, w, h);
  fillShaded(cr, c, 0);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
  cairo_rectangle(cr, 0, 0, w, 1.5);
  cairo_fill(cr);
  setColor(cr, c.darker(0.5));
  cairo_rectangle(cr, 0, h - 1.5, w, 1.5);
  cairo_fill(cr);
}

void cloud(cairo_t* cr, double w, double h) {
  // Each row holds a puff's centre and radius as fractions of the picture. The radius goes by the
  // width alone, which keeps the puffs round: at 368 by 382 the second puff sits at (184, 171.9)
  // with a radius of about 103.
  const double puffs[][3] = {{0.3, 0.55, 0.22}, {0.5, 0.45, 0.28}, {0.7, 0.55, 0.22}, {0.45, 0.62, 0.2}, {0.6, 0.63, 0.2}};
  // The halos all go down before the first puff. In a single loop, the halo of a later puff would
  // veil the edge of one already painted.
  for (const auto& p : puffs) glow(cr, w * p[0], h * p[1], w * p[2] * 1.3, colors::WHITE.withAlpha(0.3));
  for (const auto& p : puffs) {
    cairo_arc(cr, w * p[0], h * p[1], w * p[2], 0, 2 * PI);
    // The gradient runs between fixed heights of the picture, not of the puff: from y 76.4 to
    // 305.6 when h is 382. Overlapping puffs thus have the same tint at the same height and melt
    // into one cloud. Cairo holds its own reference to the source, so the pattern can be released
    // after the fill.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, h * 0.2, 0, h * 0.8);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.95);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.82, 0.88, 0.96, 0.95);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
  }
}

void titleScreen(std::vector<Picture>& out) {
  add(out, "gfx/mainScreen/background_main.png", 320, 480, [](cairo_t* cr, double w, double h) {
    backdrop(cr, w, h, 1);
    // The title stays above y 70: with the options open a mascot rests at (50, 130), its body
    // and tuft reaching from y 72 to 188 and from x -8 to 108.
    glow(cr, w / 2, 50, 150, colors::GOLD.withAlpha(0.3));
    outlinedText(cr, "QUORZEL", w / 2, 40, 50, colors::GOLD, colors::DARK, w - 30, 4);
    outlinedText(cr, "a bouncing puzzle", w / 2 + 30, 80, 16, colors::WHITE, colors::DARK, w - 140);
  });
  const struct {
    const char* path;
    Icon icon;
    Color color;
    int w, h;
  } BUTTONS[] = {{"gfx/mainScreen/bt_more.png", Icon::MORE, colors::ORANGE, 63, 63},
                 {"gfx/mainScreen/bt_options_close.png", Icon::CLOSE, colors::RED, 63, 63},
                 {"gfx/mainScreen/bt_scoreflex.png", Icon::TROPHY, colors::GOLD.darker(0.2), 63, 63},
                 {"gfx/mainScreen/bt_share_ios.png", Icon::SHARE, colors::BLUE, 79, 82},
                 {"gfx/mainScreen/bt_share_android.png", Icon::SHARE, colors::GREEN, 79, 82}};
  for (const auto& b : BUTTONS) {
    // BUTTONS dies when this function returns, while the lambda lives on in the list. The icon and
    // the colour are therefore captured as copies; a captured reference to b would dangle.
    const Icon icon = b.icon;
    const Color c = b.color;
    add(out, b.path, b.w, b.h, [icon, c](cairo_t* cr, double w, double h) { button(cr, w, h, c, icon, "", false); });
  }
  add(out, "gfx/mainScreen/plumo.png", 116, 116, [](cairo_t* cr, double w, double h) {
    // the title screen's mascot: a round feathered friend with one big eye
    glow(cr, w / 2, h / 2, 56, colors::CYAN.withAlpha(0.3));
    shadedCircle(cr, w / 2, h / 2 + 6, 44, Color::hex(0x46a8ff), 2);
    // Three tuft feathers, the outer two leaning 0.4 radians, about 23 degrees, to either side.
    // Each is a unit circle stretched to 5 by 14. The middle one starts from y 24, its centre lies
    // 0.6 * 14 = 8.4 higher at 15.6, and its tip reaches y 1.6, just inside the picture.
    for (int i = -1; i <= 1; ++i) {
      cairo_save(cr);
      cairo_translate(cr, w / 2 + i * 10, h / 2 - 34);
      cairo_rotate(cr, i * 0.4);
      cairo_scale(cr, 5, 14);
      cairo_arc(cr, 0, -0.6, 1, 0, 2 * PI);
      // Restoring before the fill undoes the stretch but keeps the path, which cairo does not save
      // with its state. fillShaded then works in plain picture units instead of units squeezed to
      // 5 by 14.
      cairo_restore(cr);
      fillShaded(cr, Color::hex(0xff6fa8), 1.2);
    }
    shadedCircle(cr, w / 2, h / 2, 20, colors::WHITE, 1.6);
    setColor(cr, colors::INK);
    // The pupil sits 4 right of and 2 below the centre of the white, which gives the eye its
    // sidelong look. The highlight's centre is 5 points from the pupil's, so with its radius of 3
    // it stays within the pupil's 9.
    cairo_arc(cr, w / 2 + 4, h / 2 + 2, 9, 0, 2 * PI);
    cairo_fill(cr);
    setColor(cr, colors::WHITE);
    cairo_arc(cr, w / 2 + 7, h / 2 - 2, 3, 0, 2 * PI);
    cairo_fill(cr);
  });
  add(out, "gfx/mainScreen/square.png", 63, 63, [](cairo_t* cr, double w, double h) { drawSquareBlock(cr, w / 2, h / 2, 58, colors::BLOCK); });
  add(out, "gfx/mainScreen/triangle.png", 55, 63, [](cairo_t* cr, double w, double h) { drawTriangleBlock(cr, w / 2, h / 2, w, h, colors::BUMPER); });
  // The prompt stands between the title's two fading squares, which reach 21 points into its
  // picture from either end.
  add(out, "gfx/mainScreen/touch_screen.png", 202, 24, [](cairo_t* cr, double w, double h) {
    // Two points more than the squares reach, to keep the letters off them: the text is given 202
    // - 46 = 156 points. At a height of 24 the last argument comes to 1.92; its floor of 1.5 takes
    // over only below a height of 18.75.
    const double clear = 23;
    outlinedText(cr, "TOUCH THE SCREEN", w / 2, h / 2, h * 0.8, colors::WHITE, colors::DARK, w - 2 * clear, std::max(1.5, h * 0.08));
  });
  add(out, "gfx/velmora_games_studio.png", 235, 98, [](cairo_t* cr, double w, double h) {
    roundedRectPath(cr, 4, 4, w - 8, h - 8, 20);
    fillShaded(cr, Color::hex(0x2a2440), 2);
    starPath(cr, 44, h / 2, 28, 12, 5);
    fillShaded(cr, colors::GOLD, 1.5);
    outlinedText(cr, "VELMORA", 145, h / 2 - 12, 30, colors::WHITE, colors::DARK, 150);
    outlinedText(cr, "GAMES", 145, h / 2 + 20, 20, colors::GOLD, colors::DARK, 150);
  });
}

void selectionScreens(std::vector<Picture>& out) {
  add(out, "worlds/bg_world.jpg", 320, 480, [](cairo_t* cr, double, double h) {
    verticalGradient(cr, h, Color::hex(0x5ab8f0), Color::hex(0xcdefff));
  });
  add(out, "worlds/cloud.png", 368, 382, [](cairo_t* cr, double w, double h) { cloud(cr, w, h); });
  add(out, "worlds/flat_water.png", 320, 92, [](cairo_t* cr, double w, double h) {
    verticalGradient(cr, h, Color::hex(0x3aa0e0), Color::hex(0x0e4a80));
    for (int i = 0; i < 12; ++i) {
      cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
      // Place, height and length each ask noise for a different pair of numbers, so they don't
      // rise and fall together. A noise of 0 puts a streak at y 18.4 with a length of 12, a noise
      // of 1 at y 82.8 with a length of 32.
      cairo_rectangle(cr, w * noise(i, 5), h * (0.2 + 0.7 * noise(5, i)), 12 + 20 * noise(i, 6), 1.5);
      cairo_fill(cr);
    }
  });
  add(out, "worlds/trees.png", 320, 480, [](cairo_t* cr, double w, double h) {
    for (int side = 0; side < 2; ++side) {
      for (int i = 0; i < 3; ++i) {
        // The right side mirrors the left: trees stand at x 20, 46 and 72, and at 300, 274 and
        // 248. Going inwards, each starts lower and has a smaller crown, and is painted over its
        // outer neighbour.
        const double x = side ? w - 20 - i * 26 : 20 + i * 26;
        const double top = h * (0.45 + 0.06 * i);
        // The height makes up for the lower start, so each trunk ends at h - 60, which is y 420.
        // Its top, at top + 40, lies inside the crown painted next: even the smallest crown, of
        // radius 26, reaches down to top + 56.
        roundedRectPath(cr, x - 5, top + 40, 10, h - top - 100, 3);
        fillShaded(cr, colors::WOOD.darker(0.2), 1.2);
        cairo_arc(cr, x, top + 30, 34 - i * 4, 0, 2 * PI);
        fillShaded(cr, worldPalette(1).accent.darker(0.1 * i), 1.6);
      }
    }
  });
  add(out, "worlds/sunlight.png", 159, 184, [](cairo_t* cr, double w, double) {
    for (int i = 0; i < 7; ++i) {
      // Rays leave the top right corner. With y growing downwards, angles from 99 to about 140
      // degrees point down and to the left. Each ray is 0.05 radians wide in steps of 0.12, which
      // leaves gaps between them. Their length of 260 exceeds the picture's diagonal of about 243,
      // so their far ends never show.
      const double a = PI * 0.55 + i * 0.12;
      cairo_move_to(cr, w, 0);
      cairo_line_to(cr, w + std::cos(a) * 260, std::sin(a) * 260);
      cairo_line_to(cr, w + std::cos(a + 0.05) * 260, std::sin(a + 0.05) * 260);
      cairo_close_path(cr);
      cairo_set_source_rgba(cr, 1, 0.97, 0.8, 0.18);
      cairo_fill(cr);
    }
    glow(cr, w, 0, 90, Color::hex(0xfff6c0).withAlpha(0.8));
  });
  add(out, "worlds/page.png", 32, 14, [](cairo_t* cr, double, double) {
    // Two page dots share one picture, each centred in its own half of 16 by 14 points. Moving a
    // dot off x 8 or 24 would put it off centre in its half.
    shadedCircle(cr, 8, 7, 5.5, colors::GOLD, 1.2);
    shadedCircle(cr, 24, 7, 4.5, Color::hex(0x9aa3ad), 1.2);
  });
  add(out, "worlds/common/badge.png", 84, 118, [](cairo_t* cr, double w, double h) {
    cairo_move_to(cr, 8, 4);
    cairo_line_to(cr, w - 8, 4);
    cairo_line_to(cr, w - 8, h - 6);
    cairo_line_to(cr, w / 2, h - 26);
    cairo_line_to(cr, 8, h - 6);
    cairo_close_path(cr);
    fillShaded(cr, colors::RED, 2);
    drawStar(cr, w / 2, 42, 26, true);
  });
  add(out, "worlds/common/big_star_scoring.png", 34, 36, starPicture);
  // The level grid sets its three mini stars 12 points apart: each star stays within that.
  add(out, "worlds/common/mini_star_on.png", 26, 26, [](cairo_t* cr, double w, double h) { drawStar(cr, w / 2, h / 2, 7, true); });
  add(out, "worlds/common/mini_star_off.png", 26, 26, [](cairo_t* cr, double w, double h) { drawStar(cr, w / 2, h / 2, 7, false); });
  add(out, "worlds/common/bt_discover_more_games.png", 192, 64, [](cairo_t* cr, double w, double h) {
    button(cr, w, h, colors::ORANGE, Icon::PLAY, "MORE GAMES", false);
  });
  add(out, "worlds/common/moar_money.png", 320, 480, [](cairo_t* cr, double w, double h) {
    backdrop(cr, w, h, 2);
    cairo_save(cr);
    // The call to panel names a width and a height but no position, so the shift by 40 is what
    // places it. The restore then takes the shift off again.
    cairo_translate(cr, 0, 40);
    panel(cr, w, 200, "MORE WORLDS SOON", {"You have seen every world.", "Enjoying the game?", "Rate it and tell us!"});
    cairo_restore(cr);
  });
  add(out, "worlds/common/background_tuto.jpg", 320, 480, [](cairo_t* cr, double w, double h) {
    verticalGradient(cr, h, Color::hex(0x2a2a4a), Color::hex(0x12121e));
    roundedRectPath(cr, 12, 40, w - 24, h - 80, 20);
    setColor(cr, Color::hex(0xf6ecd4).withAlpha(0.1));
    cairo_fill(cr);
  });
}

void shareScreen(std::vector<Picture>& out) {
  add(out, "gfx/shareScreen/share_header.png", 320, 45, [](cairo_t* cr, double w, double h) {
    bar(cr, w, h, colors::BLUE.darker(0.2));
    // Centred at 100, not in the middle of the header, to leave the right end to the button at x
    // 212 to 312.
    outlinedText(cr, "SHARE", 100, h / 2, 24, colors::WHITE, colors::DARK);
    // The header's right end takes the player back: it looks like a button.
    roundedRectPath(cr, 212, 7, 100, h - 14, 10);
    fillShaded(cr, colors::BLUE, 1.5);
    drawIcon(cr, Icon::BACK, 232, h / 2, 18, colors::WHITE);
    outlinedText(cr, "BACK", 276, h / 2, 16, colors::WHITE, colors::DARK);
  });
  add(out, "gfx/shareScreen/cell_title.png", 300, 72, [](cairo_t* cr, double w, double h) {
    roundedRectPath(cr, 2, 2, w - 4, h - 4, 12);
    fillShaded(cr, Color::hex(0xf6ecd4), 1.5);
  });
  add(out, "gfx/shareScreen/cell_arrow.png", 300, 72, [](cairo_t* cr, double w, double h) {
    // The same box as in cell_title.png, so that cells with and without an arrow match in a list.
    // Change the two together.
    roundedRectPath(cr, 2, 2, w - 4, h - 4, 12);
    fillShaded(cr, Color::hex(0xf6ecd4), 1.5);
    drawIcon(cr, Icon::NEXT, w - 30, h / 2, 24, colors::BLUE);
  });
  const struct {
    const char* path;
    int h;
    const char* label;
    Color color;
  } BUTTONS[] = {{"gfx/shareScreen/bt_share_ios.png", 77, "SHARE THE GAME", colors::BLUE},
                 {"gfx/shareScreen/bt_share_android.png", 77, "SHARE THE GAME", colors::GREEN},
                 {"gfx/shareScreen/bt_facebook_page.png", 72, "VISIT OUR PAGE", colors::BLUE.darker(0.2)},
                 {"gfx/shareScreen/bt_twitter_page.png", 72, "FOLLOW OUR NEWS", colors::CYAN.darker(0.2)}};
  for (const auto& b : BUTTONS) {
    const std::string label = b.label;
    const Color c = b.color;
    add(out, b.path, 294, b.h, [label, c](cairo_t* cr, double w, double h) { button(cr, w, h, c, Icon::SHARE, label, false); });
  }
}

void onlineScreens(std::vector<Picture>& out) {
  for (const char* path : {"gfx/online/background_ranking.png", "gfx/online/background_ranking_2.png"}) {
    add(out, path, 320, 480, [](cairo_t* cr, double w, double h) {
      verticalGradient(cr, h, Color::hex(0x23335a), Color::hex(0x0b1224));
      glow(cr, w / 2, 60, 200, colors::BLUE.withAlpha(0.25));
    });
  }
  // The frame of the ranking screens with their back, main and settings buttons along the bottom.
  add(out, "gfx/online/interface.png", 320, 480, [](cairo_t* cr, double w, double h) {
    // A stroke lies half on each side of its path. With the path 3 points in and a width of 6, the
    // frame runs exactly from the picture's edge to 6 points inside; a smaller inset would cut it
    // off. The middle is left unpainted.
    cairo_set_line_width(cr, 6);
    setColor(cr, colors::GOLD.darker(0.3));
    roundedRectPath(cr, 3, 3, w - 6, h - 6, 16);
    cairo_stroke(cr);
    const struct {
      double x;
      Icon icon;
    } BUTTONS[] = {{44, Icon::BACK}, {124, Icon::LEVELS}, {273, Icon::OPTIONS}};
    for (const auto& b : BUTTONS) {
      cairo_save(cr);
      // The x in the table is a button's centre, while the button is drawn from its corner, hence
      // the 39, half of 78. The first one covers x 5 to 83, and the row covers y 401 to 479.
      cairo_translate(cr, b.x - 39, 440 - 39);
      roundButton(cr, 78, 78, colors::BLUE, b.icon, false);
      cairo_restore(cr);
    }
  });
  // The hub's two panels: the player's rank on the board, and among the friends.
  add(out, "gfx/online/ranking_category.png", 320, 480, [](cairo_t* cr, double w, double) {
    // Each pair is a panel's top and height: y 58 to 152 and y 168 to 264. The shadow goes first,
    // 3 points lower and 2 points narrower on each side, so only a rim shows below the panel. The
    // dark band hangs from the bottom edge and ends 4 points above it, at y 148 in the first
    // panel, so it follows a change of height.
    for (const auto& [top, height] : {std::pair{58.0, 94.0}, std::pair{168.0, 96.0}}) {
      roundedRectPath(cr, 10, top + 3, w - 20, height, 12);
      setColor(cr, colors::DARK.withAlpha(0.5));
      cairo_fill(cr);
      roundedRectPath(cr, 8, top, w - 16, height, 12);
      fillShaded(cr, Color::hex(0xf6ecd4), 2);
      // the dark band of the rank line, where the gold rank reads
      roundedRectPath(cr, 12, top + height - 27, w - 24, 23, 8);
      setColor(cr, colors::DARK.withAlpha(0.85));
      cairo_fill(cr);
      // a chevron: the panel opens its board
      cairo_set_line_width(cr, 4);
      setColor(cr, colors::GOLD.darker(0.3));
      cairo_move_to(cr, w - 30, top + 22);
      cairo_line_to(cr, w - 22, top + 30);
      cairo_line_to(cr, w - 30, top + 38);
      cairo_stroke(cr);
    }
  });
  add(out, "gfx/online/mask_list.png", 320, 480, [](cairo_t* cr, double w, double h) {
    // white where the ranking list shows through
    cairo_set_source_rgb(cr, 1, 1, 1);
    // The white runs from y 100 to h - 50, which is y 430. The 100 points above and the 50 below
    // stay unpainted.
    cairo_rectangle(cr, 0, 100, w, h - 150);
    cairo_fill(cr);
  });
  const struct {
    const char* path;
    Color color;
  } BARS[] = {{"gfx/online/gold_bar.png", colors::GOLD.darker(0.1)},
              {"gfx/online/header_info.png", colors::BLUE.darker(0.3)},
              {"gfx/online/player_bar.png", colors::GREEN.darker(0.1)},
              {"gfx/online/player_bar_2.png", colors::GREEN.darker(0.1)}};
  for (const auto& b : BARS) {
    // Copied for the lambda, as BARS is gone once this function has returned.
    const Color c = b.color;
    add(out, b.path, 320, 35, [c](cairo_t* cr, double w, double h) { bar(cr, w, h, c); });
  }
  const struct {
    const char* path;
    Color color;
  // dark rows: the list writes its names in white and its scores in gold
  } ROWS[] = {{"gfx/online/row_back_1.jpg", Color::hex(0x34425f)},
              {"gfx/online/row_back_2.jpg", Color::hex(0x2a3650)},
              {"gfx/online/row_red.jpg", Color::hex(0xf08080)}};
  for (const auto& r : ROWS) {
    const Color c = r.color;
    add(out, r.path, 320, 29, [c](cairo_t* cr, double w, double h) { bar(cr, w, h, c); });
  }
  // The leaderboard's cups of the first three ranks: gold, silver, bronze.
  const Color CUPS[] = {colors::GOLD, Color::hex(0xc8ccd6), Color::hex(0xcd7f45)};
  // The rank counts from 1 because it goes into the file name, trophy_1.png to trophy_3.png. CUPS
  // counts from 0, so its colours must stay in rank order.
  for (int rank = 1; rank <= 3; ++rank) {
    const Color c = CUPS[rank - 1];
    add(out, "gfx/online/trophy_" + std::to_string(rank) + ".png", 27, 29, [c](cairo_t* cr, double w, double h) {
      // One closed outline, mirrored about w / 2: along the rim, down the right curve to a stem 4
      // points wide at y 19, out to a base 10 points wide at y 24, and back up the left side. A
      // change on one side needs its twin on the other.
      cairo_move_to(cr, 5, 3);
      cairo_line_to(cr, w - 5, 3);
      cairo_curve_to(cr, w - 5, 15, w / 2 + 4, 17, w / 2 + 2, 19);
      cairo_line_to(cr, w / 2 + 5, h - 5);
      cairo_line_to(cr, w / 2 - 5, h - 5);
      cairo_line_to(cr, w / 2 - 2, 19);
      cairo_curve_to(cr, w / 2 - 4, 17, 5, 15, 5, 3);
      cairo_close_path(cr);
      fillShaded(cr, c);
      // The foot starts at y 23, one point above the end of the stem, so no gap shows between the
      // two.
      shadedBox(cr, w / 2 - 8, h - 6, 16, 5, 1.5, c.darker(0.2));
    });
  }
}

}  // namespace

// The one function here that other sources can call; the rest sits in the unnamed namespace. It
// appends to the list and leaves what is already there in place.
void addScreenPictures(std::vector<Picture>& out) {
  titleScreen(out);
  selectionScreens(out);
  shareScreen(out);
  onlineScreens(out);
}

}  // namespace artgen
