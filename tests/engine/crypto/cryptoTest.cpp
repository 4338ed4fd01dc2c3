/*
 * Compares SHA-1, HMAC-SHA1 and base64 with published test vectors, and checks that malformed
 * base64 is refused. Digests are turned into lowercase hex so that they can be compared with the
 * text in the tables, and small helpers build the long or binary inputs.
 */
#include "engine/crypto/crypto.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>

namespace {

// A failed digest becomes a text that no hex string can equal, so the comparison fails readably
// instead of dereferencing an empty optional.
std::string hex(const std::optional<engine::crypto::Sha1Digest>& digest) {
  if (!digest) return "(failed)";
  std::string text;
  for (const auto byte : *digest) text += fmt::format("{:02x}", byte);
  return text;
}

std::string repeated(std::string_view part, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += part;
  return text;
}

// Both ends are included, so counting(1, 25) gives a 25-byte key. The counter is an int because a
// char could not step past its own largest value to end the loop.
std::string counting(int from, int to) {
  std::string bytes;
  for (int byte = from; byte <= to; ++byte) bytes += static_cast<char>(byte);
  return bytes;
}

TEST(crypto, sha1MatchesTheRfc3174Vectors) {
  const struct {
    std::string data;
    const char* digest;
  } cases[] = {
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {repeated("a", 1000000), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
      {repeated("0123456701234567012345670123456701234567012345670123456701234567", 10),
       "dea356a2cddd90c7a7ecedc5ebb563934f460452"},
  };
  // A failure prints the input's size, since one input is a million bytes long.
  for (const auto& c : cases) EXPECT_EQ(hex(engine::crypto::sha1(c.data)), c.digest) << c.data.size();
}

TEST(crypto, hmacSha1MatchesTheRfc2202Vectors) {
  // SHA-1 works in 64-byte blocks. The 80-byte keys exceed one block, so HMAC has to hash them
  // first, a path the shorter keys never reach.
  const struct {
    std::string key;
    std::string data;
    const char* digest;
  } cases[] = {
      {repeated("\x0b", 20), "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
      {"Jefe", "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
      {repeated("\xaa", 20), repeated("\xdd", 50), "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
      {counting(1, 25), repeated("\xcd", 50), "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
      {repeated("\x0c", 20), "Test With Truncation", "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04"},
      {repeated("\xaa", 80), "Test Using Larger Than Block-Size Key - Hash Key First",
       "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
      {repeated("\xaa", 80),
       "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
       "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},
      {"", "", "fbdb1d1b18aa6c08324b7d64b71fb76370690e1d"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hex(engine::crypto::hmacSha1(c.key, c.data)), c.digest) << c.data;
  }
}

TEST(crypto, base64RoundTripsTheRfc4648Vectors) {
  // The last row needs an explicit length because its first byte is zero and would end a C string.
  // Its bits 000000 001111 111111 111110 are the values 0, 15, 63 and 62, which covers both / and
  // +.
  const struct {
    std::string bytes;
    const char* text;
  } cases[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},       {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
      {std::string("\0\xff\xfe", 3), "AP/+"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(engine::crypto::base64Encode(c.bytes), c.text);
    EXPECT_EQ(engine::crypto::base64Decode(c.text), c.bytes) << c.text;
  }
  const auto digest = engine::crypto::hmacSha1("Jefe", "what do ya want for nothing?");
  ASSERT_TRUE(digest);
  // Encodes the digest array itself rather than a string: 20 bytes become 28 characters, the last
  // one padding.
  EXPECT_EQ(engine::crypto::base64Encode(*digest), "7/zfauXrL6LSdBbV8YTfnCWafHk=");
}

TEST(crypto, base64RefusesWhatIsNotBase64) {
  // Covers missing or short padding, padding in the wrong place, foreign characters, whitespace at
  // either end, and the - and _ of the URL-safe alphabet.
  for (const char* text : {"Zg", "Zg=", "Zm9", "Z===", "====", "Zm=v", "Zm9v!A==", " Zm9v",
                           "Zm9v\n", "Zm9-", "Zm9_"}) {
    EXPECT_EQ(engine::crypto::base64Decode(text), std::nullopt) << text;
  }
}

}  // namespace
