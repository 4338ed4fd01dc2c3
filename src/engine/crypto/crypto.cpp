/*
 * Hashes byte strings with OpenSSL and turns bytes into Base64 text and back. The calls share no
 * state. Both digest functions check the library's return value and the size it reports, and on
 * failure log a line and return nullopt. The decoder checks the text's shape itself before handing
 * it to the library, and refuses without logging.
 */
#include "engine/crypto/crypto.hpp"

#include "engine/core/log.hpp"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <cstring>

namespace engine::crypto {
namespace {

const unsigned char* bytesOf(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

bool isBase64Char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

}  // namespace

std::optional<Sha1Digest> sha1(std::string_view data) {
  Sha1Digest digest{};
  unsigned int size = 0;
  if (!EVP_Digest(data.data(), data.size(), digest.data(), &size, EVP_sha1(), nullptr) ||
      size != digest.size()) {
    log::error("crypto: SHA-1 failed");
    return std::nullopt;
  }
  return digest;
}

std::optional<Sha1Digest> hmacSha1(std::string_view key, std::string_view data) {
  Sha1Digest digest{};
  unsigned int size = 0;
  if (!HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()), bytesOf(data), data.size(),
            digest.data(), &size) ||
      size != digest.size()) {
    log::error("crypto: HMAC-SHA1 failed");
    return std::nullopt;
  }
  return digest;
}

std::string base64Encode(std::span<const std::uint8_t> bytes) {
  // Three input bytes, or a started group of three, become four characters: 5 bytes give 4 * (7 /
  // 3) = 8. The closing NUL that EVP_EncodeBlock also writes lands on the string's own terminator.
  std::string text(4 * ((bytes.size() + 2) / 3), '\0');
  // EVP_EncodeBlock takes an int; nothing the game encodes comes near that.
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                      static_cast<int>(bytes.size()));
  text.resize(static_cast<std::size_t>(std::max(written, 0)));
  return text;
}

std::string base64Encode(std::string_view bytes) {
  return base64Encode(std::span(bytesOf(bytes), bytes.size()));
}

std::optional<std::string> base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  const std::size_t body = text.find_last_not_of('=') + 1;  // 0 when empty or all '='
  // For "TQ==" body is 2 and padding 2, so the three decoded bytes are cut to one. An '=' inside
  // the body fails the alphabet check, and "====" fails with a padding of 4.
  const std::size_t padding = text.size() - body;
  if (padding > 2 || !std::all_of(text.begin(), text.begin() + static_cast<long>(body), isBase64Char)) {
    return std::nullopt;
  }
  std::string bytes(3 * (text.size() / 4), '\0');
  // EVP_DecodeBlock keeps the zero bytes that the padding stands for; they are cut below.
  const int written = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()), bytesOf(text),
                                      static_cast<int>(text.size()));
  if (written < 0) return std::nullopt;
  bytes.resize(static_cast<std::size_t>(written) - padding);
  return bytes;
}

}  // namespace engine::crypto
