/*
 * Holds the fixed table that ties the sound names used by the game to their files, and hands it
 * out as a read-only view.
 */
#include "screens/soundCatalogue.hpp"

#include <array>

namespace game {
namespace {

// Each entry gives the name first and the file second. The file cannot be derived from the name:
// "die" uses playerDie.mp3, "multiballBlowUp" differs from its file in the case of one letter, and
// scoreIncrement is a wav. The first nine entries, up to "credits", set the third field to true;
// the others leave it at its default. The array takes its length from the list, so a new entry
// needs no count, but nothing here rejects a duplicate name.
constexpr auto CATALOGUE = std::to_array<SoundEntry>({
    {"intro", "intro.mp3", true},
    {"mainTheme", "mainTheme.mp3", true},
    {"tutorial", "tutorial.mp3", true},
    {"ambientLevel1", "ambientLevel1.mp3", true},
    {"ambientLevel2", "ambientLevel2.mp3", true},
    {"ambientLevel3", "ambientLevel3.mp3", true},
    {"ambientLevel4", "ambientLevel4.mp3", true},
    {"endGame", "endGame.mp3", true},
    {"credits", "credits.mp3", true},
    {"appear", "appear.mp3"},
    {"blast", "blast.mp3"},
    {"fallLeaf", "fallLeaf.mp3"},
    {"fallFlower", "fallFlower.mp3"},
    {"fallIce", "fallIce.mp3"},
    {"fallRock", "fallRock.mp3"},
    {"combo2", "combo2.mp3"},
    {"combo4", "combo4.mp3"},
    {"combo8", "combo8.mp3"},
    {"combo16", "combo16.mp3"},
    {"newBlockUnlocked", "newBlockUnlocked.mp3"},
    {"launcher", "launcher.mp3"},
    {"die", "playerDie.mp3"},
    {"collisionWall", "collisionWall.mp3"},
    {"collisionBlock", "collisionBlock.mp3"},
    {"collisionCage", "collisionCage.mp3"},
    {"blockPicked", "blockPicked.mp3"},
    {"blockDropped", "blockDropped.mp3"},
    {"blockRotate", "blockRotate.mp3"},
    {"bump", "bump.mp3"},
    {"roundBump", "roundBump.mp3"},
    {"triangleBump", "triangleBump.mp3"},
    {"teleportEnter", "teleportEnter.mp3"},
    {"teleportExit", "teleportExit.mp3"},
    {"countBlock1", "countBlock1.mp3"},
    {"countBlock2", "countBlock2.mp3"},
    {"countBlockBoom", "countBlockBoom.mp3"},
    {"multiballBlowUp", "multiballBlowup.mp3"},
    {"orbGood", "orbGood.mp3"},
    {"orbPerfect", "orbPerfect.mp3"},
    {"canonFire", "canonFire.mp3"},
    {"buttonPushed", "buttonPushed.mp3"},
    {"UIbuttonPushed", "UIbuttonPushed.mp3"},
    {"quibBoo", "quibBoo.mp3"},
    {"stamp", "stamp.mp3"},
    {"scoreIncrement", "scoreIncrement.wav"},
    {"starStamp1", "starStamp1.mp3"},
    {"starStamp2", "starStamp2.mp3"},
    {"starStamp3", "starStamp3.mp3"},
    {"endScoring", "endScoring.mp3"},
    {"endLevel", "endLevel.mp3"},
});

}  // namespace

// The table lasts for the whole run, so callers may keep the span without copying the entries.
std::span<const SoundEntry> soundCatalogue() { return CATALOGUE; }

}  // namespace game
