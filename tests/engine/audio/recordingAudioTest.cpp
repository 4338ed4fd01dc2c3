/*
 * Runs the recording audio backend against the app's virtual clock and checks channels, fades,
 * completion callbacks and the request log without any device. Time moves only through
 * app.advance, at 60 ticks a second, so a length in milliseconds turns into an exact tick. A play
 * reports its end through onComplete during a later tick, and the Recorded helper notes the frame
 * at which that happened. Sounds whose end matters get their length from setLength, since the
 * files hold no real audio.
 */
#include "engine/app/app.hpp"
#include "engine/audio/openAudio.hpp"
#include "engine/audio/recordingAudio.hpp"
#include "support/logCapture.hpp"
#include "support/tempResources.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::PlayEnded;
using engine::PlayOptions;

// Bundles what a test needs. The app comes before the audio because the audio is built from it and
// must be destroyed first.
struct Recorded {
  engine::App app;
  testing_support::TempResources resources;
  engine::RecordingAudio audio{app};
  std::vector<std::pair<std::uint64_t, PlayEnded>> ended;  // (App frame, what ended)

  Recorded() {
    for (const char* name : {"sounds/theme.mp3", "sounds/ambient.mp3", "sounds/blast.mp3"})
      resources.write(name, "not decoded by the recording backend");
  }
  // Works on its own copy of the options and overwrites owner and onComplete, so values the caller
  // put there are lost. The callback keeps a pointer to this object, which therefore has to stay
  // in place while plays are pending.
  PlayOptions withCallback(PlayOptions options, engine::OwnerId owner = {}) {
    options.owner = owner;
    options.onComplete = [this](const PlayEnded& e) { ended.emplace_back(app.frame(), e); };
    return options;
  }
};

TEST(recordingAudio, fadeTimelineFollowsTheVirtualClock) {
  Recorded r;
  r.audio.reserveChannels(1);
  const auto theme = r.audio.loadStream("sounds/theme.mp3");
  ASSERT_TRUE(theme);
  r.audio.setVolume(1, 0.8f);
  ASSERT_EQ(r.audio.play(*theme, r.withCallback({.channel = 1, .loops = -1, .fadeInMs = 800})), 1);

  struct Step {
    int tick;
    float heard;
  };
  // Tick 24 is 400 ms, half of the 800 ms fade, so half of the channel volume 0.8 is heard. From
  // tick 48 the level holds.
  constexpr Step FADE_IN[] = {{0, 0}, {24, 0.4f}, {48, 0.8f}, {60, 0.8f}};
  for (const auto& s : FADE_IN) {
    // Ticks in the tables are absolute, so the clock advances by the difference and the rows must
    // be in rising order.
    r.app.advance(s.tick - int(r.app.frame()));
    EXPECT_NEAR(r.audio.heardVolume(1), s.heard, 1e-4) << "tick " << s.tick;
  }
  r.audio.fadeOut(1, 500);  // at 1000 ms
  // The 500 ms fade takes 30 ticks from tick 60: half is left at 75, one thirtieth at 89 and
  // nothing at 90, where the play also ends.
  constexpr Step FADE_OUT[] = {{75, 0.4f}, {89, 0.8f / 30}, {90, 0}};
  for (const auto& s : FADE_OUT) {
    r.app.advance(s.tick - int(r.app.frame()));
    EXPECT_NEAR(r.audio.heardVolume(1), s.heard, 1e-4) << "tick " << s.tick;
  }
  EXPECT_FALSE(r.audio.isPlaying(1));
  ASSERT_EQ(r.ended.size(), 1u);
  EXPECT_EQ(r.ended[0].first, 90u);
  EXPECT_FALSE(r.ended[0].second.completed);
  EXPECT_EQ(r.audio.volume(1), 0.8f);  // a fade leaves the channel's volume alone

  const auto& log = r.audio.requests();
  // The earlier reserveChannels call leaves no entry, nor do the volume queries.
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0].action, "loadStream");
  EXPECT_EQ(log[1].action, "setVolume");
  EXPECT_EQ(log[2].action, "play");
  EXPECT_EQ(log[2].loops, -1);
  EXPECT_EQ(log[2].ms, 800);
  EXPECT_EQ(log[3].action, "fadeOut");
  EXPECT_NEAR(log[3].timeMs, 1000, 1e-6);
  EXPECT_EQ(log[3].ms, 500);
}

TEST(recordingAudio, fadeOutDuringFadeInStartsFromTheLevelHeard) {
  Recorded r;
  const auto theme = r.audio.loadStream("sounds/theme.mp3");
  r.audio.play(*theme, {.channel = 1, .loops = -1, .fadeInMs = 800});
  r.app.advance(24);  // 400 ms: half way up
  r.audio.fadeOut(1, 500);
  r.app.advance(15);  // 250 ms later
  // The fade starts at 0.5 and is half done after 250 of 500 ms, which gives 0.25. Starting from
  // full volume would give 0.5.
  EXPECT_NEAR(r.audio.heardVolume(1), 0.25f, 1e-4);
}

TEST(recordingAudio, firstFreeChannelSkipsReservedChannels) {
  Recorded r;
  const auto blast = r.audio.loadSound("sounds/blast.mp3");
  // The clock never advances in this test, so the plays hold their channels until they are
  // stopped.
  r.audio.setLength("sounds/blast.mp3", 1000);
  r.audio.reserveChannels(2);
  EXPECT_EQ(r.audio.play(*blast), 3);
  EXPECT_EQ(r.audio.play(*blast), 4);
  EXPECT_EQ(r.audio.play(*blast, {.channel = 1}), 1);  // reserved channels play when named
  EXPECT_EQ(r.audio.findFreeChannel(), 5);
  // Stopping frees the channel at once, without waiting for a tick.
  r.audio.stop(3);
  EXPECT_EQ(r.audio.findFreeChannel(), 3);

  // With all channels reserved, a play that names none is refused with 0 and one log line.
  r.audio.reserveChannels(engine::Audio::CHANNELS);
  const testing_support::LogCapture captured;
  EXPECT_EQ(r.audio.play(*blast), 0);
  EXPECT_EQ(captured.captured().size(), 1u);
}

TEST(recordingAudio, completionCallbackComesAfterTheSoundsLength) {
  struct Case {
    int loops;
    std::uint64_t endTick;
  };
  // 500 ms is 30 ticks. The loops value counts repeats after the first pass, so 2 means three
  // passes, or 90 ticks.
  constexpr Case CASES[] = {{0, 30}, {2, 90}};
  for (const auto& c : CASES) {
    Recorded r;
    r.audio.setLength("sounds/blast.mp3", 500);
    const auto blast = r.audio.loadSound("sounds/blast.mp3");
    const int channel = r.audio.play(*blast, r.withCallback({.loops = c.loops}));
    // Stops one tick short of the end, so the next advance pins the callback to its exact frame.
    r.app.advance(int(c.endTick) - 1);
    EXPECT_TRUE(r.audio.isPlaying(channel));
    EXPECT_TRUE(r.ended.empty());
    r.app.advance();
    EXPECT_FALSE(r.audio.isPlaying(channel));
    ASSERT_EQ(r.ended.size(), 1u) << "loops " << c.loops;
    EXPECT_EQ(r.ended[0].first, c.endTick);
    EXPECT_TRUE(r.ended[0].second.completed);
    EXPECT_EQ(r.ended[0].second.channel, channel);
    EXPECT_EQ(r.ended[0].second.sound, *blast);
  }
}

TEST(recordingAudio, stoppedOrReplacedPlaysEndNotCompletedOnTheNextTick) {
  Recorded r;
  r.audio.setLength("sounds/blast.mp3", 500);
  const auto blast = r.audio.loadSound("sounds/blast.mp3");
  const int channel = r.audio.play(*blast, r.withCallback({}));
  // The replaced play is the one reported on the next tick, while the new one keeps the channel.
  r.audio.play(*blast, r.withCallback({.channel = channel}));  // replaces the first play
  EXPECT_TRUE(r.ended.empty());  // never inside the request
  r.app.advance();
  ASSERT_EQ(r.ended.size(), 1u);
  EXPECT_FALSE(r.ended[0].second.completed);

  r.audio.stop(channel);
  EXPECT_FALSE(r.audio.isPlaying(channel));
  r.app.advance();
  ASSERT_EQ(r.ended.size(), 2u);
  EXPECT_FALSE(r.ended[1].second.completed);
  // A second is well past the 500 ms length, so a stopped play that still ran to its end would
  // show up here.
  r.app.advance(60);
  EXPECT_EQ(r.ended.size(), 2u);
}

TEST(recordingAudio, callbackEndsWithItsOwner) {
  Recorded r;
  r.audio.setLength("sounds/blast.mp3", 100);
  const auto blast = r.audio.loadSound("sounds/blast.mp3");
  auto owner = std::make_unique<engine::Owner>();
  r.audio.play(*blast, r.withCallback({}, owner->ownerId()));
  owner.reset();
  // The sound would end after 6 ticks. By then its owner is gone, and the callback is dropped
  // rather than called.
  r.app.advance(30);
  EXPECT_TRUE(r.ended.empty());
}

TEST(recordingAudio, loadingNamesTheMissingFileAndReusesLoadedSounds) {
  Recorded r;
  EXPECT_EQ(r.audio.loadSound("sounds/blast.mp3"), r.audio.loadSound("sounds/blast.mp3"));
  const testing_support::LogCapture captured;
  EXPECT_EQ(r.audio.loadSound("sounds/absent.mp3"), std::nullopt);
  // A name that climbs out of the resource folder is refused like a missing file, and each refusal
  // logs one line.
  EXPECT_EQ(r.audio.loadSound("../outside.mp3"), std::nullopt);
  ASSERT_EQ(captured.captured().size(), 2u);
  EXPECT_NE(captured.captured()[0].find("sounds/absent.mp3"), std::string::npos);
}

TEST(openAudio, headlessAppsRecord) {
  engine::App app;
  EXPECT_EQ(engine::openAudio(app)->backendName(), "recording");
}

}  // namespace
