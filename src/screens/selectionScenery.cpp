/*
 * Builds the layered sky into a view and keeps its two clouds drifting. Both clouds scroll at
 * once, but just one of the two scrolls has a completion step; that step sends its own cloud back
 * to the right and starts the next pair of scrolls, handing the step to the other cloud. The
 * completion step captures the scenery, so stop() or remove() has to run before the scenery is
 * destroyed.
 */
#include "screens/selectionScenery.hpp"

#include "engine/display/stage.hpp"

namespace game {
namespace {

constexpr float WATER_HEIGHT = 92;
constexpr float WATER_SPRITE_RAISE = 12;

}  // namespace

SelectionScenery::SelectionScenery(engine::App& app, SpriteLoader& sprites, engine::Group& view) : app(app) {
  using engine::CONTENT_HEIGHT;
  using engine::CONTENT_WIDTH;
  // Later pictures lie over earlier ones, so the order of these calls is the layering. Each
  // picture is also recorded for remove().
  const auto picture = [&](const char* path, float w, float h, float x, float y) -> engine::Image& {
    auto& image = view.emplace<engine::Image>(path, w, h);
    image.setPosition(x, y);
    pictures.emplace_back(image);
    return image;
  };
  picture("worlds/bg_world.jpg", CONTENT_WIDTH, CONTENT_HEIGHT, CONTENT_WIDTH / 2, CONTENT_HEIGHT / 2);
  cloud1 = picture("worlds/cloud.png", 368, 382, CONTENT_WIDTH / 2 + 24, CLOUD_Y);
  cloud2 = picture("worlds/cloud.png", 368, 382, CONTENT_WIDTH * 1.5f + 48, CLOUD_Y);
  const float waterY = CONTENT_HEIGHT - WATER_HEIGHT / 2;
  picture("worlds/flat_water.png", CONTENT_WIDTH, WATER_HEIGHT, CONTENT_WIDTH / 2, waterY);
  auto& water = view.add(sprites.getSpriteFact(WATER_SHEET).newSpriteGroup());
  // The animated water sits 12 points above the flat water: its centre is 58 points from the
  // bottom edge, against 46.
  water.setPosition(CONTENT_WIDTH / 2, waterY - WATER_SPRITE_RAISE);
  water.play("water");
  waterSprite = water;
  pictures.emplace_back(water);
  picture("worlds/trees.png", CONTENT_WIDTH, CONTENT_HEIGHT, CONTENT_WIDTH / 2, CONTENT_HEIGHT / 2);
  picture("worlds/sunlight.png", 159, 184, CONTENT_WIDTH - 74, 92);
}

// Compares by address, so the argument has to be one of the two clouds; whatever is not the first
// gets the second handle.
engine::TransitionId& SelectionScenery::handleOf(const engine::Image& cloud) {
  return &cloud == cloud1.get() ? transition1 : transition2;
}

void SelectionScenery::scroll(engine::Image& cloud, bool carriesStep) {
  const engine::Ref<engine::Image> handle(cloud);
  std::function<void()> done;
  if (carriesStep) {
    done = [this, handle] {
      if (handle) scrollEnded(*handle.get());
    };
  }
  // The new id replaces that of the cloud's finished scroll, so stop() cancels the one now
  // running.
  handleOf(cloud) = app.transitions().to(
      cloud, {{{engine::Property::X, cloud.x() - CLOUD_TRAVEL}}, CLOUD_SCROLL_MS, 0, engine::easing::linear, done});
}

void SelectionScenery::scrollEnded(engine::Image& cloud) {
  cloud.setX(CLOUD_REENTRY_X);
  engine::Image* other = &cloud == cloud1.get() ? cloud2.get() : cloud1.get();
  // A cloud that re-enters at 528 first drifts to 160 without the step, then to -208 with it, and
  // re-enters. If both scrolls carried the step, each end would start both clouds again and the
  // scrolls would pile up.
  if (other) scroll(*other, true);
  scroll(cloud, false);
}

void SelectionScenery::start() {
  // Cancelling first keeps a repeated start from running two scrolls on one cloud.
  stop();
  if (auto* first = cloud1.get()) {
    first->setPosition(engine::CONTENT_WIDTH / 2 + 24, CLOUD_Y);
    scroll(*first, true);
  }
  if (auto* second = cloud2.get()) {
    second->setPosition(engine::CONTENT_WIDTH * 1.5f + 48, CLOUD_Y);
    scroll(*second, false);
  }
  if (auto* water = waterSprite.get()) water->play("water");
}

void SelectionScenery::stop() {
  app.transitions().cancel(transition1);
  app.transitions().cancel(transition2);
  if (auto* water = waterSprite.get()) water->pause();
}

void SelectionScenery::remove() {
  stop();
  for (auto& picture : pictures) {
    // A picture may already have gone with its view, so each handle is checked.
    if (picture) picture->removeFromParent();
  }
  pictures.clear();
}

}  // namespace game
