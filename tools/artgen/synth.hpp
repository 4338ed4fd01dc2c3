// Small deterministic synthesis kit: oscillators, envelopes, noise and a note renderer that mixes
// instrument notes into a buffer. Everything is a pure function of time, so output never varies.
#pragma once

#include <cmath>
#include <functional>
#include <vector>

namespace artgen::synth {

inline constexpr double TAU = 6.283185307179586;

double sine(double freq, double t);
double triangle(double freq, double t);
double square(double freq, double t, double duty = 0.5);
// White noise from a hash of the sample time, in -1..1.
double noise(double t, int seed = 0);
// Attack then exponential decay; 0 before 0.
double pluck(double t, double attack, double decay);
// Linear attack, hold, linear release over the note's length.
double pad(double t, double length, double attack, double release);
// MIDI-style note number to frequency (69 = A 440).
double pitch(double note);

// A signal of the given length sampled into a buffer, with a short fade at the end.
std::vector<float> sampled(double seconds, const std::function<double(double)>& signal);

enum class Voice { BELL, PLUCK, PAD, BASS, MARIMBA };

struct Note {
  double start, length;  // seconds
  double note;           // pitch number
  double gain;
  Voice voice;
};

// Mixes the notes into a buffer of the given length; the buffer wraps, so a loop's tail rings into its start.
std::vector<float> renderNotes(const std::vector<Note>& notes, double seconds, bool wrap);
// Scales the buffer so its peak is `peak`.
void normalize(std::vector<float>& buffer, double peak);

}  // namespace artgen::synth
