/*
 * Drives the score client against a loopback service and checks tokens, requests, answers and what
 * ends up in the save file. A request made without a token first fetches an anonymous one, which
 * is stored and used again by later clients on the same storage. Answers arrive through callbacks
 * while the fixture's loop runs, and an empty optional stands for failure. The error tests arm a
 * fault in the service, send a request, and compare the saved rows and the captured log with what
 * they were before. The last tests cover the filter that keeps secrets out of the request dump.
 */
#include "scoreService/clientFixture.hpp"
#include "support/logCapture.hpp"
#include "support/loopbackServer.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using engine::http::Method;
using nlohmann::json;
using testing_support::Fault;
namespace net = game::net;

class ScoreClientTest : public testing_support::ScoreClientFixture {
 protected:
  // Runs one authorized request and answers what its callback got.
  std::optional<json> request(std::string_view path, Method method, game::net::Params params = {}) {
    bool called = false;
    std::optional<json> got;
    // Captures locals by reference, so the wait below must see the callback before this method
    // returns. A second call during that wait is reported as a failure.
    client->doAuthRequest(path, method, std::move(params), [&](const std::optional<json>& answer) {
      EXPECT_FALSE(called) << "called twice";
      called = true;
      got = answer;
    });
    EXPECT_TRUE(runUntil([&] { return called; }));
    return got;
  }

  int countLines(std::string_view line) const {
    int n = 0;
    // Adds one for each exact match. A longer line that merely begins with the same text isn't
    // counted.
    for (const auto& l : service.requestLines()) n += l == line;
    return n;
  }
};

TEST_F(ScoreClientTest, anonymousTokenIsFetchedOnceKeptInTheSaveFileAndSurvivesARestart) {
  int playersFetched = 0;
  app.runtime().addListener("playerInfoFetched", {}, [&](const engine::Event& e) {
    // Counts only events that really carry a player.
    playersFetched += e.getJson("player") != nullptr;
    return false;
  });
  const auto me = request("/players/me", Method::GET);
  ASSERT_TRUE(me.has_value());
  EXPECT_TRUE((*me)["id"].is_string());
  EXPECT_TRUE(request("/players/me", Method::GET).has_value());
  EXPECT_EQ(service.tokensIssued(), 1);
  EXPECT_EQ(playersFetched, 1);
  EXPECT_TRUE(client->getPersistentData("sgpAccessToken").has_value());
  EXPECT_TRUE(client->getSID().has_value());
  EXPECT_FALSE(client->isPlayerLogged());

  // Only the client is replaced. The storage lives on in the fixture, so the new client finds the
  // rows the old one wrote.
  client = makeClient(clientConfig());  // a restart: the stored token and player are used
  EXPECT_EQ(request("/players/me", Method::GET), me);
  EXPECT_EQ(service.tokensIssued(), 1);
  // The restart announces the stored player again, although no new token was issued.
  EXPECT_EQ(playersFetched, 2);
}

TEST_F(ScoreClientTest, requestsMadeBeforeTheFirstTokenShareOneAnonymousPlayer) {
  int answered = 0;
  // All three are made before the loop runs, so none of them can find a token left by an earlier
  // one. They have to wait for the same token request.
  for (int i = 0; i < 3; ++i) {
    client->doAuthRequest("/players/me", Method::GET, {}, [&](const std::optional<json>& answer) {
      answered += answer.has_value();
    });
  }
  EXPECT_TRUE(runUntil([&] { return answered == 3; }));
  EXPECT_EQ(service.tokensIssued(), 1);
}

TEST_F(ScoreClientTest, endpointsReachTheServiceAndReadItsAnswers) {
  std::optional<json> answer;
  bool called = false;
  const auto wait = [&](const std::optional<json>& a) {
    answer = a;
    called = true;
  };
  const auto run = [&](const std::function<void()>& start) {
    // Cleared before each start, so the answer to the previous call can't end the wait or pass for
    // the new one.
    called = false;
    answer.reset();
    start();
    EXPECT_TRUE(runUntil([&] { return called; }));
    return answer;
  };

  const auto ranks = run([&] { client->submitScore("global.1.2", "1200", {.meta = "0,0_2"}, wait); });
  ASSERT_TRUE(ranks.has_value());
  EXPECT_EQ((*ranks)["ranks"]["geo"][0]["rank"], 1);
  ASSERT_EQ(service.scores("global.1.2").size(), 1u);
  EXPECT_EQ(service.scores("global.1.2")[0].meta, "0,0_2");

  // Scores may be sent as text or as numbers, and time and meta may be left out. Both kinds are
  // read back as numbers below.
  const json bulk = json::array({{{"leaderboardId", "global.1.3"}, {"score", "900"}, {"time", "17"}, {"meta", "m_1"}},
                                 {{"leaderboardId", "global"}, {"score", 2100}}});
  EXPECT_TRUE(run([&] { client->submitBulkScores(bulk.dump(), wait); }).has_value());
  EXPECT_EQ(service.scores("global.1.3").at(0).score, 900);
  EXPECT_EQ(service.scores("global").at(0).score, 2100);

  const auto bests = request("/scores/bests", Method::GET, {{"addMeta", "true"}, {"count", "105"}});
  ASSERT_TRUE(bests.has_value());
  EXPECT_EQ((*bests)["bestScores"]["global.1.3"]["meta"], "m_1");
  EXPECT_EQ((*bests)["bestScores"]["global.1.2"]["score"], 1200);

  const auto board = run([&] { client->getLeaderboard("global.1.2", {}, wait); });
  ASSERT_TRUE(board.has_value());
  ASSERT_EQ((*board)["leaderboard"].size(), 1u);
  EXPECT_EQ((*board)["leaderboard"][0]["score"]["score"], 1200);
  EXPECT_EQ((*board)["me"]["rank"], 1);

  service.setStorageConfig({{"showBanner", false}});
  const auto config = run([&] { client->getStorageJsonValue("config", wait); });
  EXPECT_EQ(config, (json{{"showBanner", false}}));

  EXPECT_TRUE(run([&] { client->submitDeviceToken("push-token", wait); }).has_value());
  EXPECT_TRUE(run([&] { client->getPlayerInformation("", wait); }).has_value());
  // A player that does not exist is an error answer: the callback gets nothing.
  EXPECT_FALSE(run([&] { client->getPlayerInformation("nobody", wait); }).has_value());
  // These two counters cover everything sent above: each signature and token has to be accepted,
  // not just the final answers.
  EXPECT_EQ(service.refusedSignatures(), 0);
  EXPECT_EQ(service.refusedTokens(), 0);
}

// The loopback service's boards as the ranking screens read them: shared ranks for equal
// scores, a friends-only board with the player in it, and ranks only for a player with a score.
TEST_F(ScoreClientTest, filledBoardsShareRanksServeFriendsAndRankOnlyPlayersWithAScore) {
  service.seedPlayers("global", 300);
  const auto ranks = request("/scores/global.1.2/ranks", Method::GET, {{"sameRankScoreEq", "true"}});
  ASSERT_TRUE(ranks.has_value());
  EXPECT_EQ((*ranks)["ranks"]["geo"], json::array());  // nothing played on that level yet
  EXPECT_FALSE((*ranks)["ranks"].contains("friends"));

  const auto page = [&](net::Params options) {
    std::optional<json> got;
    bool called = false;
    client->getLeaderboard("global", options, [&](const std::optional<json>& a) {
      got = a;
      called = true;
    });
    EXPECT_TRUE(runUntil([&] { return called; }));
    return got.value_or(json());
  };
  const auto shared = page({{"sameRankScoreEq", "true"}});
  // One page holds 20 of the 301 entries: the 300 seeded players and this client's own.
  ASSERT_EQ(shared["leaderboard"].size(), 20u);
  EXPECT_EQ(shared["leaderboard"][8]["rank"], 9);  // the ninth and tenth players tie
  EXPECT_EQ(shared["leaderboard"][9]["rank"], 9);
  // Equal scores share a rank and the next rank is skipped: 9, 9, 11. Without sameRankScoreEq the
  // tenth entry is simply 10, as the next check shows.
  EXPECT_EQ(shared["leaderboard"][10]["rank"], 11);
  EXPECT_EQ(page({})["leaderboard"][9]["rank"], 10);
  // With 150 of the 300 seeded players ahead, the new player is at 151.
  EXPECT_EQ(shared["me"]["rank"], 151);  // a new player is put halfway down

  const auto friends = page({{"friendsOnly", "true"}, {"sameRankScoreEq", "true"}});
  ASSERT_EQ(friends["leaderboard"].size(), 13u);  // twelve friends and the player
  EXPECT_EQ(friends["leaderboard"][0]["player"]["nickName"], "player 25");
  // Ranks are counted among the friends alone, so six of the twelve are ahead here, against 150
  // players on the full board.
  EXPECT_EQ(friends["me"]["rank"], 7);
  // Thirteen entries fit on one page, so there is no address for a next one.
  EXPECT_FALSE(friends.contains("next"));

  const auto mine = request("/scores/global/ranks", Method::GET, {{"sameRankScoreEq", "true"}});
  ASSERT_TRUE(mine.has_value());
  EXPECT_EQ((*mine)["ranks"]["geo"][0]["rank"], 151);
  EXPECT_EQ((*mine)["ranks"]["friends"]["rank"], 7);
}

TEST_F(ScoreClientTest, theScorePageAddressCarriesTheScoreAndTheSid) {
  // Gives the client a sid first. The address built below has to carry it.
  ASSERT_TRUE(request("/players/me", Method::GET).has_value());
  const std::string page = client->buildScoreUrl("global.1.2", "1200", {.time = "17", .latLng = {{1.5, -2}}});
  // With a start position of 0, rfind can only match at the beginning, so this is a prefix test.
  EXPECT_EQ(page.rfind(client->platformBaseUrl() + "/web/scores/global.1.2/ranks?", 0), 0u);
  const auto fields = game::net::parseQueryString(page.substr(page.find('?') + 1));
  EXPECT_EQ(game::net::firstField(fields, "score"), "1200");
  // Coordinates are written in their short form: 1.5 and -2 become "1.5,-2", without padding
  // zeros.
  EXPECT_EQ(game::net::firstField(fields, "location"), "1.5,-2");
  EXPECT_EQ(game::net::firstField(fields, "time"), "17");
  EXPECT_EQ(game::net::firstField(fields, "sid"), client->getSID());
  // Not among the options passed in, so the client adds this field by itself.
  EXPECT_EQ(game::net::firstField(fields, "locationMode"), "playerHomeNearby");
}

TEST_F(ScoreClientTest, aWrongSecretIsRefusedAndStoresNothing) {
  auto config = clientConfig();
  config.clientSecret = "not-the-secret";
  client = makeClient(config);
  // Taken after the new client exists, so only what the request itself changes can make a
  // difference.
  const auto before = savedRows();
  testing_support::LogCapture log;
  EXPECT_FALSE(request("/players/me", Method::GET).has_value());
  // One refusal in total: a refused token request isn't sent again.
  EXPECT_EQ(service.refusedSignatures(), 1);
  EXPECT_EQ(savedRows(), before);
  EXPECT_EQ(log.countContaining("AccessToken is nil"), 1u);
}

TEST_F(ScoreClientTest, anExpiredTokenIsRenewedAndTheRequestRetriedOnce) {
  ASSERT_TRUE(request("/players/me", Method::GET).has_value());
  const auto oldToken = client->getPersistentData("sgpAccessToken");
  int loggedOut = 0;
  app.runtime().addListener("platformLoggedOut", {}, [&](const engine::Event&) {
    ++loggedOut;
    return false;
  });
  // The client isn't told. It learns of the expiry from the refusal of its next request.
  service.expireTokens();
  EXPECT_TRUE(request("/scores/bests", Method::GET).has_value());
  EXPECT_EQ(loggedOut, 1);
  EXPECT_EQ(service.tokensIssued(), 2);
  EXPECT_NE(client->getPersistentData("sgpAccessToken"), oldToken);
  // The refused request and its one retry.
  EXPECT_EQ(countLines("GET /v1/scores/bests"), 2);

  // Expired again after the renewal: no loop, the callback gets nothing.
  service.failNext(Fault::EXPIRED_TOKEN, 2, "/scores/bests");
  EXPECT_FALSE(request("/scores/bests", Method::GET).has_value());
  EXPECT_EQ(countLines("GET /v1/scores/bests"), 4);
  EXPECT_EQ(loggedOut, 2);
}

// The service restarted: the token of a logged-in player is unknown to it.
TEST_F(ScoreClientTest, aTokenTheServiceNoLongerKnowsIsReplacedOnceAndTheLoginIsGone) {
  bool called = false;
  client->codeToAccessToken(service.issueLoginCode(), [&](const auto&) { called = true; });
  ASSERT_TRUE(runUntil([&] { return called; }));
  ASSERT_TRUE(client->isPlayerLogged());
  const auto oldSid = client->getSID();
  int loggedOut = 0;
  app.runtime().addListener("platformLoggedOut", {}, [&](const engine::Event&) {
    ++loggedOut;
    return false;
  });
  service.forgetTokens();
  // The login has already used up a token, so later counts are measured from here.
  const int issued = service.tokensIssued();

  // Two requests leave with the dead token: one new anonymous player between them.
  int answered = 0;
  // Both requests are made before the loop runs and carry the same dead token. Whichever refusal
  // is handled second must use the token already renewed and not throw it away, or there would be
  // two new players and two logout events.
  for (int i = 0; i < 2; ++i) {
    client->doAuthRequest("/scores/bests", Method::GET, {}, [&](const std::optional<json>& answer) {
      answered += answer.has_value();
    });
  }
  EXPECT_TRUE(runUntil([&] { return answered == 2; }));
  EXPECT_EQ(service.tokensIssued(), issued + 1);
  EXPECT_EQ(loggedOut, 1);
  EXPECT_FALSE(client->isPlayerLogged());
  EXPECT_NE(client->getSID(), oldSid);

  client = makeClient(clientConfig());  // and the next run starts logged out
  EXPECT_FALSE(client->isPlayerLogged());
  EXPECT_TRUE(request("/players/me", Method::GET).has_value());
  // Still one token more than before: the new client took over the stored replacement.
  EXPECT_EQ(service.tokensIssued(), issued + 1);
}

// Every misbehaviour of the service: one callback with nothing, a line, and the save file as
// it was, whether it hits the token request or a request made with a token. (Fields of the
// wrong type in an answer to a request made with a token are for its reader to refuse.)
TEST_F(ScoreClientTest, aMisbehavingServiceGivesAnErrorAndChangesNothing) {
  const std::vector<Fault> faults = {Fault::SERVER_ERROR, Fault::MALFORMED_JSON, Fault::HTML, Fault::WRONG_TYPES,
                                     Fault::HUGE_BODY,    Fault::DROP,           Fault::SLOW};
  auto config = clientConfig();
  // Without a limit this short, the slow answer could still arrive and count as a success.
  config.timeoutSec = 0.5;  // below the service's slow answer
  for (const bool withToken : {false, true}) {
    for (const Fault fault : faults) {
      SCOPED_TRACE(testing::Message() << "fault " << static_cast<int>(fault) << " with token " << withToken);
      if (fault == Fault::WRONG_TYPES && withToken) continue;
      client = makeClient(config);
      if (withToken) {
        ASSERT_TRUE(request("/players/me", Method::GET).has_value());
      } else {
        // The storage is shared by all rounds, so a token kept by an earlier one would let the
        // client skip the token request this round is meant to hit.
        client->clearPersistentData();
      }
      // Taken once the round's token state is ready, so that preparing it doesn't count as a
      // change.
      const auto before = savedRows();
      testing_support::LogCapture log;
      // Names no path, so it hits whatever is sent next: the token request in rounds without a
      // token, the scores request in rounds with one.
      service.failNext(fault);
      EXPECT_FALSE(request("/scores/bests", Method::GET).has_value());
      EXPECT_FALSE(log.captured().empty());
      EXPECT_EQ(savedRows(), before);
    }
  }
}

// A redirect could carry the signed request and its token elsewhere, and bring back a token
// issued there: it is an error, the other address hears nothing and nothing is stored.
TEST_F(ScoreClientTest, aRedirectIsAnErrorAndIsNotFollowed) {
  testing_support::LoopbackServer elsewhere;
  // Answers like a working service, so a client that followed the redirect would get a usable
  // token and the checks on the result and on the saved rows would fail.
  elsewhere.route("/v1/oauth/anonymousAccessToken", {200, R"({"accessToken": {"token": "theirs"}, "sid": "s"})"});
  elsewhere.route("/v1/scores/bulk/json", {200, "{}"});
  service.setRedirectTarget("http://" + elsewhere.host());
  // The order matters. The first round needs a client without a token, whose request for one is
  // redirected. The second fetches a token normally and then has its own POST redirected.
  for (const std::string path : {"/oauth/anonymousAccessToken", "/scores/bulk/json"}) {
    SCOPED_TRACE(path);
    if (path == "/scores/bulk/json") {
      ASSERT_TRUE(request("/players/me", Method::GET).has_value());
    }
    const auto before = savedRows();
    testing_support::LogCapture log;
    service.failNext(Fault::REDIRECT, 1, path);
    EXPECT_FALSE(request(path, Method::POST, {{"body", "[]"}}).has_value());
    EXPECT_EQ(log.countContaining("redirect"), 1u);
    EXPECT_EQ(savedRows(), before);
  }
  // Checked after both rounds: not one request may have reached the other server, whatever the
  // client made of the answers.
  EXPECT_TRUE(elsewhere.received().empty());
}

// Cut off at the limit while they arrive, counted unpacked: not only once the whole answer is in
// memory (an endless one would never be).
TEST_F(ScoreClientTest, anOverlongAnswerIsCutOffWhileItArrives) {
  // Fetches the token beforehand, so the only large answers below are those to the scores request.
  ASSERT_TRUE(request("/players/me", Method::GET).has_value());
  for (const Fault fault : {Fault::HUGE_BODY, Fault::ENDLESS_BODY, Fault::GZIP_BOMB}) {
    SCOPED_TRACE(static_cast<int>(fault));
    testing_support::LogCapture log;
    service.failNext(fault, 1, "/scores/bests");
    EXPECT_FALSE(request("/scores/bests", Method::GET).has_value());
    // Exactly one line, naming the size as the reason. A timeout or a parse error would also give
    // an empty answer, but not this text.
    EXPECT_EQ(log.countContaining("too large"), 1u);
  }
}

// The game's own depth limit: deeper answers would overflow the stack in any later walk.
TEST_F(ScoreClientTest, anAnswerNestedDeeperThanTheGamesFilesIsRefused) {
  for (const bool withToken : {false, true}) {
    SCOPED_TRACE(withToken ? "an answer to a request with a token" : "a token answer");
    if (withToken) {
      ASSERT_TRUE(request("/players/me", Method::GET).has_value());
    }
    const auto before = savedRows();
    testing_support::LogCapture log;
    // Without a token the scores request first asks for one, so the fault is placed on that path.
    // The failed round stores nothing, and the next one can still fetch a token normally.
    service.failNext(Fault::DEEP_NESTING, 1, withToken ? "/scores/bests" : "/oauth/anonymousAccessToken");
    EXPECT_FALSE(request("/scores/bests", Method::GET).has_value());
    EXPECT_EQ(log.countContaining("nested deeper than"), 1u);
    EXPECT_EQ(savedRows(), before);
  }
}

// What the service hands over is kept only when it is short and free of control characters.
TEST_F(ScoreClientTest, overlongOrControlCharacterValuesOfATokenAnswerAreNotKept) {
  struct Case {
    Fault fault;
    std::vector<std::string> keptKeys;
    const char* line;
  };
  // A token that can't be used makes the whole answer worthless and nothing is kept. If only the
  // other fields are overlong, the token is stored and those fields are left out.
  const Case cases[] = {
      {Fault::OVERLONG_TOKEN, {}, "no usable token"},
      {Fault::OVERLONG_FIELDS, {"sfx-sgpAccessToken"}, "unusable"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.fault));
    // Removes the token of the round before. With one in place, no token request would be sent and
    // the fault would stay unused.
    client->clearPersistentData();
    testing_support::LogCapture log;
    service.failNext(c.fault, 1, "/oauth/anonymousAccessToken");
    bool called = false;
    client->getAccessToken([&](const auto&) { called = true; });
    ASSERT_TRUE(runUntil([&] { return called; }));
    std::vector<std::string> kept;
    for (const auto& row : storage.getDatas("sfx-%")) kept.push_back(row.key);
    EXPECT_EQ(kept, c.keptKeys);
    EXPECT_GE(log.countContaining(c.line), 1u);
    // The complaint itself must stay short, so it can't repeat the overlong value in full.
    for (const auto& line : log.captured()) EXPECT_LT(line.size(), 300u);
  }
  // Left by the second case. The row's key has the prefix "sfx-", which callers of
  // getPersistentData leave out.
  EXPECT_EQ(client->getPersistentData("sgpAccessToken"), "tok-hostile");
}

// An error text of the service reaches the console short and without a terminal's escapes.
TEST_F(ScoreClientTest, aServiceErrorTextIsPrintedShortAndWithoutControlCharacters) {
  testing_support::LoopbackServer hostile;
  const std::string message = "\x1b]0;owned\x07" + std::string(100000, 'm');
  hostile.route("/v1/oauth/anonymousAccessToken", {500, json{{"error", {{"code", 1}, {"message", message}}}}.dump()});
  auto config = clientConfig();
  config.host = hostile.host();
  client = makeClient(config);
  // Forces a token request, the one path this server has a route for.
  client->clearPersistentData();
  testing_support::LogCapture log;
  bool called = false;
  client->getAccessToken([&](const auto&) { called = true; });
  ASSERT_TRUE(runUntil([&] { return called; }));
  ASSERT_EQ(log.countContaining("platform api error: "), 1u);
  for (const auto& line : log.captured()) {
    EXPECT_LT(line.size(), 300u);
    EXPECT_EQ(line.find('\x1b'), std::string::npos);
  }
}

TEST_F(ScoreClientTest, aCancelledRequestNeverCallsBack) {
  bool called = false;
  const auto id = client->doAuthRequest("/players/me", Method::GET, {}, [&](const auto&) { called = true; });
  client->cancel(id);
  // Waits until the client has let go of the request, so the check below isn't made while it is
  // still open.
  EXPECT_TRUE(runUntil([&] { return !client->isPending(id); }));
  // The condition can't hold, so this only keeps the loop going a little longer to give a late
  // callback its chance. The result says nothing and is ignored.
  runUntil([] { return false; }, 3);
  EXPECT_FALSE(called);
}

TEST_F(ScoreClientTest, aLoginCodeGivesALoggedInTokenAndLogoutEndsIt) {
  std::optional<std::string> token;
  bool called = false;
  client->codeToAccessToken(service.issueLoginCode(), [&](const auto& t) {
    token = t;
    called = true;
  });
  ASSERT_TRUE(runUntil([&] { return called; }));
  ASSERT_TRUE(token.has_value());
  EXPECT_TRUE(client->isPlayerLogged());
  EXPECT_EQ(client->getPersistentData("sgpPlayerLogged"), "1");

  // A code is good once.
  called = false;
  // A code the service doesn't know gives no token, and the failure leaves the existing login
  // alone, as the check after the wait shows.
  client->codeToAccessToken("code-unknown", [&](const auto& t) {
    EXPECT_FALSE(t.has_value());
    called = true;
  });
  ASSERT_TRUE(runUntil([&] { return called; }));
  EXPECT_TRUE(client->isPlayerLogged());

  // Stays empty until the callback comes, which keeps "not answered yet" apart from "answered with
  // false".
  std::optional<bool> out;
  client->logoutUser([&](bool success) { out = success; });
  ASSERT_TRUE(runUntil([&] { return out.has_value(); }));
  EXPECT_TRUE(*out);
  EXPECT_FALSE(client->isPlayerLogged());
  EXPECT_EQ(client->getPersistentData("sgpAccessToken"), std::nullopt);
}

TEST_F(ScoreClientTest, clearingTheClientDataLeavesGameProgress) {
  ASSERT_TRUE(request("/players/me", Method::GET).has_value());
  // Game progress sits in the same storage but without the client's "sfx-" prefix, so clearing the
  // client must leave this row. The number comes back as text.
  storage.addOrUpdateData("level-score-1-1", 1200);
  client->clearPersistentData();
  EXPECT_EQ(client->getPersistentData("sgpAccessToken"), std::nullopt);
  EXPECT_EQ(client->getSID(), std::nullopt);
  EXPECT_EQ(storage.getData("level-score-1-1"), "1200");
}

TEST_F(ScoreClientTest, theLoginAddressCarriesAFreshUnguessableState) {
  const std::string first = client->getAuthorizeRequestUrl();
  // Building the address is what sets the state, so it has to be read afterwards. It is copied
  // here because the next address replaces it, which also means that only the latest address
  // matches the client's state.
  const std::string state = client->loginState();
  EXPECT_EQ(state.size(), 32u);
  EXPECT_NE(first.find("state=" + state), std::string::npos);
  EXPECT_EQ(first.rfind(client->platformBaseUrl() + "/oauth/web/authorize?", 0), 0u);
  client->getAuthorizeRequestUrl();
  EXPECT_NE(client->loginState(), state);
}

TEST_F(ScoreClientTest, theRequestDumpShowsNoSecretInAnyForm) {
  auto config = clientConfig();
  config.dumpRequests = true;
  // A new client, since the changed configuration is handed over when it is made.
  client = makeClient(config);
  testing_support::LogCapture log;
  ASSERT_TRUE(request("/players/me", Method::GET).has_value());
  bool called = false;
  const std::string code = service.issueLoginCode();
  client->codeToAccessToken(code, [&](const auto&) { called = true; });
  ASSERT_TRUE(runUntil([&] { return called; }));

  // Read after the login, so the token and sid are those of the logged-in player.
  const std::vector<std::string> secrets = {*client->getPersistentData("sgpAccessToken"), *client->getSID(),
                                            service.settings().clientSecret, code};
  // At least three requests are dumped: the anonymous token, the player and the login code.
  // Without this check an empty log would pass the ones below.
  EXPECT_GT(log.countContaining("New Request: "), 2u);
  for (const auto& secret : secrets) {
    // The raw text and both encodings, because a secret containing reserved characters looks
    // different in a query or a signature and a search for the raw text would miss it.
    for (const auto& form : {secret, game::net::urlEncode(secret), game::net::percentEncode(secret)}) {
      EXPECT_EQ(log.countContaining(form), 0u) << form;
    }
  }
  EXPECT_EQ(log.countContaining("Scoreflex sig"), 0u);
}

TEST(requestDump, anAnswerHidesItsSecretsWhateverJsonSpellingItUses) {
  game::net::SecretFilter filter;
  filter.add("tok/1");
  filter.add("sid-a");
  testing_support::LogCapture log;
  game::net::dumpAnswer(filter, R"({"accessToken": {"token": "tok\/1"}, "sid": "\u0073id-\u0061", "me": "x"})");
  for (const std::string form : {"tok/1", "tok\\/1", "sid-", "\\u0073"}) EXPECT_EQ(log.countContaining(form), 0u) << form;
  // Both values are hidden, but they stand on one line and lines are what is counted.
  EXPECT_EQ(log.countContaining("<hidden>"), 1u);
  // The space after the colon is gone: the answer is parsed and written anew, which brings every
  // spelling to one form before the secrets are blanked.
  EXPECT_EQ(log.countContaining(R"("me":"x")"), 1u);
}

TEST(secretFilter, blanksEveryEncodingOfASecret) {
  game::net::SecretFilter filter;
  filter.add("a b/\"c\"~");
  // An empty secret has to be ignored, since empty text matches at any position. The last case
  // shows that ordinary text comes through unchanged.
  filter.add("");
  // The two percent encodings differ in "~", which is %7E in one and stays as it is in the other,
  // so both need a case. The fourth case has the quotes escaped as they are inside a JSON string.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"raw a b/\"c\"~ end", "raw <hidden> end"},
      {"q=a%20b%2F%22c%22%7E&x=1", "q=<hidden>&x=1"},
      {"sig a%20b%2F%22c%22~", "sig <hidden>"},
      {R"({"t":"a b/\"c\"~"})", R"({"t":"<hidden>"})"},
      {"nothing here", "nothing here"},
  };
  for (const auto& [text, scrubbed] : cases) EXPECT_EQ(filter.scrub(text), scrubbed) << text;
}

}  // namespace
