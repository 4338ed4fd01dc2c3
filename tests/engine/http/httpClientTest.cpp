/*
 * Sends requests through an HttpClient to a local server and checks what the callbacks receive. A
 * request goes through two stages: the transfer, which waitForTransfers() waits for, and the
 * callback, which runs in a later tick of the App. Where the split does not matter, the tests use
 * fetch() or settle() from the fixture; those about delivery and cancelling take the stages one at
 * a time. Transport failures arrive as an ErrorKind, while an HTTP status such as 404 is an
 * ordinary answer.
 */
#include "engine/http/httpClient.hpp"

#include "engine/http/jsonBody.hpp"
#include "support/httpFixture.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace {

using engine::http::ErrorKind;
using engine::http::Method;
using engine::http::Request;
using engine::http::Response;
using testing_support::Behaviour;
using testing_support::Route;

// Adds nothing to Owner: it gives a test an owner id whose lifetime the test can end itself.
class Holder : public engine::Owner {};

class HttpClientTest : public testing_support::HttpFixture {
 protected:
  HttpClientTest() {
    server.route("/hello", Route{200, "hi there", {{"X-Kind", "greeting"}}});
    // Keeps a transfer open until its time limit, a cancel or the end of the client, so tests can
    // act while it is under way.
    server.route("/silent", Route{200, "", {}, Behaviour::SILENT});
    server.route("/reset", Route{200, "", {}, Behaviour::RESET});
  }
};

TEST_F(HttpClientTest, answersCarryStatusHeadersAndBody) {
  const Response ok = fetch(get(server.url("/hello")));
  EXPECT_EQ(ok.error, ErrorKind::NONE) << ok.errorMessage;
  EXPECT_EQ(ok.status, 200);
  EXPECT_EQ(ok.statusLine, "HTTP/1.1 200 OK");
  EXPECT_EQ(ok.body, "hi there");
  // The server sent this header as X-Kind: names are matched without regard to case.
  EXPECT_EQ(ok.header("x-kind"), "greeting");

  const Response missing = fetch(get(server.url("/nowhere")));
  EXPECT_EQ(missing.error, ErrorKind::NONE) << "an HTTP status is not a transport error";
  EXPECT_EQ(missing.status, 404);
  EXPECT_EQ(missing.body, "not found");
}

TEST_F(HttpClientTest, postSendsItsBodyAndHeaders) {
  Request request = get(server.url("/hello"));
  request.method = Method::POST;
  request.body = std::string(3000, 'b');  // large enough that curl would wait for "100 Continue"
  request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}, {"X-Empty", ""}};
  EXPECT_EQ(fetch(request).status, 200);

  const auto received = server.received();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].method, "POST");
  EXPECT_EQ(received[0].body, request.body);
  EXPECT_EQ(received[0].header("content-type"), "application/x-www-form-urlencoded");
  // An empty value here means that the client did not ask for the interim answer and sent the body
  // without waiting for it.
  EXPECT_EQ(received[0].header("expect"), "");
}

TEST_F(HttpClientTest, transportFailuresHaveTheirKind) {
  struct Case {
    std::string url;
    double timeoutSec;
    ErrorKind expected;
  };
  // Only the silent route gets a short limit. The other two have 5 seconds, so that a failure of
  // their own kind comes before a timeout could.
  const std::vector<Case> cases = {
      {server.url("/silent"), 0.2, ErrorKind::TIMEOUT},
      {server.url("/reset"), 5, ErrorKind::CONNECTION_RESET},
      // Refused at once: the error comes well before the time limit.
      {"http://127.0.0.1:" + std::to_string(testing_support::LoopbackServer::unusedPort()) + "/", 5,
       ErrorKind::CONNECTION_FAILED},
  };
  for (const auto& c : cases) {
    const Response answer = fetch(get(c.url, c.timeoutSec));
    EXPECT_EQ(answer.error, c.expected) << c.url << ": " << answer.errorMessage;
    EXPECT_FALSE(answer.errorMessage.empty()) << c.url;
  }
}

TEST_F(HttpClientTest, unsafeRequestsAreRefusedWithoutNetworkUse) {
  struct Case {
    std::string url;
    engine::http::Headers headers;
  };
  // The first three are refused for their address, the last two for a header: a line break inside
  // a value would start a header line of its own, and a colon inside a name would end the name
  // early.
  const std::vector<Case> cases = {
      {"file:///etc/passwd", {}},
      {"ftp://127.0.0.1/", {}},
      {"not a url", {}},
      {server.url("/hello"), {{"X-Bad", "a\r\nInjected: yes"}}},
      {server.url("/hello"), {{"Bad:Name", "x"}}},
  };
  for (const auto& c : cases) {
    Request request = get(c.url);
    request.headers = c.headers;
    EXPECT_EQ(fetch(request).error, ErrorKind::INVALID_REQUEST) << c.url;
  }
  // The header cases name a route that exists, so an empty list shows that they were refused
  // before sending.
  EXPECT_TRUE(server.received().empty());
}

TEST_F(HttpClientTest, aServedBodyParsesAsJsonOnlyWhenItIsJson) {
  server.route("/config", Route{200, R"({"showBanner": false})", {{"Content-Type", "application/json"}}});
  server.route("/maintenance", Route{200, "<html>Down for maintenance</html>"});
  const auto config = engine::http::parseJsonBody(fetch(get(server.url("/config"))));
  ASSERT_TRUE(config.ok()) << config.error();
  EXPECT_EQ(config->at("showBanner"), false);
  // This answer has status 200 just like /config, so a successful transfer alone must not make a
  // body count as JSON.
  EXPECT_FALSE(engine::http::parseJsonBody(fetch(get(server.url("/maintenance")))).ok());
}

TEST_F(HttpClientTest, redirectsAreFollowedOnlyToHttpAddresses) {
  // The location is relative and is resolved against the server's address. X-Old is set on this
  // answer only, to tell its headers from those of the final one.
  server.route("/moved", Route{302, "", {{"Location", "/hello"}, {"X-Old", "1"}}});
  server.route("/escape", Route{302, "", {{"Location", "file:///etc/passwd"}}});
  const Response moved = fetch(get(server.url("/moved")));
  EXPECT_EQ(moved.status, 200);
  EXPECT_EQ(moved.body, "hi there");
  EXPECT_EQ(moved.header("X-Kind"), "greeting");
  EXPECT_FALSE(moved.header("X-Old")) << "only the last answer's headers";

  // A redirect to a file address ends with the same kind of error as a direct request for one.
  EXPECT_EQ(fetch(get(server.url("/escape"))).error, ErrorKind::INVALID_REQUEST);
}

TEST_F(HttpClientTest, callbacksRunOnTheMainThreadInTheNextTick) {
  std::optional<std::thread::id> calledOn;
  engine::http::RequestId answered = 0;
  const auto id = client.send(get(server.url("/hello")), {}, [&](const Response& r) {
    calledOn = std::this_thread::get_id();
    answered = r.id;
  });
  // Waits for the transfer without running a tick, which leaves the answer ready but undelivered.
  ASSERT_TRUE(client.waitForTransfers(WAIT_LIMIT));
  EXPECT_FALSE(calledOn) << "answered, but not delivered before a tick";
  app.advance(1);
  ASSERT_TRUE(calledOn);
  EXPECT_EQ(*calledOn, std::this_thread::get_id());
  EXPECT_EQ(answered, id);
}

TEST_F(HttpClientTest, aCallbackWhoseOwnerIsGoneIsDropped) {
  auto holder = std::make_unique<Holder>();
  int calls = 0;
  const auto id = client.send(get(server.url("/hello")), holder->ownerId(),
                              [&](const Response&) { ++calls; });
  // The owner goes before any tick has run, so the callback cannot have been called yet. The
  // client was given only the owner's id and must find out at delivery that it is gone.
  holder.reset();
  settle();
  EXPECT_EQ(calls, 0);
  // Dropping the callback still finishes the request; it does not stay pending for want of an
  // owner.
  EXPECT_FALSE(client.isPending(id));
}

TEST_F(HttpClientTest, cancelCallsBackOnceWithCancelled) {
  std::vector<ErrorKind> answers;
  engine::http::RequestId answered = 0;
  const auto id = client.send(get(server.url("/silent")), {}, [&](const Response& r) {
    answers.push_back(r.error);
    answered = r.id;
  });
  EXPECT_TRUE(client.cancel(id));
  EXPECT_TRUE(answers.empty()) << "never from inside cancel()";
  // The first cancel settles the outcome, so a second one returns false even though the callback
  // has not run yet.
  EXPECT_FALSE(client.cancel(id));
  settle();  // the transfer itself was aborted, so nothing is left running
  // Further ticks would show a second callback, if the aborted transfer caused one besides the
  // cancel.
  app.advance(2);
  EXPECT_EQ(answers, std::vector{ErrorKind::CANCELLED});
  EXPECT_EQ(answered, id);
}

TEST_F(HttpClientTest, cancelAfterTheAnswerArrivedStillCallsBackOnce) {
  std::vector<ErrorKind> answers;
  const auto id = client.send(get(server.url("/hello")), {}, [&](const Response& r) {
    answers.push_back(r.error);
  });
  ASSERT_TRUE(client.waitForTransfers(WAIT_LIMIT));  // the answer waits for the tick
  // The request counts as pending until its callback runs, so cancel still succeeds here, and
  // CANCELLED takes the place of the answer that had arrived.
  EXPECT_TRUE(client.cancel(id));
  app.advance(2);
  EXPECT_EQ(answers, std::vector{ErrorKind::CANCELLED});
}

TEST_F(HttpClientTest, destroyingTheClientAbortsWithoutCallbacks) {
  auto shortLived = std::make_unique<engine::http::HttpClient>(app);
  int calls = 0;
  // One request is certain to be unfinished when the client goes; the other may already have its
  // answer waiting for a tick. Neither may call back.
  shortLived->send(get(server.url("/silent")), {}, [&](const Response&) { ++calls; });
  shortLived->send(get(server.url("/hello")), {}, [&](const Response&) { ++calls; });
  shortLived.reset();
  // The App outlives the client, so these ticks would run whatever the client had left queued
  // there.
  app.advance(2);
  EXPECT_EQ(calls, 0);
}

}  // namespace
