/*
 * Turns player records into list rows and sticky copies. The settings hand the drawing functions
 * to the list as callbacks, and the list calls them with a row and an empty group to fill. Records
 * are read through helpers that accept missing or mistyped fields, so an incomplete answer still
 * draws a row, with "--" for its numbers and blank names.
 */
#include "ui/leaderBoard.hpp"

#include "engine/display/image.hpp"
#include "engine/display/text.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace game {

namespace {

const engine::Color SCORE_GOLD = engine::Color::rgb255(255, 205, 2);
const engine::Color DARK_RED = engine::Color::rgb255(154, 0, 2);
const engine::Color BLACK = engine::Color::rgb255(0, 0, 0);
const engine::Color HEADER_GREY = engine::Color::rgb255(64, 64, 64);
constexpr const char* ME = "me";
// A name, centred on the row, keeps clear of the top three's trophy (x 66 to 94) and so of the
// score on the other side: a longer one is shrunk.
constexpr float NAME_ROOM = 2 * (160 - 96);

// Accepts a JSON number or a text that is a number as a whole: "12" gives 12, while "12a" stops
// after two of its three characters and gives nothing.
std::optional<double> asNumber(const nlohmann::json& value) {
  double n = 0;
  if (value.is_number()) {
    n = value.get<double>();
  } else if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    std::size_t used = 0;
    try {
      n = std::stod(text, &used);
    } catch (const std::exception&) {
      // std::stod throws on text without a number, the empty one included, and on values out of
      // range.
      return std::nullopt;
    }
    if (used != text.size()) return std::nullopt;
  } else {
    return std::nullopt;
  }
  // std::stod also reads "inf" and "nan", which could not be scaled or shown as a rank.
  if (!std::isfinite(n)) return std::nullopt;
  return n;
}

// At most 14 significant digits, no trailing zeros or point.
std::string decimalText(double n) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.14g", n);
  return buffer;
}

// Gives a null value for a missing key or a record that is not an object, so lookups can be
// chained without checks. NONE is static because a reference to it is returned; a returned field
// lives only as long as its record.
const nlohmann::json& field(const nlohmann::json& record, const char* key) {
  static const nlohmann::json NONE;
  if (!record.is_object()) return NONE;
  const auto it = record.find(key);
  return it == record.end() ? NONE : *it;
}

std::string text(const nlohmann::json& value) { return value.is_string() ? value.get<std::string>() : std::string{}; }

// The score is either the field itself or an object holding the value under a second "score".
const nlohmann::json& scoreOf(const nlohmann::json& record) {
  const nlohmann::json& score = field(record, "score");
  return score.is_object() ? field(score, "score") : score;
}

engine::Text& label(engine::Group& group, const std::string& content, float size, float x, float y,
                    std::optional<engine::Color> color = std::nullopt) {
  auto& t = group.emplace<engine::Text>(content, "impact", size);
  t.setPosition(x, y);
  if (color) t.setColor(*color);
  return t;
}

void picture(engine::Group& group, const std::string& path, float w, float h, float x, float y) {
  group.emplace<engine::Image>(path, w, h).setPosition(x, y);
}

void renderRow(const AvatarPainter& avatars, ListRow& row, engine::Group& view, int index) {
  const nlohmann::json& player = field(row.data, "player");
  // A missing flag reads as null, which does not equal true, so the row counts as another
  // player's.
  const bool me = field(player, "me") == true;
  const char* back = me ? "gfx/online/row_red.jpg" : index % 2 == 0 ? "gfx/online/row_back_1.jpg" : "gfx/online/row_back_2.jpg";
  picture(view, back, 320, 29, 160, 15);
  if (avatars) avatars(view, 28, 28, 14, 14.5f, text(field(player, "avatarUrl")));
  const auto rank = asNumber(field(row.data, "rank"));
  // The rank goes into the file name, so only exact 1, 2 or 3 may pass; decimalText writes 2.0 as
  // "2", giving trophy_2.png.
  if (rank && (*rank == 1 || *rank == 2 || *rank == 3)) {
    picture(view, "gfx/online/trophy_" + decimalText(*rank) + ".png", 27, 29, 80, 14);
  }
  label(view, me ? ME : text(field(player, "nickName")), 20, 160, 14).fitWidth(NAME_ROOM);
  label(view, formatRankNumber(field(row.data, "rank")), 20, 55, 14);
  label(view, formatRankNumber(scoreOf(row.data)), 20, 280, 14, SCORE_GOLD);
}

// The "first" copy is gold at either edge; a copy of another category takes its bar picture and
// height from the edge it sticks to.
void renderStackable(const AvatarPainter& avatars, ListRow& row, engine::Group& view, const std::string& edge) {
  const nlohmann::json& player = field(row.data, "player");
  const std::string rank = formatRankNumber(field(row.data, "rank"));
  const std::string score = formatRankNumber(scoreOf(row.data));
  // The player's own row has one name, on the list and stuck to its edge.
  const std::string name = field(player, "me") == true ? ME : text(field(player, "nickName"));
  if (row.category == "first") {
    picture(view, "gfx/online/gold_bar.png", 320, 35, 160, 18);
    label(view, rank, 20, 40, 14, DARK_RED);
    label(view, name, 20, 160, 14, DARK_RED).fitWidth(NAME_ROOM);
    label(view, score, 20, 280, 14, DARK_RED);
  } else {
    const bool bottom = edge == "bottom";
    picture(view, bottom ? "gfx/online/player_bar.png" : "gfx/online/player_bar_2.png", 320, 35, 160, bottom ? 14 : 18);
    label(view, rank, 20, 55, 14, BLACK);
    label(view, name, 20, 160, 14, DARK_RED).fitWidth(NAME_ROOM);
    label(view, score, 20, 280, 14, BLACK);
  }
  // Added after the bar, since later children of the group are drawn over earlier ones.
  if (avatars) avatars(view, 29, 29, 14, 15, text(field(player, "avatarUrl")));
}

void renderHeader(engine::Group& header) {
  picture(header, "gfx/online/header_info.png", 320, 35, 160, -12);
  label(header, "Rank", 19, 60, -16, HEADER_GREY);
  label(header, "Name", 19, 160, -16, HEADER_GREY);
  label(header, "Score", 19, 280, -16, HEADER_GREY);
}

}  // namespace

std::string formatRankNumber(const nlohmann::json& value) {
  const auto number = asNumber(value);
  if (!number) return "--";
  const double n = *number;
  // Smaller values, negative ones included, are written out in full: 99999 stays "99999".
  if (n < 100000) return decimalText(n);
  // Counts the groups of three digits to drop, at most three: 1234567 has a logarithm of about
  // 6.09, a third of it is 2.03, so k is 2 and the suffix M.
  const int k = std::clamp(static_cast<int>(std::floor(std::log10(std::abs(n)) / 3)), 0, 3);
  static const char* const SUFFIXES[] = {"", "K", "M", "G"};
  // Cuts to five characters, point included, without rounding: 123456 becomes 123.456, then
  // "123.4K", and 999999 gives "999.9K", not "1000K".
  return decimalText(n / std::pow(10.0, 3 * k)).substr(0, 5) + SUFFIXES[k];
}

// Width, data and the other options not set here keep their defaults; a caller can fill them in
// before passing the result to newLeaderBoard.
ListViewOptions LeaderBoard::settings(AvatarPainter avatars) {
  ListViewOptions options;
  options.height = HEIGHT;
  options.top = TOP;
  options.backgroundColor = engine::Color::rgb255(62, 62, 62, 255);
  options.rowHeight = ROW_HEIGHT;
  options.stackableHeight = STACKABLE_HEIGHT;
  options.stackableTopMargin = -1;
  options.maxVelocity = MAX_VELOCITY;
  options.fps = 60;
  options.friction = 0.6f;
  // Both renderers copy the painter, so the options do not depend on the argument's lifetime. An
  // empty painter is tested at each drawing.
  options.rowRenderer = [avatars](ListRow& row, engine::Group& view, int index) { renderRow(avatars, row, view, index); };
  options.stackableRenderer = [avatars](ListRow& row, engine::Group& view, const std::string& edge, int) {
    renderStackable(avatars, row, view, edge);
  };
  options.headerRenderer = renderHeader;
  return options;
}

ListView& LeaderBoard::newLeaderBoard(engine::App& app, engine::Group& parent, ListViewOptions options) {
  auto& list = ListView::newList(app, parent, std::move(options));
  // The listener sits on the list's own dispatcher under the list's owner id, which is why it can
  // capture the list by reference. The event's "idx" is the row to scroll to.
  list.events().addListener("stackableTouched", list.ownerId(), [&list](const engine::Event& e) {
    list.scrollTo(static_cast<int>(e.getNumber("idx")));
    return false;
  });
  return list;
}

}  // namespace game
