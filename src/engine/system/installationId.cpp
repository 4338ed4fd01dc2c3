/*
 * Looks for a stored identifier, and makes and stores a new one if the check of its form fails. A
 * missing, unreadable or damaged file all end in that same check, so none needs handling of its
 * own. A failed store costs a warning, not the result.
 */
#include "engine/system/installationId.hpp"

#include "engine/core/log.hpp"
#include "engine/files/folders.hpp"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string_view>
#include <system_error>

namespace engine::system {
namespace {

constexpr const char* FILE_NAME = "installation-id";

// Checks the form only: dashes at four places and hex digits of either case elsewhere. The version
// digit is not looked at.
bool isUuid(std::string_view text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

// Version 4: random, with the version and variant bits of RFC 4122.
std::string randomUuid() {
  std::random_device device;
  std::array<std::uint8_t, 16> bytes{};
  for (auto& byte : bytes) byte = static_cast<std::uint8_t>(device());
  // The high half of byte 6 becomes 4 and the top bits of byte 8 become 10, so 0xff turns into
  // 0x4f and 0xbf.
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40);
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Dashes before these bytes fall at text positions 8, 13, 18 and 23, where isUuid() expects
    // them.
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += fmt::format("{:02x}", bytes[i]);
  }
  return text;
}

std::string readFirstLine(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

// Written whole to a temporary file first, so a crash never leaves half an identifier.
bool store(const std::filesystem::path& folder, const std::string& id) {
  if (!files::makePrivateFolder(folder)) return false;
  // In the same folder, so that the rename stays on one file system and replaces the old file in
  // one step. mkstemp() writes the real name over the X's in this string.
  std::string temporary = (folder / FILE_NAME).string() + ".XXXXXX";
  const int fd = mkstemp(temporary.data());  // created 0600
  if (fd < 0) return false;
  const std::string line = id + "\n";
  const bool written = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  // Closed even after a failed write, to free the descriptor. The result counts because a write
  // error may show up only here.
  const bool closed = close(fd) == 0;
  std::error_code failure;
  if (written && closed) std::filesystem::rename(temporary, folder / FILE_NAME, failure);
  if (!written || !closed || failure) {
    std::filesystem::remove(temporary, failure);
    return false;
  }
  return true;
}

}  // namespace

std::string installationId(const std::filesystem::path& folder) {
  if (!folder.empty()) {
    const std::string stored = readFirstLine(folder / FILE_NAME);
    if (isUuid(stored)) return stored;
  }
  const std::string id = randomUuid();
  if (folder.empty() || !store(folder, id)) {
    log::warn("installation id: cannot store it in '{}'", folder.string());
  }
  return id;
}

}  // namespace engine::system
