/*
 * Probes watched hosts on a repeating timer and tells a listener when its host's state changes.
 * The answer comes back through answered(), which looks the watch up again by host because it may
 * be gone by then.
 */
#include "engine/http/reachability.hpp"

#include "engine/app/app.hpp"
#include "engine/http/httpClient.hpp"

namespace engine::http {

Reachability::Reachability(App& app, HttpClient& c, double intervalMs, double timeoutSec)
    : client(c), probeTimeoutSec(timeoutSec) {
  app.timers().performWithDelay(ownerId(), intervalMs, [this] { probeAll(); }, REPEAT_FOREVER);
}

void Reachability::watch(std::string host, OwnerId owner, Listener listener) {
  unwatch(host);
  auto& added = watches[host];
  added = Watch{owner, std::move(listener), std::nullopt, 0};
  probe(host, added);
}

void Reachability::unwatch(std::string_view host) {
  const auto it = watches.find(host);
  if (it == watches.end()) return;
  if (it->second.probe) client.cancel(it->second.probe);
  watches.erase(it);
}

void Reachability::probe(const std::string& host, Watch& watch) {
  if (watch.probe) return;  // the last probe has not answered yet
  watch.probe = client.probe(host, probeTimeoutSec, ownerId(), [this, host](const Response& r) {
    // A cancelled probe answers in a later tick, when watch() may have stored a new probe for this
    // host; letting it through would clear that one's id.
    if (r.error != ErrorKind::CANCELLED) answered(host, r.error == ErrorKind::NONE);
  });
}

void Reachability::probeAll() {
  std::erase_if(watches, [](const auto& entry) { return !Owner::isAlive(entry.second.owner); });
  for (auto& [host, watch] : watches) probe(host, watch);
}

void Reachability::answered(const std::string& host, bool reachable) {
  const auto it = watches.find(host);
  if (it == watches.end()) return;
  Watch& watch = it->second;
  watch.probe = 0;
  // An empty optional never equals a bool, so the first result always gets past this test.
  if (watch.reachable == reachable) return;
  watch.reachable = reachable;
  if (!Owner::isAlive(watch.owner)) return;
  const Listener listener = watch.listener;  // the listener may unwatch its host
  listener({host, reachable});
}

}  // namespace engine::http
