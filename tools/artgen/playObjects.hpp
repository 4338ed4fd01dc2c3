// The game's pieces at rest, drawn centred on a point at a given size: the ball, blocks, bumpers,
// orbs, canon, spikes and the like. Sheets animate them; pictures show them still.
#pragma once

#include "paint.hpp"

namespace artgen {

void drawBall(cairo_t* cr, double cx, double cy, double radius, const Color& tint);
void drawSquareBlock(cairo_t* cr, double cx, double cy, double size, const Color& base);
// Right-pointing triangle (flat side left), as the triangle tiles lie.
void drawTriangleBlock(cairo_t* cr, double cx, double cy, double w, double h, const Color& base);
void drawBumperSquare(cairo_t* cr, double cx, double cy, double size, const Color& base, double flash);
void drawBumperTriangle(cairo_t* cr, double cx, double cy, double w, double h, double flash);
void drawRoundBumper(cairo_t* cr, double cx, double cy, double radius, double flash);
// An orb with its halo; pulse 0..1 swells the glow.
void drawOrb(cairo_t* cr, double cx, double cy, double radius, const Color& base, double pulse);
// Canon facing right; recoil moves the barrel back.
void drawCanon(cairo_t* cr, double cx, double cy, double scale, double recoil);
// One upward spike filling w x h from the bottom.
void drawSpike(cairo_t* cr, double x, double y, double w, double h, double shine);
void drawStoneBlock(cairo_t* cr, double cx, double cy, double size, int cracks);
void drawBomb(cairo_t* cr, double cx, double cy, double radius);
void drawMagnet(cairo_t* cr, double cx, double cy, double size, double field);
void drawPadlock(cairo_t* cr, double cx, double cy, double w, double h);
void drawChainLink(cairo_t* cr, double cx, double cy, double w, double h);

}  // namespace artgen
