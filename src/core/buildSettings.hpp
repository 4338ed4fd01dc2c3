// Identifiers and secrets of the outside services, per build: read from the settings file or
// the environment (engine::files::setting), empty when not configured, never logged. The
// score-service client secret is kept scrambled there and recovered with its key.
#pragma once

#include "core/scrambler.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace game {

struct BuildSettings {
  std::string scoreServiceHost;     // "api.example.com"; "http://127.0.0.1:PORT" for a local one
  std::string scoreServiceVersion;  // the API version segment
  bool scoreServiceDebug = false;   // dumps the client's requests, secrets blanked
  std::string clientId;
  std::string clientSecret;  // recovered, in memory only
  std::string gameId;
  std::string developerId;
  std::string chartboostAppId;
  std::string chartboostSignature;
  std::string pushSenderId;
  std::string facebookStudioUrl;
  std::string twitterStudioUrl;
  std::string shareLink;  // the game's short link, shared with friends
  std::string sharePage;  // the social network's share page; the encoded link is appended
  // The developer switch: 1 opens the debug level, 2 the test scene; 0 the title screen.
  int debug = 0;

  static BuildSettings read();
};

// "k1,k2,k3,k4,k5"; nothing unless it is five whole numbers.
std::optional<ScramblerKey> parseScramblerKey(std::string_view text);

}  // namespace game
