// The short effects: each a few hundred milliseconds, distinct in pitch and colour, so a player
// can tell a bumper from a wall or an orb by ear.
#include "sounds.hpp"
#include "synth.hpp"

#include <cmath>
#include <string>

namespace artgen {

namespace {

using namespace synth;

// Nothing is synthesized here: the returned Sound holds the length and the signal function, and
// samples are made when its render is called. The lambda owns both by value, so it can outlive
// this call.
Sound effect(std::string file, double seconds, std::function<double(double)> signal) {
  return {std::move(file), [seconds, signal = std::move(signal)] {
            auto buffer = sampled(seconds, signal);
            normalize(buffer, 0.8);
            return buffer;
          }};
}

// A pitch glide from f0 to f1 with a plucked envelope.
std::function<double(double)> chirp(double f0, double f1, double length, double decay) {
  // The frequency rises or falls exponentially, f0·e^(kt), and phase is its integral in cycles,
  // which avoids the pitch error of multiplying a moving frequency by t. chirp(300, 1500, 0.5, …)
  // has k = ln 5 / 0.5 ≈ 3.22 and passes about 671 Hz halfway. After length the second term
  // carries on at a steady f1 from the phase reached, so there is no click. f0 and f1 must be
  // positive and different, since k is a divisor.
  return [=](double t) {
    const double k = std::log(f1 / f0) / length;
    const double phase = f0 * (std::exp(k * std::min(t, length)) - 1) / k + (t > length ? f1 * (t - length) : 0);
    return std::sin(TAU * phase) * pluck(t, 0.003, decay);
  };
}

// The frequency handed to sine starts at 3f and settles towards f, about 1.74f after 25 ms. The
// noise has its own faster decay, down to about 5% of its start at 50 ms, so it colours the strike
// and leaves the body to the tone.
double thud(double t, double f, int seed) {
  return (sine(f * (1 + 2 * std::exp(-t * 40)), t) * 0.8 + noise(t, seed) * 0.4 * std::exp(-t * 60)) * pluck(t, 0.002, 0.06);
}

double chime(double t, std::initializer_list<double> notes, double step) {
  double v = 0;
  int i = 0;
  for (double n : notes) {
    const double s = t - step * i++;
    // Skipping negative ages also lets callers delay a whole chime by passing a shifted time, such
    // as t - 0.1. The second sine adds a quieter octave.
    if (s >= 0) v += pluck(s, 0.004, 0.35) * (sine(pitch(n), s) + 0.3 * sine(pitch(n) * 2, s));
  }
  return v;
}

// A brightness of 0.5 averages the two neighbouring samples equally, while 0 or 1 passes one of
// them alone.
double whoosh(double t, double length, int seed, double brightness) {
  // noise through a one-pole-like blend of neighbours, shaped by a swell
  const double n = noise(t, seed) * brightness + noise(t - 1.0 / SAMPLE_RATE, seed) * (1 - brightness);
  // Half a sine wave peaks at length / 2 and returns to zero at length. The min holds it there, as
  // otherwise the sine would go negative and the noise would swell again.
  return n * std::sin(3.14159265 * std::min(1.0, t / length));
}

// Compared with thud, the drop is smaller and slower, from 2f towards f, and the noise lasts
// longer, halving about every 87 ms, so the rumble stays under the tone.
double boom(double t, double f, int seed) {
  return (sine(f * (1 + std::exp(-t * 20)), t) + noise(t, seed) * std::exp(-t * 8) * 0.8) * pluck(t, 0.003, 0.25);
}

}  // namespace

// Noise layers take seeds 1 to 27, a separate one for each layer except that the three starStamp
// files share 27. Keep to unused numbers when adding a layer.
std::vector<Sound> effectSounds() {
  std::vector<Sound> s;
  s.push_back(effect("appear.mp3", 0.8, [](double t) { return chime(t, {72, 76, 79, 84}, 0.08) + 0.3 * whoosh(t, 0.5, 1, 0.3); }));
  // The chime waits 0.1 s, letting the boom's attack sound alone first.
  s.push_back(effect("blast.mp3", 0.9, [](double t) { return boom(t, 70, 2) + 0.4 * chime(t - 0.1, {84, 88}, 0.06); }));
  s.push_back(effect("fallLeaf.mp3", 0.7, [](double t) { return whoosh(t, 0.7, 3, 0.2) * 0.6 + 0.2 * chirp(1200, 700, 0.6, 0.4)(t); }));
  s.push_back(effect("fallFlower.mp3", 0.7, [](double t) { return whoosh(t, 0.7, 4, 0.3) * 0.5 + 0.3 * chime(t, {88, 91}, 0.15); }));
  s.push_back(effect("fallIce.mp3", 0.6, [](double t) { return chime(t, {96, 100, 103}, 0.05) * 0.6 + 0.2 * noise(t, 5) * std::exp(-t * 20); }));
  s.push_back(effect("fallRock.mp3", 0.6, [](double t) { return thud(t, 90, 6) + 0.6 * thud(t - 0.12, 70, 7); }));
  // One row of pitch numbers per file in comboFiles, in the same order; both arrays and the loop
  // bound of 4 must change together.
  const double combos[][3] = {{72, 76, 79}, {74, 78, 81}, {76, 80, 83}, {79, 83, 86}};
  const char* comboFiles[] = {"combo2.mp3", "combo4.mp3", "combo8.mp3", "combo16.mp3"};
  for (int i = 0; i < 4; ++i) {
    const double a = combos[i][0], b = combos[i][1], c = combos[i][2];
    // The chord is captured by value because the signal runs after this function has returned. The
    // fourth note is the first an octave up, so combo2 plays 72, 76, 79, 84 at 0, 0.07, 0.14 and
    // 0.21 s.
    s.push_back(effect(comboFiles[i], 1.0, [=](double t) { return chime(t, {a, b, c, a + 12}, 0.07); }));
  }
  s.push_back(effect("newBlockUnlocked.mp3", 1.4, [](double t) { return chime(t, {67, 72, 76, 79, 84, 88}, 0.1); }));
  s.push_back(effect("launcher.mp3", 0.5, [](double t) { return chirp(180, 700, 0.25, 0.2)(t) + 0.3 * whoosh(t, 0.3, 8, 0.6); }));
  s.push_back(effect("playerDie.mp3", 0.9, [](double t) { return boom(t, 55, 9) * 0.8 + 0.5 * chirp(600, 120, 0.6, 0.4)(t); }));
  s.push_back(effect("collisionWall.mp3", 0.15, [](double t) { return thud(t, 140, 10); }));
  s.push_back(effect("collisionBlock.mp3", 0.15, [](double t) { return thud(t, 220, 11) + 0.3 * sine(880, t) * pluck(t, 0.001, 0.03); }));
  // The upper partials are about 2.66 and 4.23 times the lowest; not being whole multiples, they
  // ring like metal rather than a musical note.
  s.push_back(effect("collisionCage.mp3", 0.4, [](double t) {
    return pluck(t, 0.001, 0.15) * (sine(523, t) + 0.6 * sine(1390, t) + 0.4 * sine(2210, t));
  }));
  s.push_back(effect("blockPicked.mp3", 0.15, [](double t) { return chirp(500, 900, 0.08, 0.06)(t); }));
  s.push_back(effect("blockDropped.mp3", 0.18, [](double t) { return chirp(900, 450, 0.08, 0.07)(t) + 0.4 * thud(t, 180, 12); }));
  s.push_back(effect("blockRotate.mp3", 0.12, [](double t) { return square(1400, t, 0.3) * 0.3 * pluck(t, 0.001, 0.02) + 0.3 * thud(t, 600, 13); }));
  s.push_back(effect("bump.mp3", 0.35, [](double t) { return chirp(300, 900, 0.12, 0.12)(t) + 0.4 * thud(t, 120, 14); }));
  // The factor swings the volume between 0.7 and 1.3 thirty times a second, a flutter that sets
  // this bump apart from the plain glide above.
  s.push_back(effect("roundBump.mp3", 0.4, [](double t) { return chirp(400, 1200, 0.15, 0.15)(t) * (1 + 0.3 * sine(30, t)); }));
  s.push_back(effect("triangleBump.mp3", 0.35, [](double t) { return chirp(350, 1000, 0.1, 0.1)(t) + 0.3 * square(700, t, 0.25) * pluck(t, 0.002, 0.05); }));
  // Entry and exit share the same 18 Hz tremolo, between 0.4 and 1.0, and differ in the direction
  // of the glide.
  s.push_back(effect("teleportEnter.mp3", 0.6, [](double t) { return chirp(300, 1500, 0.5, 0.3)(t) * (0.7 + 0.3 * sine(18, t)); }));
  s.push_back(effect("teleportExit.mp3", 0.6, [](double t) { return chirp(1500, 300, 0.5, 0.3)(t) * (0.7 + 0.3 * sine(18, t)); }));
  s.push_back(effect("countBlock1.mp3", 0.3, [](double t) { return thud(t, 260, 15) + 0.5 * noise(t, 16) * std::exp(-t * 30); }));
  s.push_back(effect("countBlock2.mp3", 0.3, [](double t) { return thud(t, 200, 17) + 0.4 * noise(t, 18) * std::exp(-t * 40); }));
  s.push_back(effect("countBlockBoom.mp3", 0.7, [](double t) { return boom(t, 90, 19) + 0.6 * noise(t, 20) * std::exp(-t * 12); }));
  s.push_back(effect("multiballBlowup.mp3", 0.8, [](double t) { return boom(t, 80, 21) * 0.6 + chime(t, {79, 83, 86}, 0.05); }));
  s.push_back(effect("orbGood.mp3", 0.6, [](double t) { return chime(t, {81, 88}, 0.07); }));
  s.push_back(effect("orbPerfect.mp3", 0.8, [](double t) { return chime(t, {81, 85, 88, 93}, 0.06); }));
  s.push_back(effect("canonFire.mp3", 0.6, [](double t) { return boom(t, 110, 22) + 0.5 * whoosh(t, 0.25, 23, 0.8); }));
  s.push_back(effect("buttonPushed.mp3", 0.25, [](double t) { return square(660, t, 0.5) * 0.3 * pluck(t, 0.002, 0.05) + chime(t - 0.05, {84}, 0); }));
  s.push_back(effect("UIbuttonPushed.mp3", 0.12, [](double t) { return sine(1000, t) * pluck(t, 0.002, 0.03) + 0.3 * thud(t, 400, 24); }));
  s.push_back(effect("quibBoo.mp3", 0.7, [](double t) {
    // The wobble is 9 radians per second, so about one full swing fits in 0.7 s. It fades as it
    // goes: f reaches about 316 near 0.17 s, then dips to about 232 near 0.52 s.
    const double f = 260 + 80 * std::sin(t * 9) * std::exp(-t * 2);
    return (triangle(f, t) * 0.6 + sine(f * 2, t) * 0.3) * pad(t, 0.7, 0.03, 0.3);
  }));
  s.push_back(effect("stamp.mp3", 0.35, [](double t) { return thud(t, 100, 25) + 0.6 * noise(t, 26) * std::exp(-t * 45); }));
  // The .wav extension matters: writeSound picks the encoder from it.
  s.push_back(effect("scoreIncrement.wav", 0.06, [](double t) { return sine(1760, t) * pluck(t, 0.001, 0.015); }));
  for (int k = 1; k <= 3; ++k) {
    // The base climbs 76, 80, 84 over the three stamps, each paired with the note seven semitones
    // above.
    const double base = 76 + 4 * (k - 1);
    s.push_back(effect("starStamp" + std::to_string(k) + ".mp3", 0.8,
                       [base](double t) { return thud(t, 120, 27) * 0.6 + chime(t, {base, base + 7}, 0.05); }));
  }
  s.push_back(effect("endScoring.mp3", 1.2, [](double t) { return chime(t, {72, 79, 84, 88, 91}, 0.09); }));
  // Pitches are listed high to low, and chime keeps that order, so this one descends.
  s.push_back(effect("endLevel.mp3", 1.2, [](double t) { return chime(t, {84, 79, 76, 72}, 0.12); }));
  return s;
}

}  // namespace artgen
