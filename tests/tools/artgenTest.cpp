// Reads the generated resource folder back: every sheet of the catalogue with its sets, timing and
// frame sizes; atlas rectangles inside their images; empty frames empty; every named asset present.
#include "engine/sprite/sheetModule.hpp"
#include "buildPaths.hpp"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Root for the resource paths below: sheet names go through sheetBase, while single pictures are
// given as paths relative to this folder and appended to it. The tests only read from it.
const fs::path RES = QUORZEL_RESOURCE_DIR;

constexpr bool ONCE = true;
constexpr bool REPEATS = false;

// Expected values for one set of one sheet. The duration is not independent of the other columns:
// it is frameCount / 30 * timeScale, so 38 frames at 500 give 633.3333 ms. Changing a frame count
// or time scale means changing durationMs in the same row.
struct Row {
  const char* sheet;
  int timeScale;
  const char* set;
  // Counts from 1 over the frames of the whole sheet, not of the set, so a set ends at startFrame
  // + frameCount - 1. In sprites.ball, "explosed" starts at 13 with 15 frames and ends at 27, and
  // "exploded" follows at 28.
  int startFrame;
  int frameCount;
  bool once;
  double durationMs;
  // Size of the frame before trimming. The picture stored in the atlas may be smaller.
  int width, height;
};

// One row for each set, so a sheet with several sets repeats its name and time scale. Sets are
// looked up by name, so the order of the rows does not matter: sprites.bump_round lists the set
// starting at 11 before the one starting at 1.
constexpr Row CATALOGUE[] = {
    {"gfx.online.online_header", 500, "online_header", 1, 38, ONCE, 633.3333, 224, 49},
    {"sprites.FX_teleport", 500, "FX_teleport", 1, 32, ONCE, 533.3333, 152, 147},
    {"sprites.ball", 500, "red", 1, 1, ONCE, 16.6667, 43, 45},
    {"sprites.ball", 500, "idle", 2, 1, ONCE, 16.6667, 43, 45},
    {"sprites.ball", 500, "halo", 3, 9, ONCE, 150, 61, 61},
    {"sprites.ball", 500, "green", 12, 1, ONCE, 16.6667, 43, 45},
    {"sprites.ball", 500, "explosed", 13, 15, ONCE, 250, 159, 166},
    {"sprites.ball", 500, "exploded", 28, 1, ONCE, 16.6667, 43, 45},
    {"sprites.ball", 500, "blue", 29, 1, ONCE, 16.6667, 43, 45},
    {"sprites.ball", 500, "blink", 30, 4, REPEATS, 66.6667, 43, 45},
    {"sprites.blast", 500, "blast_x2", 1, 40, ONCE, 666.6667, 93, 137},
    {"sprites.blast", 500, "blast_x4", 41, 40, ONCE, 666.6667, 93, 137},
    {"sprites.bump_blast", 500, "appear", 1, 39, ONCE, 650, 150, 148},
    {"sprites.bump_blast", 500, "blast", 40, 60, ONCE, 1000, 71, 114},
    {"sprites.bump_blast", 500, "static", 100, 1, REPEATS, 16.6667, 43, 43},
    {"sprites.bump_blast_fixed", 500, "static", 1, 1, REPEATS, 16.6667, 44, 44},
    {"sprites.bump_blast_fixed", 500, "blast", 2, 60, ONCE, 1000, 71, 114},
    {"sprites.bump_round", 500, "round_bump", 11, 16, ONCE, 266.6667, 62, 62},
    {"sprites.bump_round", 500, "static", 1, 1, ONCE, 16.6667, 62, 62},
    {"sprites.canon", 500, "idle", 1, 1, REPEATS, 16.6667, 54, 46},
    {"sprites.canon", 500, "fire", 2, 30, ONCE, 500, 108, 66},
    {"sprites.canon", 500, "enter", 32, 14, ONCE, 233.3333, 68, 46},
    {"sprites.character", 500, "character", 1, 90, REPEATS, 1500, 73, 154},
    {"sprites.combos", 700, "x4_combo", 1, 36, ONCE, 840, 125, 89},
    {"sprites.combos", 700, "x2_combo", 37, 36, ONCE, 840, 125, 89},
    {"sprites.destroyable_block", 500, "1", 1, 14, ONCE, 233.3333, 66, 62},
    {"sprites.destroyable_block", 500, "2", 15, 7, ONCE, 116.6667, 43, 43},
    {"sprites.destroyable_block", 500, "3", 22, 7, ONCE, 116.6667, 43, 43},
    {"sprites.destroyable_block", 500, "appear", 29, 39, ONCE, 650, 143, 146},
    {"sprites.destroyable_block", 500, "static", 68, 1, REPEATS, 16.6667, 44, 44},
    {"sprites.destroyable_fixed", 500, "idle", 1, 1, ONCE, 16.6667, 42, 43},
    {"sprites.destroyable_fixed", 500, "3", 2, 20, ONCE, 333.3333, 42, 43},
    {"sprites.destroyable_fixed", 500, "2", 22, 20, ONCE, 333.3333, 42, 43},
    {"sprites.destroyable_fixed", 500, "1", 42, 13, ONCE, 216.6667, 69, 64},
    {"sprites.explode", 500, "explode", 1, 20, ONCE, 333.3333, 167, 174},
    {"sprites.gods_eyes", 500, "gods_eyes_launcher", 1, 61, ONCE, 1016.6667, 225, 140},
    {"sprites.item", 700, "item", 1, 25, REPEATS, 583.3333, 59, 59},
    {"sprites.item", 700, "item_blowup", 26, 25, ONCE, 583.3333, 91, 105},
    {"sprites.laser", 1000, "green", 1, 30, ONCE, 1000, 25, 50},
    {"sprites.laser", 1000, "hit", 31, 7, ONCE, 233.3333, 80, 86},
    {"sprites.laser", 1000, "red", 38, 30, REPEATS, 1000, 25, 50},
    {"sprites.laser_light", 500, "laser_light", 1, 30, REPEATS, 500, 324, 48},
    {"sprites.launcher", 500, "launcher", 1, 61, ONCE, 1016.6667, 157, 62},
    {"sprites.linked_block", 500, "idle", 1, 4, REPEATS, 66.6667, 48, 48},
    {"sprites.linked_block", 500, "activated", 5, 1, ONCE, 16.6667, 48, 48},
    {"sprites.loading", 500, "loading", 1, 32, REPEATS, 533.3333, 198, 43},
    {"sprites.magnet", 1000, "idle", 1, 4, REPEATS, 133.3333, 51, 51},
    {"sprites.multiball", 500, "blowup", 1, 16, ONCE, 266.6667, 210, 175},
    {"sprites.multiball", 500, "idle", 17, 60, REPEATS, 1000, 51, 77},
    {"sprites.orb_blowup", 500, "blowup", 1, 25, ONCE, 416.6667, 184, 150},
    {"sprites.orb_blue", 500, "idle", 1, 25, REPEATS, 416.6667, 61, 61},
    {"sprites.orb_green", 500, "idle", 1, 25, REPEATS, 416.6667, 61, 61},
    {"sprites.orb_red", 500, "idle", 1, 25, REPEATS, 416.6667, 61, 61},
    {"sprites.orb_yellow", 500, "idle", 1, 25, REPEATS, 416.6667, 61, 61},
    {"sprites.pick_texts", 500, "perfect", 1, 21, ONCE, 350, 180, 37},
    {"sprites.pick_texts", 500, "good", 22, 21, ONCE, 350, 117, 37},
    {"sprites.selector", 500, "selector", 1, 5, ONCE, 83.3333, 94, 94},
    {"sprites.selector_rotate", 500, "selector_rotate", 1, 5, ONCE, 83.3333, 155, 110},
    {"sprites.spikes", 500, "spikes", 1, 60, REPEATS, 1000, 18, 40},
    {"sprites.square_block", 500, "appear", 1, 39, ONCE, 650, 141, 141},
    {"sprites.square_block", 500, "static", 40, 1, ONCE, 16.6667, 43, 43},
    {"sprites.star_light", 500, "star_light", 1, 25, REPEATS, 416.6667, 90, 91},
    {"sprites.teleport", 500, "teleport", 1, 45, REPEATS, 750, 92, 93},
    {"sprites.triangle_block", 500, "appear", 1, 39, ONCE, 650, 142, 152},
    {"sprites.triangle_block", 500, "static", 40, 1, ONCE, 16.6667, 42, 47},
    {"sprites.triangle_bump", 500, "appear", 1, 39, ONCE, 650, 150, 151},
    {"sprites.triangle_bump", 500, "blast", 40, 60, ONCE, 1000, 84, 103},
    {"sprites.triangle_bump", 500, "static", 100, 1, REPEATS, 16.6667, 41, 46},
    {"worlds.1.sprites.character", 500, "happy", 1, 39, ONCE, 650, 54, 90},
    {"worlds.1.sprites.character", 500, "idle", 40, 90, REPEATS, 1500, 45, 88},
    {"worlds.1.sprites.character", 500, "unhappy", 130, 39, ONCE, 650, 45, 92},
    {"worlds.1.sprites.water", 500, "water", 1, 6, REPEATS, 100, 18, 35},
    {"worlds.3.sprites.reflection", 500, "reflection", 1, 70, REPEATS, 1166.6667, 59, 34},
    {"worlds.4.final.big_smoke", 500, "big_smoke", 1, 10, ONCE, 166.6667, 219, 162},
    {"worlds.4.final.cage", 500, "cage", 1, 49, ONCE, 816.6667, 281, 239},
    {"worlds.4.final.duo_spikes", 500, "duo_spikes", 1, 60, REPEATS, 1000, 19, 28},
    {"worlds.4.final.lock_bright", 500, "lock_bright", 1, 68, ONCE, 1133.3333, 156, 121},
    {"worlds.4.final.magma_sea", 500, "magma_sea", 1, 12, REPEATS, 200, 278, 14},
    {"worlds.4.final.quib_eye", 500, "quib_eye", 1, 70, REPEATS, 1166.6667, 20, 22},
    {"worlds.4.final.smoke", 500, "smoke", 1, 10, ONCE, 166.6667, 186, 137},
    {"worlds.4.sprites.magma", 500, "magma", 1, 41, REPEATS, 683.3333, 89, 46},
};

// Takes its argument by value because it rewrites it: "worlds.1.sprites.water" becomes
// worlds/1/sprites/water under RES. The extension has to be appended to the result, since a dot
// inside the name would be turned into a slash too.
fs::path sheetBase(std::string module) {
  for (char& c : module) {
    if (c == '.') c = '/';
  }
  return RES / module;
}

// Returns nullopt only when the file cannot be opened. Malformed JSON makes parse throw instead,
// which fails the running test with the parser's message rather than as a missing sheet.
std::optional<nlohmann::json> descriptor(const std::string& module) {
  std::ifstream in(sheetBase(module).string() + ".json");
  if (!in) return std::nullopt;
  return nlohmann::json::parse(in);
}

// The returned pointer points into d, so the descriptor must outlive it. With two sets of the same
// name the first one wins; null means that no set has that name.
const nlohmann::json* findSet(const nlohmann::json& d, const std::string& name) {
  for (const auto& s : d["sets"]) {
    if (s["name"] == name) return &s;
  }
  return nullptr;
}

// The sheet-wide frame list: the sets' own lists joined in order.
std::vector<nlohmann::json> sheetFrames(const nlohmann::json& d) {
  // Holds copies, so the list stays valid without the descriptor. Sheet frame k, counted from 1 as
  // in startFrame, is at index k - 1.
  std::vector<nlohmann::json> frames;
  for (const auto& s : d["sets"]) {
    for (const auto& f : s["frames"]) frames.push_back(f);
  }
  return frames;
}

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Gives null both when the file does not load and when the conversion fails, so callers assert on
// the result before reading pixels.
SurfacePtr loadRgba(const fs::path& file) {
  SurfacePtr raw(IMG_Load(file.c_str()), &SDL_FreeSurface);
  if (!raw) return {nullptr, &SDL_FreeSurface};
  // RGBA32 puts the bytes in the order red, green, blue, alpha on either endianness, which is what
  // lets the tests read alpha at offset 3. The conversion makes a new surface; the one that was
  // loaded is freed when raw goes out of scope.
  return {SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0), &SDL_FreeSurface};
}

// Rows are stepped by pitch, in bytes, because SDL may pad a row beyond width * 4. There is no
// bounds check: x and y must lie inside the surface, and the pointer is good only while the
// surface lives.
const uint8_t* pixelAt(const SDL_Surface& s, int x, int y) {
  return static_cast<const uint8_t*>(s.pixels) + y * s.pitch + x * 4;
}

// The rectangle is a JSON object with x, y, width and height, so a frame's textureRect can be
// passed as it is. It must lie inside the surface. With a width or height of zero or less the
// loops do not run and the answer is true.
bool rectIsTransparent(SDL_Surface* s, const nlohmann::json& r) {
  const auto* pixels = static_cast<const uint8_t*>(s->pixels);
  for (int y = r["y"].get<int>(); y < r["y"].get<int>() + r["height"].get<int>(); ++y) {
    for (int x = r["x"].get<int>(); x < r["x"].get<int>() + r["width"].get<int>(); ++x) {
      // One pixel with an alpha of even 1 is enough to fail; the colour under a zero alpha is
      // ignored.
      if (pixels[y * s->pitch + x * 4 + 3] != 0) return false;
    }
  }
  return true;
}

// A missing sheet or set ends the test at that row, because the following lines dereference it.
// Wrong values are only recorded, so the remaining rows are still compared.
TEST(artgen, everyCatalogueRowReadsBackFromItsDescriptor) {
  for (const Row& row : CATALOGUE) {
    SCOPED_TRACE(std::string(row.sheet) + " " + row.set);
    const auto d = descriptor(row.sheet);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ((*d)["name"], row.sheet);
    EXPECT_EQ((*d)["timeScale"], row.timeScale);
    const nlohmann::json* set = findSet(*d, row.set);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ((*set)["startFrame"], row.startFrame);
    EXPECT_EQ((*set)["frameCount"], row.frameCount);
    // The descriptor stores 1 for a set that plays once and 0 for one that repeats, so the number
    // does not mean "loops: yes".
    EXPECT_EQ((*set)["loop"], row.once ? 1 : 0);
    EXPECT_EQ((*set)["frameRate"], 30);
    EXPECT_EQ((*set)["skip"], false);
    // Recomputed from the descriptor's own numbers, read as doubles: 38 / 30 in integers would be
    // 1, giving 500 ms instead of 633.3333. The tolerance of 0.001 covers the four decimals kept
    // in the table.
    const double duration = (*set)["frameCount"].get<double>() / (*set)["frameRate"].get<double>() *
                            (*d)["timeScale"].get<double>();
    EXPECT_NEAR(duration, row.durationMs, 0.001);
    EXPECT_EQ((*set)["spriteSourceSize"]["width"], row.width);
    EXPECT_EQ((*set)["spriteSourceSize"]["height"], row.height);
    // Each frame carries its own untrimmed size, and it must equal the set's size even where the
    // stored picture was trimmed.
    for (const auto& f : (*set)["frames"]) {
      EXPECT_EQ(f["spriteSourceSize"]["width"], row.width) << f["name"];
      EXPECT_EQ(f["spriteSourceSize"]["height"], row.height) << f["name"];
    }
    // every set plays frames that exist in the sheet
    EXPECT_LE(row.startFrame + row.frameCount - 1, int(sheetFrames(*d).size()));
  }
}

// Checks that a set's startFrame follows from the record counts of the sets before it, so that the
// sheet-wide numbering lands on the set's own records. sprites.bump_round numbers its frames
// differently and has its own test.
TEST(artgen, setsPlayTheirOwnRecordsExceptInTheRoundBumper) {
  for (const Row& row : CATALOGUE) {
    if (std::string(row.sheet) == "sprites.bump_round") continue;
    const auto d = descriptor(row.sheet);
    ASSERT_TRUE(d.has_value()) << row.sheet;
    // Sums the records of the sets that precede this one in the descriptor. For "halo" in
    // sprites.ball, "red" and "idle" bring one each, so 2 come before it and it must start at 3.
    int before = 0;
    for (const auto& s : (*d)["sets"]) {
      if (s["name"] == row.set) break;
      before += int(s["frames"].size());
    }
    // If no set had this name, the loop above would have summed the whole sheet; the null check
    // has to come before that sum is compared.
    const nlohmann::json* set = findSet(*d, row.set);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(row.startFrame, before + 1) << row.sheet << " " << row.set;
    EXPECT_EQ(int((*set)["frames"].size()), row.frameCount) << row.sheet << " " << row.set;
    EXPECT_EQ((*set)["frames"][0]["name"], std::string(row.set) + "-1");
  }
}

// "round_bump" stores 28 records but its catalogue row plays only 16 of the sheet's frames, 11 to
// 26. "static" plays sheet frame 1 and stores one record, which makes 29 in the joined list.
TEST(artgen, roundBumperHasItsIrregularLayout) {
  const auto d = descriptor("sprites.bump_round");
  ASSERT_TRUE(d.has_value());
  const nlohmann::json* round = findSet(*d, "round_bump");
  const nlohmann::json* rest = findSet(*d, "static");
  ASSERT_TRUE(round && rest);
  EXPECT_EQ((*round)["frames"].size(), 28u);
  EXPECT_EQ((*rest)["frames"].size(), 1u);
  const auto frames = sheetFrames(*d);
  ASSERT_EQ(frames.size(), 29u);
  // sheet frame 1 (what "static" shows) is the resting bumper, stored once
  EXPECT_EQ(frames[0]["textureRect"], (*rest)["frames"][0]["textureRect"]);
  // frames 22 to 26 rest, frames 11 to 21 move
  for (int k = 22; k <= 26; ++k) EXPECT_EQ(frames[k - 1]["textureRect"], frames[0]["textureRect"]) << k;
  // Together with the five resting frames above, these eleven make up the 16 frames of the set's
  // catalogue row. Comparing atlas rectangles is enough to tell them apart from the resting
  // picture, which is stored once.
  for (int k = 11; k <= 21; ++k) EXPECT_NE(frames[k - 1]["textureRect"], frames[0]["textureRect"]) << k;
  EXPECT_EQ((*d)["shapes"]["round_bump"][0]["name"], "instance3216");
  EXPECT_TRUE((*d)["shapes"]["round_bump"][0]["polys"].empty());
  EXPECT_FALSE((*d)["shapes"].contains("static"));
}

TEST(artgen, atlasRectanglesLieInsideTheirImage) {
  for (const Row& row : CATALOGUE) {
    const auto d = descriptor(row.sheet);
    ASSERT_TRUE(d.has_value()) << row.sheet;
    // The atlas lies beside the descriptor under the same base name, differing only in the
    // extension.
    const SurfacePtr atlas = loadRgba(sheetBase(row.sheet).string() + ".png");
    ASSERT_TRUE(atlas) << row.sheet;
    for (const auto& f : sheetFrames(*d)) {
      const auto& r = f["textureRect"];
      // textureRect says where the picture lies in the atlas, and spriteColorRect where it goes
      // inside the untrimmed frame. In a frame 61 wide, a stored picture 50 wide can be placed at
      // x 11 at most.
      const auto& at = f["spriteColorRect"];
      EXPECT_GE(r["x"].get<int>(), 0);
      EXPECT_GE(r["y"].get<int>(), 0);
      // x + width is the column just past the rectangle, so it may equal the atlas width.
      EXPECT_LE(r["x"].get<int>() + r["width"].get<int>(), atlas->w) << row.sheet << " " << f["name"];
      EXPECT_LE(r["y"].get<int>() + r["height"].get<int>(), atlas->h) << row.sheet << " " << f["name"];
      // the stored picture sits inside the untrimmed frame
      EXPECT_LE(at["x"].get<int>() + r["width"].get<int>(), f["spriteSourceSize"]["width"].get<int>());
      EXPECT_LE(at["y"].get<int>() + r["height"].get<int>(), f["spriteSourceSize"]["height"].get<int>());
      // An untrimmed frame must be stored at its full size. With the two checks above, that leaves
      // no room for a positive offset.
      if (!f["spriteTrimmed"].get<bool>()) {
        EXPECT_EQ(r["width"], f["spriteSourceSize"]["width"]) << f["name"];
        EXPECT_EQ(r["height"], f["spriteSourceSize"]["height"]) << f["name"];
      }
    }
  }
}

// The engine's sprite kit reads every generated sheet and agrees on each set's timing.
TEST(artgen, theSpriteKitLoadsEverySheet) {
  for (const Row& row : CATALOGUE) {
    SCOPED_TRACE(std::string(row.sheet) + " " + row.set);
    engine::SheetModule module(row.sheet);
    const auto sheet = module.load();
    ASSERT_NE(sheet, nullptr);
    const engine::SpriteSet* set = nullptr;
    // The pointer is into sheet->sets, so sheet has to stay alive until the last check. The loop
    // runs to the end, so of two sets with the same name the last would be taken, where findSet
    // takes the first.
    for (const auto& s : sheet->sets) {
      if (s.name == row.set) set = &s;
    }
    ASSERT_NE(set, nullptr);
    // Held against the same column as the duration computed from the JSON, so the engine and the
    // descriptor must agree within the tolerance.
    EXPECT_NEAR(set->durationMs(), row.durationMs, 0.001);
  }
}

struct EmptyTail {
  const char* sheet;
  const char* set;
  // Counted back from the end of the set's own records. It must be smaller than their number,
  // because the test also looks at the frame just before the tail.
  int lastFrames;
};

constexpr EmptyTail EMPTY_FRAMES[] = {
    {"sprites.ball", "halo", 1},         {"sprites.ball", "explosed", 1},
    {"sprites.combos", "x2_combo", 1},   {"sprites.combos", "x4_combo", 1},
    {"sprites.FX_teleport", "FX_teleport", 1},
    {"sprites.destroyable_block", "1", 1}, {"sprites.destroyable_fixed", "1", 1},
    {"sprites.explode", "explode", 1},   {"sprites.item", "item_blowup", 4},
    {"sprites.orb_blowup", "blowup", 4}, {"sprites.pick_texts", "perfect", 1},
    {"sprites.pick_texts", "good", 1},   {"worlds.4.final.big_smoke", "big_smoke", 1},
    {"worlds.4.final.smoke", "smoke", 1},
};

TEST(artgen, oneShotSetsThatLeaveNothingEndOnEmptyFrames) {
  for (const auto& e : EMPTY_FRAMES) {
    SCOPED_TRACE(std::string(e.sheet) + " " + e.set);
    const auto d = descriptor(e.sheet);
    ASSERT_TRUE(d.has_value());
    const SurfacePtr atlas = loadRgba(sheetBase(e.sheet).string() + ".png");
    ASSERT_TRUE(atlas);
    const nlohmann::json* set = findSet(*d, e.set);
    ASSERT_NE(set, nullptr);
    const auto& frames = (*set)["frames"];
    // With 25 records and lastFrames 4, as for "item_blowup", this visits indices 21 to 24, and
    // index 20 is the frame that must still show something.
    for (size_t i = frames.size() - size_t(e.lastFrames); i < frames.size(); ++i) {
      // An empty frame is kept as one transparent pixel and marked as trimmed, so it has a real
      // rectangle in the atlas while its spriteSourceSize still gives the full frame.
      EXPECT_EQ(frames[i]["textureRect"]["width"], 1);
      EXPECT_EQ(frames[i]["textureRect"]["height"], 1);
      EXPECT_TRUE(frames[i]["spriteTrimmed"].get<bool>());
      EXPECT_TRUE(rectIsTransparent(atlas.get(), frames[i]["textureRect"])) << frames[i]["name"];
    }
    // the frame before the empty tail still shows something
    EXPECT_FALSE(rectIsTransparent(atlas.get(), frames[frames.size() - size_t(e.lastFrames) - 1]["textureRect"]));
  }
}

// For these sheets only the presence of the set, its play mode and a lower limit on its frames are
// fixed; sizes and durations may change freely.
TEST(artgen, sheetsTheCatalogueLeavesOpenHaveWhatTheirCallersUse) {
  struct Need {
    const char* sheet;
    const char* set;
    int minFrames;
    bool once;
  };
  // The timers need 13 frames because the countdown test below reads the thirteenth as its empty
  // end. A minimum of 2 for the others rules out a single still picture.
  constexpr Need NEEDS[] = {
      {"sprites.timer_blue", "timer", 13, ONCE},   {"sprites.timer_green", "timer", 13, ONCE},
      {"sprites.timer_purple", "timer", 13, ONCE}, {"sprites.timer_red", "timer", 13, ONCE},
      {"sprites.timer_yellow", "timer", 13, ONCE}, {"worlds.water", "water", 2, REPEATS},
      {"worlds.2.sprites.character", "idle", 2, REPEATS},
      {"worlds.2.sprites.character", "happy", 2, ONCE},
      {"worlds.2.sprites.character", "unhappy", 2, ONCE},
      {"worlds.2.sprites.mushroom", "mushroom", 2, REPEATS},
  };
  for (const auto& n : NEEDS) {
    SCOPED_TRACE(std::string(n.sheet) + " " + n.set);
    const auto d = descriptor(n.sheet);
    ASSERT_TRUE(d.has_value());
    const nlohmann::json* set = findSet(*d, n.set);
    ASSERT_NE(set, nullptr);
    EXPECT_GE((*set)["frameCount"].get<int>(), n.minFrames);
    EXPECT_EQ((*set)["loop"], n.once ? 1 : 0);
    EXPECT_NE(engine::SheetModule(n.sheet).load(), nullptr);
  }
}

TEST(artgen, countdownFramesShowFewerDotsUntilNone) {
  const auto d = descriptor("sprites.timer_yellow");
  ASSERT_TRUE(d.has_value());
  const auto frames = sheetFrames(*d);
  // Guards the reads up to index 12 that follow.
  ASSERT_GE(frames.size(), 13u);
  // frame 13 has no dot left to run: an empty frame
  EXPECT_EQ(frames[12]["textureRect"]["width"], 1);
  // Compares frame 2 with 1, then on up to 13 with 12. Two neighbours sharing a rectangle would
  // mean a step of the countdown at which the picture does not change.
  for (size_t i = 1; i < 13; ++i) EXPECT_NE(frames[i]["textureRect"], frames[i - 1]["textureRect"]) << i;
}

// Every picture and sound the game names; a picture line also gives its size in pixels.
TEST(artgen, everyNamedAssetExistsAtItsSize) {
  std::ifstream list(fs::path(QUORZEL_TEST_DATA_DIR) / "artgen" / "assetNames.txt");
  ASSERT_TRUE(list);
  std::string line;
  // Counts the lines used, so that a list which opens but is empty cannot pass.
  int checked = 0;
  while (std::getline(list, line)) {
    std::istringstream fields(line);
    std::string path;
    int w = 0, h = 0;
    // Extraction fails on a blank line, which is skipped.
    if (!(fields >> path)) continue;
    // A line with only a path leaves both at 0, as the first failed extraction stores 0 and the
    // second does nothing. The width then decides whether the file is opened as a picture or only
    // has to exist.
    fields >> w >> h;
    SCOPED_TRACE(path);
    ASSERT_TRUE(fs::exists(RES / path));
    if (w > 0) {
      const SurfacePtr image = loadRgba(RES / path);
      ASSERT_TRUE(image);
      EXPECT_EQ(image->w, w);
      EXPECT_EQ(image->h, h);
    }
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

// The dialogs cut their button sheets into frames of 242 x 40 in rows of two: a frame a dialog
// shows holds a button at its centre, and a frame no dialog shows is empty.
TEST(artgen, dialogButtonSheetsHoldOneButtonPerUsedFrame) {
  struct Case {
    const char* path;
    int frames;
    // Frame numbers count from 1, left to right and then down. The numbers left out, 7, 8 and 12
    // in the pause menu and 7 and 8 in the options, must be empty.
    std::set<int> used;
  };
  const Case cases[] = {{"gfx/bt_pause_menu.png", 12, {1, 2, 3, 4, 5, 6, 9, 10, 11}},
                        {"gfx/bt_option.png", 8, {1, 2, 3, 4, 5, 6}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const SurfacePtr sheet = loadRgba(RES / c.path);
    ASSERT_TRUE(sheet);
    for (int frame = 1; frame <= c.frames; ++frame) {
      // Turns the number into the frame's top left corner: frame 5 gives x = (4 % 2) * 242 = 0 and
      // y = (4 / 2) * 40 = 80, and frame 6 is beside it at x 242.
      const int x = ((frame - 1) % 2) * 242, y = ((frame - 1) / 2) * 40;
      // y never decreases as the number rises, so once a row passes the sheet's lower edge the
      // later frames would too, and reading them would run past the pixels.
      if (y + 40 > sheet->h) break;
      const auto* centre = static_cast<const uint8_t*>(sheet->pixels) + (y + 20) * sheet->pitch + (x + 121) * 4;
      // The equality works both ways: a used frame must have something at its centre, and an
      // unused one must not.
      EXPECT_EQ(centre[3] > 0, c.used.contains(frame)) << "frame " << frame;
      // A transparent centre does not prove an empty frame, so an unused one is searched in full.
      if (!c.used.contains(frame)) {
        EXPECT_TRUE(rectIsTransparent(sheet.get(), {{"x", x}, {"y", y}, {"width", 242}, {"height", 40}})) << frame;
      }
    }
  }
}

// Outlined text has a dark rim; a burst of light has none. The launcher shows its blast turned
// over, so text in it would read upside down.
TEST(artgen, blastFramesHoldNoText) {
  const auto d = descriptor("sprites.blast");
  ASSERT_TRUE(d);
  const SurfacePtr atlas = loadRgba(sheetBase("sprites.blast").string() + ".png");
  ASSERT_TRUE(atlas);
  for (const char* set : {"blast_x2", "blast_x4"}) {
    const auto* found = findSet(*d, set);
    ASSERT_NE(found, nullptr) << set;
    // Counted anew for each set, so a failure names the set that holds the dark pixels.
    int darkRim = 0;
    for (const auto& frame : (*found)["frames"]) {
      const auto& r = frame["textureRect"];
      for (int y = r["y"].get<int>(); y < r["y"].get<int>() + r["height"].get<int>(); ++y) {
        for (int x = r["x"].get<int>(); x < r["x"].get<int>() + r["width"].get<int>(); ++x) {
          const uint8_t* p = pixelAt(*atlas, x, y);
          // Dark means that the brightest of the three channels is below 80, so a strong pure red
          // does not count. The alpha limit leaves out the faint edges of the glow, whose stored
          // colour hardly shows.
          if (p[3] > 128 && std::max({p[0], p[1], p[2]}) < 80) ++darkRim;
        }
      }
    }
    EXPECT_EQ(darkRim, 0) << set;
  }
}

// The boxes are centred on (160, 220) at 332 by 152: the picture's columns 0 to 5 and 326 to
// 331 lie off the screen. Yes and no are drawn in their zones, content (110, 245) and (210, 245)
// at 60 by 50, that is from (116, 101) and (216, 101) in the picture.
TEST(artgen, confirmationBoxesFitTheScreenWithTheirButtonsInTheirZones) {
  for (const char* path : {"gfx/confirm_free_solution.png", "gfx/confirm_load.png", "gfx/confirm_load_solution.png"}) {
    SCOPED_TRACE(path);
    const SurfacePtr box = loadRgba(RES / path);
    ASSERT_TRUE(box);
    ASSERT_EQ(box->w, 332);
    ASSERT_EQ(box->h, 152);
    EXPECT_TRUE(rectIsTransparent(box.get(), {{"x", 0}, {"y", 0}, {"width", 6}, {"height", 152}}));
    EXPECT_TRUE(rectIsTransparent(box.get(), {{"x", 326}, {"y", 0}, {"width", 6}, {"height", 152}}));
    EXPECT_GT(pixelAt(*box, 12, 76)[3], 200) << "the box spans the screen";
    EXPECT_GT(pixelAt(*box, 318, 76)[3], 200);
    // The points are (146, 109) and (246, 109), halfway across each zone and 8 rows below its top.
    // Only the order of the red and green channels is compared, so the shades may change without
    // breaking the test.
    const uint8_t* yes = pixelAt(*box, 116 + 30, 101 + 8);
    const uint8_t* no = pixelAt(*box, 216 + 30, 101 + 8);
    EXPECT_GT(yes[1], yes[0]) << "green";
    EXPECT_GT(no[0], no[1]) << "red";
  }
}

// Any tap off YES cancels: nothing else on the box may look like a button to press.
TEST(artgen, confirmationBoxesShowNoButtonBesideYesAndNo) {
  for (const char* path : {"gfx/confirm_free_solution.png", "gfx/confirm_load.png", "gfx/confirm_load_solution.png"}) {
    SCOPED_TRACE(path);
    const SurfacePtr box = loadRgba(RES / path);
    ASSERT_TRUE(box);
    // The reference for the box's plain surface, on a row that crosses the button zones (rows 101
    // to 150). The three columns compared with it lie left of YES, which starts at column 116; a
    // button drawn there would differ from it.
    const uint8_t* plain = pixelAt(*box, 30, 124);
    for (const int x : {50, 66, 82}) {
      const uint8_t* p = pixelAt(*box, x, 124);
      for (int channel = 0; channel < 3; ++channel) EXPECT_NEAR(p[channel], plain[channel], 8) << x;
    }
  }
}

// The rank boxes write their place ("Global Ranking", "worldwide") in (53, 53, 53) and the rank
// in (51, 151, 1) over this picture: both must read, at a contrast of 3 at least (bold text).
TEST(artgen, theRankBoxReadsUnderItsDarkGreyAndGreenTexts) {
  const SurfacePtr box = loadRgba(RES / "gfx/ranking_box.png");
  ASSERT_TRUE(box);
  // Relative luminance of an sRGB colour, from 0 for black to 1 for white. The channels must be
  // made linear before they are weighted; contrast computed on the raw bytes would be wrong.
  const auto luminance = [](const uint8_t* rgb) {
    const auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(rgb[0] / 255.0) + 0.7152 * linear(rgb[1] / 255.0) + 0.0722 * linear(rgb[2] / 255.0);
  };
  const uint8_t grey[] = {53, 53, 53}, green[] = {51, 151, 1};
  // Under the place (centred 18 right of the box's centre, 8 up) and the rank (ending 64 right, 8 down).
  for (const auto& [x, y] : {std::pair{104, 20}, std::pair{140, 20}, std::pair{145, 36}}) {
    const double back = luminance(pixelAt(*box, x, y));
    for (const uint8_t* text : {grey, green}) {
      // Sorting the two keeps the ratio at 1 or more whichever is brighter. The grey is at about
      // 0.036 and the green at about 0.228, so the green sets the limit: the box needs at least 3
      // * 0.278 - 0.05, about 0.785. A dark box cannot pass, as even black gives the grey only
      // about 1.7.
      const double lighter = std::max(back, luminance(text)), darker = std::min(back, luminance(text));
      EXPECT_GE((lighter + 0.05) / (darker + 0.05), 3) << x << "," << y;
    }
  }
}

// Resting, the help picture's top is at y 282 to 288; the confirmation boxes reach y 296.
TEST(artgen, theHelpPictureLeavesRoomForTheConfirmationBox) {
  const SurfacePtr help = loadRgba(RES / "gfx/ingame_help.png");
  ASSERT_TRUE(help);
  // Uses the higher of the two resting positions, where the overlap is largest: 296 - 282 = 14
  // rows. At 288 only 8 of them would be covered.
  EXPECT_TRUE(rectIsTransparent(help.get(), {{"x", 0}, {"y", 0}, {"width", 320}, {"height", 296 - 282}}));
  // Keeps a blank picture from passing the transparency check.
  EXPECT_GT(pixelAt(*help, 160, 100)[3], 200);
}

// Resting with its top at y 288, the help picture's rows from 480 - 288 on lie below the screen:
// the box must end above them.
TEST(artgen, theHelpPictureEndsOnTheScreen) {
  const SurfacePtr help = loadRgba(RES / "gfx/ingame_help.png");
  ASSERT_TRUE(help);
  // Uses the lower resting position, which leaves the fewest rows in view: 192. For a picture no
  // taller than that, the rectangle below has no rows and the check holds by itself.
  const int onScreen = 480 - 288;
  EXPECT_TRUE(rectIsTransparent(help.get(), {{"x", 0}, {"y", onScreen}, {"width", 320}, {"height", help->h - onScreen}}));
}

// 1-2's help shows its block: a triangle pointing left, at the right, to be dragged to a ghost of
// itself on the left (the finger goes from right to left too).
TEST(artgen, theMoveHelpShowsATriangleDraggedToTheLeft) {
  const SurfacePtr help = loadRgba(RES / "worlds/1/tutorial/tuto_04.png");
  ASSERT_TRUE(help);
  // Counts the nearly opaque pixels of one column, so fainter drawing adds nothing to the sums.
  const auto solidIn = [&](int x) {
    int count = 0;
    for (int y = 0; y < help->h; ++y) count += pixelAt(*help, x, y)[3] > 200 ? 1 : 0;
    return count;
  };
  int first = -1, last = -1, left = 0, right = 0;
  for (int x = 0; x < help->w; ++x) {
    const int solid = solidIn(x);
    (x < help->w / 2 ? left : right) += solid;
    // first and last bracket the solid columns of the right half only, so the ghost on the left
    // cannot widen the block's extent.
    if (x >= help->w / 2 && solid > 0) {
      if (first < 0) first = x;
      last = x;
    }
  }
  EXPECT_GT(right, 3 * left) << "the block stands on the right, its ghost on the left";
  // Must stop the test before the next line: with nothing solid found both are -1, and last - 4
  // would be a column outside the picture.
  ASSERT_GT(last - first, 20);
  // A triangle pointing left is low near its left end and tall near its right one. If the column
  // at last - 4 has 41 solid pixels, the one at first + 4 may have 19 at most.
  EXPECT_LT(solidIn(first + 4), solidIn(last - 4) / 2) << "its point is on its left";
}

// The side walls stand over the play's edges: beyond their rim a ball against the wall (its
// centre 11 points in, 10 wide either side) and the barrier's emitter (8 in) must show through.
TEST(artgen, theSideWallsLeaveTheBallAndTheEmittersInSight) {
  for (int world = 1; world <= 4; ++world) {
    const fs::path path = RES / "worlds" / std::to_string(world) / "wall.png";
    SCOPED_TRACE(path.string());
    const SurfacePtr wall = loadRgba(path);
    ASSERT_TRUE(wall);
    EXPECT_GT(pixelAt(*wall, 1, wall->h / 2)[3], 200) << "the rim at the screen's edge is solid";
    for (int x = 5; x < wall->w; ++x) {
      // An alpha below 100 lets a light shade lie over the play but not a solid wall. Rows are
      // sampled at 0, 7, 14 and so on.
      for (int y = 0; y < wall->h; y += 7) EXPECT_LT(pixelAt(*wall, x, y)[3], 100) << x << ", " << y;
    }
  }
}

// The title's squares fade in at (48, 314) and (275, 314), 63 points wide; the prompt's picture
// at (160, 330), 202 wide, must leave its 21 points at either end to them.
TEST(artgen, thePromptStandsClearOfTheTitlesSquares) {
  const SurfacePtr prompt = loadRgba(RES / "gfx/mainScreen/touch_screen.png");
  ASSERT_TRUE(prompt);
  // The margins below are worked out for this width, so a different one ends the test here.
  ASSERT_EQ(prompt->w, 202);
  // Centred on 160, the picture starts at 160 - 101 = 59, and the left square ends at 48 + 31.5 =
  // 79.5, so 20.5 points overlap. On the right it is 261 - 243.5 = 17.5, which the same margin
  // covers.
  EXPECT_TRUE(rectIsTransparent(prompt.get(), {{"x", 0}, {"y", 0}, {"width", 21}, {"height", prompt->h}}));
  EXPECT_TRUE(rectIsTransparent(prompt.get(), {{"x", 202 - 21}, {"y", 0}, {"width", 21}, {"height", prompt->h}}));
  EXPECT_FALSE(rectIsTransparent(prompt.get(), {{"x", 21}, {"y", 0}, {"width", 202 - 42}, {"height", prompt->h}}))
      << "the prompt is drawn";
}

// The credits' names rise along the middle of their background (x 60 to 260): the mascot's
// blue must stand elsewhere, or the white names cross it unreadably.
TEST(artgen, theCreditsMascotStandsOutOfTheNamesWay) {
  const SurfacePtr background = loadRgba(RES / "worlds/4/tutorial/credits/bg_05_the_end.png");
  ASSERT_TRUE(background);
  // x1 is excluded. The limit on red keeps white out of the count, since its red is 255; a blue
  // such as (60, 160, 230) is counted.
  const auto mascotBlueIn = [&](int x0, int x1) {
    int count = 0;
    for (int y = 0; y < background->h; ++y) {
      for (int x = x0; x < x1; ++x) {
        const uint8_t* p = pixelAt(*background, x, y);
        if (p[2] > 200 && p[0] < 120 && p[1] > 120 && p[1] < 200) ++count;
      }
    }
    return count;
  };
  EXPECT_EQ(mascotBlueIn(60, 260), 0);
  // Without this, a background with no mascot would pass the check above.
  EXPECT_GT(mascotBlueIn(260, 320), 50) << "the mascot is drawn";
}

// A glow cut by the picture's edge shows as a hard box behind the star.
TEST(artgen, starGlowsFadeOutInsideTheirPictures) {
  for (const char* path : {"gfx/scoring_star_on.png", "worlds/common/big_star_scoring.png",
                           "worlds/common/mini_star_on.png"}) {
    SCOPED_TRACE(path);
    const SurfacePtr star = loadRgba(RES / path);
    ASSERT_TRUE(star);
    const int w = star->w, h = star->h;
    // The four one-pixel strips along the edges, with w - 1 and h - 1 as the last column and row.
    // The alpha must be exactly 0 there, so even a faint remainder of the glow fails.
    for (const nlohmann::json& edge : {nlohmann::json{{"x", 0}, {"y", 0}, {"width", w}, {"height", 1}},
                                       nlohmann::json{{"x", 0}, {"y", h - 1}, {"width", w}, {"height", 1}},
                                       nlohmann::json{{"x", 0}, {"y", 0}, {"width", 1}, {"height", h}},
                                       nlohmann::json{{"x", w - 1}, {"y", 0}, {"width", 1}, {"height", h}}}) {
      EXPECT_TRUE(rectIsTransparent(star.get(), edge)) << edge.dump();
    }
  }
}

// With the options open a mascot rests at (50, 130), 116 by 116: the title's letters (gold)
// must lie elsewhere.
TEST(artgen, theTitleClearsTheMascotOfTheOptions) {
  const SurfacePtr title = loadRgba(RES / "gfx/mainScreen/background_main.png");
  ASSERT_TRUE(title);
  // x1 and y1 are excluded, so the two areas checked below meet at row 72 without sharing it.
  const auto goldIn = [&](int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const uint8_t* p = pixelAt(*title, x, y);
        if (p[0] > 235 && p[1] > 190 && p[1] < 230 && p[2] < 110) ++count;
      }
    }
    return count;
  };
  // Half of 116 is 58, so the mascot covers x -8 to 108 and y 72 to 188; the part left of the
  // picture is cut off at 0.
  EXPECT_EQ(goldIn(0, 72, 108, 188), 0);
  EXPECT_GT(goldIn(0, 0, 320, 72), 200) << "the title is drawn";
}

}  // namespace
