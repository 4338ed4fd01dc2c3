/*
 * Feeds hand-built HTTP responses to parseJsonBody, with no server or client involved, and checks
 * when a JSON value comes back and what the error text says when none does.
 */
#include "engine/http/jsonBody.hpp"

#include <gtest/gtest.h>

namespace {

using engine::http::ErrorKind;
using engine::http::Response;

// The status does not decide the outcome: the 400 with a JSON object parses just like the 200,
// while a page of HTML, an empty body, a document cut short and a timeout do not.
TEST(jsonBody, onlyJsonBodiesOfAnsweredRequestsParse) {
  struct Case {
    Response response;
    bool parses;
  };
  const Case cases[] = {
      {Response{.status = 200, .body = R"({"code": 200, "data": [1, 2]})"}, true},
      {Response{.status = 400, .body = R"({"error": {"code": 12001}})"}, true},
      {Response{.status = 200, .body = "<html>Service unavailable</html>"}, false},
      {Response{.status = 200, .body = ""}, false},
      {Response{.status = 200, .body = R"({"cut": )"}, false},
      {Response{.error = ErrorKind::TIMEOUT, .errorMessage = "took too long"}, false},
  };
  for (const auto& c : cases) {
    const auto result = engine::http::parseJsonBody(c.response);
    EXPECT_EQ(result.ok(), c.parses) << c.response.body;
    // The error text is empty exactly when parsing succeeded, so the two can never disagree.
    EXPECT_EQ(result.error().empty(), c.parses) << c.response.body;
  }
  const auto error = engine::http::parseJsonBody(Response{.status = 400, .body = R"({"error": 1})"});
  EXPECT_EQ(error->at("error"), 1);
}

TEST(jsonBody, anErrorNamesTheFailureButNeverQuotesTheBody) {
  const auto timeout = engine::http::parseJsonBody(
      Response{.error = ErrorKind::TIMEOUT, .errorMessage = "took too long"});
  EXPECT_EQ(timeout.error(), "timeout: took too long");
  // The message identifies the answer by its status, 503, and leaves the body out, so a token in
  // it cannot spread to wherever the message is shown.
  const auto page = engine::http::parseJsonBody(Response{.status = 503, .body = "secret-token"});
  EXPECT_NE(page.error().find("HTTP answer 503"), std::string::npos) << page.error();
  EXPECT_EQ(page.error().find("secret-token"), std::string::npos) << page.error();
}

}  // namespace
