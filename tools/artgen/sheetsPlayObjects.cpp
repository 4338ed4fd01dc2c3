// Sheets of the pieces in play: ball, blocks, bumpers, canon, orbs, barrier, launcher, countdowns.
#include "catalogue.hpp"
#include "effects.hpp"
#include "palette.hpp"
#include "playObjects.hpp"

#include <cmath>

namespace artgen {

namespace {


// Eases from 0 at phase 0 up to 1 at phase 0.5 and back to 0 at phase 1, so a repeating set that
// takes its glow from it joins its end to its start without a jump. At phase 0.25 it gives 0.5.
double wave(const Frame& f) { return 0.5 - 0.5 * std::cos(2 * PI * f.phase()); }

// Adapts a piece that draws at a given point to a whole frame by placing it at the frame's centre.
// The piece is captured by value because the returned function outlives this call.
DrawFrame still(DrawAt piece) {
  return [piece](cairo_t* cr, const Frame& f) { piece(cr, f.cx(), f.cy()); };
}

// Hands the piece to appearFrame instead of drawing it here, so the same DrawAt can serve both an
// "appear" set and, through still, the resting one. A change to the piece then shows in both.
DrawFrame appearing(Color sparkle, DrawAt piece) {
  return [sparkle, piece](cairo_t* cr, const Frame& f) { appearFrame(cr, f, sparkle, piece); };
}

// A piece hit: it flashes and swells, a ring and sparks leave it, and it settles back.
DrawFrame flashing(Color color, std::function<void(cairo_t*, double, double, double)> piece) {
  return [color, piece](cairo_t* cr, const Frame& f) {
    const double t = f.t();
    // Dies away fast: 1 at t = 0, about 0.41 at t = 0.1 and 0.01 at t = 0.5. It drives both the
    // piece's own flash and the size of the squash below.
    const double flash = std::exp(-t * 9);
    // The burst runs its whole course in the first 45% of the set, so t = 0.225 is its halfway
    // point. It is drawn before the piece and so lies beneath it.
    if (t < 0.45) burst(cr, f.cx(), f.cy(), t / 0.45, std::min(f.w, f.h) * 0.5, color, 10, 3);
    // The two scales add up to 2, so the piece widens as it flattens: 1.18 by 0.82 at t = 0, then
    // swinging the other way as the cosine changes sign. As flash fades, both settle at 1.
    const double squash = 1 + 0.18 * flash * std::cos(t * 40);
    cairo_save(cr);
    cairo_translate(cr, f.cx(), f.cy());
    cairo_scale(cr, squash, 2 - squash);
    // The origin already stands at the frame's centre, so the piece is drawn at 0, 0 and swells
    // about its own middle.
    piece(cr, 0, 0, flash);
    cairo_restore(cr);
  };
}

// Pieces fly apart and fade: the breaking of a block.
void shatter(cairo_t* cr, const Frame& f, double size, const Color& base, int seed) {
  const double t = f.t();
  // Each of the four fragments is a quarter of the block, with sides of half its size.
  const double h = size / 2;
  burst(cr, f.cx(), f.cy(), t, std::min(f.w, f.h) * 0.48, base.lighter(0.3), 12, seed);
  for (int i = 0; i < 4; ++i) {
    // The low bit of i picks left or right and the high bit top or bottom: 0 is top left, 3 is
    // bottom right.
    const double dx = (i % 2 ? 1 : -1), dy = (i / 2 ? 1 : -1);
    cairo_save(cr);
    // At t = 0 the fragments sit where they make up the whole block: for size 41, h is 20.5 and
    // each centre is 10.25 from the middle. Sideways they part steadily. Vertically the sum is
    // slightly negative until t = 1/3, a tiny hop upwards since cairo's y grows downwards, and
    // reaches 20 points down at t = 1.
    cairo_translate(cr, f.cx() + dx * (h / 2 + t * f.w * 0.3), f.cy() + dy * h / 2 + (t * t * 30 - t * 10) * 1.0);
    cairo_rotate(cr, dx * t * 2.5);
    // The fragment is drawn into a group and painted back once, so it fades as a single picture
    // instead of letting its overlapping shading show through. The push and the pop must stay
    // paired inside this save and restore.
    cairo_push_group(cr);
    shadedBox(cr, -h / 2, -h / 2, h, h, 3, base);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 1 - t);
    cairo_restore(cr);
  }
}

// Draws the piece with a sideways tremor of at most 2.5 points that shrinks to nothing at t = 1,
// so the set ends with the piece in its resting place. The piece receives no position and must
// draw itself around the origin.
void shake(cairo_t* cr, const Frame& f, const std::function<void(cairo_t*)>& piece) {
  const double t = f.t();
  cairo_save(cr);
  cairo_translate(cr, f.cx() + std::sin(t * 30) * 2.5 * (1 - t), f.cy());
  piece(cr);
  cairo_restore(cr);
}

// The sets share one run of frames, so each first frame is the previous first frame plus its
// count: "halo" takes 3 to 11, "green" 12, "explosed" 13 to 27. Changing one count means
// renumbering the sets after it.
void ballSheet(std::vector<SheetDef>& out) {
  const auto ball = [](Color tint) {
    // The tint is captured by value, since the drawing function is kept in the sheet after this
    // helper has returned.
    return still([tint](cairo_t* cr, double x, double y) { drawBall(cr, x, y, 19, tint); });
  };
  SheetDef s{"sprites.ball", 500, {}};
  s.sets.push_back(setRow("red", 1, 1, ONCE, 43, 45, ball(colors::RED)));
  s.sets.push_back(setRow("idle", 2, 1, ONCE, 43, 45, ball(colors::BALL)));
  s.sets.push_back(setRow(
      "halo", 3, 9, ONCE, 61, 61,
      [](cairo_t* cr, const Frame& f) {
        const double t = f.t();
        // Both the glow and the ring spread out from radius 20 while fading to nothing. At t = 1
        // the glow reaches 30, just inside the half width of 30.5 of the 61-point frame.
        glow(cr, f.cx(), f.cy(), 20 + 10 * t, colors::CYAN.withAlpha(0.8 * (1 - t)));
        // The added 0.5 keeps the line from reaching zero width at the end; the fading alpha is
        // what makes the ring vanish.
        cairo_set_line_width(cr, 3 * (1 - t) + 0.5);
        setColor(cr, colors::WHITE.withAlpha(1 - t));
        cairo_arc(cr, f.cx(), f.cy(), 20 + 9 * t, 0, 2 * PI);
        cairo_stroke(cr);
      },
      1));
  s.sets.push_back(setRow("green", 12, 1, ONCE, 43, 45, ball(colors::GREEN)));
  s.sets.push_back(setRow(
      "explosed", 13, 15, ONCE, 159, 166,
      [](cairo_t* cr, const Frame& f) {
        const double t = f.t();
        // For the first 15% the ball only swells and heats up: its size goes from 19 towards 24.7
        // while its colour moves to orange. The return keeps the fire out of these frames.
        if (t < 0.15) {
          drawBall(cr, f.cx(), f.cy(), 19 * (1 + t * 2), colors::BALL.mix(colors::ORANGE, t / 0.15));
          return;
        }
        // Restarts the progress at 0 where the swelling stops, so the fire plays its full course
        // in the time left: t = 0.15 gives 0 and t = 0.575 gives 0.5.
        const double u = (t - 0.15) / 0.85;
        fireball(cr, f.cx(), f.cy(), u, 60);
        burst(cr, f.cx(), f.cy(), u, 78, colors::ORANGE, 16, 11);
        // The smaller burst runs 1.3 times as fast and is over at about u = 0.77. The clamp holds
        // its progress at 1 from there on.
        burst(cr, f.cx(), f.cy(), clamp01(u * 1.3), 50, colors::YELLOW, 9, 5);
      },
      1));
  s.sets.push_back(setRow("exploded", 28, 1, ONCE, 43, 45, ball(Color::hex(0x4a4a55))));
  s.sets.push_back(setRow("blue", 29, 1, ONCE, 43, 45, ball(colors::BLUE)));
  s.sets.push_back(setRow("blink", 30, 4, REPEATS, 43, 45, [](cairo_t* cr, const Frame& f) {
    // Frames 0 and 2 are lit, 1 and 3 dark. With an even count of frames, the alternation carries
    // on across the loop; an odd count would put two lit frames side by side.
    const bool lit = f.index % 2 == 0;
    if (lit) glow(cr, f.cx(), f.cy(), 22, colors::WHITE.withAlpha(0.9));
    drawBall(cr, f.cx(), f.cy(), 19, lit ? colors::WHITE : colors::BALL.darker(0.25));
  }));
  out.push_back(std::move(s));
}

// Each block's resting drawing is one function used by both its "appear" and its "static" set, so
// size and colour match between the two. The "appear" frames are much larger than the block, 141
// points against 43, to leave room for the effect around it.
void blockSheets(std::vector<SheetDef>& out) {
  const DrawAt square = [](cairo_t* cr, double x, double y) { drawSquareBlock(cr, x, y, 41, colors::BLOCK); };
  const DrawAt triangle = [](cairo_t* cr, double x, double y) {
    drawTriangleBlock(cr, x, y, 42, 47, colors::BLOCK);
  };
  out.push_back({"sprites.square_block", 500,
                 {setRow("appear", 1, 39, ONCE, 141, 141, appearing(colors::CYAN, square)),
                  setRow("static", 40, 1, ONCE, 43, 43, still(square))}});
  out.push_back({"sprites.triangle_block", 500,
                 {setRow("appear", 1, 39, ONCE, 142, 152, appearing(colors::CYAN, triangle)),
                  setRow("static", 40, 1, ONCE, 42, 47, still(triangle))}});

  // Two forms of the same bumper: this one takes the flash that the flashing wrapper passes in,
  // while bumperAt below fixes it at 0 to fit the position-only DrawAt that still and appearing
  // expect. Keep the size of 41 the same in both, or the bumper will jump when it is hit.
  const auto bumper = [](Color base) {
    return [base](cairo_t* cr, double x, double y, double flash) { drawBumperSquare(cr, x, y, 41, base, flash); };
  };
  const auto bumperAt = [](Color base) {
    return [base](cairo_t* cr, double x, double y) { drawBumperSquare(cr, x, y, 41, base, 0); };
  };
  out.push_back({"sprites.bump_blast", 500,
                 {setRow("appear", 1, 39, ONCE, 150, 148, appearing(colors::YELLOW, bumperAt(colors::BUMPER))),
                  setRow("blast", 40, 60, ONCE, 71, 114, flashing(colors::YELLOW, bumper(colors::BUMPER))),
                  setRow("static", 100, 1, REPEATS, 43, 43, still(bumperAt(colors::BUMPER)))}});
  // Halfway between the bumper's colour and stone. The resting and the blast set both use it, so
  // the fixed bumper keeps its hue when hit.
  const Color fixedBumper = colors::BUMPER.mix(colors::STONE, 0.5);
  // The frames run in another order than on the moving bumper's sheet: the resting frame comes
  // first and the blast takes 2 to 61.
  out.push_back({"sprites.bump_blast_fixed", 500,
                 {setRow("static", 1, 1, REPEATS, 44, 44, still(bumperAt(fixedBumper))),
                  setRow("blast", 2, 60, ONCE, 71, 114, flashing(colors::YELLOW, bumper(fixedBumper)))}});
  // Flash is fixed at 0 here for the appearing and resting sets. The blast calls
  // drawBumperTriangle itself so that it can pass its flash on, and has to repeat the same 40 by
  // 45 size.
  const DrawAt triBump = [](cairo_t* cr, double x, double y) { drawBumperTriangle(cr, x, y, 40, 45, 0); };
  out.push_back(
      {"sprites.triangle_bump", 500,
       {setRow("appear", 1, 39, ONCE, 150, 151, appearing(colors::YELLOW, triBump)),
        setRow("blast", 40, 60, ONCE, 84, 103,
               flashing(colors::YELLOW, [](cairo_t* cr, double x, double y, double flash) {
                 drawBumperTriangle(cr, x, y, 40, 45, flash);
               })),
        setRow("static", 100, 1, REPEATS, 41, 46, still(triBump))}});

  // round_bump's own list holds 28 records; the set plays sheet frames 11 to 26: 11 moving, 5 resting.
  SetDef round = setRow("round_bump", 11, 16, ONCE, 62, 62, [](cairo_t* cr, const Frame& f) {
    // The index counts from 0 over the whole list of records rather than from the set's first
    // frame, so adding 1 gives the sheet's own frame number: index 10 is frame 11, the first one
    // that moves.
    const int sheetFrame = f.index + 1;
    // Outside frames 11 to 21 the bumper rests, with the same size and zero flash as the "static"
    // set, which names frame 1.
    if (sheetFrame < 11 || sheetFrame > 21) {
      drawRoundBumper(cr, f.cx(), f.cy(), 29, 0);
      return;
    }
    // Runs from 0 at frame 11 to 10/11 at frame 21. It stops short of 1 because frame 22, drawn by
    // the resting branch above, is the end of the movement.
    const double u = (sheetFrame - 11) / 11.0;
    const double flash = 1 - u;
    // A wobble of up to 7% in one and a half waves, damped to nothing as u nears 1.
    const double r = 29 * (1 + 0.07 * std::sin(u * PI * 3) * (1 - u));
    cairo_save(cr);
    cairo_set_line_width(cr, 2.5 * flash + 0.3);
    setColor(cr, colors::WHITE.withAlpha(flash));
    cairo_arc(cr, f.cx(), f.cy(), 22 + 8 * u, 0, 2 * PI);
    cairo_stroke(cr);
    cairo_restore(cr);
    // The swell is capped to stay within the 62-point frame, whose half width is 31. At frame 13
    // the formula gives about 30.6, which is cut to 30.5.
    drawRoundBumper(cr, f.cx(), f.cy(), std::min(r, 30.5), flash);
  });
  // Replaces the record count that belongs to the 16 played frames with that of the full list. It
  // must be set before round is moved into the sheet below.
  round.records = 28;
  out.push_back({"sprites.bump_round", 500,
                 {std::move(round), setRow("static", 1, 1, ONCE, 62, 62, still([](cairo_t* cr, double x, double y) {
                                             drawRoundBumper(cr, x, y, 29, 0);
                                           }))}});

  // Draws around the origin because shake has already moved it to the block's place. The crack
  // count is captured by value for each set.
  const auto stone = [](int cracks) {
    return [cracks](cairo_t* cr) { drawStoneBlock(cr, 0, 0, 41, cracks); };
  };
  // A lower set name means a more broken block: "3" trembles with a crack count of 1, "2" with 2,
  // and "1" is the shattering. On the sheet they stand the other way round, with "1" first at
  // frames 1 to 14, then "2" from 15 and "3" from 22.
  out.push_back(
      {"sprites.destroyable_block", 500,
       {setRow("1", 1, 14, ONCE, 66, 62,
               [](cairo_t* cr, const Frame& f) { shatter(cr, f, 41, Color::hex(0xb07a50), 21); }, 1),
        setRow("2", 15, 7, ONCE, 43, 43, [=](cairo_t* cr, const Frame& f) { shake(cr, f, stone(2)); }),
        setRow("3", 22, 7, ONCE, 43, 43, [=](cairo_t* cr, const Frame& f) { shake(cr, f, stone(1)); }),
        setRow("appear", 29, 39, ONCE, 143, 146,
               appearing(colors::ORANGE, [](cairo_t* cr, double x, double y) { drawStoneBlock(cr, x, y, 41, 0); })),
        setRow("static", 68, 1, REPEATS, 44, 44,
               still([](cairo_t* cr, double x, double y) { drawStoneBlock(cr, x, y, 41, 0); }))}});
  // Same contract as stone, drawing around the origin, but one point smaller and with a stud near
  // each corner.
  const auto fixedStone = [](int cracks) {
    return [cracks](cairo_t* cr) {
      drawStoneBlock(cr, 0, 0, 40, cracks);
      for (int i = 0; i < 4; ++i) {
        // The low bit of i chooses the side and the high bit the row, which puts the studs at 14
        // points from the centre both ways.
        shadedCircle(cr, (i % 2 ? 14 : -14), (i / 2 ? 14 : -14), 2.5, colors::STONE, 0.8);
      }
    };
  };
  out.push_back(
      {"sprites.destroyable_fixed", 500,
       {setRow("idle", 1, 1, ONCE, 42, 43,
               [=](cairo_t* cr, const Frame& f) {
                 // The other sets get their origin moved by shake. This one does not tremble, so
                 // it has to move the origin to the centre itself before fixedStone draws.
                 cairo_translate(cr, f.cx(), f.cy());
                 fixedStone(0)(cr);
               }),
        setRow("3", 2, 20, ONCE, 42, 43, [=](cairo_t* cr, const Frame& f) { shake(cr, f, fixedStone(1)); }),
        setRow("2", 22, 20, ONCE, 42, 43, [=](cairo_t* cr, const Frame& f) { shake(cr, f, fixedStone(2)); }),
        setRow("1", 42, 13, ONCE, 69, 64,
               [](cairo_t* cr, const Frame& f) { shatter(cr, f, 40, Color::hex(0x9a6a48), 33); }, 1)}});

  out.push_back({"sprites.linked_block", 500,
                 {setRow("idle", 1, 4, REPEATS, 48, 48,
                         [](cairo_t* cr, const Frame& f) {
                           drawSquareBlock(cr, f.cx(), f.cy(), 44, colors::STONE);
                           // The order matters: the glow goes over the block and the lamp over the
                           // glow. The glow's radius breathes from 12 to 16 and back in one loop,
                           // while the activated set below keeps a steady one.
                           glow(cr, f.cx(), f.cy(), 12 + 4 * wave(f), colors::RED.withAlpha(0.8));
                           shadedCircle(cr, f.cx(), f.cy(), 6, colors::RED, 1);
                         }),
                  setRow("activated", 5, 1, ONCE, 48, 48, [](cairo_t* cr, const Frame& f) {
                    drawSquareBlock(cr, f.cx(), f.cy(), 44, colors::STONE.lighter(0.1));
                    glow(cr, f.cx(), f.cy(), 18, colors::GREEN.withAlpha(0.9));
                    shadedCircle(cr, f.cx(), f.cy(), 7, colors::GREEN, 1);
                  })}});
  // push button: a stone base with a light, and its cap, which the ball presses in
  const auto buttonBase = [](const Color& light) {
    return [light](cairo_t* cr, const Frame& f) {
      // A 36 by 16 box centred in a 40 by 20 frame, which leaves 2 points free on every side. The
      // cap keeps the same margin in its own 28 by 12 frame.
      shadedBox(cr, f.cx() - 18, f.cy() - 8, 36, 16, 3, colors::STONE);
      shadedCircle(cr, f.cx(), f.cy(), 4, light, 1);
    };
  };
  out.push_back({"sprites.button", 500,
                 {setRow("idle", 1, 1, ONCE, 40, 20, buttonBase(colors::RED)),
                  setRow("activated", 2, 1, ONCE, 40, 20, buttonBase(colors::GREEN))}});
  out.push_back({"sprites.button_cap", 500, {setRow("cap", 1, 1, ONCE, 28, 12, [](cairo_t* cr, const Frame& f) {
                   shadedBox(cr, f.cx() - 12, f.cy() - 4, 24, 8, 3, colors::RED);
                 })}});
}

void hazardSheets(std::vector<SheetDef>& out) {
  // "spikes_square": the spiked block the oldest levels name as this sheet's idle set.
  // "spikes" is a block face's row of spikes standing on the frame's left edge and pointing
  // right: the blocks and the cage turn it a quarter to lay it along their top or bottom.
  out.push_back({"sprites.spikes", 500,
                 {setRow("spikes", 1, 60, REPEATS, 18, 40,
                         [](cairo_t* cr, const Frame& f) {
                           cairo_save(cr);
                           // Moving to the right edge and then turning a quarter maps a local
                           // point (x, y) to (w - y, x) in the frame: local x runs down the frame,
                           // local y runs from the right edge to the left. The spikes can
                           // therefore be drawn upright, as in "spikes_row", and come out pointing
                           // right.
                           cairo_translate(cr, f.w, 0);
                           cairo_rotate(cr, PI / 2);
                           // a glint runs along the row at the start of each loop
                           for (int i = 0; i < 4; ++i) {
                             // Frames since the glint reached spike i, each spike starting 3
                             // frames after the one before. Spike 0 shines on indexes 0 to 5 and
                             // spike 3 on 9 to 14, after which the row stays dull until the loop
                             // restarts.
                             const int k = f.index - 3 * i;
                             // Half a sine over 6 frames: 0 at k = 0, 0.5 at k = 1 and full at k =
                             // 3. Outside that window the spike gets 0.
                             const double shine = k >= 0 && k < 6 ? std::sin(k / 6.0 * PI) : 0;
                             // With a frame width of 18 the box runs from y = 7 to 19. Its base
                             // lies a point above the bottom, at 18, which the turn places exactly
                             // on the frame's left edge.
                             drawSpike(cr, i * 10, f.w - 11, 10, 12, shine);
                           }
                           cairo_restore(cr);
                         }),
                  setRow("spikes_square", 61, 1, REPEATS, 38, 38, [](cairo_t* cr, const Frame& f) {
                    // the square alone: the tile's two children are its rows of spikes
                    drawSquareBlock(cr, f.cx(), f.cy(), 36, colors::STONE);
                  }),
                  // The block that turns when hit: ice blue, with a turning arrow on its face.
                  setRow("spikes_rotating", 62, 1, REPEATS, 38, 38, [](cairo_t* cr, const Frame& f) {
                    drawSquareBlock(cr, f.cx(), f.cy(), 36, colors::BLOCK.mix(colors::STONE, 0.4));
                    cairo_save(cr);
                    setColor(cr, colors::WHITE.withAlpha(0.85));
                    cairo_set_line_width(cr, 2.5);
                    // Sweeps 234 degrees, from -162 to 72, clockwise on screen since y grows
                    // downwards. The gap left open is what makes it read as a turning arrow.
                    cairo_arc(cr, f.cx(), f.cy(), 9, -PI * 0.9, PI * 0.4);
                    cairo_stroke(cr);
                    // The head is set at the arc's end by repeating its radius and end angle. The
                    // three corner offsets below are fixed numbers, so a new end angle would move
                    // the head but not turn it.
                    const double tipX = f.cx() + 9 * std::cos(PI * 0.4), tipY = f.cy() + 9 * std::sin(PI * 0.4);
                    cairo_move_to(cr, tipX - 6, tipY + 1);
                    cairo_line_to(cr, tipX + 3, tipY - 5);
                    cairo_line_to(cr, tipX + 2, tipY + 5);
                    cairo_close_path(cr);
                    cairo_fill(cr);
                    cairo_restore(cr);
                  }),
                  // Its one side of spikes: a row of short ones standing on the frame's bottom edge
                  // (a spike's base lies a point above its box's bottom).
                  setRow("spikes_row", 63, 1, REPEATS, 36, 10, [](cairo_t* cr, const Frame& f) {
                    // Four spikes of 9 points fill the 36-point width. The box starts at y = 1 and
                    // is as tall as the frame, so it ends a point below it and the spike's base
                    // falls on the frame's bottom edge.
                    for (int i = 0; i < 4; ++i) drawSpike(cr, i * 9, 1, 9, f.h, 0);
                  })}});
  out.push_back({"sprites.explode", 500, {setRow("explode", 1, 20, ONCE, 167, 174,
                                                 [](cairo_t* cr, const Frame& f) {
                                                   const double t = f.t();
                                                   // The bomb is seen only in the first tenth, swelling
                                                   // from 20 towards 26, and is drawn first so that the
                                                   // fireball covers it.
                                                   if (t < 0.1) drawBomb(cr, f.cx(), f.cy(), 20 * (1 + t * 3));
                                                   fireball(cr, f.cx(), f.cy(), t, 70);
                                                   burst(cr, f.cx(), f.cy(), t, 82, colors::ORANGE, 18, 9);
                                                   // Runs faster than the burst above and ends at about
                                                   // t = 0.83; the clamp keeps its progress from
                                                   // passing 1.
                                                   burst(cr, f.cx(), f.cy(), clamp01(t * 1.2), 55, colors::RED, 10, 4);
                                                 },
                                                 1)}});
  out.push_back({"sprites.magnet", 1000, {setRow("idle", 1, 4, REPEATS, 51, 51, [](cairo_t* cr, const Frame& f) {
                   drawMagnet(cr, f.cx(), f.cy(), 44, f.phase());
                 })}});
  // canon: the ball leaves at frame 13 of "fire", so the flash starts there
  out.push_back(
      {"sprites.canon", 500,
       {setRow("idle", 1, 1, REPEATS, 54, 46,
               [](cairo_t* cr, const Frame& f) { drawCanon(cr, f.cx(), f.cy(), 1, 0); }),
        setRow("fire", 2, 30, ONCE, 108, 66,
               [](cairo_t* cr, const Frame& f) {
                 // Counts from 1 so that the numbers below can be read as frames of the set, with
                 // the shot at 13.
                 const int k = f.index + 1;
                 // Climbs from 1/12 at frame 1 to 1 at frame 12, then drops to 0 as the shot goes
                 // off.
                 const double charge = k < 13 ? k / 12.0 : 0;
                 // Before the shot the recoil goes slowly negative, down to -0.3 at frame 12. At
                 // frame 13 it jumps to 1, then decays to about 0.37 at frame 17 and 0.01 at frame
                 // 30, so the canon ends almost at its idle pose.
                 const double recoil = k >= 13 ? std::exp(-(k - 13) / 4.0) : -0.3 * charge;
                 if (k < 13) glow(cr, f.cx() + 22, f.cy() - 2, 6 + 8 * charge, colors::YELLOW.withAlpha(charge));
                 drawCanon(cr, f.cx(), f.cy(), 1, recoil);
                 if (k >= 13 && k < 24) {
                   // The muzzle effects last 11 frames, with u going from 0 at frame 13 to 10/11
                   // at frame 23.
                   const double u = (k - 13) / 11.0;
                   burst(cr, f.cx() + 34 + 10 * u, f.cy() - 2, u, 22, colors::ORANGE, 8, 2);
                   glow(cr, f.cx() + 32, f.cy() - 2, 14 * (1 - u) + 2, colors::YELLOW.withAlpha(1 - u));
                 }
               }),
        setRow("enter", 32, 14, ONCE, 68, 46, [](cairo_t* cr, const Frame& f) {
          const double t = f.t();
          drawCanon(cr, f.cx(), f.cy(), 1, 0);
          // The ball slides left by about 11 points and shrinks from 9 to 1.8, which reads as
          // sinking into the canon. It is gone for the last tenth, leaving the canon in its idle
          // pose.
          if (t < 0.9) drawBall(cr, f.cx() + 30 - 12 * t, f.cy() - 2, 8 * (1 - t) + 1, colors::BALL);
        })}});
  out.push_back({"sprites.teleport", 500, {setRow("teleport", 1, 45, REPEATS, 92, 93, [](cairo_t* cr, const Frame& f) {
                   // One full turn per loop, so the last frame leads back into the first.
                   const double turn = f.phase() * 2 * PI;
                   glow(cr, f.cx(), f.cy(), 44, colors::PURPLE.withAlpha(0.6));
                   cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                   for (int arm = 0; arm < 4; ++arm) {
                     for (int i = 0; i < 14; ++i) {
                       // Each arm is a chain of 14 short arcs that wind inwards, the radius
                       // falling from 34 to 5.4. An arc spans 0.3 radians but the next starts
                       // after 0.28, so they overlap slightly and the arm shows no gaps.
                       const double a = turn + arm * PI / 2 + i * 0.28;
                       const double r = 34 - i * 2.2;
                       setColor(cr, colors::CYAN.mix(colors::PURPLE, i / 14.0).withAlpha(0.9 - i * 0.04));
                       cairo_set_line_width(cr, 4.5 - i * 0.25);
                       cairo_arc(cr, f.cx(), f.cy(), r, a, a + 0.3);
                       cairo_stroke(cr);
                     }
                   }
                   glow(cr, f.cx(), f.cy(), 14, colors::WHITE.withAlpha(0.9));
                 })}});
  out.push_back({"sprites.multiball", 500,
                 {setRow("blowup", 1, 16, ONCE, 210, 175,
                         [](cairo_t* cr, const Frame& f) {
                           const double t = f.t();
                           burst(cr, f.cx(), f.cy(), t, 100, colors::CYAN, 14, 17);
                           for (int i = 0; i < 3; ++i) {
                             // The middle ball flies straight up and the others 0.9 radians, about
                             // 52 degrees, to either side.
                             const double a = -PI / 2 + (i - 1) * 0.9;
                             const double d = 70 * easeOut(t);
                             drawBall(cr, f.cx() + d * std::cos(a), f.cy() + d * std::sin(a), 9, colors::BALL);
                           }
                         }),
                  setRow("idle", 17, 60, REPEATS, 51, 77, [](cairo_t* cr, const Frame& f) {
                    // The capsule is built from back to front: tinted body, balls, then the pale
                    // strip at the end, which lies over the balls and makes them look enclosed.
                    roundedRectPath(cr, 4, 4, f.w - 8, f.h - 8, 20);
                    setColor(cr, colors::CYAN.withAlpha(0.25));
                    cairo_fill_preserve(cr);
                    setColor(cr, colors::CYAN.darker(0.3));
                    cairo_set_line_width(cr, 2);
                    cairo_stroke(cr);
                    for (int i = 0; i < 3; ++i) {
                      // The balls bob a third of a cycle apart, by 3 points around the heights 18,
                      // 38 and 58. The motion follows the phase, so it closes with the loop.
                      const double bob = 3 * std::sin(2 * PI * (f.phase() + i / 3.0));
                      drawBall(cr, f.cx() + (i == 1 ? 6 : -5), 18 + i * 20 + bob, 8, colors::BALL);
                    }
                    roundedRectPath(cr, 9, 8, 8, f.h - 24, 4);
                    cairo_set_source_rgba(cr, 1, 1, 1, 0.3);
                    cairo_fill(cr);
                  })}});
}

void orbSheets(std::vector<SheetDef>& out) {
  out.push_back({"sprites.item", 700,
                 {setRow("item", 1, 25, REPEATS, 59, 59,
                         [](cairo_t* cr, const Frame& f) { drawOrb(cr, f.cx(), f.cy(), 14, colors::GOLD, wave(f)); }),
                  setRow("item_blowup", 26, 25, ONCE, 91, 105,
                         [](cairo_t* cr, const Frame& f) {
                           const double t = f.t();
                           // The orb swells from 14 towards 19.6 during the first fifth and is
                           // then no longer drawn, leaving only the burst.
                           if (t < 0.2) drawOrb(cr, f.cx(), f.cy(), 14 * (1 + t * 2), colors::GOLD, 1);
                           burst(cr, f.cx(), f.cy(), t, 44, colors::GOLD, 10, 8);
                         },
                         4)}});
  const std::pair<const char*, Color> orbs[] = {{"sprites.orb_blue", colors::BLUE},
                                                {"sprites.orb_green", colors::GREEN},
                                                {"sprites.orb_red", colors::RED},
                                                {"sprites.orb_yellow", colors::YELLOW}};
  for (const auto& [name, color] : orbs) {
    // A lambda cannot capture a structured binding before C++20, so the colour is copied into a
    // plain local first. The copy also frees the drawing function from this local table. The
    // timers below do the same.
    const Color c = color;
    out.push_back({name, 500, {setRow("idle", 1, 25, REPEATS, 61, 61, [c](cairo_t* cr, const Frame& f) {
                     drawOrb(cr, f.cx(), f.cy(), 15, c, wave(f));
                   })}});
  }
  out.push_back({"sprites.orb_blowup", 500, {setRow("blowup", 1, 25, ONCE, 184, 150,
                                                    [](cairo_t* cr, const Frame& f) {
                                                      burst(cr, f.cx(), f.cy(), f.t(), 72, colors::GOLD, 16, 13);
                                                      // The sparks fly from 20 out to 70 points while
                                                      // shrinking from 5 to 1 and fading, inside the wider
                                                      // burst.
                                                      sparks(cr, f.cx(), f.cy(), 20 + 50 * easeOut(f.t()), 8,
                                                             4 * (1 - f.t()) + 1, colors::YELLOW.withAlpha(1 - f.t()));
                                                    },
                                                    4)}});
  // a timed orb's countdown: frame k shows 13 - k dots still to run
  const std::pair<const char*, Color> timers[] = {{"sprites.timer_blue", colors::BLUE},
                                                  {"sprites.timer_green", colors::GREEN},
                                                  {"sprites.timer_purple", colors::PURPLE},
                                                  {"sprites.timer_red", colors::RED},
                                                  {"sprites.timer_yellow", colors::YELLOW}};
  for (const auto& [name, color] : timers) {
    const Color c = color;
    out.push_back({name, 500, {setRow("timer", 1, 13, ONCE, 70, 70, [c](cairo_t* cr, const Frame& f) {
                     // The index starts at 0, so the first frame shows 12 dots and the thirteenth
                     // none, which leaves an empty picture.
                     const int dots = 12 - f.index;
                     for (int i = 0; i < dots; ++i) {
                       // The circle is split into 13 places starting at the top and going
                       // clockwise, of which at most 12 are filled. Dots go out from the highest i
                       // first, so the row shrinks back towards the top.
                       const double a = -PI / 2 + i * 2 * PI / 13;
                       const double x = f.cx() + 29 * std::cos(a), y = f.cy() + 29 * std::sin(a);
                       glow(cr, x, y, 5, c.withAlpha(0.6));
                       shadedCircle(cr, x, y, 3, c, 0.8);
                     }
                   })}});
  }
}

void barrierSheets(std::vector<SheetDef>& out) {
  // Shared by the "green" and "red" sets so that the housing matches between them. The pulse, from
  // 0 to 1, widens the glow from 11 to 15 and raises its alpha from 0.7 to 1.
  const auto emitter = [](cairo_t* cr, const Frame& f, const Color& light, double pulse) {
    roundedRectPath(cr, 5, 3, f.w - 10, f.h - 6, 6);
    fillShaded(cr, colors::STONE.darker(0.3), 1.4);
    glow(cr, f.cx(), f.cy(), 11 + 4 * pulse, light.withAlpha(0.7 + 0.3 * pulse));
    shadedCircle(cr, f.cx(), f.cy(), 5.5, light.lighter(0.2), 1);
  };
  out.push_back({"sprites.laser", 1000,
                 {setRow("green", 1, 30, ONCE, 25, 50,
                         [=](cairo_t* cr, const Frame& f) { emitter(cr, f, colors::RED.mix(colors::GREEN, f.t()), 1 - f.t()); }),
                  setRow("hit", 31, 7, ONCE, 80, 86,
                         [](cairo_t* cr, const Frame& f) { burst(cr, f.cx(), f.cy(), f.t(), 38, colors::RED, 10, 6); }),
                  setRow("red", 38, 30, REPEATS, 25, 50,
                         [=](cairo_t* cr, const Frame& f) { emitter(cr, f, colors::RED, wave(f)); })}});
  out.push_back({"sprites.laser_light", 500, {setRow("laser_light", 1, 30, REPEATS, 324, 48, [](cairo_t* cr, const Frame& f) {
                   const double p = f.phase() * 2 * PI;
                   // The beam is painted in columns 2 points wide because its strength varies
                   // along x, while a linear gradient can only fade it in one direction, here
                   // across its height.
                   for (int x = 0; x < int(f.w); x += 2) {
                     // The two ripples travel in opposite directions and advance by whole turns
                     // per loop, so the beam repeats without a seam. Their swings of 0.25 and 0.2
                     // around 0.55 keep the alpha between 0.1 and 1.
                     const double a = 0.55 + 0.25 * std::sin(x * 0.09 - p) + 0.2 * std::sin(x * 0.23 + 2 * p);
                     cairo_pattern_t* g = cairo_pattern_create_linear(0, f.cy() - 12, 0, f.cy() + 12);
                     cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.15, 0.15, 0);
                     cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 0.2, 0.2, a);
                     cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.15, 0.15, 0);
                     cairo_set_source(cr, g);
                     cairo_rectangle(cr, x, f.cy() - 12, 2, 24);
                     cairo_fill(cr);
                     // The context holds its own reference to the source, so this gives up only
                     // the one taken at creation. Without it each column would leak a pattern.
                     cairo_pattern_destroy(g);
                   }
                   cairo_set_source_rgba(cr, 1, 0.9, 0.9, 0.95);
                   cairo_rectangle(cr, 0, f.cy() - 1.2, f.w, 2.4);
                   cairo_fill(cr);
                 })}});
  // launcher: the band is drawn up, away from the ball below it, over frames 1-21, snaps down at
  // frame 22 (the release) and rings out
  out.push_back({"sprites.launcher", 500, {setRow("launcher", 1, 61, ONCE, 157, 62, [](cairo_t* cr, const Frame& f) {
                   const int k = f.index + 1;
                   // The pull eases up to its full value at frame 21, then flips to -0.4 at frame
                   // 22, past the resting line. From there it swings around 0 and dies out, with
                   // under 1% of its force left at frame 61.
                   const double pull = k < 22 ? easeOut(k / 21.0) : std::exp(-(k - 22) / 8.0) * std::cos((k - 22) * 0.9) * -0.4;
                   const double left = 14, right = f.w - 14, top = 32;
                   // This is the height of the curve's two control points, not of the band itself,
                   // whose middle goes three quarters of the way. At full pull dip is 6 and the
                   // middle stands at 12.5, against 32 at rest.
                   const double dip = top - pull * 26;
                   cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                   cairo_move_to(cr, left, top);
                   cairo_curve_to(cr, f.cx() - 30, dip, f.cx() + 30, dip, right, top);
                   cairo_set_line_width(cr, 6);
                   setColor(cr, colors::INK);
                   // The path is kept so that the thinner orange stroke follows the same curve,
                   // leaving 1.25 points of ink showing on each side.
                   cairo_stroke_preserve(cr);
                   cairo_set_line_width(cr, 3.5);
                   setColor(cr, colors::ORANGE);
                   cairo_stroke(cr);
                   if (k == 22) glow(cr, f.cx(), top, 30, colors::YELLOW.withAlpha(0.9));
                   // The posts come after the band so that they cover its two ends.
                   for (double x : {left, right}) {
                     roundedRectPath(cr, x - 7, top - 10, 14, 36, 5);
                     fillShaded(cr, colors::WOOD, 1.5);
                     shadedCircle(cr, x, top, 4, colors::GOLD, 1);
                   }
                 })}});
}

}  // namespace

// Appends every sheet of this group to out, in this order, and leaves what is already there in
// place.
void addPieceSheets(std::vector<SheetDef>& out) {
  ballSheet(out);
  blockSheets(out);
  hazardSheets(out);
  orbSheets(out);
  barrierSheets(out);
}

}  // namespace artgen
