// SHA-1, HMAC-SHA1 and Base64 (standard alphabet, padded) on OpenSSL. Byte strings are
// std::string; the decoder refuses anything that is not canonical Base64.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine::crypto {

using Sha1Digest = std::array<std::uint8_t, 20>;

// nullopt only when the library itself fails (logged).
std::optional<Sha1Digest> sha1(std::string_view data);
std::optional<Sha1Digest> hmacSha1(std::string_view key, std::string_view data);

std::string base64Encode(std::span<const std::uint8_t> bytes);
std::string base64Encode(std::string_view bytes);
// nullopt for a wrong length, a character outside the alphabet or misplaced padding.
std::optional<std::string> base64Decode(std::string_view text);

}  // namespace engine::crypto
