// The music streams: a calm looping theme per world, the main theme, the introduction and
// tutorial themes, and the end-game and credits pieces that play once. Each is a chord
// progression with a pad, a bass and a light melody drawn from the chord, in its world's colour.
#include "sounds.hpp"
#include "synth.hpp"

#include <string>

namespace artgen {

namespace {

using namespace synth;

struct Chord {
  int root;  // pitch number
  bool minor;
};

struct Theme {
  const char* file;
  double bpm;
  std::vector<Chord> chords;  // one per bar
  int repeats;                // times the progression is played
  Voice lead;
  int leadOctave;  // added to the chord root for the melody
  bool loops;      // a loop wraps its tail into its start; a one-shot ends on a held chord
  int seed;
};

std::vector<float> renderTheme(const Theme& theme) {
  const double beat = 60.0 / theme.bpm;
  const double bar = beat * 4;
  const int bars = int(theme.chords.size()) * theme.repeats;
  std::vector<Note> notes;
  for (int b = 0; b < bars; ++b) {
    const Chord& c = theme.chords[size_t(b) % theme.chords.size()];
    const int third = c.minor ? 3 : 4;
    const int tones[3] = {c.root, c.root + third, c.root + 7};
    const double start = b * bar;
    for (int tone : tones) notes.push_back({start, bar, double(tone + 12), 0.12, Voice::PAD});
    notes.push_back({start, beat * 1.8, double(c.root - 12), 0.35, Voice::BASS});
    notes.push_back({start + beat * 2, beat * 1.8, double(c.root - 12 + 7), 0.25, Voice::BASS});
    // the melody: eighth notes picked from the chord, some left out so it breathes
    for (int step = 0; step < 8; ++step) {
      const double chance = noise(b * 8 + step, theme.seed);
      if (chance < 0.35 && step != 0) continue;
      const int pick = int(noise(step + 31 * b, theme.seed + 1) * 3.0 * 0.5 + 0.5) % 3;
      const int octave = noise(step, b + theme.seed) > 0.8 ? 12 : 0;
      notes.push_back({start + step * beat / 2, beat / 2, double(tones[pick] + theme.leadOctave + octave),
                       step == 0 ? 0.3 : 0.22, theme.lead});
    }
  }
  double length = bars * bar;
  if (!theme.loops) {
    const Chord& last = theme.chords.front();
    for (int tone : {last.root, last.root + (last.minor ? 3 : 4), last.root + 7, last.root + 12}) {
      notes.push_back({length, bar * 1.5, double(tone + 12), 0.14, Voice::PAD});
    }
    notes.push_back({length, bar, double(last.root + theme.leadOctave + 12), 0.3, Voice::BELL});
    length += bar * 2;
  }
  auto buffer = renderNotes(notes, length, theme.loops);
  normalize(buffer, 0.7);
  return buffer;
}

}  // namespace

std::vector<Sound> musicSounds() {
  // C 60, D 62, E 64, F 65, G 67, A 57/69, B 59/71, Eb 63, Ab 56, Bb 58
  const Theme THEMES[] = {
      {"mainTheme.mp3", 100, {{60, false}, {57, true}, {53, false}, {55, false}}, 4, Voice::PLUCK, 12, true, 1},
      {"intro.mp3", 80, {{57, true}, {53, false}, {60, false}, {55, false}}, 2, Voice::BELL, 12, true, 2},
      {"tutorial.mp3", 110, {{53, false}, {55, false}, {52, true}, {57, true}}, 2, Voice::MARIMBA, 12, true, 3},
      {"ambientLevel1.mp3", 90, {{62, true}, {60, false}, {62, true}, {55, false}}, 2, Voice::MARIMBA, 12, true, 4},
      {"ambientLevel2.mp3", 84, {{63, false}, {60, true}, {56, false}, {58, false}}, 2, Voice::BELL, 12, true, 5},
      {"ambientLevel3.mp3", 76, {{57, false}, {54, true}, {62, false}, {64, false}}, 2, Voice::BELL, 24, true, 6},
      {"ambientLevel4.mp3", 96, {{52, true}, {48, false}, {50, false}, {59, false}}, 2, Voice::PLUCK, 12, true, 7},
      {"endGame.mp3", 90, {{60, false}, {55, false}, {57, true}, {53, false}}, 2, Voice::BELL, 12, false, 8},
      {"credits.mp3", 96, {{53, false}, {60, false}, {62, true}, {58, false}}, 3, Voice::PLUCK, 12, false, 9},
  };
  std::vector<Sound> out;
  for (const Theme& t : THEMES) {
    out.push_back({t.file, [t] { return renderTheme(t); }});
  }
  return out;
}

}  // namespace artgen
