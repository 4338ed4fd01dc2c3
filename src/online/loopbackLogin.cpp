/*
 * Receives the answer of a browser login on a small HTTP listener. listen opens the socket and
 * starts two timers, one that polls and one that ends the wait; openAuthorizePage hands the
 * browser a local page. Each poll accepts new clients, lets serve read and answer them, and passes
 * the first callback with the right state to WebCallback. The destructor, the deadline, a failed
 * listen and a finished login all end in stop. Sockets do not block, so a half-read request is
 * kept in its Connection between polls.
 */
#include "online/loopbackLogin.hpp"

#include "engine/app/app.hpp"
#include "engine/core/log.hpp"
#include "engine/files/folders.hpp"
#include "engine/json/jsonFile.hpp"
#include "online/networkUtils.hpp"
#include "online/scoreClient.hpp"
#include "online/webCallback.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace game {
namespace {

// At 50 ms a poll, the 100 polls below give a slow client about five seconds.
constexpr double POLL_MS = 50;
constexpr int MAX_POLLS = 100;  // a client that sends no whole request in that time is dropped
constexpr std::size_t MAX_REQUEST_BYTES = 8192;
constexpr std::string_view CALLBACK_PATH = "/web/callback";
constexpr std::string_view LOGIN_VIEW = "login";

bool setNonBlocking(int socket) {
  const int flags = fcntl(socket, F_GETFL, 0);
  return flags >= 0 && fcntl(socket, F_SETFL, flags | O_NONBLOCK) == 0;
}

// The address is placed inside double-quoted attributes, so a quote in it must not end the
// attribute early; a=1&b=2 becomes a=1&amp;b=2.
std::string htmlAttribute(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

// Created afresh, never through a link, readable by this user alone.
bool writePrivateFile(const std::filesystem::path& file, std::string_view content) {
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
  // O_EXCL makes the open fail if the name exists again after the removal. The mode 0600 applies
  // only to a file created here; an existing one would keep its own mode.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  std::size_t done = 0;
  // write may take only part of the text, so each round resumes after the bytes already done, and
  // an interrupted call is repeated.
  while (done < content.size()) {
    const auto wrote = ::write(fd, content.data() + done, content.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) break;
    done += static_cast<std::size_t>(wrote);
  }
  return ::close(fd) == 0 && done == content.size();
}

}  // namespace

LoopbackLogin::LoopbackLogin(engine::App& app, ScoreClient& client, WebCallback& callback,
                             engine::system::Launcher launch)
    : app(app), client(client), callback(callback), launch(std::move(launch)) {}

LoopbackLogin::~LoopbackLogin() { stop(); }

std::string LoopbackLogin::redirectUri() const {
  return "http://127.0.0.1:" + std::to_string(port) + std::string(CALLBACK_PATH);
}

bool LoopbackLogin::listen() {
  // An open listener keeps its socket, port and poll timer; only the deadline and the login query
  // below are renewed.
  if (listener < 0) {
    listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // sin_port stays 0, so bind picks a free port, and getsockname writes the chosen one back into
    // this structure.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 4) != 0 || !setNonBlocking(listener) ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      engine::log::error("login: no loopback port to hear the login's answer ({})", std::strerror(errno));
      stop();
      return false;
    }
    port = ntohs(address.sin_port);
    polling = app.timers().performWithDelay(ownerId(), POLL_MS, [this] { poll(); }, engine::REPEAT_FOREVER);
  }
  app.timers().cancel(deadline);
  deadline = app.timers().performWithDelay(ownerId(), LOGIN_LISTEN_MS, [this] { stop(); });
  callback.setLoginQuery("redirectUri=" + net::urlEncode(redirectUri()));
  return true;
}

bool LoopbackLogin::openAuthorizePage(const std::string& url) {
  const auto folder = engine::files::temporaryFolder();
  if (!folder) {
    engine::log::error("login: no folder for the login page ({})", folder.error());
    return false;
  }
  removePage();
  const std::filesystem::path file = *folder / LOGIN_PAGE_NAME;
  const std::string address = htmlAttribute(url);
  const std::string content = "<!DOCTYPE html><html><head><meta http-equiv=\"refresh\" content=\"0;url=" + address +
                              "\"></head><body><p><a href=\"" + address + "\">Log in</a></p></body></html>";
  if (!writePrivateFile(file, content)) {
    engine::log::error("login: the login page cannot be written ({})", std::strerror(errno));
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    return false;
  }
  // Remembered only once fully written. From here stop or the next openAuthorizePage deletes it,
  // also when the launch below fails.
  page = file;
  return launch({"xdg-open", file.string()});
}

void LoopbackLogin::removePage() {
  if (page.empty()) return;
  std::error_code ignored;
  std::filesystem::remove(page, ignored);
  page.clear();
}

// May run at any stage, even after a half-opened listen: an empty page path and a listener of -1
// are skipped. Setting listener back to -1 lets the next listen open a new socket, and clearing
// finished lets that login's callback be read.
void LoopbackLogin::stop() {
  removePage();
  finished = false;
  app.timers().cancel(polling);
  app.timers().cancel(deadline);
  for (auto& connection : connections) close(connection.socket);
  connections.clear();
  if (listener >= 0) close(listener);
  listener = -1;
}

void LoopbackLogin::poll() {
  for (int accepted = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC); accepted >= 0;
       accepted = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC)) {
    connections.push_back(Connection{accepted});
  }
  // serve never closes its socket. Its true result makes this predicate close the socket and drop
  // the entry together, so no descriptor is closed twice.
  std::erase_if(connections, [this](Connection& connection) {
    const bool done = serve(connection);
    if (done) close(connection.socket);
    return done;
  });
  if (finished) stop();
}

// Expects the query field "data" to hold a JSON object whose text member "state" equals the
// pending one. With the state abc, ?data=%7B%22state%22%3A%22abc%22%7D decodes to {"state":"abc"}
// and matches. No pending login, no query or a state that is not text gives false.
bool LoopbackLogin::isThisLogin(std::string_view target) const {
  const auto state = callback.pendingLoginState();
  const auto question = target.find('?');
  if (!state || question == std::string_view::npos) return false;
  const auto fields = net::parseQueryString(target.substr(question + 1));
  const auto data = engine::json::parse(net::firstField(fields, "data").value_or(""), "the login's callback");
  if (!data || !data->is_object()) return false;
  const auto sent = data->find("state");
  return sent != data->end() && sent->is_string() && sent->get_ref<const std::string&>() == *state;
}

bool LoopbackLogin::serve(Connection& connection) {
  char buffer[1024];
  for (;;) {
    // Reads until the socket is empty. The size is tested after each chunk of up to 1024 bytes, so
    // a request never holds more than 9216.
    const auto got = recv(connection.socket, buffer, sizeof buffer, 0);
    if (got > 0) {
      connection.request.append(buffer, static_cast<std::size_t>(got));
      if (connection.request.size() > MAX_REQUEST_BYTES) return true;
      continue;
    }
    // EAGAIN only means nothing more for now; an end of stream or another error drops the client
    // without an answer.
    if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) return true;
    break;
  }
  // The blank line ends the headers. Until it arrives the connection is kept for the next poll,
  // and the 101st poll without it drops the client.
  if (connection.request.find("\r\n\r\n") == std::string::npos) return ++connection.polls > MAX_POLLS;
  // "GET /web/callback?... HTTP/1.1"
  const auto& text = connection.request;
  // In "GET /web/callback?data=x HTTP/1.1" the spaces are at 3 and 24, so the target is the 20
  // characters between them. With fewer than two spaces it is empty and matches no callback.
  const auto targetStart = text.find(' ');
  const auto targetEnd = targetStart == std::string::npos ? std::string::npos : text.find(' ', targetStart + 1);
  const std::string target = targetEnd == std::string::npos ? "" : text.substr(targetStart + 1, targetEnd - targetStart - 1);
  const bool isCallback = text.starts_with("GET ") && (target == CALLBACK_PATH || target.starts_with(std::string(CALLBACK_PATH) + "?"));
  // Finished or failed, the login ends with the first callback that carries its state.
  const bool accepted = isCallback && !finished && isThisLogin(target);
  if (isCallback && !accepted) engine::log::warn("login: a callback without this login's state was refused");
  answer(connection.socket, accepted);
  if (!accepted) return true;
  // Only a flag is set here: poll is still walking the connections, and stop would clear that
  // vector under it.
  finished = true;
  // The request line holds just a path and query, so the platform's base address goes before it to
  // form a full address.
  callback.handleRedirection(client.platformBaseUrl() + target, LOGIN_VIEW);
  return true;
}

void LoopbackLogin::answer(int socket, bool found) {
  const std::string_view page = found ? "<!DOCTYPE html><html><body><p>You can go back to Quorzel.</p></body></html>"
                                      : "<!DOCTYPE html><html><body><p>Not found.</p></body></html>";
  // Content-Length counts the page's bytes alone. MSG_NOSIGNAL below keeps a browser that has
  // already hung up from raising SIGPIPE, which by default ends the process.
  const std::string reply = std::string(found ? "HTTP/1.1 200 OK" : "HTTP/1.1 404 Not Found") +
                            "\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\nContent-Length: " +
                            std::to_string(page.size()) + "\r\n\r\n" + std::string(page);
  // A few hundred bytes into a fresh socket's buffer: one send suffices or the browser loses a page.
  [[maybe_unused]] const auto sent = send(socket, reply.data(), reply.size(), MSG_NOSIGNAL);
}

}  // namespace game
