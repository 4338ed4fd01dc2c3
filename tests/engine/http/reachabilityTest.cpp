/*
 * Drives the reachability watcher against a loopback server and keeps each report as an address
 * plus " up" or " down". Advancing the app's simulated time makes probes due, settle lets their
 * answers arrive, and the tests then compare the collected list.
 */
#include "engine/http/reachability.hpp"

#include "support/httpFixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::http::ReachabilityReport;

constexpr double INTERVAL_MS = 1000;

class Watcher : public engine::Owner {};

class ReachabilityTest : public testing_support::HttpFixture {
 protected:
  void watch(const std::string& host) {
    reachability.watch(host, watcher->ownerId(), [this](const ReachabilityReport& report) {
      reports.push_back(report.address + (report.isReachable ? " up" : " down"));
    });
  }
  // Runs until the next probe has started, then lets it answer.
  void nextInterval() {
    // The interval is rounded up to whole ticks and one more is added, so the next probe is surely
    // due: a tick of 16 ms, say, would give 63 + 1 = 64.
    app.advance(static_cast<int>(std::ceil(INTERVAL_MS / engine::TICK_MS)) + 1);
    settle();
  }

  engine::http::Reachability reachability{app, client, INTERVAL_MS, 2};
  // Members are destroyed in reverse order, so the watcher goes before the reachability object
  // that holds listeners in its name.
  std::unique_ptr<Watcher> watcher = std::make_unique<Watcher>();
  std::vector<std::string> reports;
};

TEST_F(ReachabilityTest, reportsTheFirstResultAndThenOnlyChanges) {
  const std::string host = server.host();
  watch(host);
  settle();
  EXPECT_EQ(reports, std::vector<std::string>{host + " up"});

  nextInterval();
  EXPECT_EQ(reports.size(), 1u) << "the same state again is no change";

  server.stop();
  nextInterval();
  EXPECT_EQ(reports, (std::vector<std::string>{host + " up", host + " down"}));
}

TEST_F(ReachabilityTest, aHostThatRefusesIsDownAndAMalformedOneNeverUp) {
  const std::string closed = "127.0.0.1:" + std::to_string(testing_support::LoopbackServer::unusedPort());
  watch(closed);
  watch("127.0.0.1/path@elsewhere");
  settle();
  // The two probes may finish in either order. Sorted, the malformed name comes first because '/'
  // precedes ':' in ASCII.
  std::ranges::sort(reports);
  EXPECT_EQ(reports, (std::vector<std::string>{"127.0.0.1/path@elsewhere down", closed + " down"}));
}

TEST_F(ReachabilityTest, listenersEndWithTheirOwnerOrWhenUnwatched) {
  watch(server.host());
  // The listener goes before settle has let the first probe answer, so that answer must reach
  // nobody.
  reachability.unwatch(server.host());
  settle();
  app.advance(1);
  EXPECT_TRUE(reports.empty());

  watch(server.host());
  // Destroying the owner is enough to end its listener; no unwatch is called here.
  watcher.reset();
  settle();
  EXPECT_TRUE(reports.empty());
}

}  // namespace
