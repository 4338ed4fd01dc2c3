/*
 * Sends requests to a local server without an App or ticks, and checks that sendBlocking() itself
 * returns the answer or the failure.
 */
#include "engine/http/blockingRequest.hpp"

#include "support/loopbackServer.hpp"

#include <gtest/gtest.h>

namespace {

using engine::http::ErrorKind;
using engine::http::Request;
using testing_support::Route;

TEST(blockingRequest, answersOrStopsAtItsTotalTimeLimit) {
  testing_support::LoopbackServer server;
  server.route("/hello", Route{200, "hi"});
  server.route("/silent", Route{200, "", {}, testing_support::Behaviour::SILENT});

  const auto answer = engine::http::sendBlocking(Request{.url = server.url("/hello"), .timeoutSec = 5});
  EXPECT_EQ(answer.error, ErrorKind::NONE) << answer.errorMessage;
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.body, "hi");

  // The silent route never completes an answer, so only the 0.2 second limit ends this call, and
  // the status stays 0.
  const auto late = engine::http::sendBlocking(Request{.url = server.url("/silent"), .timeoutSec = 0.2});
  EXPECT_EQ(late.error, ErrorKind::TIMEOUT);
  EXPECT_EQ(late.status, 0);
}

}  // namespace
