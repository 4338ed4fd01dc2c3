/*
 * Plays the credits as a chain of callbacks: buildRoll() moves the roll, rollEnded() waits and
 * fades it, rollFaded() shows and fades the thanks, and thanksFaded() either leaves or shows the
 * picture. Tweens report their end directly, while pauses go through later(), which files them
 * under the visit owner. leave() asks for the title scene, and exitScene() clears the display
 * whichever way the scene ends.
 */
#include "screens/endGameScene.hpp"

#include "engine/display/stage.hpp"
#include "engine/display/text.hpp"
#include "screens/mainScene.hpp"
#include "screens/soundRequest.hpp"

#include <array>

namespace game {
namespace {

// `y` is measured inside the roll's group, which moves as a whole; `caption` chooses font and
// colour.
struct RollLine {
  float y;
  const char* text;
  bool caption;
};

// The game stands on these libraries and tools; the people behind them are credited through
// their projects' own names.
constexpr std::array ROLL = {
    RollLine{35, "Producers", true},
    RollLine{55, "The Quorzel project", false},
    RollLine{75, "and its contributors", false},
    RollLine{115, "Lead Artist", true},
    RollLine{135, "artgen, drawing with cairo", false},
    RollLine{175, "Sound Artist", true},
    RollLine{195, "artgen's synthesiser", false},
    RollLine{235, "Programmer", true},
    RollLine{255, "The Quorzel developers", false},
    RollLine{295, "Testers", true},
    RollLine{315, "GoogleTest", false},
    RollLine{335, "CTest", false},
    RollLine{355, "AddressSanitizer", false},
    RollLine{375, "UndefinedBehaviorSanitizer", false},
    RollLine{395, "levelcheck", false},
    RollLine{415, "Xvfb", false},
    RollLine{435, "xdotool", false},
    RollLine{455, "ImageMagick", false},
    RollLine{475, "GCC", false},
    RollLine{495, "CMake", false},
    RollLine{515, "ccache", false},
    RollLine{535, "Debian", false},
    RollLine{575, "Special thanks", true},
    RollLine{595, "SDL2, SDL_image, SDL_ttf, SDL_mixer", false},
    RollLine{615, "Box2D, SQLite, nlohmann-json", false},
    RollLine{635, "libcurl, OpenSSL, mpg123", false},
};
// One screen height below the last line at 635: when the logo stands at mid-screen, that line is
// already half a screen above the top edge, so the logo is seen alone.
constexpr float LOGO_Y = 635 + engine::CONTENT_HEIGHT;
constexpr float CENTRE_X = engine::CONTENT_WIDTH / 2;
constexpr float FONT_SIZE = 16;
constexpr float THANKS_SIZE = 25;

engine::Image& fullScreen(engine::Group& parent, const char* picture) {
  auto& image = parent.emplace<engine::Image>(picture, engine::CONTENT_WIDTH, engine::CONTENT_HEIGHT);
  image.setPosition(CENTRE_X, engine::CONTENT_HEIGHT / 2);
  return image;
}

engine::Text& line(engine::Group& parent, const char* text, const char* font, float size, float y,
                   engine::Color color) {
  auto& shown = parent.emplace<engine::Text>(text, font, size);
  shown.setColor(color);
  shown.setPosition(CENTRE_X, y);
  return shown;
}

}  // namespace

EndGameScene::EndGameScene(Context& context)
    : context(context), backKey(context.app.runtime(), [this] { leave({engine::SceneEffect::CROSS_FADE, BACK_FADE_MS, {}}); }) {}

void EndGameScene::enterScene(const engine::Event& params) {
  visit = std::make_unique<engine::Owner>();
  noEnd = params.getBool("noEnd");
  // Added first, so that the roll and the thanks are drawn above it.
  bg = fullScreen(view(), "worlds/4/tutorial/credits/bg_05_the_end.png");
  requestMusic(context.app.runtime(), "credits", true);
  buildRoll();
  backKey.listen();
}

void EndGameScene::buildRoll() {
  auto& group = view().emplace<engine::Group>();
  const engine::Color captionColor = engine::Color::rgb255(255, 246, 175);
  const engine::Color nameColor = engine::Color::rgb255(255, 255, 255);
  for (const RollLine& entry : ROLL) {
    line(group, entry.text, entry.caption ? "Neuropol" : "baveuse", FONT_SIZE, entry.y,
         entry.caption ? captionColor : nameColor);
  }
  auto& logo = group.emplace<engine::Image>("gfx/velmora_games_studio.png", 235.f, 98.f);
  logo.setPosition(CENTRE_X, LOGO_Y);
  // Starts one screen height down, with the first line below the lower edge.
  group.setY(engine::CONTENT_HEIGHT);
  textGroup = group;
  // Read after the logo is in, as it makes the group taller. With height H and screen height S the
  // lower end stops near -(H - S / 2) + H = S / 2, the middle of the screen.
  const float top = -(group.height() - engine::CONTENT_HEIGHT / 2);
  context.app.transitions().to(group, {{{engine::Property::Y, top}}, ROLL_MS, 0, engine::easing::linear,
                                       [this] { rollEnded(); }});
}

void EndGameScene::later(double frames, std::function<void()> call) {
  context.postponnedEvent.addEvent(visit->ownerId(), std::move(call), frames);
}

void EndGameScene::rollEnded() {
  later(ROLL_PAUSE_FRAMES, [this] {
    if (auto* group = textGroup.get()) {
      context.app.transitions().to(*group, {{{engine::Property::ALPHA, 0}}, ROLL_FADE_MS, 0, engine::easing::linear,
                                            [this] { rollFaded(); }});
    }
  });
}

void EndGameScene::rollFaded() {
  later(THANKS_DELAY_FRAMES, [this] {
    buildThanks();
    later(THANKS_FRAMES, [this] {
      // Removed while the thanks are still up, before leave() asks for the same scene by name.
      context.app.scenes().removeScene(MainScene::NAME);
      if (auto* group = textGroup2.get()) {
        context.app.transitions().to(*group, {{{engine::Property::ALPHA, 0}}, THANKS_FADE_MS, 0,
                                              engine::easing::linear, [this] { thanksFaded(); }});
      }
    });
  });
}

void EndGameScene::buildThanks() {
  auto& group = view().emplace<engine::Group>();
  const engine::Color white = engine::Color::rgb255(255, 255, 255);
  line(group, "Thank you", "baveuse", THANKS_SIZE, 220, white);
  line(group, "for playing!", "baveuse", THANKS_SIZE, 260, white);
  textGroup2 = group;
}

void EndGameScene::thanksFaded() {
  if (noEnd || context.databaseHelper.getTotalNbStars() == ALL_STARS) {
    leave();
    return;
  }
  later(PICTURE_DELAY_FRAMES, [this] { showCongratulations(); });
}

void EndGameScene::showCongratulations() {
  picture = fullScreen(view(), "worlds/4/final/congratulations.jpg");
  requestEffect(context.app.runtime(), "newBlockUnlocked");
  later(PICTURE_FRAMES, [this] {
    if (auto* shown = picture.get()) shown->removeFromParent();
    picture.reset();
    leave();
  });
}

// The key stops first, so that a second back press cannot ask for the scene again during the
// change. Resetting the visit drops the steps still waiting, and both happen before the scene
// manager is called, which may run exitScene() in turn.
void EndGameScene::leave(engine::SceneChange change) {
  backKey.stop();
  visit.reset();
  context.app.scenes().gotoScene(MainScene::NAME, std::move(change));
}

// Repeats the stop and reset of leave(), since another scene can take over without it; doing both
// twice changes nothing.
void EndGameScene::exitScene() {
  backKey.stop();
  visit.reset();
  for (engine::DisplayObject* object : std::initializer_list<engine::DisplayObject*>{
           textGroup.get(), textGroup2.get(), bg.get(), picture.get()}) {
    // A reference is empty when its stage was not reached, such as the thanks after an early back
    // press.
    if (object) object->removeFromParent();
  }
  textGroup.reset();
  textGroup2.reset();
  bg.reset();
  picture.reset();
}

}  // namespace game
