/*
 * Runs a small HTTP server over players, tokens and score boards held in maps. A request first
 * passes misbehave(), which notes it and may spend a planned fault on it; otherwise its route from
 * routes() answers. Routes that need a player call playerOf() for the signature and token checks,
 * then take `lock` and work on the maps. The mutex is not recursive: signatureHolds(), playerOf()
 * and issueLoginCode() may lock it themselves and must be called without it, while issueToken(),
 * storeScore(), sortedBoard() and ranksOf() expect the caller to hold it.
 */
#include "scoreService/scoreService.hpp"

#include "online/networkUtils.hpp"
#include "scoreService/avatarPicture.hpp"

#include <httplib.h>
#include <zlib.h>

#include <algorithm>
#include <memory>

namespace testing_support {
namespace {

using nlohmann::json;

constexpr int INVALID_TOKEN_CODE = 11001;
constexpr int BAD_SIGNATURE_CODE = 10001;
constexpr int BAD_REQUEST_CODE = 10002;
constexpr int NOT_FOUND_CODE = 10003;
constexpr std::size_t HUGE_BODY_BYTES = 8 * 1024 * 1024;
constexpr std::size_t BOMB_UNPACKED_BYTES = 64 * 1024 * 1024;
constexpr int DEEP_NESTING_LEVELS = 100000;

// `unpacked` spaces, gzip-compressed (about a thousandth of that).
std::string gzipOfSpaces(std::size_t unpacked) {
  // The zeroed stream gives zlib null allocators, which select its default ones. Adding 16 to the
  // window bits of 15 asks for a gzip header and trailer instead of the zlib ones.
  z_stream stream{};
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
  // The same 1 MiB chunk is fed again and again, so the unpacked text is never held whole: 64 MiB
  // takes 64 rounds.
  const std::string chunk(1024 * 1024, ' ');
  std::string out;
  char buffer[64 * 1024];
  for (std::size_t left = unpacked; left > 0 || stream.avail_in > 0;) {
    if (stream.avail_in == 0) {
      const std::size_t take = std::min(left, chunk.size());
      stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(chunk.data()));
      stream.avail_in = static_cast<uInt>(take);
      left -= take;
    }
    // A full output buffer means deflate may hold more, so it is called again until it leaves room
    // in the buffer. By then it has also taken all the input.
    do {
      stream.next_out = reinterpret_cast<Bytef*>(buffer);
      stream.avail_out = sizeof buffer;
      deflate(&stream, Z_NO_FLUSH);
      out.append(buffer, sizeof buffer - stream.avail_out);
    } while (stream.avail_out == 0);
  }
  int status = Z_OK;
  // Z_FINISH may need several buffers to write out what is pending and the gzip trailer.
  // Z_STREAM_END marks the end of both.
  while (status != Z_STREAM_END) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    status = deflate(&stream, Z_FINISH);
    out.append(buffer, sizeof buffer - stream.avail_out);
  }
  deflateEnd(&stream);
  return out;
}

void answer(httplib::Response& res, int status, const json& body) {
  res.status = status;
  res.set_content(body.dump(), "application/json");
}

void refuse(httplib::Response& res, int status, int code, const std::string& message) {
  answer(res, status, {{"error", {{"code", code}, {"message", message}}}});
}

// A missing parameter and an empty one look the same to the callers.
std::string param(const httplib::Request& req, const std::string& name) {
  return req.has_param(name) ? req.get_param_value(name) : std::string();
}

// Takes a JSON integer or a string of digits. The string "250" gives 250, while "-5", "2.5", ""
// and the JSON number 2.5 give nothing; a JSON integer may be negative.
std::optional<long long> wholeNumber(const json& value) {
  if (value.is_number_integer()) return value.get<long long>();
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    // At most 18 digits keeps std::stoll from throwing, since the largest long long has 19.
    if (text.empty() || text.size() > 18 || !std::all_of(text.begin(), text.end(), ::isdigit)) return std::nullopt;
    return std::stoll(text);
  }
  return std::nullopt;
}

// Lets a record send its meta or time as text or as a number: 12 becomes "12". Null, objects and
// other types become empty text.
std::string textOf(const json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number()) return value.dump();
  return "";
}

// 1 + the number of better scores: equal scores share a rank.
long long sharedRank(const std::vector<StoredScore>& sorted, long long score) {
  // For the scores 90, 80, 80, 70 this gives the ranks 1, 2, 2, 4. It counts over the whole list,
  // so the order of the entries does not matter.
  return 1 + std::count_if(sorted.begin(), sorted.end(), [score](const StoredScore& s) { return s.score > score; });
}

}  // namespace

ScoreService::ScoreService(ScoreServiceSettings settings)
    : config(std::move(settings)), server(std::make_unique<httplib::Server>()) {
  // The routes build their paths from `config`, which is initialised before this body runs. They
  // are in place before start() accepts a request.
  routes();
}

// The serving thread and the route handlers use `this`, so they have to end before the members are
// destroyed.
ScoreService::~ScoreService() { stop(); }

bool ScoreService::start(int port) {
  if (port == 0) {
    boundPort = server->bind_to_any_port("127.0.0.1");
  } else if (server->bind_to_port("127.0.0.1", port)) {
    boundPort = port;
  }
  // Covers both ways of binding: a failed bind to a given port leaves the initial 0, and a failed
  // bind to a free port returns a negative number.
  if (boundPort <= 0) return false;
  // Set before the thread exists. If the thread set it, a stop() right after start() could see
  // false, skip the loop and wait in join() for a server nobody told to stop.
  listening = true;
  serving = std::thread([this] {
    server->listen_after_bind();
    listening = false;
  });
  return true;
}

// May be called again, or without a start(): `listening` is then false and there is no thread to
// join.
void ScoreService::stop() {
  {
    std::lock_guard guard(lock);
    // Changed under the lock so that a SLOW answer cannot check the flag, miss the notification
    // and then sleep its full time.
    stopped = true;
  }
  stopping.notify_all();
  // The server hears a stop only once its thread is listening, which under load can be well after
  // start(): until that thread has left, ask again.
  while (listening) {
    server->stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (serving.joinable()) serving.join();
}

std::string ScoreService::host() const { return "127.0.0.1:" + std::to_string(boundPort); }
std::string ScoreService::apiBase() const { return "http://" + host() + "/" + config.version; }

void ScoreService::failNext(Fault fault, int count, std::string pathPart) {
  std::lock_guard guard(lock);
  // Adds one entry per request to be hit, so a count of 3 is used up by three matching requests.
  // Plans for different paths can wait side by side.
  faults.insert(faults.end(), count, PlannedFault{fault, std::move(pathPart)});
}

void ScoreService::setRedirectTarget(std::string origin) {
  std::lock_guard guard(lock);
  redirectTarget = std::move(origin);
}

void ScoreService::expireTokens() {
  std::lock_guard guard(lock);
  // Expired tokens stay in the map, which is how playerOf() tells them from unknown ones and picks
  // the error code. After forgetTokens() the same tokens count as invalid.
  for (auto& [text, token] : tokens) token.expired = true;
}

void ScoreService::forgetTokens() {
  std::lock_guard guard(lock);
  tokens.clear();
}

void ScoreService::setStorageConfig(json value) {
  std::lock_guard guard(lock);
  storageConfig = std::move(value);
}

// Takes the lock itself, so a route must call it before locking.
std::string ScoreService::issueLoginCode() {
  std::lock_guard guard(lock);
  const std::string code = "code-" + std::to_string(++counter);
  loginCodes[code] = "";
  return code;
}

std::vector<StoredScore> ScoreService::scores(const std::string& leaderboardId) const {
  std::lock_guard guard(lock);
  const auto found = boards.find(leaderboardId);
  return found == boards.end() ? std::vector<StoredScore>{} : found->second;
}

int ScoreService::tokensIssued() const {
  std::lock_guard guard(lock);
  return issued;
}
int ScoreService::refusedSignatures() const {
  std::lock_guard guard(lock);
  return badSignatures;
}
int ScoreService::refusedTokens() const {
  std::lock_guard guard(lock);
  return badTokens;
}
std::vector<std::string> ScoreService::requestLines() const {
  std::lock_guard guard(lock);
  return lines;
}

std::vector<json> ScoreService::bulkPosts() const {
  std::lock_guard guard(lock);
  return bulks;
}

// Runs ahead of routing. True means the response is already filled in and no route is to run;
// false lets the request go on to its route.
bool ScoreService::misbehave(const httplib::Request& req, httplib::Response& res) {
  std::unique_lock guard(lock);
  // Noted before any fault is chosen, so requests that end in a fault are in the list too.
  lines.push_back(req.method + " " + req.path);
  // The oldest plan whose text occurs in the path wins. An empty `pathPart` is found in every
  // path.
  const auto planned = std::find_if(faults.begin(), faults.end(), [&](const PlannedFault& p) {
    return req.path.find(p.pathPart) != std::string::npos;
  });
  if (planned == faults.end()) return false;
  // Copied out first, because erasing the entry invalidates the iterator.
  const Fault fault = planned->fault;
  faults.erase(planned);
  switch (fault) {
    case Fault::SERVER_ERROR:
      guard.unlock();
      refuse(res, 500, 500, "internal error");
      return true;
    case Fault::EXPIRED_TOKEN:
      guard.unlock();
      refuse(res, 401, TOKEN_EXPIRED_CODE, "access token expired");
      return true;
    case Fault::SLOW:
      // The wait releases the lock while it sleeps, so other requests go on meanwhile, and stop()
      // can end it early. Returning false then lets the route give its normal answer.
      stopping.wait_for(guard, config.slowAnswer, [this] { return stopped; });
      return false;
    case Fault::MALFORMED_JSON:
      res.set_content(R"({"accessToken": {"token": "cut)", "application/json");
      return true;
    case Fault::HTML:
      res.set_content("<html><body><h1>Bad gateway</h1></body></html>", "text/html");
      return true;
    case Fault::WRONG_TYPES:
      res.set_content(R"({"accessToken": 5, "sid": [], "me": "x", "response": "y", "ranks": 3, "bestScores": [1]})",
                      "application/json");
      return true;
    case Fault::HUGE_BODY:
      res.set_content(std::string(HUGE_BODY_BYTES, ' ') + "{}", "application/json");
      return true;
    case Fault::DROP: {
      const std::string body = R"({"response": {"bestScores": {"global.1.1": {"score": 10}}}})";
      // The full length is announced but half of the body is written. Returning false makes the
      // server give up the connection, so the client sees a body cut short.
      res.set_content_provider(body.size(), "application/json",
                               [body](std::size_t, std::size_t, httplib::DataSink& sink) {
                                 sink.write(body.data(), body.size() / 2);
                                 return false;
                               });
      return true;
    }
    case Fault::REDIRECT:
      // Status 307 tells the client to repeat the request with the same method and body.
      res.status = 307;
      res.set_header("Location", redirectTarget + req.path);
      return true;
    case Fault::ENDLESS_BODY:
      // The sink is never told that the body is done, so the server keeps asking for more until a
      // write fails, as when the client hangs up.
      res.set_chunked_content_provider("application/json", [](std::size_t, httplib::DataSink& sink) {
        static const std::string spaces(64 * 1024, ' ');
        return sink.write(spaces.data(), spaces.size());
      });
      return true;
    case Fault::GZIP_BOMB: {
      // Through a provider of known length: the server library compresses no such body again.
      res.set_header("Content-Encoding", "gzip");
      // The provider runs after this method has returned, so it has to own the bytes. The shared
      // pointer does that, and copying the provider does not copy the data.
      auto packed = std::make_shared<const std::string>(gzipOfSpaces(BOMB_UNPACKED_BYTES));
      res.set_content_provider(packed->size(), "application/json",
                               [packed](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                 return sink.write(packed->data() + offset, length);
                               });
      return true;
    }
    case Fault::DEEP_NESTING:
      res.set_content(R"({"accessToken": )" + std::string(DEEP_NESTING_LEVELS, '[') +
                          std::string(DEEP_NESTING_LEVELS, ']') + "}",
                      "application/json");
      return true;
    case Fault::OVERLONG_TOKEN:
      // dump() escapes the line break, so the body is valid JSON and the bad characters appear
      // once the client has parsed it.
      res.set_content(json{{"accessToken", {{"token", std::string(10000, 't') + "\r\n"}}}, {"sid", "sid-1"}}.dump(),
                      "application/json");
      return true;
    case Fault::OVERLONG_FIELDS: {
      const json player = {{"id", "p1"}, {"nickName", std::string(10000, 'n') + "\x1b[2J\r\n"}, {"avatarUrl", ""}};
      // This token is not entered in `tokens`, so a later request that carries it is refused as
      // invalid.
      res.set_content(json{{"accessToken", {{"token", "tok-hostile"}}}, {"sid", std::string(500000, 's')}, {"me", player}}
                          .dump(),
                      "application/json");
      return true;
    }
  }
  return false;
}

// Rebuilds the request as the client must have signed it, from the Host header, the path and the
// parameters, and compares the signatures. The address the client used therefore counts: another
// host name for the same server gives another signature.
bool ScoreService::signatureHolds(const httplib::Request& req) {
  // The method is fixed because the callers check POST requests alone.
  game::net::ServiceRequest expected{.url = "http://" + req.get_header_value("Host") + req.path,
                                     .method = engine::http::Method::POST,
                                     .secret = config.clientSecret};
  for (const auto& [name, value] : req.params) expected.params[name] = value;
  // The server library hands header values over percent-decoded.
  const auto signature = game::net::calcSignature(expected);
  const bool holds = signature && game::net::unescape(*signature) == req.get_header_value(game::net::SIGNATURE_HEADER.data());
  if (!holds) {
    // Locked for the counter alone, which is why callers must not hold the lock yet.
    std::lock_guard guard(lock);
    ++badSignatures;
  }
  return holds;
}

// A null result means the refusal is already written to `res`, and the route just returns. GET
// requests need a token but no signature.
const ScoreService::Player* ScoreService::playerOf(const httplib::Request& req, httplib::Response& res) {
  if (req.method == "POST" && !signatureHolds(req)) {
    refuse(res, 401, BAD_SIGNATURE_CODE, "bad signature");
    return nullptr;
  }
  std::lock_guard guard(lock);
  const auto token = tokens.find(param(req, "accessToken"));
  if (token == tokens.end() || token->second.expired) {
    ++badTokens;
    // A token found here can be refused for expiry alone; one that is not found is unknown.
    const bool expired = token != tokens.end();
    refuse(res, 401, expired ? TOKEN_EXPIRED_CODE : INVALID_TOKEN_CODE,
           expired ? "access token expired" : "invalid access token");
    return nullptr;
  }
  // The pointer outlives the lock because map entries do not move when others are added, and
  // nothing here erases a player. at() finds the player since a token is issued after its player
  // is stored.
  return &players.at(token->second.playerId);
}

// The player must already be in `players`, because the answer includes their record.
json ScoreService::issueToken(const std::string& playerId) {
  // One counter serves players, codes and tokens, so no number repeats. On a fresh service the
  // first anonymous login gets "player1", then "tok-2-player1" and "sid-2".
  const std::string token = "tok-" + std::to_string(++counter) + "-" + playerId;
  tokens[token] = Token{playerId};
  ++issued;
  return {{"accessToken", {{"token", token}}},
          {"sid", "sid-" + std::to_string(counter)},
          {"me", playerRecord(players.at(playerId))}};
}

void ScoreService::seedPlayers(const std::string& leaderboardId, int count) {
  constexpr long long STEP = 97;
  std::lock_guard guard(lock);
  for (int i = 1; i <= count; ++i) {
    const std::string id = "seeded-" + std::to_string(i);
    players[id] = {id, i % 7 == 0 ? std::string() : "player " + std::to_string(i), false, i % 5 != 0};
    // Player 10 takes place 9 and so scores 100000 - 97 * 9 = 99127, the same as player 9.
    const long long place = i % 10 == 0 ? i - 1 : i;  // an equal score: the same rank
    boards[leaderboardId].push_back({id, 100000 - STEP * place, "", "0"});
    if (i % 25 == 0) friendIds.insert(id);
  }
  seededBoard = leaderboardId;
  // The extra 1 keeps a new player from tying with a seeded one. With 100 players it gives 95149,
  // between player 50 with 95247 and player 51 with 95053.
  seededMiddle = 100000 - STEP * count / 2 - 1;
}

json ScoreService::playerRecord(const Player& player) const {
  // The client appends the size ("64x64") to the address.
  const std::string avatarUrl = player.hasAvatar ? apiBase() + "/players/" + player.id + "/avatar/" : "";
  return {{"id", player.id}, {"nickName", player.nickName}, {"logged", player.logged}, {"avatarUrl", avatarUrl}};
}

// Keeps one entry per player and board, the best one. A lower or equal score changes nothing, so
// the meta and time of the earlier score stay as well.
void ScoreService::storeScore(const std::string& leaderboardId, const std::string& playerId, long long score,
                              const std::string& meta, const std::string& time) {
  auto& board = boards[leaderboardId];
  const auto mine = std::find_if(board.begin(), board.end(), [&](const StoredScore& s) { return s.playerId == playerId; });
  if (mine == board.end()) {
    board.push_back(StoredScore{playerId, score, meta, time});
  } else if (score > mine->score) {
    *mine = StoredScore{playerId, score, meta, time};
  }
}

// Works on a copy, so the stored board keeps its order of arrival. An unknown board gives an empty
// list.
std::vector<StoredScore> ScoreService::sortedBoard(const std::string& leaderboardId, const std::string& playerId,
                                                   bool friendsOnly) const {
  const auto found = boards.find(leaderboardId);
  std::vector<StoredScore> entries;
  if (found != boards.end()) {
    std::copy_if(found->second.begin(), found->second.end(), std::back_inserter(entries), [&](const StoredScore& s) {
      return !friendsOnly || s.playerId == playerId || friendIds.contains(s.playerId);
    });
  }
  // The stable sort leaves equal scores in order of arrival. Without that, tied rows could change
  // places between two page requests.
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.score > b.score; });
  return entries;
}

// A player without a score on the board has no rank there: no places, no friends' rank. The
// friends' rank is only given to a player who has friends.
json ScoreService::ranksOf(const std::string& leaderboardId, const std::string& playerId) const {
  const auto everyone = sortedBoard(leaderboardId, playerId, false);
  const auto mine = std::find_if(everyone.begin(), everyone.end(), [&](const auto& s) { return s.playerId == playerId; });
  if (mine == everyone.end()) return {{"geo", json::array()}};
  json ranks = {{"geo", json::array({{{"rank", sharedRank(everyone, mine->score)}, {"geo", {{"title", "worldwide"}}}}})}};
  // The player's own entry is in the friends' list too, but does not count as better than itself,
  // so leading all friends gives rank 1.
  if (!friendIds.empty()) ranks["friends"] = {{"rank", sharedRank(sortedBoard(leaderboardId, playerId, true), mine->score)}};
  return ranks;
}

void ScoreService::routes() {
  using httplib::Request;
  using httplib::Response;
  using Handling = httplib::Server::HandlerResponse;
  server->set_pre_routing_handler([this](const Request& req, Response& res) {
    return misbehave(req, res) ? Handling::Handled : Handling::Unhandled;
  });
  const std::string base = "/" + config.version;

  // Avatars are public pictures: no token is asked for.
  server->Get(base + R"(/players/([^/]+)/avatar/(\d{2,3})x(\d{2,3}))", [this](const Request& req, Response& res) {
    std::lock_guard guard(lock);
    const auto found = players.find(req.matches[1]);
    if (found == players.end() || !found->second.hasAvatar) {
      refuse(res, 404, NOT_FOUND_CODE, "no such avatar");
      return;
    }
    // The pattern lets through two or three digits, and the clamp bounds the picture to be drawn:
    // 10x999 is served as 16x256.
    const int width = std::clamp(std::atoi(req.matches[2].str().c_str()), 16, 256);
    const int height = std::clamp(std::atoi(req.matches[3].str().c_str()), 16, 256);
    res.set_content(avatarPng(found->first, width, height), "image/png");
  });

  // The maker's page of other games, which the title's "more" button opens in the browser.
  server->Get(base + R"(/web/developers/([^/]+))", [](const Request& req, Response& res) {
    const std::string maker = req.matches[1];
    // The name goes into the HTML as it stands, so anything but letters and digits gets a 404.
    const bool plain = std::all_of(maker.begin(), maker.end(), [](unsigned char c) { return std::isalnum(c); });
    if (!plain) return refuse(res, 404, NOT_FOUND_CODE, "no such developer");
    res.set_content("<html><body><h1>More games by " + maker + "</h1><p>Nothing else yet.</p></body></html>",
                    "text/html");
  });

  server->Post(base + "/oauth/anonymousAccessToken", [this](const Request& req, Response& res) {
    // Checked before locking, because signatureHolds() locks when it counts a refusal.
    if (!signatureHolds(req)) return refuse(res, 401, BAD_SIGNATURE_CODE, "bad signature");
    if (param(req, "clientId") != config.clientId) return refuse(res, 400, BAD_REQUEST_CODE, "unknown client");
    std::lock_guard guard(lock);
    const std::string id = "player" + std::to_string(++counter);
    players[id] = Player{id, "Anonymous " + id, false};
    // Added without storeScore() because the id is new and cannot have an entry yet. After
    // seedPlayers() with a count of 0 the player still gets this entry, with 99999.
    if (!seededBoard.empty()) boards[seededBoard].push_back({id, seededMiddle, "", "0"});
    answer(res, 200, issueToken(id));
  });

  server->Post(base + "/oauth/accessToken", [this](const Request& req, Response& res) {
    if (!signatureHolds(req)) return refuse(res, 401, BAD_SIGNATURE_CODE, "bad signature");
    std::lock_guard guard(lock);
    const auto code = loginCodes.find(param(req, "code"));
    if (param(req, "clientId") != config.clientId || code == loginCodes.end()) {
      return refuse(res, 400, BAD_REQUEST_CODE, "unknown code");
    }
    // Erased on success, so a second exchange of the same code is refused. A request with the
    // wrong client id leaves the code usable.
    loginCodes.erase(code);
    const std::string id = "member" + std::to_string(++counter);
    players[id] = Player{id, "Member " + id, true};
    answer(res, 200, issueToken(id));
  });

  // The login page, as if the player had signed in: back to the game's loopback redirect with
  // a one-time code and the state the game sent.
  server->Get(base + "/oauth/web/authorize", [this](const Request& req, Response& res) {
    const std::string redirect = param(req, "redirectUri");
    // The state goes back unchanged for the game to match with its own request, so one without it
    // is refused, as is a redirect that does not begin with the loopback address and a port.
    if (param(req, "clientId") != config.clientId || param(req, "state").empty() ||
        !redirect.starts_with("http://127.0.0.1:")) {
      return refuse(res, 400, BAD_REQUEST_CODE, "bad authorize request");
    }
    const json data = {{"code", issueLoginCode()}, {"state", param(req, "state")}};
    // The JSON has quotes and braces in it and has to be encoded to fit in a query string.
    res.set_redirect(redirect + "?status=200&code=200004&data=" + game::net::urlEncode(data.dump()));
  });

  server->Post(base + "/oauth/logout", [this](const Request& req, Response& res) {
    if (!playerOf(req, res)) return;
    std::lock_guard guard(lock);
    // From here on the token is unknown, so using it again gives the invalid-token error and not
    // the expired one.
    tokens.erase(param(req, "accessToken"));
    answer(res, 200, {{"success", true}});
  });

  server->Get(base + R"(/players/([^/]+))", [this](const Request& req, Response& res) {
    const Player* me = playerOf(req, res);
    if (!me) return;
    std::lock_guard guard(lock);
    // The word "me" stands for the token's own player; other values are looked up as ids.
    const std::string id = req.matches[1] == "me" ? me->id : std::string(req.matches[1]);
    const auto found = players.find(id);
    if (found == players.end()) return refuse(res, 404, NOT_FOUND_CODE, "no such player");
    answer(res, 200, playerRecord(found->second));
  });

  server->Post(base + "/scores/bulk/json", [this](const Request& req, Response& res) {
    const Player* me = playerOf(req, res);
    if (!me) return;
    // With exceptions off, broken or empty text parses to a discarded value, which is no array and
    // so ends in the 400 below.
    const json records = json::parse(param(req, "body"), nullptr, false);
    if (!records.is_array()) return refuse(res, 400, BAD_REQUEST_CODE, "body is no array");
    std::lock_guard guard(lock);
    // All records are checked before the first is stored, so one bad record refuses the whole post
    // and leaves the boards as they were.
    for (const auto& record : records) {
      const auto score = record.is_object() ? wholeNumber(record.value("score", json())) : std::nullopt;
      // value() throws on anything but an object. A record that is no object has no score, so the
      // test stops before reaching it.
      if (!score || !record.value("leaderboardId", json()).is_string()) {
        return refuse(res, 400, BAD_REQUEST_CODE, "bad score record");
      }
    }
    for (const auto& record : records) {
      // The first pass has proved that both fields exist and that the score converts, so neither
      // needs a test here.
      storeScore(record["leaderboardId"], me->id, *wholeNumber(record["score"]),
                 textOf(record.value("meta", json())), textOf(record.value("time", json())));
    }
    bulks.push_back(records);
    answer(res, 200, {{"success", true}});
  });

  server->Get(base + "/scores/bests", [this](const Request& req, Response& res) {
    const Player* me = playerOf(req, res);
    if (!me) return;
    std::lock_guard guard(lock);
    json bests = json::object();
    for (const auto& [board, entries] : boards) {
      for (const auto& s : entries) {
        // A player has at most one entry on a board, so nothing is overwritten in `bests`.
        if (s.playerId == me->id) bests[board] = {{"score", s.score}, {"meta", s.meta}, {"time", s.time}};
      }
    }
    answer(res, 200, {{"bestScores", bests}});
  });

  server->Get(base + R"(/scores/([^/]+)/ranks)", [this](const Request& req, Response& res) {
    const Player* me = playerOf(req, res);
    if (!me) return;
    std::lock_guard guard(lock);
    answer(res, 200, {{"ranks", ranksOf(req.matches[1], me->id)}});
  });

  // The pattern takes a single path segment, so it does not catch /scores/bulk/json.
  server->Post(base + R"(/scores/([^/]+))", [this](const Request& req, Response& res) {
    const Player* me = playerOf(req, res);
    if (!me) return;
    // The parameter arrives as text, so digits alone are accepted; an absent or negative score
    // gets the 400.
    const auto score = wholeNumber(param(req, "score"));
    if (!score) return refuse(res, 400, BAD_REQUEST_CODE, "score is no whole number");
    std::lock_guard guard(lock);
    storeScore(req.matches[1], me->id, *score, param(req, "meta"), param(req, "time"));
    // The ranks follow the stored best score, which may be higher than the one just sent.
    answer(res, 200, {{"ranks", ranksOf(req.matches[1], me->id)}});
  });

  // Pages of PAGE_ROWS rows; the cursors are row offsets, "focus=me" starts near the player.
  // "friendsOnly" keeps the player and their friends; "sameRankScoreEq" gives equal scores one rank.
  server->Get(base + R"(/leaderboards/([^/]+))", [this](const Request& req, Response& res) {
    constexpr long long PAGE_ROWS = 20;
    const Player* me = playerOf(req, res);
    if (!me) return;
    std::lock_guard guard(lock);
    const auto entries = sortedBoard(req.matches[1], me->id, param(req, "friendsOnly") == "true");
    const bool sharedRanks = param(req, "sameRankScoreEq") == "true";
    // Builds one row from its index in the whole sorted list, so ranks do not restart on each
    // page. If the second and third entries tie, the third gets rank 2 with shared ranks and 3
    // without.
    const auto rowAt = [&](std::size_t i) {
      json player = playerRecord(players.at(entries[i].playerId));
      player["me"] = entries[i].playerId == me->id;
      const long long rank = sharedRanks ? sharedRank(entries, entries[i].score) : static_cast<long long>(i) + 1;
      return json{{"rank", rank}, {"score", {{"score", entries[i].score}}}, {"player", player}, {"me", player["me"]}};
    };
    const auto mine = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.playerId == me->id; });
    const long long size = static_cast<long long>(entries.size());
    long long offset = 0;
    // When both cursors are sent, "next" wins.
    const std::string cursor = req.has_param("next") ? param(req, "next") : param(req, "prev");
    if (!cursor.empty()) {
      // Text that is no number reads as 0, the first page. An offset past the end becomes the size
      // and gives an empty page.
      offset = std::clamp(std::atoll(cursor.c_str()), 0LL, size);
    } else if (param(req, "focus") == "me" && mine != entries.end()) {
      // Puts up to ten rows above the player: index 50 starts the page at 40, and index 4 starts
      // it at 0.
      offset = std::max(0LL, static_cast<long long>(mine - entries.begin()) - PAGE_ROWS / 2);
    }
    json list = json::array();
    for (long long i = offset; i < std::min(size, offset + PAGE_ROWS); ++i) list.push_back(rowAt(static_cast<std::size_t>(i)));
    json body = {{"leaderboard", list}};
    // With 45 entries, the page at 20 has next "40" and prev "0", while the page at 40 has no
    // next.
    if (offset + PAGE_ROWS < size) body["next"] = std::to_string(offset + PAGE_ROWS);
    if (offset > 0) body["prev"] = std::to_string(std::max(0LL, offset - PAGE_ROWS));
    // The player's own row and the best row come with every page, even when they lie outside it.
    if (mine != entries.end()) body["me"] = rowAt(static_cast<std::size_t>(mine - entries.begin()));
    if (!entries.empty()) body["first"] = rowAt(0);
    answer(res, 200, body);
  });

  server->Get(base + "/storage/" + config.gameId + "/config", [this](const Request& req, Response& res) {
    if (!playerOf(req, res)) return;
    std::lock_guard guard(lock);
    // Sends whatever setStorageConfig() stored last, or the default value from the class.
    answer(res, 200, storageConfig);
  });

  // Checks the signature and token but keeps nothing of the device token.
  server->Post(base + "/notifications/deviceTokens", [this](const Request& req, Response& res) {
    if (!playerOf(req, res)) return;
    answer(res, 200, {{"success", true}});
  });
}

}  // namespace testing_support
