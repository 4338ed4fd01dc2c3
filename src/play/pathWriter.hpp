// Records where the balls go during a try and, when the try is reset ("endPlay"), draws their
// tracks as thin lines at 40 % over the blocks and under the foreground and the score. A new
// drawing replaces the previous one; a level change or a laid-out solution removes it.
#pragma once

#include "engine/core/owner.hpp"
#include "engine/display/geometry.hpp"
#include "engine/display/group.hpp"
#include "engine/display/shapes.hpp"
#include "engine/events/dispatcher.hpp"

#include <functional>
#include <optional>
#include <vector>

namespace game {

class Ball;
class Context;

class PathWriter : public engine::Owner, public engine::Listener {
 public:
  static constexpr float LINE_WIDTH = 2;
  static constexpr float GROUP_ALPHA = 0.4f;

  // A position, or a break (nullopt): the ball was teleported between its neighbours.
  using Entry = std::optional<engine::Point>;

  explicit PathWriter(Context& context);

  void setPlayer(Ball& ball);
  void setDisplayGroup(engine::Group* group) { displayGroup = group; }
  // The second ball of a split; an earlier one is dropped with its path.
  void addPlayer(Ball& ball);
  // The game controller's "a try is running"; nothing is recorded while it answers false.
  void setIsPlaying(std::function<bool()> isPlaying) { playing = std::move(isPlaying); }

  // At most one position of each ball, once it has gone more than MINIMUM_DISTANCE.
  void track();
  void addBreak() { points.emplace_back(); }
  void drawTrack();
  void destroyPath();

  const std::vector<Entry>& mainPath() const { return points; }
  const std::vector<Entry>& secondPath() const { return otherPoints; }
  std::size_t lineCount() const { return paths.size(); }
  engine::Group* lineGroup() const { return dGroup.get(); }

  bool onEvent(const engine::Event& event) override;

 private:
  void record(const Ball* ball, std::vector<Entry>& path, std::optional<engine::Point>& last);
  void drawPath(const std::vector<Entry>& path, engine::Color color, engine::Group& group);
  void removeLines();

  Context& context;
  engine::Ref<Ball> player;
  std::vector<Entry> points;
  std::optional<engine::Point> lastPosition;
  engine::Ref<Ball> otherPlayer;
  std::vector<Entry> otherPoints;
  std::optional<engine::Point> otherLastPosition;
  std::vector<engine::Ref<engine::Line>> paths;
  engine::Ref<engine::Group> dGroup;
  engine::Ref<engine::Group> displayGroup;
  std::function<bool()> playing;
};

}  // namespace game
