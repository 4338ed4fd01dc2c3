// Slides that show and tell: the tutorial pages of each new piece, the in-level help overlays,
// the introduction story, the end story and the credits backdrop.
#include "effects.hpp"
#include "pictures.hpp"
#include "playObjects.hpp"
#include "ui.hpp"

#include <cmath>
#include <string>

namespace artgen {

namespace {


using Draw = std::function<void(cairo_t*, double, double)>;
using Scene = std::function<void(cairo_t*, double cx, double cy)>;

// Draws a dashed shaft from the first point to the second, and a solid head whose tip lies 8
// points beyond the second. Whoever calls it must leave room for the tip: an arrow ending at cx +
// 110 reaches cx + 118. The save and restore keep the dashes, the line width and the colour from
// leaking into what is drawn next.
void arrow(cairo_t* cr, double x0, double y0, double x1, double y1, const Color& c) {
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 4);
  // Round caps add half the line width, 2 points, to both ends of a dash. The 8 on and 7 off
  // therefore show as dashes of 12 with gaps of 3; a gap of 4 or less would close up into a solid
  // line.
  const double dash[] = {8, 7};
  cairo_set_dash(cr, dash, 2, 0);
  setColor(cr, c);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  // The head is built from the shaft's direction, so it turns with the arrow. Its rear corners lie
  // 12 points away at 2.4 radians to either side, which is about 8.8 back and 8.1 sideways: a head
  // some 17 long and 16 wide. Equal end points give an angle of 0, a head pointing right.
  const double a = std::atan2(y1 - y0, x1 - x0);
  cairo_move_to(cr, x1 + std::cos(a) * 8, y1 + std::sin(a) * 8);
  cairo_line_to(cr, x1 + std::cos(a + 2.4) * 12, y1 + std::sin(a + 2.4) * 12);
  cairo_line_to(cr, x1 + std::cos(a - 2.4) * 12, y1 + std::sin(a - 2.4) * 12);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_restore(cr);
}

// The slide show goes on with a tap on the lower right corner; a play button there says so.
void nextButton(cairo_t* cr, double w, double h) {
  // On a page of 320 by 480 the centre is (278, 450) and the button covers x 259 to 297. The
  // triangle reaches 6 points left and 9 right of the centre, because its weight lies towards its
  // flat side and an even split would look shifted to the left.
  const double cx = w - 42, cy = h - 30, r = 19;
  shadedCircle(cr, cx, cy, r, colors::GREEN);
  cairo_save(cr);
  setColor(cr, colors::WHITE);
  cairo_move_to(cr, cx - 6, cy - 9);
  cairo_line_to(cr, cx + 9, cy);
  cairo_line_to(cr, cx - 6, cy + 9);
  cairo_close_path(cr);
  cairo_fill(cr);
  cairo_restore(cr);
}

// A page: a title, a framed illustration, two lines of text and the button to go on. Opaque
// pages get a backdrop.
void slide(cairo_t* cr, double w, double h, bool opaque, int world, const std::string& title, const std::string& line1,
           const std::string& line2, const Scene& scene, bool takesTaps) {
  // Without the backdrop, the area around the panel stays unpainted and the panel gets a lighter
  // veil, 0.35 instead of 0.55, so that more shows through. The heights below are fixed numbers
  // made for a page 480 high; only the widths follow w.
  if (opaque) backdrop(cr, w, h, world);
  roundedRectPath(cr, 18, 36, w - 36, h - 72, 22);
  setColor(cr, colors::DARK.withAlpha(opaque ? 0.55 : 0.35));
  cairo_fill(cr);
  outlinedText(cr, title, w / 2, 76, 28, colors::GOLD, colors::DARK, w - 60, 3);
  roundedRectPath(cr, 36, 108, w - 72, 236, 16);
  setColor(cr, worldPalette(world).skyTop.withAlpha(0.55));
  // The preserving fill keeps the path for the border stroked below; a plain fill would clear it
  // and leave nothing to stroke.
  cairo_fill_preserve(cr);
  setColor(cr, colors::WHITE.withAlpha(0.4));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_save(cr);
  // The stroke has used up the path, so the frame is laid out again to serve as the clip. The save
  // before it matters: only the restore takes the clip off, and without that the text lines and
  // the button, all below the frame's end at y 344, would not appear. It also drops whatever
  // colour or line width the scene has set.
  roundedRectPath(cr, 36, 108, w - 72, 236, 16);
  cairo_clip(cr);
  // The centre of the frame: 108 + 236 / 2 = 226. At a width of 320 a scene has 124 points to the
  // left and right of its centre and 118 above and below; whatever goes further is cut off.
  scene(cr, w / 2, 226);
  cairo_restore(cr);
  outlinedText(cr, line1, w / 2, 378, 18, colors::WHITE, colors::DARK, w - 56);
  outlinedText(cr, line2, w / 2, 406, 18, colors::WHITE, colors::DARK, w - 56);
  if (takesTaps) nextButton(cr, w, h);
}

// One page before it is drawn. The title and the lines are bare pointers that end up in a stored
// drawing function, so they must point at string literals or other text that lasts as long; the
// path is a string of its own.
struct Page {
  std::string path;
  int world;
  const char* title;
  const char* line1;
  const char* line2;
  Scene scene;
  bool takesTaps = true;  // the end story and the congratulations take no taps: no next button
};

void addPages(std::vector<Picture>& out, const std::vector<Page>& pages) {
  for (const auto& p : pages) {
    // The file's ending decides the look: JPEG has no transparency, so such a page must paint all
    // of its area. The test is exact, and a path ending in ".JPG" would count as see-through.
    const bool opaque = p.path.ends_with(".jpg");
    // The page is captured as a copy. The vectors passed in are temporaries that are gone before
    // the picture is drawn, so a reference to p would dangle.
    out.push_back({p.path, 320, 480, [p, opaque](cairo_t* cr, double w, double h) {
                     slide(cr, w, h, opaque, p.world, p.title, p.line1, p.line2, p.scene, p.takesTaps);
                   }});
  }
}

// The arrow goes first, so the ball covers the first 12 points of its shaft and seems to set off
// along it.
void ballTo(cairo_t* cr, double x0, double y0, double x1, double y1) {
  arrow(cr, x0, y0, x1, y1, colors::WHITE.withAlpha(0.8));
  drawBall(cr, x0, y0, 12, colors::BALL);
}

// Everything is drawn round the origin and then moved and scaled as one, so the line width of the
// bars grows with the figure. At a scale of 1.3 the body has a radius of 41.6 and the bars reach
// 57.2 up and down. A scale of 0 is not allowed: cairo puts the context into an error state.
void mascotIn(cairo_t* cr, double cx, double cy, double scale, bool caged) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, scale, scale);
  shadedCircle(cr, 0, 0, 32, Color::hex(0x46a8ff), 2);
  shadedCircle(cr, 0, -4, 14, colors::WHITE, 1.4);
  setColor(cr, colors::INK);
  cairo_arc(cr, 3, -2, 6, 0, 2 * PI);
  cairo_fill(cr);
  if (caged) {
    cairo_set_line_width(cr, 4);
    setColor(cr, Color::hex(0x9aa3ad));
    // Five bars at x -32 to 32, as wide as the body, gathered into one path and stroked once. They
    // come last so that the mascot sits behind them.
    for (int i = -2; i <= 2; ++i) {
      cairo_move_to(cr, i * 16, -44);
      cairo_line_to(cr, i * 16, 44);
    }
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

// Builds the pages in two steps: first one scene per page, then a table that joins scenes to texts
// and paths. A scene places everything relative to the frame's centre and captures nothing by
// reference, since it is still in use after this function has returned.
std::vector<Page> tutorialPages() {
  // The scenes of bumps and canons share a code of colours: a white arrow shows the ball coming
  // in, a gold one where it goes next.
  const auto bumper = [](cairo_t* cr, double cx, double cy) {
    drawBumperSquare(cr, cx + 30, cy + 20, 60, colors::BUMPER, 0.4);
    ballTo(cr, cx - 80, cy - 70, cx + 5, cy - 5);
    arrow(cr, cx + 10, cy - 20, cx - 60, cy + 80, colors::GOLD);
  };
  const auto triangle = [](cairo_t* cr, double cx, double cy) {
    drawBumperTriangle(cr, cx - 20, cy + 10, 70, 80, 0.4);
    ballTo(cr, cx + 80, cy - 80, cx + 10, cy - 10);
    arrow(cr, cx + 10, cy - 10, cx + 90, cy + 60, colors::GOLD);
  };
  const auto cracked = [](cairo_t* cr, double cx, double cy) {
    // The same block three times, 70 points apart, with the last argument going from 1 to 3 along
    // with the number written below, so the row reads as the three hits.
    for (int i = 0; i < 3; ++i) {
      drawStoneBlock(cr, cx - 70 + i * 70, cy, 50, i + 1);
      outlinedText(cr, std::to_string(i + 1), cx - 70 + i * 70, cy + 46, 16, colors::WHITE, colors::DARK);
    }
  };
  const auto spikes = [](cairo_t* cr, double cx, double cy) {
    // Five spikes 24 wide stand side by side from cx - 60 to cx + 60. Only the middle one, right
    // under the ball, gets a 1 as its last argument.
    for (int i = 0; i < 5; ++i) drawSpike(cr, cx - 60 + i * 24, cy + 10, 24, 50, i == 2 ? 1 : 0);
    drawBall(cr, cx, cy - 50, 14, colors::BALL);
    outlinedText(cr, "POP!", cx + 60, cy - 60, 22, colors::RED, colors::DARK);
  };
  const auto round = [](cairo_t* cr, double cx, double cy) {
    drawRoundBumper(cr, cx, cy + 10, 40, 0.5);
    for (int i = 0; i < 5; ++i) {
      // A fan about the straight up direction, -PI / 2: the arrows lean -1.1, -0.55, 0, 0.55 and
      // 1.1 radians. They start 10 points outside the bumper's 40 and end at 95. The upright one,
      // with its tip, reaches 93 above the frame's centre, inside the 118 there are.
      const double a = -PI / 2 + (i - 2) * 0.55;
      arrow(cr, cx + std::cos(a) * 50, cy + 10 + std::sin(a) * 50, cx + std::cos(a) * 95, cy + 10 + std::sin(a) * 95,
            colors::GOLD);
    }
  };
  const auto canonCatch = [](cairo_t* cr, double cx, double cy) {
    drawCanon(cr, cx - 30, cy, 2, 0);
    ballTo(cr, cx + 90, cy - 80, cx + 25, cy - 10);
  };
  const auto canonFire = [](cairo_t* cr, double cx, double cy) {
    drawCanon(cr, cx - 50, cy, 2, 0.6);
    burst(cr, cx + 10, cy - 4, 0.3, 30, colors::ORANGE, 8, 3);
    arrow(cr, cx + 20, cy - 4, cx + 110, cy - 4, colors::GOLD);
    drawBall(cr, cx + 60, cy - 4, 12, colors::BALL);
  };
  const auto button1 = [](cairo_t* cr, double cx, double cy) {
    drawSquareBlock(cr, cx - 60, cy + 40, 48, colors::STONE);
    glow(cr, cx - 60, cy + 40, 16, colors::RED);
    ballTo(cr, cx + 20, cy - 70, cx - 45, cy + 10);
    cairo_set_source_rgba(cr, 1, 0.2, 0.2, 0.8);
    // The laser, a plain bar from cx - 20 to cx + 90. The next scene keeps the block in the same
    // place, turns its glow green and leaves the bar out, so the two pages read as before and
    // after.
    cairo_rectangle(cr, cx - 20, cy - 2, 110, 4);
    cairo_fill(cr);
  };
  const auto button2 = [](cairo_t* cr, double cx, double cy) {
    drawSquareBlock(cr, cx - 60, cy + 40, 48, colors::STONE.lighter(0.1));
    glow(cr, cx - 60, cy + 40, 20, colors::GREEN);
    outlinedText(cr, "OFF", cx + 40, cy, 24, colors::GREEN, colors::DARK);
  };
  const auto orbEffect = [](Color c, bool light) {
    // Both values are captured as copies because they are parameters of a call that has ended by
    // the time the scene is drawn. For a light ball, the ball sits 30 above the middle and its
    // arrow climbs from -10 to -80; for a heavy one, it sits 30 below and the arrow drops from 50
    // to 100.
    return [c, light](cairo_t* cr, double cx, double cy) {
      drawOrb(cr, cx - 60, cy, 22, c, 1);
      arrow(cr, cx - 20, cy, cx + 30, cy, colors::WHITE);
      drawBall(cr, cx + 70, cy + (light ? -30 : 30), 16, c.lighter(0.3));
      arrow(cr, cx + 70, cy + (light ? -10 : 50), cx + 70, cy + (light ? -80 : 100), colors::GOLD);
    };
  };
  const auto magnet = [](cairo_t* cr, double cx, double cy) {
    drawMagnet(cr, cx, cy, 90, 1);
    drawBall(cr, cx + 90, cy - 60, 12, colors::BALL);
    arrow(cr, cx + 80, cy - 50, cx + 40, cy - 20, colors::RED);
  };
  const auto teleport = [](cairo_t* cr, double cx, double cy) {
    for (const double x : {cx - 55, cx + 55}) {
      glow(cr, x, cy, 36, colors::PURPLE.withAlpha(0.8));
      for (int ring = 0; ring < 3; ++ring) {
        // The 3.0 matters: with a whole 3 the division would give 0 for every ring and all of them
        // would be cyan. As it is, the shares of purple are 0, a third and two thirds.
        setColor(cr, colors::CYAN.mix(colors::PURPLE, ring / 3.0));
        cairo_set_line_width(cr, 4 - ring);
        // Rings of radius 28, 20 and 12, each open for about 1.8 of its 6.3 radians. Starting each
        // one radian further on staggers the gaps, which makes the rings look like a swirl.
        cairo_arc(cr, x, cy, 28 - ring * 8, ring, ring + 4.5);
        cairo_stroke(cr);
      }
    }
    ballTo(cr, cx - 100, cy - 70, cx - 62, cy - 12);
    arrow(cr, cx - 20, cy - 45, cx + 20, cy - 45, colors::GOLD);
    drawBall(cr, cx + 55, cy, 12, colors::BALL);
    arrow(cr, cx + 68, cy + 12, cx + 100, cy + 60, colors::GOLD);
  };
  // A block spiked on one side, hit on a clean side: an eighth of a turn round, and the next to come.
  const auto rotatingSpikes = [](cairo_t* cr, double cx, double cy) {
    cairo_save(cr);
    cairo_translate(cr, cx + 30, cy + 10);
    // An eighth of a turn. Block and spikes are drawn in the turned frame, so the spikes stay on
    // their side: four of 14 points fill the block's 56 from -28 on. The restore comes before the
    // arrows, which are placed in the upright frame.
    cairo_rotate(cr, PI / 4);
    drawSquareBlock(cr, 0, 0, 56, colors::BLOCK.mix(colors::STONE, 0.4));
    for (int i = 0; i < 4; ++i) drawSpike(cr, -28 + i * 14, -45, 14, 18, 0);
    cairo_restore(cr);
    ballTo(cr, cx - 100, cy - 60, cx - 6, cy - 16);
    cairo_save(cr);
    setColor(cr, colors::GOLD);
    cairo_set_line_width(cr, 4);
    // The arc sweeps round the block's own centre from the upper left to the right and ends about
    // (87, -31) from the scene's centre. The short arrow below is laid over that end and lends it
    // a head; if the radius or the end angle changes, the arrow has to move too.
    cairo_arc(cr, cx + 30, cy + 10, 70, -PI * 0.75, -PI * 0.2);
    cairo_stroke(cr);
    cairo_restore(cr);
    arrow(cr, cx + 80, cy - 40, cx + 88, cy - 24, colors::GOLD);
  };
  const auto multi1 = [](cairo_t* cr, double cx, double cy) {
    roundedRectPath(cr, cx - 30, cy - 45, 60, 90, 24);
    setColor(cr, colors::CYAN.withAlpha(0.3));
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) drawBall(cr, cx, cy - 25 + i * 25, 10, colors::BALL);
    ballTo(cr, cx + 100, cy - 80, cx + 40, cy - 30);
  };
  const auto multi2 = [](cairo_t* cr, double cx, double cy) {
    burst(cr, cx, cy, 0.35, 80, colors::CYAN, 12, 4);
    // Two balls 70 points from the centre, 0.6 radians to either side of straight up, which puts
    // them about 40 left and right and 58 above.
    for (const double a : {-PI / 2 - 0.6, -PI / 2 + 0.6}) {
      drawBall(cr, cx + std::cos(a) * 70, cy + std::sin(a) * 70, 12, colors::BALL);
    }
  };
  // Three numbered orbs, picked in order along a bent path.
  const auto numbered = [](cairo_t* cr, double cx, double cy) {
    const double xs[] = {cx - 80, cx + 75, cx - 10};
    const double ys[] = {cy - 45, cy - 15, cy + 65};
    // The offsets keep the arrows clear of the orbs, whose radius is 16. The first one ends at
    // (49, -21) from the centre, its tip lands near (57, -19), and the orb's centre at (75, -15)
    // is still almost 19 points away.
    arrow(cr, xs[0] + 24, ys[0] + 4, xs[1] - 26, ys[1] - 6, colors::WHITE.withAlpha(0.8));
    arrow(cr, xs[1] - 20, ys[1] + 20, xs[2] + 24, ys[2] - 18, colors::WHITE.withAlpha(0.8));
    for (int i = 0; i < 3; ++i) {
      drawOrb(cr, xs[i], ys[i], 16, colors::GOLD, 1);
      outlinedText(cr, std::to_string(i + 1), xs[i], ys[i] - 30, 22, colors::WHITE, colors::DARK, 40, 3);
    }
    drawBall(cr, xs[0] - 22, ys[0] - 52, 12, colors::BALL);
  };
  const auto bomb = [](cairo_t* cr, double cx, double cy) {
    drawBomb(cr, cx - 30, cy + 30, 34);
    // Painted after the bomb, so the blast lies over it; the word comes last and stays readable on
    // top of both.
    burst(cr, cx - 30, cy + 30, 0.35, 80, colors::ORANGE, 12, 4);
    ballTo(cr, cx + 90, cy - 80, cx + 10, cy - 5);
    outlinedText(cr, "BOOM!", cx - 30, cy - 50, 26, colors::ORANGE, colors::DARK);
  };
  // One row describes a page, and the two flags say in which formats it is wanted. The base has no
  // ending, as the loop below adds it. A row with both flags gives two pictures with the same
  // scene, one see-through and one with a backdrop.
  const struct {
    const char* base;
    int world;
    const char* title;
    const char* line1;
    const char* line2;
    Scene scene;
    bool png, jpg;
  } ROWS[] = {
      {"worlds/1/tutorial/bump", 1, "BUMPERS", "A bumper kicks the ball", "away, harder than a wall.", bumper, true, true},
      {"worlds/1/tutorial/bump_triangle", 1, "TRIANGLE BUMPERS", "They throw the ball", "along their slope.", triangle, true, true},
      {"worlds/1/tutorial/destroyable", 1, "CRACKED BLOCKS", "Hit one three times", "and it breaks apart.", cracked, true, true},
      {"worlds/1/tutorial/spikes", 1, "SPIKES", "Spikes pop the ball.", "Keep it well away!", spikes, true, true},
      {"worlds/1/tutorial/round_bump", 1, "ROUND BUMPERS", "The ball bounces off", "in every direction.", round, true, false},
      {"worlds/2/tutorial/canon_1", 2, "CANONS", "A canon catches", "the ball...", canonCatch, true, true},
      {"worlds/2/tutorial/canon_2", 2, "CANONS", "...and fires it", "straight ahead.", canonFire, true, true},
      {"worlds/2/tutorial/linked_block_1", 2, "BUTTONS", "Hit the button", "with the ball...", button1, true, true},
      {"worlds/2/tutorial/linked_block_2", 2, "BUTTONS", "...and its lasers", "switch off.", button2, true, true},
      {"worlds/2/tutorial/feather", 2, "GREEN ORB", "The ball turns light", "as a feather.", orbEffect(colors::GREEN, true), true, false},
      {"worlds/2/tutorial/lead", 2, "BLUE ORB", "The ball turns heavy", "as lead.", orbEffect(colors::BLUE, false), true, false},
      {"worlds/2/tutorial/magnet", 2, "MAGNETS", "A magnet pulls the ball", "that comes close.", magnet, true, false},
      {"worlds/2/tutorial/teleport", 2, "TELEPORTS", "In at one teleport,", "out at the other.", teleport, true, false},
      {"worlds/2/tutorial/multiball_1", 2, "MULTIBALL", "Touch it with", "the ball...", multi1, true, false},
      {"worlds/2/tutorial/multiball_2", 2, "MULTIBALL", "...and two balls", "play at once!", multi2, true, false},
      {"worlds/3/tutorial/numbered_orbs", 3, "NUMBERED ORBS", "Pick them up in order:", "1, then 2, then 3.", numbered, true, false},
      {"worlds/3/tutorial/bomb", 3, "BOMBS", "A bomb blows up when", "the ball first hits it.", bomb, true, false},
      {"worlds/3/tutorial/rotating_spikes", 3, "TURNING SPIKES", "Hit its side: it turns", "an eighth, and stays so.", rotatingSpikes, true, false},
  };
  std::vector<Page> pages;
  for (const auto& r : ROWS) {
    // takesTaps is left out here and keeps its default, so every tutorial page shows the button to
    // go on. The 18 rows give 18 PNG pages and 8 JPEG pages.
    if (r.png) pages.push_back({std::string(r.base) + ".png", r.world, r.title, r.line1, r.line2, r.scene});
    if (r.jpg) pages.push_back({std::string(r.base) + ".jpg", r.world, r.title, r.line1, r.line2, r.scene});
  }
  return pages;
}

std::vector<Page> storyPages() {
  const auto jungle = [](cairo_t* cr, double cx, double cy) { mascotIn(cr, cx, cy + 20, 1.4, false); };
  const auto bounce = [](cairo_t* cr, double cx, double cy) {
    mascotIn(cr, cx - 30, cy - 30, 1.0, false);
    drawBall(cr, cx + 60, cy + 40, 16, colors::BALL);
    arrow(cr, cx + 60, cy + 20, cx + 60, cy - 60, colors::GOLD);
  };
  const auto falling = [](cairo_t* cr, double cx, double cy) {
    mascotIn(cr, cx, cy + 50, 1.0, false);
    // The arrow starts 110 above the centre, just inside the frame's 118, and its tip stops at 12
    // above. The mascot's top is 18 below the centre, so the two never touch.
    arrow(cr, cx, cy - 110, cx, cy - 20, colors::RED);
  };
  const auto caged = [](cairo_t* cr, double cx, double cy) {
    // The glow goes first and from below, so the fire lights the cage from behind instead of
    // washing over the bars.
    glow(cr, cx, cy + 80, 120, colors::ORANGE.withAlpha(0.6));
    mascotIn(cr, cx, cy, 1.3, true);
  };
  const auto hope = [](cairo_t* cr, double cx, double cy) {
    glow(cr, cx, cy, 70, colors::CYAN.withAlpha(0.6));
    drawBall(cr, cx, cy, 28, colors::BALL);
  };
  const auto orbs = [](cairo_t* cr, double cx, double cy) {
    drawOrb(cr, cx - 70, cy, 18, colors::GOLD, 1);
    drawOrb(cr, cx, cy - 30, 18, colors::GOLD, 1);
    drawOrb(cr, cx + 70, cy, 18, colors::GOLD, 1);
    drawBall(cr, cx, cy + 60, 14, colors::BALL);
  };
  const auto padlock = [](cairo_t* cr, double cx, double cy) {
    drawPadlock(cr, cx, cy, 90, 80);
    burst(cr, cx, cy, 0.3, 100, colors::GOLD, 12, 8);
  };
  const auto opening = [](cairo_t* cr, double cx, double cy) {
    mascotIn(cr, cx, cy + 30, 1.2, false);
    arrow(cr, cx - 60, cy - 30, cx - 60, cy - 100, colors::GOLD);
    arrow(cr, cx + 60, cy - 30, cx + 60, cy - 100, colors::GOLD);
  };
  const auto free = [](cairo_t* cr, double cx, double cy) {
    sparks(cr, cx, cy, 80, 8, 6, colors::GOLD);
    mascotIn(cr, cx, cy, 1.4, false);
  };
  const auto friends = [](cairo_t* cr, double cx, double cy) {
    mascotIn(cr, cx - 50, cy + 20, 0.9, false);
    mascotIn(cr, cx + 50, cy + 20, 0.9, false);
    drawStar(cr, cx, cy - 60, 20, true);
  };
  const auto home = [](cairo_t* cr, double cx, double cy) {
    for (int i = 0; i < 4; ++i) glow(cr, cx - 90 + i * 60, cy + 60, 30, worldPalette(1).accent.withAlpha(0.8));
    mascotIn(cr, cx, cy, 1.1, false);
  };
  const auto shine = [](cairo_t* cr, double cx, double cy) {
    // Six orbs 40 points apart on a wave. i goes into the sine as radians, which gives heights of
    // about 0, 25, 27, 4, -23 and -29 from the centre. The outer orbs reach 114 to each side,
    // inside the frame's 124.
    for (int i = 0; i < 6; ++i) drawOrb(cr, cx - 100 + i * 40, cy + 30 * std::sin(i), 14, colors::GOLD, 1);
  };
  const auto thanks = [](cairo_t* cr, double cx, double cy) {
    drawStar(cr, cx - 70, cy, 26, true);
    drawStar(cr, cx, cy - 20, 34, true);
    drawStar(cr, cx + 70, cy, 26, true);
  };
  const auto theEnd = [](cairo_t* cr, double cx, double cy) {
    mascotIn(cr, cx, cy + 10, 1.2, false);
    outlinedText(cr, "THE END", cx, cy - 80, 36, colors::GOLD, colors::DARK);
  };
  // The number after the path picks the colours of the backdrop and the frame, not the folder:
  // end_04.jpg lies under worlds/4 but is drawn with 2. All paths end in .jpg, so each page gets a
  // backdrop. The introduction keeps the button to go on; the rows after it turn it off with the
  // trailing false.
  return {
      {"gfx/mainScreen/intro_00.jpg", 1, "ONCE UPON A TIME", "Far away, in a quiet jungle,", "lived a little one named Quib.", jungle},
      {"gfx/mainScreen/intro_01.jpg", 1, "QUIB", "Quib loved to bounce", "all day long.", bounce},
      {"gfx/mainScreen/intro_02.jpg", 2, "ONE NIGHT...", "a dark cage fell", "from the sky!", falling},
      {"gfx/mainScreen/intro_03.jpg", 4, "TRAPPED!", "Quib was carried off", "to the volcano.", caged},
      {"gfx/mainScreen/intro_04.jpg", 3, "A BOUNCING HOPE", "Only a clever ball", "can reach him now.", hope},
      {"gfx/mainScreen/intro_05.jpg", 1, "YOUR TURN", "Collect every orb", "and set Quib free!", orbs},
      {"worlds/4/tutorial/end_01.jpg", 4, "AT LAST!", "The last padlock", "breaks open!", padlock, false},
      {"worlds/4/tutorial/end_02.jpg", 4, "THE CAGE OPENS", "The bars lift", "one by one...", opening, false},
      {"worlds/4/tutorial/end_03.jpg", 4, "QUIB IS FREE!", "He bounces out", "of the cage!", free, false},
      {"worlds/4/tutorial/end_04.jpg", 2, "REUNITED", "His friends were", "waiting for him.", friends, false},
      {"worlds/4/tutorial/end_05.jpg", 1, "BACK HOME", "Quib bounces home", "to the jungle.", home, false},
      {"worlds/4/tutorial/end_06.jpg", 3, "ALL IS WELL", "Every orb shines", "bright again.", shine, false},
      {"worlds/4/tutorial/end_07.jpg", 1, "THANK YOU", "Thank you", "for playing!", thanks, false},
      {"worlds/4/tutorial/end_08.jpg", 1, "QUORZEL", "You saved Quib.", "See you soon!", theEnd, false},
      {"worlds/4/final/congratulations.jpg", 4, "CONGRATULATIONS!", "You finished", "every world!", thanks, false},
  };
}

void helpOverlays(std::vector<Picture>& out) {
  const struct {
    const char* path;
    int w, h;
    const char* text;
  } SENTENCES[] = {{"worlds/1/tutorial/tuto_01.png", 166, 36, "PRESS TO LAUNCH"},
                   {"worlds/1/tutorial/tuto_03.png", 206, 18, "DRAG THE BLOCKS INTO PLACE"},
                   {"worlds/1/tutorial/tuto_05.png", 154, 36, "THEN SHOOT!"},
                   {"worlds/1/tutorial/tuto_06.png", 184, 20, "COLLECT EVERY ORB"}};
  for (const auto& s : SENTENCES) {
    const std::string text = s.text;
    out.push_back({s.path, s.w, s.h, [text](cairo_t* cr, double w, double h) {
                     roundedRectPath(cr, 1, 1, w - 2, h - 2, h / 2);
                     setColor(cr, colors::DARK.withAlpha(0.6));
                     cairo_fill(cr);
                     // Text size and side margins both follow the height. A picture of 166 by 36
                     // gives a size of 21.6 and a width of 144.4 for the words, which keeps them
                     // out of the rounded ends.
                     outlinedText(cr, text, w / 2, h / 2, h * 0.6, colors::WHITE, colors::DARK, w - h * 0.6);
                   }});
  }
  // Works for any size above 8 points each way, and so serves both the tall ellipse and the small
  // circle. The outline is made under the stretch and stroked after the restore; stroked earlier,
  // the line would be stretched as well, far thicker in one direction than in the other. The inset
  // of 4 holds the outer half of the line, 2 points, and 2 to spare.
  const auto ring = [](cairo_t* cr, double w, double h) {
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_scale(cr, w / 2 - 4, h / 2 - 4);
    cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
    cairo_restore(cr);
    cairo_set_line_width(cr, 4);
    setColor(cr, colors::GOLD);
    cairo_stroke(cr);
  };
  out.push_back({"worlds/1/tutorial/tuto_02_circle.png", 62, 202, ring});
  out.push_back({"worlds/1/tutorial/tuto_circle.png", 58, 58, ring});
  // 1-2's block: the triangle with its point to the left, which the player drags to the left.
  const auto pointingLeft = [](cairo_t* cr, double cx, double cy) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // A negative x scale mirrors the triangle. It follows the move, so the mirror's axis runs
    // through cx; the other way round, the block would land at -cx, outside the picture.
    cairo_scale(cr, -1, 1);
    drawTriangleBlock(cr, 0, 0, 36, 40, colors::BLOCK);
    cairo_restore(cr);
  };
  out.push_back({"worlds/1/tutorial/tuto_04.png", 158, 48, [pointingLeft](cairo_t* cr, double w, double h) {
                   pointingLeft(cr, w - 22, h / 2);
                   arrow(cr, w - 48, h / 2, 42, h / 2, colors::GOLD);
                   // The ghost of the block at its goal is drawn whole on a layer of its own and
                   // then painted at half strength. Fading each stroke and fill by itself would
                   // let the shape's layers show through one another. Every push needs its pop, or
                   // later drawing would go to the layer.
                   cairo_push_group(cr);
                   pointingLeft(cr, 22, h / 2);
                   cairo_pop_group_to_source(cr);
                   cairo_paint_with_alpha(cr, 0.5);
                 }});
  out.push_back({"worlds/1/tutorial/finger.png", 66, 68, [](cairo_t* cr, double w, double h) {
                   // a pointing hand: fingertip at the top left
                   cairo_save(cr);
                   cairo_translate(cr, w * 0.35, h * 0.2);
                   // Tilts the hand about 23 degrees to the left round the point near the
                   // fingertip, so the tip stays put if the angle changes. The palm is drawn
                   // second and covers the finger's lower end, from 14 to 24.
                   cairo_rotate(cr, -0.4);
                   roundedRectPath(cr, -7, -10, 14, 34, 7);
                   fillShaded(cr, Color::hex(0xffd2a8), 1.6);
                   roundedRectPath(cr, -8, 14, 34, 30, 12);
                   fillShaded(cr, Color::hex(0xffd2a8), 1.6);
                   cairo_restore(cr);
                 }});
  // The credits' names rise up the middle: a darker column keeps them readable, and the mascot
  // waits in a corner, out of their way.
  out.push_back({"worlds/4/tutorial/credits/bg_05_the_end.png", 320, 480, [](cairo_t* cr, double w, double h) {
                   backdrop(cr, w, h, 1);
                   // The gradient and the rectangle filled with it share the same borders, x 30 to
                   // 290. The darkness fades in from nothing up to x 82, holds at 0.35 as far as x
                   // 238 and fades out again, so the column has no visible edge. Change the
                   // borders in both places.
                   cairo_pattern_t* column = cairo_pattern_create_linear(30, 0, w - 30, 0);
                   cairo_pattern_add_color_stop_rgba(column, 0, 0, 0, 0, 0);
                   cairo_pattern_add_color_stop_rgba(column, 0.2, 0, 0, 0, 0.35);
                   cairo_pattern_add_color_stop_rgba(column, 0.8, 0, 0, 0, 0.35);
                   cairo_pattern_add_color_stop_rgba(column, 1, 0, 0, 0, 0);
                   cairo_set_source(cr, column);
                   cairo_rectangle(cr, 30, 0, w - 60, h);
                   cairo_fill(cr);
                   cairo_pattern_destroy(column);
                   mascotIn(cr, w - 20, h - 20, 0.45, false);
                 }});
}

}  // namespace

// Appends to the list in this order. The page vectors live only until the end of their statement,
// which is enough because addPages copies each page into its drawing function.
void addSlidePictures(std::vector<Picture>& out) {
  addPages(out, tutorialPages());
  addPages(out, storyPages());
  helpOverlays(out);
}

}  // namespace artgen
