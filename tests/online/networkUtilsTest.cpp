/*
 * Pins the exact text that request building produces, since a signature matches only when both
 * sides encode the same bytes. The tests climb from single bytes, through sorted query strings and
 * their parsing, to the signature computed over them and the finished HTTP request. Two encoders
 * are compared along the way: the url form used in what is sent, and the percent form used in what
 * is signed.
 */
#include "online/networkUtils.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::http::Method;
using game::net::Params;
using game::net::ServiceRequest;

// The two encoders differ only in "-._~", which urlEncode escapes and percentEncode keeps. Both
// turn a lone line feed into the pair %0D%0A, and both escape UTF-8 text byte by byte with
// upper-case hex digits.
TEST(networkUtils, encodesEveryByteButTheKeptOnes) {
  struct Case {
    std::string input;
    std::string url;
    std::string percent;
  };
  const std::vector<Case> cases = {
      {"abcXYZ019", "abcXYZ019", "abcXYZ019"},
      {"a b", "a%20b", "a%20b"},
      {"-._~", "%2D%2E%5F%7E", "-._~"},
      {"line\nnext", "line%0D%0Anext", "line%0D%0Anext"},
      {"\xC3\xA9/+", "%C3%A9%2F%2B", "%C3%A9%2F%2B"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(game::net::urlEncode(c.input), c.url) << c.input;
    EXPECT_EQ(game::net::percentEncode(c.input), c.percent) << c.input;
  }
}

TEST(networkUtils, unescapesOnlyWholeEscapes) {
  // A plus sign becomes a space and lower-case hex digits are accepted. A percent sign without two
  // hex digits after it stays as it is.
  EXPECT_EQ(game::net::unescape("a%20b+c%2fd"), "a b+c/d");
  EXPECT_EQ(game::net::unescape("100%"), "100%");
  EXPECT_EQ(game::net::unescape("%zz%4"), "%zz%4");
}

TEST(networkUtils, queryStringsSortNamesByBytes) {
  // "Zed" comes first because upper-case letters have lower byte values than lower-case ones. The
  // "~" shows which encoder each builder uses: %7E when sent, unchanged when signed.
  const Params params = {{"sid", "a b~"}, {"lang", "en"}, {"Zed", "1"}};
  EXPECT_EQ(game::net::buildQueryString(params), "Zed=1&lang=en&sid=a%20b%7E");
  EXPECT_EQ(game::net::buildSignatureQueryString(params), "Zed=1&lang=en&sid=a%20b~");
  EXPECT_EQ(game::net::buildQueryString({}), "");
}

TEST(networkUtils, parsesRepeatedFieldsAndSkipsBareNames) {
  // A repeated name collects its values in order of appearance, and "b" without an equals sign is
  // dropped rather than stored as empty.
  const auto fields = game::net::parseQueryString("a=1&a=2&b&c=x%20y&=empty");
  EXPECT_EQ(fields.at("a"), (std::vector<std::string>{"1", "2"}));
  EXPECT_FALSE(fields.contains("b"));
  EXPECT_EQ(game::net::firstField(fields, "c"), "x y");
  EXPECT_EQ(game::net::firstField(fields, "missing"), std::nullopt);
  EXPECT_TRUE(game::net::parseQueryString("").empty());
}

TEST(networkUtils, joinsArgumentsWithQuestionMarkOrAmpersand) {
  EXPECT_EQ(game::net::concatenateUrlArguments("http://h/p", "a=1"), "http://h/p?a=1");
  EXPECT_EQ(game::net::concatenateUrlArguments("http://h/p?x=1", "a=1"), "http://h/p?x=1&a=1");
  // Empty arguments still add the question mark.
  EXPECT_EQ(game::net::concatenateUrlArguments("http://h/p", ""), "http://h/p?");
}

// Expected values worked out from the rules: base text METHOD&enc(url)&enc(sorted params)&,
// HMAC-SHA1 keyed with the secret, Base64, percent-encoded.
TEST(networkUtils, signaturesMatchTheRules) {
  struct Case {
    Method method;
    std::string url;
    Params params;
    std::string secret;
    std::string sig;
  };
  // Parameter values are encoded twice on their way into the base text: the space in "dev 1" first
  // becomes %20, and then its percent sign is encoded too, giving %2520.
  const std::vector<Case> cases = {
      // base: POST&https%3A%2F%2Fapi.example.test%2Fv1%2Foauth%2FanonymousAccessToken&
      //       clientId%3Dabc%26deviceId%3Ddev%25201%26lang%3Den&
      {Method::POST, "https://api.example.test/v1/oauth/anonymousAccessToken",
       {{"clientId", "abc"}, {"deviceId", "dev 1"}, {"lang", "en"}}, "s3cret", "gbo3fh1xGQtnrXsdLHwOyE3yneo%3D"},
      // "~" stays in the parameter text; "/" and " " are encoded twice.
      {Method::POST, "http://127.0.0.1:8080/v1/scores/global.1.12",
       {{"accessToken", "tok~en"}, {"score", "12040"}, {"meta", "a/b c"}}, "key", "zS%2BsINLQfWykdzUsCfgv%2BwzodSQ%3D"},
      // No parameters: the base ends in "&&".
      {Method::POST, "https://h/v1/scores/bulk/json", {}, "k", "zBWO6YARgjTkTayjGMnXUTiAzp4%3D"},
      // Upper-case names sort first; UTF-8 bytes are encoded one by one.
      {Method::GET, "https://h/v1/players/me", {{"alpha", "\xC3\xA9"}, {"Zeta", "1"}}, "k",
       "CPG7ACluj4wa9o4uKylT30VvjW8%3D"},
  };
  for (const auto& c : cases) {
    const ServiceRequest request{.url = c.url, .method = c.method, .params = c.params, .secret = c.secret};
    // The Base64 text inside the header is itself percent-encoded, so its closing "=" appears as
    // %3D in the expected values.
    EXPECT_EQ(game::net::calcSignature(request), "Scoreflex sig=\"" + c.sig + "\", meth=\"0\"") << c.url;
  }
  // Without a secret there is no signature at all, not one made with an empty key.
  EXPECT_EQ(game::net::calcSignature(ServiceRequest{.url = "https://h/x"}), std::nullopt);
}

TEST(networkUtils, signedPostCarriesHeaderAndSignedGetOnlyItsQuery) {
  // No method is given, so the default applies, and the first conversion below shows it to be GET:
  // the parameters move into the address and no header is added.
  ServiceRequest request{.url = "https://h/v1/x", .params = {{"b", "2"}, {"a", "1 1"}}, .secret = "k"};
  const auto get = game::net::toHttpRequest(request);
  EXPECT_EQ(get.url, "https://h/v1/x?a=1%201&b=2");
  EXPECT_TRUE(get.headers.empty());

  request.method = Method::POST;
  const auto post = game::net::toHttpRequest(request);
  EXPECT_EQ(post.url, "https://h/v1/x");
  EXPECT_EQ(post.body, "a=1%201&b=2");
  const auto hasHeader = [&](std::string_view name) {
    for (const auto& [key, value] : post.headers) {
      // A header with an empty value counts as absent, so the checks below need real content.
      if (key == name) return !value.empty();
    }
    return false;
  };
  EXPECT_TRUE(hasHeader(game::net::SIGNATURE_HEADER));
  EXPECT_TRUE(hasHeader("Content-Type"));

  // A body replaces the parameters, but the signature still covers the parameters.
  request.body = "[1,2]";
  const auto bulk = game::net::toHttpRequest(request);
  EXPECT_EQ(bulk.body, "[1,2]");
  // Comparing the complete list also shows that Content-Type stays the same when a JSON body takes
  // the place of the form text.
  EXPECT_EQ(bulk.headers, post.headers);
}

}  // namespace
