// The test score service as a program, to play the game against:
//   quorzel-score-service --settings-home DIR [--port N] [--players N]
// writes DIR/quorzel/settings.json (0600) for the game to read with XDG_CONFIG_HOME=DIR, and
// serves on 127.0.0.1 until it is interrupted.
#include "core/scrambler.hpp"
#include "scoreService/scoreService.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>

namespace {

// The handler runs in the middle of other code, so it writes nothing but this flag. `volatile
// std::sig_atomic_t` is the type a signal handler may write and the loop in main() reads afresh.
volatile std::sig_atomic_t interrupted = 0;

void onSignal(int) { interrupted = 1; }

constexpr game::ScramblerKey SCRAMBLE_KEY = {3, 5, 7, 11, 4};
constexpr const char* DEVELOPER_ID = "quorzeldevelop01";

// Returns false when the file cannot be opened or written. A failure to create the folder shows up
// the same way, because the open then fails.
bool writeSettings(const std::filesystem::path& home, const testing_support::ScoreService& service) {
  namespace fs = std::filesystem;
  const auto folder = home / "quorzel";
  std::error_code failed;
  fs::create_directories(folder, failed);
  fs::permissions(folder, fs::perms::owner_all, failed);
  const auto& s = service.settings();
  const nlohmann::json settings = {
      {"scoreServiceHost", "http://" + service.host()},
      {"scoreServiceVersion", s.version},
      {"clientId", s.clientId},
      {"clientSecret", game::crypt(s.clientSecret, SCRAMBLE_KEY)},
      {"clientSecretKey", "3,5,7,11,4"},
      {"gameId", s.gameId},
      {"developerId", DEVELOPER_ID},
  };
  const auto file = folder / "settings.json";
  std::ofstream out(file, std::ios::trunc);
  out << settings.dump(2) << '\n';
  // Closing flushes the stream, so a late write error is already in its state when the result is
  // returned.
  out.close();
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, failed);
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  int port = 0;
  int seeded = 0;
  std::string home;
  // Options are read in pairs of name and value. A last name without a value is ignored: `--port
  // 8080 --players` sets the port alone.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view option = argv[i];
    if (option == "--port") {
      port = std::atoi(argv[i + 1]);
    } else if (option == "--players") {
      seeded = std::max(0, std::atoi(argv[i + 1]));
    } else if (option == "--settings-home") {
      home = argv[i + 1];
    }
  }
  if (home.empty()) {
    std::fprintf(stderr, "usage: quorzel-score-service --settings-home DIR [--port N] [--players N]\n");
    return 2;
  }
  testing_support::ScoreService service;
  if (!service.start(port)) {
    std::fprintf(stderr, "score service: cannot listen on 127.0.0.1:%d\n", port);
    return 1;
  }
  service.seedPlayers("global", seeded);
  if (!writeSettings(home, service)) {
    std::fprintf(stderr, "score service: cannot write the settings under %s\n", home.c_str());
    return 1;
  }
  std::printf("score service on %s; settings in %s/quorzel/settings.json\n", service.apiBase().c_str(), home.c_str());
  // A piped stdout is buffered in full, so without the flush a waiting script would not see this
  // line while the loop runs.
  std::fflush(stdout);
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  while (!interrupted) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // Leaving main() destroys the service, and its destructor stops the server and joins its thread.
  return 0;
}
