// A headless App, a loopback server and an HTTP client, with helpers that wait for the worker
// (bounded) and then run the tick that delivers the answers.
#pragma once

#include "engine/app/app.hpp"
#include "engine/http/httpClient.hpp"
#include "support/loopbackServer.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>

namespace testing_support {

class HttpFixture : public ::testing::Test {
 protected:
  static constexpr std::chrono::seconds WAIT_LIMIT{10};

  void settle() {
    ASSERT_TRUE(client.waitForTransfers(WAIT_LIMIT));
    app.advance(1);
  }

  engine::http::Response fetch(engine::http::Request request) {
    std::optional<engine::http::Response> answer;
    client.send(std::move(request), {}, [&](const engine::http::Response& r) { answer = r; });
    settle();
    EXPECT_TRUE(answer.has_value());
    return answer.value_or(engine::http::Response{});
  }

  static engine::http::Request get(std::string url, double timeoutSec = 5) {
    engine::http::Request request;
    request.url = std::move(url);
    request.timeoutSec = timeoutSec;
    return request;
  }

  engine::App app;
  LoopbackServer server;  // outlives the client, so that its transfers end first
  engine::http::HttpClient client{app};
};

}  // namespace testing_support
