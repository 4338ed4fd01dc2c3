// Sheets of effects, texts and screen decorations: teleport swirl, blasts, combos, pick texts,
// loading bar, selectors, star light, the eyes, the world-selection mascot, the online header.
#include "catalogue.hpp"
#include "effects.hpp"
#include "palette.hpp"
#include "playObjects.hpp"

#include <cmath>

namespace artgen {

namespace {



// A burst of light rising from the bottom: no text, since the launcher shows it turned over.
void geyser(cairo_t* cr, const Frame& f, const Color& color) {
  const double t = f.t();
  // The beam reaches full height at t 0.5, holds, and fades from t 0.6 on; at 0.8 half of its
  // strength is left.
  const double fade = 1 - clamp01((t - 0.6) / 0.4);
  const double rise = easeOut(clamp01(t / 0.5));
  // The gradient ends at the beam's current top, so the light thins out to nothing there at
  // whatever height it has reached.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, f.h, 0, f.h * (1 - rise));
  cairo_pattern_add_color_stop_rgba(g, 0, color.r, color.g, color.b, 0.9 * fade);
  cairo_pattern_add_color_stop_rgba(g, 1, color.r, color.g, color.b, 0);
  cairo_set_source(cr, g);
  cairo_move_to(cr, f.cx() - 14, f.h);
  // The beam opens upwards: 28 wide at the bottom, and from 12 to 72 wide at its top as it rises.
  cairo_line_to(cr, f.cx() - 30 * rise - 6, f.h * (1 - rise));
  cairo_line_to(cr, f.cx() + 30 * rise + 6, f.h * (1 - rise));
  cairo_line_to(cr, f.cx() + 14, f.h);
  cairo_close_path(cr);
  cairo_fill(cr);
  // The context keeps its own reference to the pattern; dropping ours here prevents a leak on each
  // frame.
  cairo_pattern_destroy(g);
  for (int i = 0; i < 10; ++i) {
    // Noise is asked by spark number and not by frame, which gives a spark one delay and one
    // course. A delay value of 1 starts it at about t 0.29 and still brings it to the end at t 1.
    const double u = clamp01(t * 1.4 - noise(i, 3) * 0.4);
    const double x = f.cx() + (noise(i, 1) - 0.5) * 60 * u;
    const double y = f.h - u * f.h * (0.6 + 0.4 * noise(i, 2));
    glow(cr, x, y, 4, colors::WHITE.withAlpha((1 - u) * fade));
  }
  // A flash where the burst leaves the bottom.
  const double flash = std::sin(PI * clamp01(t / 0.45));
  // Strongest at t 0.225 and gone by 0.45. The added 1 keeps the radius above zero when the flash
  // is tiny.
  if (flash > 0) glow(cr, f.cx(), f.h * 0.8, 34 * flash + 1, color.lighter(0.4).withAlpha(0.85 * flash));
}

// Draws one eye: open is the share of the full height, 1 for a round eye, and lookX and lookY
// shift the gaze as fractions from -1 to 1.
void eye(cairo_t* cr, double cx, double cy, double r, double open, double lookX, double lookY) {
  // A shut eye is just a curved lid line. Returning here also keeps a zero away from the scaling
  // below, which would leave the cairo context in an error state.
  if (open <= 0.02) {
    cairo_set_line_width(cr, 2.5);
    setColor(cr, colors::INK);
    cairo_move_to(cr, cx - r, cy);
    cairo_curve_to(cr, cx - r / 2, cy + r * 0.3, cx + r / 2, cy + r * 0.3, cx + r, cy);
    cairo_stroke(cr);
    return;
  }
  // Only the path is built under the squashed scale. Cairo keeps the path across a restore, so the
  // ellipse remains while later drawing is unsquashed.
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, 1, open);
  cairo_arc(cr, 0, 0, r, 0, 2 * PI);
  cairo_restore(cr);
  cairo_save(cr);
  // The ellipse serves as clip and then as the white's fill, and the lids so cut off the round
  // iris and pupil.
  cairo_clip_preserve(cr);
  setColor(cr, colors::WHITE);
  cairo_fill(cr);
  shadedCircle(cr, cx + lookX * r * 0.4, cy + lookY * r * 0.4, r * 0.5, Color::hex(0xffb020), 0);
  setColor(cr, colors::INK);
  // The pupil travels slightly further than the iris: at r 30 and a full sideways look it moves
  // 13.5 against 12, which suggests a curved eyeball.
  cairo_arc(cr, cx + lookX * r * 0.45, cy + lookY * r * 0.45, r * 0.25, 0, 2 * PI);
  cairo_fill(cr);
  cairo_restore(cr);
  // The fill used up the path, so the ellipse is built again for an outline outside the clip,
  // where its full width shows. The floor of 0.05 keeps the two lids apart on nearly shut eyes.
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, 1, std::max(open, 0.05));
  cairo_arc(cr, 0, 0, r, 0, 2 * PI);
  cairo_restore(cr);
  cairo_set_line_width(cr, 2);
  setColor(cr, colors::INK);
  cairo_stroke(cr);
}

// The game's mascot: a round creature with one big eye, bobbing.
void mascot(cairo_t* cr, double cx, double cy, double scale, double bob, double blink) {
  cairo_save(cr);
  // The bob is applied before scaling, so it is in the caller's pixels. The feet subtract bob /
  // scale to stay on the ground: with bob -8 and scale 2 they sit at (34 + 4) * 2 - 8 = 68, the
  // same as 34 * 2 without a bob.
  cairo_translate(cr, cx, cy + bob);
  cairo_scale(cr, scale, scale);
  glow(cr, 0, 0, 40, colors::CYAN.withAlpha(0.25));
  // feet
  shadedCircle(cr, -12, 34 - bob / scale, 8, Color::hex(0x2d7fd0), 1.4);
  shadedCircle(cr, 12, 34 - bob / scale, 8, Color::hex(0x2d7fd0), 1.4);
  // Drawn after the feet so that the body covers their tops while it rests on them.
  shadedCircle(cr, 0, 0, 32, Color::hex(0x46a8ff), 2);
  // tuft
  cairo_move_to(cr, -6, -30);
  cairo_curve_to(cr, -10, -44, 4, -46, 2, -56);
  cairo_curve_to(cr, 10, -44, 8, -36, 6, -30);
  fillShaded(cr, Color::hex(0x46a8ff), 1.4);
  // A blink of 1 gives an openness of 0 and with it the lid line.
  eye(cr, 0, -4, 15, 1 - blink, 0.2, 0.1);
  cairo_set_line_width(cr, 2.4);
  setColor(cr, colors::INK);
  cairo_arc(cr, 0, 14, 8, 0.2 * PI, 0.8 * PI);
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace

// Appends one sheet per module. One-shot sets take their progress from t(), while repeating ones
// use phase(), which stops short of 1 so that the first pose is not shown twice in a row.
void addEffectSheets(std::vector<SheetDef>& out) {
  out.push_back({"sprites.FX_teleport", 500, {setRow("FX_teleport", 1, 32, ONCE, 152, 147,
                                                     [](cairo_t* cr, const Frame& f) {
                                                       // With one empty frame among 32 records the last
                                                       // drawn index is 30, so t ends at 30 / 31, about
                                                       // 0.97, and the swirl is nearly but not wholly gone.
                                                       const double t = f.t();
                                                       const double grow = std::sin(t * PI);
                                                       glow(cr, f.cx(), f.cy(), 70 * grow, colors::PURPLE.withAlpha(0.8 * grow));
                                                       cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                                                       for (int arm = 0; arm < 6; ++arm) {
                                                         // Six arcs start 60 degrees apart and turn by 8
                                                         // radians over the whole run. Odd arms reach
                                                         // further, 65 against 47 at the peak, so
                                                         // neighbouring arcs do not merge into a ring.
                                                         const double a = t * 8 + arm * PI / 3;
                                                         cairo_set_line_width(cr, 3 * grow + 0.5);
                                                         setColor(cr, colors::CYAN.withAlpha(grow));
                                                         cairo_arc(cr, f.cx(), f.cy(), 20 + 45 * grow * (0.6 + 0.4 * (arm % 2)), a, a + 1.2);
                                                         cairo_stroke(cr);
                                                       }
                                                       // The sparks draw inwards, from 65 to 5, while the
                                                       // arms first open and then close.
                                                       sparks(cr, f.cx(), f.cy(), 60 * (1 - t) + 5, 5, 4 * grow, colors::WHITE.withAlpha(grow), t * 5);
                                                     },
                                                     1)}});
  // Sets within a sheet are numbered on without a gap: 40 frames from 1 put the next set at 41.
  // Changing a count shifts the start of the set after it.
  out.push_back({"sprites.blast", 500,
                 {setRow("blast_x2", 1, 40, ONCE, 93, 137,
                         [](cairo_t* cr, const Frame& f) { geyser(cr, f, colors::CYAN); }),
                  setRow("blast_x4", 41, 40, ONCE, 93, 137,
                         [](cairo_t* cr, const Frame& f) { geyser(cr, f, colors::GOLD); })}});
  out.push_back({"sprites.combos", 700,
                 {setRow("x4_combo", 1, 36, ONCE, 125, 89,
                         [](cairo_t* cr, const Frame& f) {
                           // Sparks spread from 30 to 55 while they shrink and fade, and come
                           // before the text so that they stay behind it.
                           sparks(cr, f.cx(), f.cy(), 30 + 25 * f.t(), 8, 4 * (1 - f.t()), colors::GOLD.withAlpha(1 - f.t()), f.t() * 3);
                           popText(cr, f, "x4", 52, colors::GOLD, colors::DARK);
                         },
                         1),
                  setRow("x2_combo", 37, 36, ONCE, 125, 89,
                         [](cairo_t* cr, const Frame& f) {
                           sparks(cr, f.cx(), f.cy(), 30 + 25 * f.t(), 6, 4 * (1 - f.t()), colors::CYAN.withAlpha(1 - f.t()), f.t() * 3);
                           popText(cr, f, "x2", 52, colors::CYAN, colors::DARK);
                         },
                         1)}});
  out.push_back({"sprites.pick_texts", 500,
                 {setRow("perfect", 1, 21, ONCE, 180, 37,
                         [](cairo_t* cr, const Frame& f) { popText(cr, f, "PERFECT", 26, colors::GOLD, colors::DARK); }, 1),
                  setRow("good", 22, 21, ONCE, 117, 37,
                         [](cairo_t* cr, const Frame& f) { popText(cr, f, "GOOD", 26, colors::GREEN, colors::DARK); }, 1)}});
  out.push_back({"sprites.loading", 500, {setRow("loading", 1, 32, REPEATS, 198, 43, [](cairo_t* cr, const Frame& f) {
                   outlinedText(cr, "LOADING", f.cx() - 12, 16, 17, colors::WHITE, colors::DARK);
                   for (int i = 0; i < 3; ++i) {
                     // Each dot lags the one before by a sixth of the loop, peaking at phases
                     // 0.25, 0.42 and 0.58. Cutting the sine at zero leaves it unlit for half of
                     // the time.
                     const double lit = std::fmax(0, std::sin(2 * PI * (f.phase() - i / 6.0)));
                     shadedCircle(cr, f.cx() + 52 + i * 9, 19, 2.5 + 1.2 * lit, colors::WHITE.mix(colors::GOLD, lit), 0.8);
                   }
                   roundedRectPath(cr, 20, 31, f.w - 40, 8, 4);
                   setColor(cr, colors::DARK.withAlpha(0.7));
                   cairo_fill(cr);
                   // The travel of 198 - 64 = 134 leaves room for the 20 wide runner and 22 on
                   // either side, so it stays within the track before it jumps back to the left.
                   const double x = 22 + (f.w - 64) * f.phase();
                   roundedRectPath(cr, x, 32, 20, 6, 3);
                   setColor(cr, colors::CYAN);
                   cairo_fill(cr);
                 })}});
  out.push_back({"sprites.selector", 500, {setRow("selector", 1, 5, ONCE, 94, 94, [](cairo_t* cr, const Frame& f) {
                   // The easing starts at 0.2 rather than 0, so that the first of just five frames
                   // already shows a ring.
                   const double s = easeOutBack(0.2 + 0.8 * f.t());
                   glow(cr, f.cx(), f.cy(), 44 * s, colors::CYAN.withAlpha(0.25));
                   cairo_set_line_width(cr, 3);
                   const double dash[] = {10, 6};
                   // The dash pattern is 16 long, so the offset of 8 moves the dashes by half a
                   // period over the set.
                   cairo_set_dash(cr, dash, 2, f.t() * 8);
                   setColor(cr, colors::WHITE.withAlpha(0.9));
                   cairo_arc(cr, f.cx(), f.cy(), 38 * s, 0, 2 * PI);
                   cairo_stroke(cr);
                 })}});
  out.push_back({"sprites.selector_rotate", 500, {setRow("selector_rotate", 1, 5, ONCE, 155, 110, [](cairo_t* cr, const Frame& f) {
                   const double s = easeOutBack(0.2 + 0.8 * f.t());
                   cairo_set_line_width(cr, 3);
                   setColor(cr, colors::WHITE.withAlpha(0.9));
                   cairo_arc(cr, f.cx(), f.cy(), 38 * s, 0, 2 * PI);
                   cairo_stroke(cr);
                   for (int side = -1; side <= 1; side += 2) {
                     const double x = f.cx() + side * 60 * s;
                     cairo_set_line_width(cr, 5);
                     setColor(cr, colors::GOLD);
                     // Each arc spans 0.15 PI to either side of the horizontal, centred on PI at
                     // the left and on 0 at the right.
                     cairo_arc(cr, f.cx(), f.cy(), 60 * s, side < 0 ? PI * 0.85 : -PI * 0.15, side < 0 ? PI * 1.15 : PI * 0.15);
                     cairo_stroke(cr);
                     // The sign of side turns the arrowheads opposite ways, up at the right and
                     // down at the left, so both show the same anticlockwise turn.
                     cairo_move_to(cr, x - 6, f.cy() - side * 14 * s);
                     cairo_line_to(cr, x + 6, f.cy() - side * 14 * s);
                     cairo_line_to(cr, x, f.cy() - side * 24 * s);
                     cairo_close_path(cr);
                     cairo_fill(cr);
                   }
                 })}});
  out.push_back({"sprites.star_light", 500, {setRow("star_light", 1, 25, REPEATS, 90, 91, [](cairo_t* cr, const Frame& f) {
                   // A loop turns the star by only a sixth of a circle. Six equal points then fall
                   // on each other's places, so the restart shows no jump.
                   const double turn = f.phase() * 2 * PI / 6;
                   glow(cr, f.cx(), f.cy(), 44, colors::GOLD.withAlpha(0.55));
                   starPath(cr, f.cx(), f.cy(), 42, 8, 6, turn);
                   cairo_set_source_rgba(cr, 1, 0.95, 0.7, 0.55);
                   cairo_fill(cr);
                   glow(cr, f.cx(), f.cy(), 14, colors::WHITE.withAlpha(0.9));
                 })}});
  out.push_back({"sprites.gods_eyes", 500, {setRow("gods_eyes_launcher", 1, 61, ONCE, 225, 140, [](cairo_t* cr, const Frame& f) {
                   const double t = f.t();
                   // The eyes open over the first fifth and close over the last one. The gaze
                   // stays ahead until half time, swings right until t 0.75 and returns by the
                   // end.
                   const double open = t < 0.2 ? t / 0.2 : (t > 0.8 ? (1 - t) / 0.2 : 1);
                   const double look = t < 0.5 ? 0 : std::sin((t - 0.5) * PI * 2);
                   // Despite the name this is the openness handed to eye(), the reverse of the
                   // mascot's blink. Frames 34 to 36 use 0.05, just above the closed limit, so the
                   // eyes narrow to slits.
                   const double blink = (f.index >= 34 && f.index <= 36) ? 0.05 : open;
                   glow(cr, f.cx(), f.cy(), 100, colors::PURPLE.withAlpha(0.35 * open));
                   eye(cr, f.cx() - 48, f.cy(), 30, blink, look, 0.6);
                   eye(cr, f.cx() + 48, f.cy(), 30, blink, look, 0.6);
                 })}});
  out.push_back({"sprites.character", 500, {setRow("character", 1, 90, REPEATS, 73, 154, [](cairo_t* cr, const Frame& f) {
                   // The absolute sine gives two hops of 8 pixels per loop, upwards because y
                   // points down, and is back at the ground where the loop restarts.
                   const double bob = -8 * std::fabs(std::sin(f.phase() * 2 * PI));
                   const double blink = (f.index >= 60 && f.index <= 63) ? 1 : 0;
                   // The centre lies at 154 - 56 = 98, which puts the soles at 98 + 34 + 8 = 140,
                   // inside the frame.
                   mascot(cr, f.cx(), f.h - 56, 1.0, bob, blink);
                 })}});
  out.push_back({"gfx.online.online_header", 500, {setRow("online_header", 1, 38, ONCE, 224, 49, [](cairo_t* cr, const Frame& f) {
                   const double t = f.t();
                   roundedRectPath(cr, 2, 4, f.w - 4, f.h - 8, 12);
                   fillShaded(cr, colors::BLUE.darker(0.2), 1.6);
                   // The gleam starts 40 left of the frame and ends 40 right of it, its own
                   // radius, so it enters and leaves unseen; the clip keeps it on the rounded
                   // plate.
                   const double sweep = -40 + (f.w + 80) * easeOut(t);
                   cairo_save(cr);
                   roundedRectPath(cr, 2, 4, f.w - 4, f.h - 8, 12);
                   cairo_clip(cr);
                   glow(cr, sweep, f.cy(), 40, colors::WHITE.withAlpha(0.45 * (1 - t)));
                   cairo_restore(cr);
                   // The title pops up until t 0.3 and then holds at size 23. The added 1 keeps
                   // the first size above zero.
                   outlinedText(cr, "RANKINGS", f.cx(), f.cy(), 22 * (t < 0.3 ? easeOutBack(t / 0.3) : 1) + 1, colors::WHITE, colors::DARK);
                 })}});
}

}  // namespace artgen
