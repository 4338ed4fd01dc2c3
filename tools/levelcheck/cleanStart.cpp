/*
 * Looks for faults in how a level stands before play, and returns each as a line of text. The
 * grid's blocks are first gathered as pieces with boxes in content points, and those boxes are
 * then compared with each other, with the pictures that hide things and with the barrier line.
 * Teleports are checked last, by comparing sizes within each pair id. The helpers dereference the
 * level definition without a check, so startFaults tests it before calling them.
 */
#include "cleanStart.hpp"

#include "blocks/blockObject.hpp"
#include "core/context.hpp"
#include "engine/display/maskPicture.hpp"
#include "engine/json/values.hpp"
#include "play/levelData.hpp"
#include "play/levelLoader.hpp"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <string_view>

namespace levelcheck {
namespace {

constexpr std::string_view TELEPORT_KIND = "blocks.teleportBlock";
// Pictures that hide what lies under them; other drawables are scenery drawn around the pieces.
constexpr std::string_view HIDING_PICTURES[] = {"/wall.png", "gfx/header.png"};

// The block is borrowed from the level, so a piece must not outlive it. piecesOf only makes pieces
// whose block has a view and a configuration, and the other helpers rely on that.
struct Piece {
  const game::BlockObject* block;
  engine::Bounds box;
};

std::string describe(const Piece& piece) {
  return fmt::format("tile {} at ({}, {})", piece.block->spriteId, piece.block->view()->x(), piece.block->view()->y());
}

// Pictures have soft edges: boxes that meet within this much do not overlap.
constexpr float EDGE = 2;

// The shared stretch must exceed EDGE on both axes. Boxes spanning 0 to 32 and 30 to 62 share
// exactly 2 and pass; starting the second at 29 makes it 3, an overlap if the other axis agrees.
// Boxes that are apart give a negative stretch.
bool overlap(const engine::Bounds& a, const engine::Bounds& b) {
  return std::min(a.xMax, b.xMax) - std::max(a.xMin, b.xMin) > EDGE &&
         std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin) > EDGE;
}

// Where a picture hides what lies under it: its pixels more than half opaque (a header's lower
// edge is clear glass), in content points; its whole box when it cannot be read.
engine::Bounds opaquePartOf(engine::MaskPixels& pixels, const nlohmann::json& picture) {
  const auto width = static_cast<float>(engine::json::getNumber(picture, "width", 0));
  const auto height = static_cast<float>(engine::json::getNumber(picture, "height", 0));
  // A picture's x and y are its centre, so half its size is taken off to get the corner.
  const engine::Point corner{static_cast<float>(engine::json::getNumber(picture, "x", 0)) - width / 2,
                             static_cast<float>(engine::json::getNumber(picture, "y", 0)) - height / 2};
  const SDL_Surface* surface = pixels.get(engine::json::getString(picture, "img", ""));
  if (!surface || surface->w < 1 || surface->h < 1) return engine::Bounds::ofRect(corner.x, corner.y, width, height);
  const bool flipped = engine::json::getBool(picture, "flip", false);
  // Content points per pixel: a picture 640 pixels wide shown 320 points wide gives 0.5.
  const float scaleX = width / static_cast<float>(surface->w);
  const float scaleY = height / static_cast<float>(surface->h);
  engine::Bounds opaque;
  for (int y = 0; y < surface->h; ++y) {
    // Rows are stepped by pitch, in bytes, because a surface may pad its rows beyond the pixels.
    const auto* row = static_cast<const Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
    for (int x = 0; x < surface->w; ++x) {
      if (row[x * 4 + 3] <= 128) continue;
      // A flipped picture is mirrored left to right: in one 100 pixels wide, column 0 is shown at
      // column 99.
      const int shownX = flipped ? surface->w - 1 - x : x;
      // Both corners of the pixel are added, so that the box covers the last opaque row and column
      // in full.
      opaque.add(engine::Point{corner.x + static_cast<float>(shownX) * scaleX, corner.y + static_cast<float>(y) * scaleY});
      opaque.add(engine::Point{corner.x + static_cast<float>(shownX + 1) * scaleX, corner.y + static_cast<float>(y + 1) * scaleY});
    }
  }
  return opaque;
}

std::vector<std::pair<std::string, engine::Bounds>> hidingPictures(const game::Context& context) {
  const nlohmann::json& level = context.levelLoader.definition()->json();
  engine::MaskPixels pixels;
  std::vector<std::pair<std::string, engine::Bounds>> pictures;
  if (const auto footer = level.find("footer"); footer != level.end() && footer->is_object()) {
    pictures.emplace_back("the footer", opaquePartOf(pixels, *footer));
  }
  for (const auto& drawable : level.value("drawables", nlohmann::json::array())) {
    if (!drawable.is_object()) continue;
    const std::string picture = engine::json::getString(drawable, "img", "");
    // Matching by ending accepts the picture in different folders, and the leading slash keeps out
    // names such as "firewall.png".
    const bool hides = std::any_of(std::begin(HIDING_PICTURES), std::end(HIDING_PICTURES),
                                   [&](std::string_view name) { return picture.ends_with(name); });
    if (hides) pictures.emplace_back(picture, opaquePartOf(pixels, drawable));
  }
  return pictures;
}

// An object's own size is the one its configuration gives (a 48-point bumper), else one cell.
std::vector<Piece> piecesOf(const game::Context& context) {
  const auto& level = *context.levelLoader.definition();
  std::vector<Piece> pieces;
  for (int r = 0; r < level.rows; ++r) {
    for (int c = 0; c < level.columns; ++c) {
      const game::BlockObject* block = context.levelLoader.getTile(r, c);
      // Cells without a block are normal and are passed over.
      if (!block || !block->view() || !block->configuration) continue;
      const auto w = static_cast<float>(engine::json::getNumber(*block->configuration, "width", level.tileSize.x));
      const auto h = static_cast<float>(engine::json::getNumber(*block->configuration, "height", level.tileSize.y));
      // The view's place is the block's centre: at x 100, a 48-point bumper spans 76 to 124.
      pieces.push_back({block, engine::Bounds::ofRect(block->view()->x() - w / 2, block->view()->y() - h / 2, w, h)});
    }
  }
  return pieces;
}

bool movable(const game::BlockObject& block) {
  return engine::json::getBool(*block.configuration, "draggable", false) ||
         engine::json::getBool(*block.configuration, "rotatable", false);
}

// A teleport without physics options, or without a radius in them, has size 0.
double teleportSize(const game::BlockObject& block) {
  const auto& body = block.configuration->value("physicsOptions", nlohmann::json::object());
  return engine::json::getNumber(body.is_object() ? body : nlohmann::json::object(), "radius", 0);
}

}  // namespace

std::vector<std::string> startFaults(const game::Context& context) {
  std::vector<std::string> faults;
  if (!context.levelLoader.definition()) return faults;
  const auto pieces = piecesOf(context);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    // Starting after i compares each pair once and never a piece with itself.
    for (std::size_t j = i + 1; j < pieces.size(); ++j) {
      if (overlap(pieces[i].box, pieces[j].box)) {
        faults.push_back(fmt::format("{} ({}x{}) overlaps {} ({}x{})", describe(pieces[i]), pieces[i].box.width(),
                                     pieces[i].box.height(), describe(pieces[j]), pieces[j].box.width(),
                                     pieces[j].box.height()));
      }
    }
  }
  const auto pictures = hidingPictures(context);
  for (const Piece& piece : pieces) {
    for (const auto& [picture, box] : pictures) {
      if (overlap(piece.box, box)) faults.push_back(fmt::format("{} lies under {}", describe(piece), picture));
    }
  }
  if (const auto barrier = context.levelLoader.getKillerLaserPosition()) {
    for (const Piece& piece : pieces) {
      // Touching the line is enough here, without the EDGE allowance: a lower edge at 300 meets a
      // barrier at 300. Blocks that can neither be dragged nor turned may stand there.
      if (movable(*piece.block) && piece.box.yMax >= *barrier) {
        faults.push_back(fmt::format("movable {} reaches the barrier line at y {}", describe(piece), *barrier));
      }
    }
  }
  std::map<std::string, std::vector<const Piece*>> pairs;
  for (const Piece& piece : pieces) {
    if (engine::json::getString(*piece.block->configuration, "logicFile", "") != TELEPORT_KIND) continue;
    // The id is keyed by its JSON text, so a number and a string stay apart, and teleports without
    // an id share the key "null".
    pairs[piece.block->configuration->value("id", nlohmann::json()).dump()].push_back(&piece);
  }
  for (const auto& [pair, teleports] : pairs) {
    // A group exists only once a piece was added, so both iterators are valid. A lone teleport is
    // its own smallest and largest and gives no fault; radii 12, 12 and 14 give one fault, naming
    // a 12 and the 14.
    const auto [smallest, largest] = std::minmax_element(teleports.begin(), teleports.end(), [](auto* a, auto* b) {
      return teleportSize(*a->block) < teleportSize(*b->block);
    });
    if (teleportSize(*(*smallest)->block) != teleportSize(*(*largest)->block)) {
      faults.push_back(fmt::format("the teleports of pair {} differ in size: {} of radius {}, {} of radius {}", pair,
                                   describe(**smallest), teleportSize(*(*smallest)->block), describe(**largest),
                                   teleportSize(*(*largest)->block)));
    }
  }
  return faults;
}

}  // namespace levelcheck
