/*
 * Turns formulas of time into float samples at SAMPLE_RATE. The oscillators and envelopes map a
 * time in seconds to a value, voiceSample multiplies them into an instrument, and renderNotes adds
 * the notes' samples into one buffer. A single caller-supplied signal goes through sampled
 * instead. Sums are not clipped on the way, so normalize comes last, once a buffer is fully mixed.
 */
#include "synth.hpp"

#include "sounds.hpp"

#include <algorithm>
#include <cstdint>

namespace artgen::synth {

double sine(double freq, double t) { return std::sin(TAU * freq * t); }
double triangle(double freq, double t) {
  // The phase p runs from 0 to 1 in a cycle: p = 0 gives 1, p = 0.25 gives 0 and p = 0.5 gives -1,
  // so the wave starts at its peak.
  const double p = std::fmod(freq * t, 1.0);
  return 4 * std::fabs(p - 0.5) - 1;
}
double square(double freq, double t, double duty) { return std::fmod(freq * t, 1.0) < duty ? 1 : -1; }

double noise(double t, int seed) {
  // Rounding to a sample index first makes times that differ only by floating-point error hash
  // alike.
  uint64_t h = uint64_t(std::llround(t * SAMPLE_RATE)) * 0x9E3779B97F4A7C15ull + uint64_t(seed) * 0xBF58476D1CE4E5B9ull;
  h ^= h >> 31;
  h *= 0x94D049BB133111EBull;
  h ^= h >> 29;
  // The shift keeps 53 bits, which a double holds exactly; dividing by 2^52 gives 0 up to but not
  // including 2.
  return double(h >> 11) / double(1ull << 52) - 1.0;
}

double pluck(double t, double attack, double decay) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

double pad(double t, double length, double attack, double release) {
  if (t < 0 || t > length) return 0;
  if (t < attack) return t / attack;
  if (t > length - release) return (length - t) / release;
  return 1;
}

double pitch(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12); }

std::vector<float> sampled(double seconds, const std::function<double(double)>& signal) {
  const size_t n = size_t(seconds * SAMPLE_RATE);
  std::vector<float> out(n);
  const size_t fade = std::min<size_t>(n, SAMPLE_RATE / 100);
  for (size_t i = 0; i < n; ++i) {
    double v = signal(double(i) / SAMPLE_RATE);
    // The first faded sample keeps its full value and the last is scaled by 1 / fade, which avoids
    // a click at the cut.
    if (i + fade >= n) v *= double(n - i) / double(fade);
    out[i] = float(v);
  }
  return out;
}

namespace {

double voiceSample(Voice voice, double f, double t, double length) {
  switch (voice) {
    case Voice::BELL:
      return pluck(t, 0.004, 0.5) * (sine(f, t) + 0.35 * sine(f * 2.01, t) * std::exp(-t * 6) + 0.2 * sine(f * 3.0, t) * std::exp(-t * 9));
    case Voice::PLUCK:
      return pluck(t, 0.003, 0.18) * (triangle(f, t) * 0.7 + 0.3 * sine(f * 2, t));
    case Voice::PAD:
      return pad(t, length, 0.6, 0.8) * (sine(f, t) + 0.5 * sine(f * 1.005, t) + 0.25 * triangle(f * 0.5, t)) * 0.5;
    case Voice::BASS:
      return pad(t, length, 0.01, 0.1) * (sine(f, t) + 0.3 * triangle(f, t)) * std::exp(-t * 1.5);
    case Voice::MARIMBA:
      return pluck(t, 0.002, 0.12) * (sine(f, t) + 0.25 * sine(f * 4, t) * std::exp(-t * 30));
  }
  return 0;
}

// Seconds a struck voice rings past its note's length. PAD and BASS need none, since pad() returns
// 0 after the length.
double tailOf(Voice voice) {
  switch (voice) {
    case Voice::BELL: return 2.5;
    case Voice::PLUCK: return 1.0;
    case Voice::MARIMBA: return 0.7;
    default: return 0;
  }
}

}  // namespace

std::vector<float> renderNotes(const std::vector<Note>& notes, double seconds, bool wrap) {
  const size_t n = size_t(seconds * SAMPLE_RATE);
  std::vector<float> out(n, 0.0f);
  for (const Note& note : notes) {
    const double f = pitch(note.note);
    const double total = note.length + tailOf(note.voice);
    const size_t first = size_t(note.start * SAMPLE_RATE);
    const size_t count = size_t(total * SAMPLE_RATE);
    for (size_t i = 0; i < count; ++i) {
      size_t at = first + i;
      if (at >= n) {
        if (!wrap) break;
        // The modulo also covers a tail longer than the whole buffer, which goes round more than
        // once.
        at %= n;
      }
      out[at] += float(note.gain * voiceSample(note.voice, f, double(i) / SAMPLE_RATE, note.length));
    }
  }
  return out;
}

void normalize(std::vector<float>& buffer, double peak) {
  // The tiny floor keeps a silent buffer from dividing by zero.
  float most = 1e-6f;
  for (float v : buffer) most = std::max(most, std::fabs(v));
  const float scale = float(peak / most);
  for (float& v : buffer) v *= scale;
}

}  // namespace artgen::synth
