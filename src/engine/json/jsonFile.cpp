#include "engine/json/jsonFile.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine::json {
namespace {

// nlohmann's message is "[json.exception.parse_error.101] parse error at line L, column C: why;
// last read: '…'". Keep the position and the why; the text read may be a secret.
std::string describe(const nlohmann::json::parse_error& error) {
  std::string_view message = error.what();
  if (const auto start = message.find("] "); start != std::string_view::npos) {
    message.remove_prefix(start + 2);
  }
  if (const auto quoted = message.find("; last read"); quoted != std::string_view::npos) {
    message = message.substr(0, quoted);
  }
  return std::string(message);
}

// Any other error of the parser: its message without the quoted text.
std::string describe(const nlohmann::json::exception& error) {
  constexpr int NUMBER_OVERFLOW = 406;
  if (error.id == NUMBER_OVERFLOW) return "a number too large for a double";
  std::string_view message = error.what();
  if (const auto start = message.find("] "); start != std::string_view::npos) {
    message.remove_prefix(start + 2);
  }
  return std::string(message.substr(0, message.find('\'')));
}

// The deepest nesting of lists and objects, counted outside strings, so that no later walk of
// the tree can recurse without bound.
bool nestsTooDeep(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > MAX_DEPTH) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd(fd) {}
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd; }

 private:
  int fd;
};

Error cannotRead(const std::filesystem::path& file) {
  return Error{fmt::format("{}: cannot read: {}", file.string(), std::strerror(errno))};
}

Result<std::string> readRegularFile(const std::filesystem::path& file, std::size_t maxBytes) {
  // Non-blocking, so that opening a FIFO returns at once; fstat then refuses it.
  const Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) return cannotRead(file);
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return cannotRead(file);
  if (!S_ISREG(info.st_mode)) return Error{fmt::format("{}: not a regular file", file.string())};
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    return Error{fmt::format("{}: larger than {} bytes", file.string(), maxBytes)};
  }
  std::string text(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t done = 0;
  while (done < text.size()) {
    const auto got = ::read(fd.get(), text.data() + done, text.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return cannotRead(file);
    if (got == 0) break;  // shrank while read
    done += static_cast<std::size_t>(got);
  }
  text.resize(done);
  return text;
}

}  // namespace

Result<nlohmann::json> parse(std::string_view text, std::string_view sourceName) {
  if (nestsTooDeep(text)) {
    return Error{fmt::format("{}: malformed JSON: nested deeper than {}", sourceName, MAX_DEPTH)};
  }
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& error) {
    return Error{fmt::format("{}: malformed JSON: {}", sourceName, describe(error))};
  } catch (const nlohmann::json::exception& error) {
    return Error{fmt::format("{}: malformed JSON: {}", sourceName, describe(error))};
  }
}

Result<nlohmann::json> loadFile(const std::filesystem::path& file, std::size_t maxBytes) {
  const auto text = readRegularFile(file, maxBytes);
  if (!text) return Error{text.error()};
  return parse(*text, file.string());
}

}  // namespace engine::json
