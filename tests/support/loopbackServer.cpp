/*
 * A small HTTP server on the loopback address that gives tests prepared answers and keeps the
 * requests it read. One thread accepts connections and starts a further thread for each, which
 * reads a request, looks up its route, records it, then answers, stays silent or resets the
 * connection. Routes, requests and the thread list are shared under one lock. Stopping works
 * through an event descriptor that is written once and never read, so it stays readable for every
 * thread that polls it.
 */
#include "support/loopbackServer.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <stdexcept>

namespace testing_support {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto READ_LIMIT = std::chrono::seconds(5);
constexpr int SILENCE_LIMIT_MS = 10000;
constexpr int ACCEPT_POLL_MS = 1000;

int boundLoopbackSocket(int& port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("loopback server: no socket");
  const int yes = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port; getsockname then reports which one it was.
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(fd);
    throw std::runtime_error("loopback server: cannot bind 127.0.0.1");
  }
  port = ntohs(address.sin_port);
  return fd;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  // The characters are taken as unsigned because tolower is undefined for negative values other
  // than EOF.
  return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) {
    return std::tolower(x) == std::tolower(y);
  });
}

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Reads what is there within the time left; false once the peer closed or time ran out.
bool readSome(int fd, std::string& into, Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  if (left.count() <= 0) return false;
  pollfd waiting{fd, POLLIN, 0};
  if (poll(&waiting, 1, static_cast<int>(left.count())) <= 0) return false;
  char buffer[4096];
  const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
  if (got <= 0) return false;
  into.append(buffer, static_cast<std::size_t>(got));
  return true;
}

bool readRequest(int fd, ReceivedRequest& request) {
  // One deadline for head and body together, so a peer that sends a byte now and then cannot
  // stretch the limit.
  const auto deadline = Clock::now() + READ_LIMIT;
  std::string data;
  std::size_t headEnd;
  while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
    if (!readSome(fd, data, deadline)) return false;
  }
  // These views point into data, so they must not be used after the body loop below appends to it.
  // What the request keeps is copied.
  const std::string_view head(data.data(), headEnd);
  const auto firstLineEnd = head.find("\r\n");
  const std::string_view requestLine = head.substr(0, firstLineEnd);
  const auto space1 = requestLine.find(' ');
  // For "GET /a?b=1 HTTP/1.1" the spaces are at 3 and 10, so the target is the 6 characters from
  // 4. Without a first space the start wraps to 0 and the check below rejects the line.
  const auto space2 = requestLine.find(' ', space1 + 1);
  if (space1 == std::string_view::npos || space2 == std::string_view::npos) return false;
  request.method = requestLine.substr(0, space1);
  request.target = requestLine.substr(space1 + 1, space2 - space1 - 1);

  std::size_t bodyLength = 0;
  std::size_t lineStart = firstLineEnd == std::string_view::npos ? head.size() : firstLineEnd + 2;
  while (lineStart < head.size()) {
    auto lineEnd = head.find("\r\n", lineStart);
    // The head was cut before its final blank line, so the last header has no line end of its own.
    if (lineEnd == std::string_view::npos) lineEnd = head.size();
    const std::string_view line = head.substr(lineStart, lineEnd - lineStart);
    if (const auto colon = line.find(':'); colon != std::string_view::npos) {
      const std::string name(trimmed(line.substr(0, colon)));
      const std::string value(trimmed(line.substr(colon + 1)));
      if (equalsIgnoringCase(name, "content-length")) bodyLength = std::stoul(value);
      request.headers.emplace_back(name, value);
    }
    lineStart = lineEnd + 2;
  }
  const std::size_t bodyStart = headEnd + 4;
  // Part of the body may have arrived with the head. Without a Content-Length the body stays
  // empty, and bytes beyond the stated length are dropped.
  while (data.size() < bodyStart + bodyLength) {
    if (!readSome(fd, data, deadline)) return false;
  }
  request.body = data.substr(bodyStart, bodyLength);
  return true;
}

std::string_view reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

void sendAll(int fd, std::string_view data) {
  while (!data.empty()) {
    // May send only a part, hence the loop. MSG_NOSIGNAL turns a closed peer into an error return,
    // where a SIGPIPE would end the test program.
    const ssize_t sent = send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (sent <= 0) return;
    data.remove_prefix(static_cast<std::size_t>(sent));
  }
}

}  // namespace

// The first match wins when a header is repeated, and a missing one reads as empty text.
std::string ReceivedRequest::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (equalsIgnoringCase(key, name)) return value;
  }
  return "";
}

LoopbackServer::LoopbackServer() {
  listener = boundLoopbackSocket(boundPort);
  stopSignal = eventfd(0, EFD_CLOEXEC);
  if (listen(listener, 16) != 0 || stopSignal < 0) {
    close(listener);
    throw std::runtime_error("loopback server: cannot listen");
  }
  // Started last, because the loop uses the listener and the stop signal at once.
  acceptor = std::thread([this] { acceptLoop(); });
}

LoopbackServer::~LoopbackServer() {
  stop();
  std::vector<std::thread> running;
  {
    const std::lock_guard guard(lock);
    // The threads are moved out and joined without the lock, since serve() takes it to find routes
    // and record requests; joining under it could block for good.
    running.swap(connections);
  }
  for (auto& thread : running) thread.join();
  // Closed only after the joins, because silent connections poll it until they end.
  close(stopSignal);
}

void LoopbackServer::stop() {
  // Only the first call does the work, so a test may stop the server early and the destructor can
  // call this again.
  if (stopped.exchange(true)) return;
  const std::uint64_t one = 1;
  [[maybe_unused]] const auto written = write(stopSignal, &one, sizeof one);
  acceptor.join();
}

void LoopbackServer::route(std::string path, Route answer) {
  const std::lock_guard guard(lock);
  routes.emplace_back(std::move(path), std::move(answer));
}

std::string LoopbackServer::host() const { return "127.0.0.1:" + std::to_string(boundPort); }

std::string LoopbackServer::url(std::string_view path) const {
  return "http://" + host() + std::string(path);
}

std::vector<ReceivedRequest> LoopbackServer::received() const {
  const std::lock_guard guard(lock);
  return requests;
}

// Binds a port and gives it up at once. It never listened, so connecting there is refused unless
// something else takes the port meanwhile.
int LoopbackServer::unusedPort() {
  int port = 0;
  close(boundLoopbackSocket(port));
  return port;
}

Route LoopbackServer::routeFor(const std::string& target) const {
  // Routes ignore the query: "/a?x=1" looks up "/a". Of two routes with the same path, the one
  // added first answers.
  const std::string path = target.substr(0, target.find('?'));
  const std::lock_guard guard(lock);
  for (const auto& [routePath, answer] : routes) {
    if (routePath == path) return answer;
  }
  return Route{404, "not found", {}, Behaviour::ANSWER};
}

void LoopbackServer::acceptLoop() {
  for (;;) {
    pollfd waiting[2] = {{listener, POLLIN, 0}, {stopSignal, POLLIN, 0}};
    // The stop signal is looked at before the listener, so a waiting connection cannot delay
    // stopping. A timed-out poll leaves both unset and goes round again.
    if (poll(waiting, 2, ACCEPT_POLL_MS) < 0 || (waiting[1].revents & POLLIN)) break;
    if (!(waiting[0].revents & POLLIN)) continue;
    const int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    const std::lock_guard guard(lock);
    connections.emplace_back([this, connection] { serve(connection); });
  }
  close(listener);
}

void LoopbackServer::serve(int connection) {
  ReceivedRequest request;
  if (readRequest(connection, request)) {
    const Route answer = routeFor(request.target);
    {
      const std::lock_guard guard(lock);
      // Recorded before the answer goes out, so a client that has its answer will find its request
      // in received().
      requests.push_back(request);
    }
    if (answer.behaviour == Behaviour::ANSWER) {
      std::string head = "HTTP/1.1 " + std::to_string(answer.status) + " " +
                         std::string(reason(answer.status)) + "\r\n";
      head += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
      head += "Connection: close\r\n";
      for (const auto& [name, value] : answer.headers) head += name + ": " + value + "\r\n";
      sendAll(connection, head + "\r\n" + answer.body);
    } else if (answer.behaviour == Behaviour::SILENT) {
      pollfd waiting{stopSignal, POLLIN, 0};
      // Holds the connection open without a word until the limit passes or the server stops,
      // whichever comes first.
      poll(&waiting, 1, SILENCE_LIMIT_MS);
    } else {
      // Closing with a zero linger time sends a reset instead of an orderly end.
      const linger reset{1, 0};
      setsockopt(connection, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    }
  }
  close(connection);
}

}  // namespace testing_support
