#include "core/context.hpp"
#include "engine/audio/recordingAudio.hpp"

#include "screens/soundHandler.hpp"
#include "support/tempFolder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::AudioRequest;

class soundHandler : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(context.openStorage(folder.path()));
    context.soundHandler.loadGameMode();
    // Comes last, so that whatever the set-up itself requested stays out of heard().
    mark();
  }

  // The reference cast throws std::bad_cast if the context holds another kind of audio, so every
  // test depends on the context being built with the recording one.
  engine::RecordingAudio& audio() { return dynamic_cast<engine::RecordingAudio&>(*context.audio); }
  void mark() { since = audio().requests().size(); }

  // Requests after the mark, loads left out.
  std::vector<AudioRequest> heard() {
    std::vector<AudioRequest> out;
    const auto& all = audio().requests();
    for (std::size_t i = since; i < all.size(); ++i) {
      if (!all[i].action.starts_with("load")) out.push_back(all[i]);
    }
    return out;
  }
  // The name is compared in full with its extension: "mainTheme.mp3" matches, while the
  // "mainTheme" used in events would find nothing.
  std::vector<AudioRequest> plays(std::string_view sound) {
    std::vector<AudioRequest> out;
    for (const auto& r : heard()) {
      if (r.action == "play" && r.sound == "sounds/" + std::string(sound)) out.push_back(r);
    }
    return out;
  }

  void send(engine::Event event) { app.runtime().dispatch(event); }
  void music(const char* name) {
    send(engine::Event("playSound").set("sound", name).set("isBackground", true));
  }
  void effect(const char* name) { send(engine::Event("playSound").set("sound", name)); }
  void loop(const char* name) { send(engine::Event("playLoopSound").set("sound", name)); }
  // Rounds up to whole ticks, so at least this much time passes and the overshoot stays below one
  // tick. Time checks therefore allow a window of TICK_MS.
  void advanceMs(double ms) { app.advance(static_cast<int>(std::ceil(ms / engine::TICK_MS))); }

  // Members are destroyed in reverse order: the context goes before the app it refers to, and the
  // save folder goes last.
  testing_support::TempFolder folder;
  engine::App app;
  game::Context context{app};
  std::size_t since = 0;
};

TEST_F(soundHandler, loadsTheCatalogueAndTheStoredVolumes) {
  std::size_t effects = 0, streams = 0;
  // Walks the whole log, because heard() starts at the mark and drops the loads. Each comparison
  // adds 0 or 1 to its count.
  for (const auto& r : audio().requests()) {
    effects += r.action == "loadSound";
    streams += r.action == "loadStream";
  }
  EXPECT_EQ(effects, 41u);
  EXPECT_EQ(streams, 9u);
  EXPECT_EQ(context.audio->reservedChannels(), 1);
  // A fresh save file holds the defaults 4 and 8.
  EXPECT_FLOAT_EQ(context.soundHandler.soundVolume(), 0.4f);
  EXPECT_FLOAT_EQ(context.audio->volume(1), 0.8f);
}

TEST_F(soundHandler, theCurrentMusicRequestedAgainChangesNothing) {
  music("mainTheme");
  advanceMs(2000);
  mark();
  music("mainTheme");
  advanceMs(2000);
  EXPECT_TRUE(heard().empty());
}

TEST_F(soundHandler, switchingMusicFadesOutThenStartsTheNextWithAFadeIn) {
  music("mainTheme");
  ASSERT_EQ(plays("mainTheme.mp3").size(), 1u);
  EXPECT_EQ(plays("mainTheme.mp3")[0].channel, 1);
  EXPECT_EQ(plays("mainTheme.mp3")[0].loops, engine::LOOP_FOREVER);
  advanceMs(3000);
  mark();
  const double t0 = app.now();
  music("ambientLevel1");
  // Long enough for the whole change: a fade-out of 500 ms, the volume from 501 ms on, and the
  // next track from 503 ms on.
  advanceMs(600);

  const auto log = heard();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].action, "fadeOut");
  EXPECT_EQ(log[0].ms, 500);
  EXPECT_EQ(log[0].timeMs, t0);
  EXPECT_EQ(log[1].action, "setVolume");
  EXPECT_FLOAT_EQ(log[1].volume, 0.8f);
  EXPECT_GE(log[1].timeMs, t0 + 501);
  EXPECT_EQ(log[2].action, "play");
  EXPECT_EQ(log[2].sound, "sounds/ambientLevel1.mp3");
  EXPECT_EQ(log[2].channel, 1);
  EXPECT_EQ(log[2].ms, 800);
  // The start must fall on the first tick at or after the delay. With t0 at 3000 that means from
  // 3503 up to, but not including, 3503 + TICK_MS.
  EXPECT_GE(log[2].timeMs, t0 + 503);
  EXPECT_LT(log[2].timeMs, t0 + 503 + engine::TICK_MS);
  EXPECT_EQ(context.soundHandler.currentMusicName(), "ambientLevel1");
}

TEST_F(soundHandler, effectsPlayOnFreeChannelsAtTheSoundVolume) {
  effect("blast");
  effect("endLevel");  // in the catalogue although nothing asks for it
  // An unknown name must leave no request at all, which is why the plays sit at 0, 2 and 4 in the
  // log, with "bump" at 4.
  effect("noSuchSound");
  send(engine::Event("playSound").set("sound", "bump").set("loop", 2));
  const auto log = heard();
  ASSERT_EQ(log.size(), 6u);  // three plays, each followed by its volume
  for (std::size_t i = 0; i < log.size(); i += 2) {
    EXPECT_EQ(log[i].action, "play");
    EXPECT_GT(log[i].channel, 1) << "channel 1 is the music's";
    EXPECT_EQ(log[i + 1].action, "setVolume");
    EXPECT_EQ(log[i + 1].channel, log[i].channel);
    EXPECT_FLOAT_EQ(log[i + 1].volume, 0.4f);
  }
  EXPECT_EQ(log[2].sound, "sounds/endLevel.mp3");
  EXPECT_EQ(log[4].loops, 2);
}

// One way of coming back from mute. Without a stop the remembered music starts within a tick and
// has no fade-in; after a stop it takes the delayed start, 503 ms later with a fade-in of 800 ms.
struct UnmuteCase {
  const char* what;
  bool stopWhileMuted;
  double startAfterMs;
  double fadeInMs;
};

TEST_F(soundHandler, theLastMusicAskedForWhileMutedStartsWhenSoundComesBack) {
  const UnmuteCase cases[] = {{"plain", false, 0, 0}, {"stopped while muted", true, 503, 800}};
  for (const auto& c : cases) {
    music("mainTheme");
    context.databaseHelper.setMutedMusic(true);
    effect("blast");
    music("tutorial");
    music("ambientLevel2");
    if (c.stopWhileMuted) send(engine::Event("stopBackgroundMusic"));
    advanceMs(1000);
    mark();
    const double t0 = app.now();
    EXPECT_TRUE(context.soundHandler.isMuted());
    context.databaseHelper.setMutedMusic(false);
    advanceMs(600);
    const auto started = plays("ambientLevel2.mp3");
    ASSERT_EQ(started.size(), 1u) << c.what;
    EXPECT_GE(started[0].timeMs, t0 + c.startAfterMs) << c.what;
    EXPECT_LT(started[0].timeMs, t0 + c.startAfterMs + engine::TICK_MS) << c.what;
    EXPECT_EQ(started[0].ms, c.fadeInMs) << c.what;
    EXPECT_TRUE(plays("tutorial.mp3").empty()) << c.what;
    EXPECT_TRUE(plays("blast.mp3").empty()) << c.what;
    music("mainTheme");  // back to a known state for the next case
    // Outlasts the 503 ms switch, so the next case begins with mainTheme already current and its
    // opening request changes nothing.
    advanceMs(1000);
  }
}

TEST_F(soundHandler, mutingCancelsAMusicStartStillPending) {
  music("mainTheme");
  advanceMs(100);
  music("ambientLevel3");  // starts in 503 ms
  advanceMs(200);
  // Only about 200 of the 503 ms have gone, so the start is still pending here. The second that
  // follows would reveal a start that muting had failed to cancel.
  context.soundHandler.mute();
  advanceMs(1000);
  EXPECT_TRUE(plays("ambientLevel3.mp3").empty());
  context.soundHandler.activate();
  ASSERT_EQ(plays("ambientLevel3.mp3").size(), 1u) << "the pending music is the one remembered";
}

TEST_F(soundHandler, musicStartedAfterAStopPlaysAtTheMusicVolume) {
  music("mainTheme");
  advanceMs(100);
  send(engine::Event("stopBackgroundMusic"));
  advanceMs(600);
  context.soundHandler.mute();
  context.soundHandler.activate();
  // The mark still dates from SetUp, so both starts count: the first request and the one made by
  // activate(), which needs no tick.
  ASSERT_EQ(plays("mainTheme.mp3").size(), 2u);
  EXPECT_FLOAT_EQ(context.audio->volume(1), 0.8f);
  EXPECT_FLOAT_EQ(audio().heardVolume(1), 0.8f);
}

TEST_F(soundHandler, aRepeatedSoundPlaysBackToBackWhileRequestsComeAndStopsAfterOneMore) {
  audio().setLength("sounds/blockRotate.mp3", 500);
  for (int i = 0; i < 60; ++i) {
    loop("blockRotate");
    // Sent halfway through while requests keep coming. It must not cut the running play, so no
    // "stop" may appear in the log.
    if (i == 30) send(engine::Event("stopLoopSound").set("sound", "blockRotate"));
    app.advance(1);
  }
  advanceMs(2000);
  const auto started = plays("blockRotate.mp3");
  // With a length of 500 ms the starts lie near 0, 500 and 1000 ms. Many requests arrive during
  // each play, yet they leave a single one waiting.
  ASSERT_EQ(started.size(), 3u) << "two plays in the second, then the one left waiting";
  for (std::size_t i = 1; i < started.size(); ++i) {
    EXPECT_NEAR(started[i].timeMs - started[i - 1].timeMs, 500, engine::TICK_MS);
  }
  for (const auto& r : heard()) EXPECT_NE(r.action, "stop") << "nothing cuts it short";
  mark();
  loop("blockRotate");
  EXPECT_EQ(plays("blockRotate.mp3").size(), 1u) << "ended, so the next request plays at once";
}

TEST_F(soundHandler, mutingDropsTheWaitingRequestOfARepeatedSound) {
  audio().setLength("sounds/scoreIncrement.wav", 300);
  loop("scoreIncrement");
  loop("scoreIncrement");  // waits
  context.soundHandler.mute();
  advanceMs(1000);
  EXPECT_EQ(plays("scoreIncrement.wav").size(), 1u);
  for (const auto& r : heard()) EXPECT_NE(r.action, "stop") << "its play ends normally";
  loop("scoreIncrement");
  EXPECT_EQ(plays("scoreIncrement.wav").size(), 1u) << "ignored while muted";
  context.soundHandler.activate();
  loop("scoreIncrement");
  EXPECT_EQ(plays("scoreIncrement.wav").size(), 2u);
}

TEST_F(soundHandler, volumeChangesApplyToTheMusicAtOnceAndToLaterEffects) {
  music("mainTheme");
  context.databaseHelper.setMusicVolume(3);
  // Volumes are stored in tenths, so 3 gives 0.3, and the channel has it before any tick passes.
  // The 7 shows up as 0.7 with the next effect.
  EXPECT_FLOAT_EQ(context.audio->volume(1), 0.3f);
  context.databaseHelper.setSoundVolume(7);
  mark();
  effect("stamp");
  const auto log = heard();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_FLOAT_EQ(log[1].volume, 0.7f);
}

}  // namespace
