/*
 * Plays the sets of a shared sheet and draws the frame shown. Ticks are not added up: startAt()
 * records the tick on which position 0 would have been shown, and advance() works out the position
 * from the ticks since then, so a late step catches up. `position` runs on over all cycles, and
 * its remainder gives the frame within the set. Play, pause and frame changes bump `changes`, by
 * which advance() notices that a listener has stepped in.
 */
#include "engine/sprite/spriteGroup.hpp"

#include "engine/app/app.hpp"
#include "engine/core/log.hpp"
#include "engine/display/image.hpp"

namespace engine {
namespace {

std::int64_t currentTick() {
  return App::exists() ? static_cast<std::int64_t>(App::current().frame()) : 0;
}

}  // namespace

SpriteGroup::SpriteGroup(std::shared_ptr<const SpriteSheet> sheet) : sheetData(std::move(sheet)) {
  if (!sheetData->sets.empty()) set = &sheetData->sets.front();
  if (App::exists())
    App::current().addFrameService(FrameStep::ANIMATIONS, ownerId(), [this] { advance(); });
}

void SpriteGroup::play(std::string_view setName) {
  const SpriteSet* found = sheetData->findSet(setName);
  if (!found) {
    log::warn("sprite sheet '{}' has no set '{}'", sheetData->module, setName);
    pause();
    return;
  }
  set = found;
  startAt(0);
}

void SpriteGroup::play() {
  if (!set || playing) return;
  startAt(ended ? 0 : position);
}

void SpriteGroup::pause() {
  if (!playing) return;
  playing = false;
  ++changes;
}

void SpriteGroup::showFrame(int number) {
  if (!set || number < 1 || number > set->frameCount) {
    log::warn("sprite sheet '{}': set '{}' has no frame {}", sheetData->module, sequence(), number);
    return;
  }
  // Clears the ended mark, so a later play() goes on from this frame instead of starting again.
  ended = false;
  if (playing) {
    startAt(number - 1);
  } else {
    position = number - 1;
    ++changes;
  }
}

void SpriteGroup::startAt(std::int64_t framePosition) {
  position = framePosition;
  // Back-dates the start so that this frame is due right now. With 2 ticks a frame, position 3 on
  // tick 100 gives startTick 94, and the next frame comes on tick 102.
  startTick = currentTick() - set->firstTickAfter(framePosition);
  playing = true;
  ended = false;
  ++changes;
}

std::string_view SpriteGroup::sequence() const { return set ? std::string_view(set->name) : ""; }

int SpriteGroup::currentFrame() const {
  return set ? static_cast<int>(position % set->frameCount) + 1 : 0;
}

int SpriteGroup::numFrames() const { return set ? set->frameCount : 0; }

// One tick: every completed cycle sends "loop"; otherwise a new frame sends "next"; a set that
// plays a given number of times stops on its last frame and sends "end" once.
void SpriteGroup::advance() {
  if (!playing) return;
  const std::int64_t reached = set->framesAfter(currentTick() - startTick);
  if (reached <= position) return;
  const std::int64_t count = set->frameCount;
  // With loop 2 and 4 frames the last position is 7, which is frame 4. An endless set has no
  // limit, so `reached` itself is used.
  const std::int64_t lastOfAll = set->loop > 0 ? set->loop * count - 1 : reached;
  const bool finishing = reached > lastOfAll;
  const std::int64_t before = position;
  position = std::min(reached, lastOfAll);
  if (finishing) {
    playing = false;
    ended = true;
  }
  const std::uint64_t token = ++changes;
  // Counts the cycle boundaries crossed in this step: with 4 frames, going from 2 to 9 gives 9 / 4
  // - 2 / 4 = 2, so "loop" is sent twice.
  const std::int64_t cycles = position / count - before / count;
  for (std::int64_t i = 0; i < cycles; ++i) {
    send("loop");
    if (changes != token) return;  // a listener played, paused or moved the group
  }
  if (cycles == 0 && position != before) {
    send("next");
    if (changes != token) return;
  }
  // Also sent when the position has not moved: the last frame is held for its full time, and then
  // "end" comes alone.
  if (finishing) send("end");
}

void SpriteGroup::send(const char* phase) {
  // Most sprites only play: no event is made for a sprite that nobody listens to.
  if (!hasListeners("sprite")) return;
  Event event("sprite");
  event.set("phase", phase).set("target", static_cast<Owner&>(*this));
  dispatchEvent(event);
}

const SpriteFrame* SpriteGroup::shownFrame() const {
  if (!set) return nullptr;
  // Both numbers are 1-based: startFrame 5 and current frame 2 give index 5, the sixth record of
  // the sheet.
  const auto index = static_cast<std::size_t>(set->startFrame - 1 + currentFrame() - 1);
  return &sheetData->frames[index];
}

float SpriteGroup::width() const {
  const SpriteFrame* frame = shownFrame();
  return frame ? static_cast<float>(frame->sourceSize.width) : 0;
}

float SpriteGroup::height() const {
  const SpriteFrame* frame = shownFrame();
  return frame ? static_cast<float>(frame->sourceSize.height) : 0;
}

Bounds SpriteGroup::localBounds() const {
  const float w = width(), h = height();
  if (w <= 0 || h <= 0) return {};
  return Bounds::ofRect(-anchorX() * w, -anchorY() * h, w, h);
}

void SpriteGroup::draw(RenderContext& context, const Transform& parentTransform,
                       float parentAlpha) const {
  const SpriteFrame* frame = shownFrame();
  if (!frame || !isVisible()) return;
  const float a = parentAlpha * alpha();
  if (a <= 0) return;
  const auto texture = sheetData->texture(context);
  if (!texture) return;
  const Bounds box = localBounds();
  const FrameRect& r = frame->textureRect;
  // Puts the stored image back where it sat in the untrimmed frame, so trimming does not shift the
  // sprite.
  const Bounds image = Bounds::ofRect(box.xMin + static_cast<float>(frame->colorX),
                                      box.yMin + static_cast<float>(frame->colorY),
                                      static_cast<float>(r.width), static_cast<float>(r.height));
  drawTextureIn(context, *texture, {r.x, r.y, r.width, r.height}, parentTransform * localTransform(),
                image, {1, 1, 1, a});
}

}  // namespace engine
