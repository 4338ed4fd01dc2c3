// Easing curves as functions of normalised time: f(0) = 0, f(1) = 1.
#pragma once

namespace engine {

using Easing = double (*)(double t);

namespace easing {
double linear(double t);
double inQuad(double t);
double outQuad(double t);
double inOutQuad(double t);
double outInQuad(double t);
double inCubic(double t);
double outCubic(double t);
double inExpo(double t);
double outExpo(double t);
double inOutExpo(double t);
double outBack(double t);
double outElastic(double t);
double outBounce(double t);
}  // namespace easing

}  // namespace engine
