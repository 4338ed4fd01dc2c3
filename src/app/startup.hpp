// The program's start: brings the game's singletons up in their fixed order (save file, native
// plug-ins, mute, sounds, volumes, first scene), then keeps for the whole run the two program-wide
// handlers (the score service's deep link, the system events) and the remote-configuration poll.
#pragma once

#include "engine/core/owner.hpp"
#include "engine/events/event.hpp"
#include "engine/timer/timers.hpp"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace game {

class Context;

struct StartOptions {
  // The save file's folder; the user's documents folder when absent.
  std::optional<std::filesystem::path> documentsFolder;
  // A level id "W-L" to open at once instead of the first scene (a debug start).
  std::optional<std::string> debugLevel;
};

class Startup : public engine::Owner {
 public:
  // `wallClockMs`: a clock that runs on while the game is suspended (a monotonic one by default).
  explicit Startup(Context& context, std::function<double()> wallClockMs = {});
  ~Startup() override;

  // False (one log line) when the save file cannot be opened: nothing else has started then.
  bool run(const StartOptions& options = {});

  // Fetches the remote configuration once and arms the next fetch, an hour later. A resume
  // fetches only when that hour ran out while the game was suspended (a window that merely
  // got its focus back waits for the rest of the hour).
  void checkConfigurationValue();
  bool isPollArmed() const;

 private:
  void startOnlinePlayer(const StartOptions& options);
  void openFirstScene(std::optional<std::string> debugLevel);
  void onScoreflexPlayLevel(const engine::Event& event);
  void onSystemEvent(const engine::Event& event);
  void onRemoteConfiguration(const nlohmann::json& answer);
  void alertLocked(std::string message);
  void hideWebViewSoon();

  void armConfigurationPoll(double delayMs);

  Context& context;
  std::function<double()> wallClockMs;
  engine::TimerId configCheckTimer;
  std::optional<double> lastFetchMs;  // on the wall clock
  bool suspended = false;
};

}  // namespace game
