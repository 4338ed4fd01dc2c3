// A display object showing one sheet frame at a time, anchored at the untrimmed frame's centre.
// Sets advance in the App's animation step on whole ticks; each change is sent to the group's
// listeners as a "sprite" event (`phase` "next", "loop" or "end", `target`).
#pragma once

#include "engine/display/displayObject.hpp"
#include "engine/sprite/spriteSheet.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class SpriteGroup : public DisplayObject {
 public:
  // A new group shows frame 1 of the sheet's first set, not playing.
  explicit SpriteGroup(std::shared_ptr<const SpriteSheet> sheet);

  // Starts the named set from its first frame; an unknown name stops the group (one log line).
  void play(std::string_view setName);
  // Goes on with the current set from the frame shown; a set that has ended starts again.
  void play();
  void pause();
  // Shows frame `number` (1-based) of the current set; playing goes on from there.
  void showFrame(int number);

  bool isPlaying() const { return playing; }
  // The current set's name; empty when the sheet has no set.
  std::string_view sequence() const;
  int currentFrame() const;  // 1-based within the current set; 0 without a set
  int numFrames() const;     // of the current set
  const SpriteSheet& sheet() const { return *sheetData; }
  // The sheet frame shown; null when the sheet has no set.
  const SpriteFrame* shownFrame() const;

  float width() const override;
  float height() const override;
  Bounds localBounds() const override;
  void draw(RenderContext& context, const Transform& parentTransform,
            float parentAlpha) const override;

 private:
  void advance();
  void startAt(std::int64_t position);
  void send(const char* phase);

  std::shared_ptr<const SpriteSheet> sheetData;
  const SpriteSet* set = nullptr;
  std::int64_t position = 0;   // frames gone by since the set started, over all its cycles
  std::int64_t startTick = 0;  // the App frame on which `position` 0 was shown
  bool playing = false;
  bool ended = false;
  std::uint64_t changes = 0;  // bumped by every play, pause or frame change
};

}  // namespace engine
