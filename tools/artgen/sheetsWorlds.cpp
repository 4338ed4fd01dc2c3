// The worlds' own sheets: side characters, water, mushrooms, ice reflections, magma and the
// final cage of world 4 with its smoke, spikes, padlock sparkles and the caged mascot's eye.
#include "catalogue.hpp"
#include "effects.hpp"
#include "palette.hpp"
#include "playObjects.hpp"

#include <cmath>

namespace artgen {

namespace {



// Picks the pose and also the clock: IDLE repeats and moves by the phase, while the other two play
// once and move by t.
enum class Mood { IDLE, HAPPY, UNHAPPY };

// A side character standing on the frame's bottom: body, face and arms by mood and progress.
void sideCharacter(cairo_t* cr, const Frame& f, int world, Mood mood) {
  const WorldPalette& pal = worldPalette(world);
  const double t = f.t();
  // Lift is added to y, which grows downwards, so a negative value raises the character.
  double lift = 0, arms = 0.3, tilt = 0;
  if (mood == Mood::IDLE) {
    lift = 2 * std::sin(f.phase() * 2 * PI);
  } else if (mood == Mood::HAPPY) {
    // The absolute sine gives two hops of 18 points, with their tops at t = 0.25 and 0.75 and a
    // landing at 0.5 and at the end.
    lift = -18 * std::fabs(std::sin(t * 2 * PI));
    arms = 1;
  } else {
    arms = -0.5;
    lift = 3;
    // Three sways to and fro that shrink to nothing, so the character finishes upright.
    tilt = 0.15 * std::sin(t * 6 * PI) * (1 - t);
  }
  const Color skin = world == 2 ? Color::hex(0xe9c89a) : pal.accent.darker(0.1);
  const Color body = mood == Mood::UNHAPPY ? skin.mix(Color::hex(0x6080c0), 0.25) : skin;
  cairo_save(cr);
  // The origin sits 30 points above the frame's bottom, and the whole figure is placed from it.
  // With no lift the feet end at y = 28, 2 points above the edge.
  cairo_translate(cr, f.cx(), f.h - 30 + lift);
  cairo_rotate(cr, tilt);
  // legs
  for (int s = -1; s <= 1; s += 2) {
    // During a happy hop the legs stretch by 0.3 of the lift: at the top, -18 makes them 21.4 long
    // instead of 16.
    roundedRectPath(cr, s * 6 - 3, 12, 7, 16 - lift * (mood == Mood::HAPPY ? 0.3 : 0), 3);
    fillShaded(cr, body.darker(0.3), 1.2);
  }
  // arms
  cairo_set_line_width(cr, 5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int s = -1; s <= 1; s += 2) {
    cairo_move_to(cr, s * 12, -4);
    // The hand's height comes from arms: 1 puts it at -20, raised above the shoulder at -4, while
    // -0.5 puts it at 4, hanging below.
    cairo_line_to(cr, s * 19, -4 - 16 * arms);
    setColor(cr, body.darker(0.4));
    cairo_stroke(cr);
  }
  // body
  cairo_save(cr);
  // A circle stretched by 1.25 gives the oval body. The restore after it keeps the stretch away
  // from the hat and the face.
  cairo_scale(cr, 1, 1.25);
  shadedCircle(cr, 0, -4, 15, body, 1.6);
  cairo_restore(cr);
  // hat: leaves in world 1, a mushroom cap in world 2
  if (world == 2) {
    cairo_move_to(cr, -22, -20);
    cairo_curve_to(cr, -20, -44, 20, -44, 22, -20);
    cairo_close_path(cr);
    fillShaded(cr, Color::hex(0xe0404f), 1.6);
    for (int i = -1; i <= 1; ++i) {
      setColor(cr, colors::WHITE);
      // The outer dots sit 4 points lower than the middle one, following the dome of the cap.
      cairo_arc(cr, i * 10, -30 + std::abs(i) * 4, 3, 0, 2 * PI);
      cairo_fill(cr);
    }
  } else {
    for (int i = -1; i <= 1; ++i) {
      cairo_save(cr);
      cairo_translate(cr, i * 7, -22);
      cairo_rotate(cr, i * 0.5);
      cairo_scale(cr, 0.45, 1);
      cairo_arc(cr, 0, -10, 10, 0, 2 * PI);
      // The path survives the restore, so the leaf keeps its narrow, tilted outline while
      // fillShaded works in unsquashed coordinates.
      cairo_restore(cr);
      fillShaded(cr, pal.accent.lighter(0.1), 1.2);
    }
  }
  // face
  const double eyeY = -8;
  for (int s = -1; s <= 1; s += 2) {
    setColor(cr, colors::WHITE);
    cairo_arc(cr, s * 6, eyeY, 4.2, 0, 2 * PI);
    cairo_fill(cr);
    setColor(cr, colors::INK);
    cairo_arc(cr, s * 6 + 0.6, eyeY + (mood == Mood::UNHAPPY ? 1.5 : 0.5), 2, 0, 2 * PI);
    cairo_fill(cr);
  }
  cairo_set_line_width(cr, 2);
  setColor(cr, colors::INK);
  if (mood == Mood::UNHAPPY) {
    // Angles between pi and 2 pi trace the upper half of a circle, since y grows downwards, so
    // this is a frown. The arc in the other branch takes the lower half and smiles, wider when
    // happy.
    cairo_arc(cr, 0, 8, 5, 1.15 * PI, 1.85 * PI);
  } else {
    cairo_arc(cr, 0, 0, mood == Mood::HAPPY ? 7 : 5, 0.2 * PI, 0.8 * PI);
  }
  cairo_stroke(cr);
  if (mood == Mood::UNHAPPY) {
    // a tear runs down
    const double y = eyeY + 5 + 12 * t;
    cairo_move_to(cr, 8, y - 4);
    cairo_curve_to(cr, 11, y, 10, y + 3, 8, y + 3);
    cairo_curve_to(cr, 6, y + 3, 5, y, 8, y - 4);
    setColor(cr, Color::hex(0x7fd6ff));
    cairo_fill(cr);
  }
  cairo_restore(cr);
  // Drawn after the restore, in frame coordinates, so the sparks stay in place while the character
  // hops.
  if (mood == Mood::HAPPY && t > 0.2) {
    sparks(cr, f.cx(), f.h * 0.35, 20 + 10 * t, 4, 3 * (1 - t) + 0.5, colors::GOLD.withAlpha(1 - t), t * 4);
  }
}

// Builds the same three sets for any world, with the frames in one run: "happy" 1 to 39, "idle" 40
// to 129, "unhappy" 130 to 168. The world number is captured by value and chooses the colours and
// the hat at drawing time.
SheetDef characterSheet(const char* module, int world) {
  return {module, 500,
          {setRow("happy", 1, 39, ONCE, 54, 90, [world](cairo_t* cr, const Frame& f) { sideCharacter(cr, f, world, Mood::HAPPY); }),
           setRow("idle", 40, 90, REPEATS, 45, 88, [world](cairo_t* cr, const Frame& f) { sideCharacter(cr, f, world, Mood::IDLE); }),
           setRow("unhappy", 130, 39, ONCE, 45, 92,
                  [world](cairo_t* cr, const Frame& f) { sideCharacter(cr, f, world, Mood::UNHAPPY); })}};
}

void smoke(cairo_t* cr, const Frame& f, int seed) {
  const double t = f.t();
  for (int i = 0; i < 9; ++i) {
    // The noise is fed only the seed and the puff's number, not the frame, so that a puff keeps
    // its direction while it drifts. Another seed gives another cloud.
    const double a = noise(seed, i) * 2 * PI;
    // Distances and sizes are tuned for a frame 200 points wide and scaled from there: 1.095 for
    // the 219-point sheet and 0.93 for the 186-point one.
    const double d = (15 + 45 * noise(i, seed)) * (0.5 + t) * f.w / 200;
    const double r = (30 + 20 * noise(seed + i, 2)) * (0.6 + 0.6 * t) * f.w / 200;
    const double x = f.cx() + d * std::cos(a), y = f.cy() + d * std::sin(a) * 0.7 - t * 20;
    // Caps a puff to fit the frame's smaller side with 2 points to spare, which is 79 for a frame
    // 162 high.
    const double radius = std::min(r, std::min(f.w, f.h) / 2 - 2);
    const double alpha = 0.85 * (1 - t);
    // The inner centre is shifted up and to the left, which lights the puff from that side. The
    // last colour stop has zero alpha, so the edge melts away instead of ending in a line.
    cairo_pattern_t* puff = cairo_pattern_create_radial(x - radius * 0.3, y - radius * 0.3, 0, x, y, radius);
    cairo_pattern_add_color_stop_rgba(puff, 0, 0.86, 0.84, 0.82, alpha);
    cairo_pattern_add_color_stop_rgba(puff, 0.7, 0.62, 0.58, 0.56, alpha * 0.8);
    cairo_pattern_add_color_stop_rgba(puff, 1, 0.5, 0.46, 0.44, 0);
    cairo_set_source(cr, puff);
    cairo_arc(cr, x, y, radius, 0, 2 * PI);
    cairo_fill(cr);
    cairo_pattern_destroy(puff);
  }
}

// The cage fills the 80 by 80 square of its body at the frame's centre (the spikes stand on its
// top edge); the rest of the frame is room for the bars rising and the glow of the opening.
void cage(cairo_t* cr, const Frame& f) {
  const int k = f.index + 1;
  // frames 1-3 are the opening steps shown while paused; then the bars rise and fade, the base stays
  const double u = k <= 3 ? 0 : (k - 3) / 46.0;
  // Smooths the start and the end of the rise: u = 0.5 still gives 0.5, but the speed is 0 at both
  // ends.
  const double lift = u * u * (3 - 2 * u);
  const double left = f.cx() - 38, right = f.cx() + 38, top = f.cy() - 38, bottom = f.cy() + 38;
  // The base is drawn before the translation and outside the group, which is why it neither rises
  // nor fades with the bars.
  roundedRectPath(cr, left - 4, bottom - 6, right - left + 8, 10, 4);
  fillShaded(cr, Color::hex(0x6a3a2a), 2);
  cairo_save(cr);
  cairo_translate(cr, 0, -lift * 100);
  // Bars, ring and cracks go into one group so that they fade as a single picture; faded one by
  // one, the bars would show through the ring.
  cairo_push_group(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Seven bars for six gaps, with one bar on each side edge.
  for (int i = 0; i <= 6; ++i) {
    const double x = left + (right - left) * i / 6;
    cairo_move_to(cr, x, top + 4);
    cairo_line_to(cr, x, bottom - 4);
    cairo_set_line_width(cr, 6);
    setColor(cr, colors::DARK);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 3);
    setColor(cr, Color::hex(0x9aa3ad));
    cairo_stroke(cr);
  }
  // the top ring the spikes stand on
  roundedRectPath(cr, left - 4, top - 2, right - left + 8, 10, 4);
  fillShaded(cr, Color::hex(0x6a3a2a), 2);
  // the opening steps: cracks on the top ring
  cairo_set_line_width(cr, 2);
  setColor(cr, colors::YELLOW);
  // Frame 1 shows no crack, frame 2 one, frame 3 two, and from frame 4 on the limit keeps all
  // three. They belong to the group and so leave with the ring.
  for (int c = 1; c < std::min(k, 4); ++c) {
    const double x = f.cx() + (c - 2) * 24;
    cairo_move_to(cr, x, top - 2);
    cairo_line_to(cr, x + 5, top + 3);
    cairo_line_to(cr, x - 3, top + 8);
    cairo_stroke(cr);
    glow(cr, x, top + 3, 8, colors::YELLOW.withAlpha(0.6));
  }
  cairo_pop_group_to_source(cr);
  // The fade stops at an alpha of 0.3, so the raised bars are still faintly there in the last
  // frame.
  cairo_paint_with_alpha(cr, 1 - 0.7 * lift);
  cairo_restore(cr);
  // Drawn after the restore, so the glow stays at the cage's centre. It shrinks from about 110
  // points to 10 and has faded out when the bars are fully up.
  if (k > 3) glow(cr, f.cx(), f.cy(), 100 * (1 - lift) + 10, colors::GOLD.withAlpha(0.5 * (1 - lift)));
}

}  // namespace

void addWorldSheets(std::vector<SheetDef>& out) {
  out.push_back(characterSheet("worlds.1.sprites.character", 1));
  out.push_back(characterSheet("worlds.2.sprites.character", 2));
  out.push_back(characterSheet("worlds.3.sprites.character", 3));
  out.push_back(characterSheet("worlds.4.sprites.character", 4));
  out.push_back({"worlds.1.sprites.water", 500, {setRow("water", 1, 6, REPEATS, 18, 35, [](cairo_t* cr, const Frame& f) {
                   const double p = f.phase();
                   for (int i = 0; i < 3; ++i) {
                     // Three drops follow the same fall a third of a loop apart. Taking the
                     // remainder sends each back to the top when it reaches the bottom, where its
                     // glow has faded to nothing.
                     const double u = std::fmod(p + i / 3.0, 1.0);
                     const double y = 4 + u * (f.h - 10);
                     glow(cr, f.cx(), y, 5, colors::CYAN.withAlpha(0.5 * (1 - u)));
                     shadedCircle(cr, f.cx() + std::sin(u * 5 + i) * 2, y, 3 - u, Color::hex(0x7fd6ff), 0.6);
                   }
                   cairo_save(cr);
                   cairo_scale(cr, 1, 0.4);
                   // The vertical scale of 0.4 flattens the circle into a puddle, and y is divided
                   // by 0.4 so that its centre still lands 4 points above the frame's bottom. It
                   // is painted last, over the arriving drops.
                   shadedCircle(cr, f.cx(), (f.h - 4) / 0.4, 8, Color::hex(0x3aa0e0), 0.8);
                   cairo_restore(cr);
                 })}});
  out.push_back({"worlds.2.sprites.mushroom", 500, {setRow("mushroom", 1, 40, REPEATS, 40, 44, [](cairo_t* cr, const Frame& f) {
                   const double squash = 1 + 0.06 * std::sin(f.phase() * 2 * PI);
                   // The origin goes to the foot of the stem so that the squash works from the
                   // ground and the mushroom does not slide.
                   cairo_translate(cr, f.cx(), f.h - 2);
                   cairo_scale(cr, squash, 2 - squash);
                   roundedRectPath(cr, -6, -20, 12, 20, 5);
                   fillShaded(cr, Color::hex(0xf4e6cc), 1.2);
                   cairo_move_to(cr, -18, -16);
                   cairo_curve_to(cr, -18, -44, 18, -44, 18, -16);
                   cairo_close_path(cr);
                   fillShaded(cr, Color::hex(0xff6fa8), 1.4);
                   glow(cr, 0, -28, 16, Color::hex(0xffd6f0).withAlpha(0.35 + 0.25 * std::sin(f.phase() * 2 * PI)));
                   setColor(cr, colors::WHITE);
                   cairo_arc(cr, -7, -27, 3, 0, 2 * PI);
                   cairo_arc(cr, 7, -25, 2.4, 0, 2 * PI);
                   cairo_fill(cr);
                 })}});
  out.push_back({"worlds.water", 500, {setRow("water", 1, 40, REPEATS, 320, 40, [](cairo_t* cr, const Frame& f) {
                   const double p = f.phase() * 2 * PI;
                   for (int layer = 0; layer < 3; ++layer) {
                     cairo_move_to(cr, 0, f.h);
                     for (int x = 0; x <= 320; x += 4) {
                       // The wave is 80 points long and the sheet 320 wide, so four whole waves
                       // fit and copies set side by side join up. Each layer lies 9 points lower
                       // and is painted over the ones before it.
                       cairo_line_to(cr, x, 10 + layer * 9 + 3 * std::sin(x * 2 * PI / 80 + p + layer * 1.3));
                     }
                     cairo_line_to(cr, 320, f.h);
                     cairo_close_path(cr);
                     setColor(cr, Color::hex(0x3aa0e0).mix(Color::hex(0x1a5090), layer / 2.0).withAlpha(0.55 + 0.15 * layer));
                     cairo_fill(cr);
                   }
                 })}});
  out.push_back({"worlds.3.sprites.reflection", 500, {setRow("reflection", 1, 70, REPEATS, 59, 34, [](cairo_t* cr, const Frame& f) {
                   // The streak starts and ends outside the frame: at phase 0 its right edge is at
                   // -4, at phase 1 its left edge is at 71 of 59. The jump back at the loop is
                   // therefore not seen.
                   const double x = -20 + (f.w + 40) * f.phase();
                   cairo_move_to(cr, x - 8, f.h);
                   cairo_line_to(cr, x + 6, 0);
                   cairo_line_to(cr, x + 16, 0);
                   cairo_line_to(cr, x + 2, f.h);
                   cairo_close_path(cr);
                   cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
                   cairo_fill(cr);
                   glow(cr, f.cx(), f.cy(), 10, Color::hex(0xcff6ff).withAlpha(0.3));
                 })}});
  out.push_back({"worlds.4.sprites.magma", 500, {setRow("magma", 1, 41, REPEATS, 89, 46, [](cairo_t* cr, const Frame& f) {
                   const double p = f.phase() * 2 * PI;
                   roundedRectPath(cr, 2, 14, f.w - 4, f.h - 16, 10);
                   fillShaded(cr, Color::hex(0xff5a1f), 1.4);
                   for (int i = 0; i < 4; ++i) {
                     const double u = std::fmod(f.phase() + i / 4.0, 1.0);
                     // Each bubble rises 18 points, growing from 2 to 7 halfway and back to 2. The
                     // four are a quarter of a loop apart.
                     shadedCircle(cr, 14 + i * 20, 26 - u * 18, 2 + 5 * std::sin(u * PI), Color::hex(0xffb040), 0.8);
                   }
                   glow(cr, f.cx(), 24, 40, Color::hex(0xffc060).withAlpha(0.25 + 0.1 * std::sin(p)));
                 })}});
  out.push_back({"worlds.4.final.big_smoke", 500, {setRow("big_smoke", 1, 10, ONCE, 219, 162, [](cairo_t* cr, const Frame& f) { smoke(cr, f, 41); }, 1)}});
  out.push_back({"worlds.4.final.cage", 500, {setRow("cage", 1, 49, ONCE, 281, 239, cage)}});
  out.push_back({"worlds.4.final.duo_spikes", 500, {setRow("duo_spikes", 1, 60, REPEATS, 19, 28, [](cairo_t* cr, const Frame& f) {
                   // The glint crosses the first spike on indexes 0 to 11 and the second on 6 to
                   // 17, so it seems to pass from one to the other; both stay dull for the rest of
                   // the loop.
                   const double shine = f.index < 12 ? std::sin(f.index / 12.0 * PI) : 0;
                   drawSpike(cr, 0, 4, 10, 24, shine);
                   drawSpike(cr, 9, 0, 10, 28, f.index >= 6 && f.index < 18 ? std::sin((f.index - 6) / 12.0 * PI) : 0);
                 })}});
  out.push_back({"worlds.4.final.lock_bright", 500, {setRow("lock_bright", 1, 68, ONCE, 156, 121, [](cairo_t* cr, const Frame& f) {
                   const double s = std::sin(f.t() * PI);
                   glow(cr, f.cx(), f.cy(), 50 * s, colors::GOLD.withAlpha(0.6 * s));
                   // The star grows and shrinks with s while turning a quarter. The added 1 and
                   // 0.5 keep both of its sizes above zero at the two ends, where s is 0.
                   starPath(cr, f.cx(), f.cy(), 55 * s + 1, 5 * s + 0.5, 4, f.t() * PI / 2);
                   cairo_set_source_rgba(cr, 1, 1, 0.85, s);
                   cairo_fill(cr);
                 })}});
  out.push_back({"worlds.4.final.magma_sea", 500, {setRow("magma_sea", 1, 12, REPEATS, 278, 14, [](cairo_t* cr, const Frame& f) {
                   const double p = f.phase() * 2 * PI;
                   cairo_move_to(cr, 0, f.h);
                   // A wavelength of 46.333 is a sixth of the 278-point width, so six whole waves
                   // fit and the two edges meet at the same height.
                   for (int x = 0; x <= 278; x += 2) cairo_line_to(cr, x, 5 + 2.5 * std::sin(x * 2 * PI / 46.333 + p));
                   cairo_line_to(cr, 278, f.h);
                   cairo_close_path(cr);
                   fillShaded(cr, Color::hex(0xff6a20), 0);
                 })}});
  out.push_back({"worlds.4.final.quib_eye", 500, {setRow("quib_eye", 1, 70, REPEATS, 20, 22, [](cairo_t* cr, const Frame& f) {
                   // A blink of five frames out of 70. The closed lid is a plain line, and the
                   // return below keeps the open eye from being drawn over it.
                   const bool closed = f.index >= 50 && f.index <= 54;
                   const double look = std::sin(f.phase() * 2 * PI) * 0.5;
                   if (closed) {
                     cairo_set_line_width(cr, 2);
                     setColor(cr, colors::INK);
                     cairo_move_to(cr, 2, f.cy());
                     cairo_line_to(cr, f.w - 2, f.cy());
                     cairo_stroke(cr);
                     return;
                   }
                   shadedCircle(cr, f.cx(), f.cy(), 9, colors::WHITE, 1.2);
                   setColor(cr, colors::INK);
                   cairo_arc(cr, f.cx() + look * 4, f.cy() + 1, 4, 0, 2 * PI);
                   cairo_fill(cr);
                 })}});
  out.push_back({"worlds.4.final.smoke", 500, {setRow("smoke", 1, 10, ONCE, 186, 137, [](cairo_t* cr, const Frame& f) { smoke(cr, f, 7); }, 1)}});
}

}  // namespace artgen
