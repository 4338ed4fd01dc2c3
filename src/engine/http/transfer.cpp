#include "engine/http/transfer.hpp"

#include "engine/http/curlGlobal.hpp"

#include <curl/curl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace engine::http {
namespace {

constexpr long MAX_REDIRECTS = 5;
constexpr const char* PROTOCOLS = "http,https";
// curl may write up to CURL_ERROR_SIZE bytes into the error buffer.
static_assert(Transfer::ERROR_TEXT_SIZE >= CURL_ERROR_SIZE);

// curl_easy_setopt is variadic and converts nothing, so T must be the exact type the option
// expects; hence the 1L and curl_off_t arguments.
template <class T>
bool setOption(CURL* easy, CURLoption option, T value) {
  return curl_easy_setopt(easy, option, value) == CURLE_OK;
}

long timeoutMs(double seconds) {
  // Written as a negation so that NaN also falls back to the default, as do zero, negative and
  // infinite values.
  if (!(seconds > 0) || !std::isfinite(seconds)) seconds = DEFAULT_TIMEOUT_SEC;
  // curl reads 0 as no limit, so 0.0001 s, which rounds to 0, becomes 1 ms.
  return std::max(1L, std::lround(seconds * 1000));
}

ErrorKind kindOf(CURLcode code) {
  switch (code) {
    case CURLE_OK: return ErrorKind::NONE;
    case CURLE_OPERATION_TIMEDOUT: return ErrorKind::TIMEOUT;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT: return ErrorKind::CONNECTION_FAILED;
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE: return ErrorKind::CONNECTION_RESET;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE: return ErrorKind::TLS;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT: return ErrorKind::INVALID_REQUEST;
    // curl reports this when onBody() takes fewer bytes than it was given.
    case CURLE_WRITE_ERROR: return ErrorKind::FILE;
    case CURLE_FILESIZE_EXCEEDED: return ErrorKind::TOO_LARGE;
    default: return ErrorKind::OTHER;
  }
}

bool hasLineBreak(std::string_view text) {
  // The explicit length 3 keeps the NUL in the set. A line break would start another header line,
  // and a NUL would cut the text short at c_str().
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// Host names, IPv4 and bracketed IPv6 addresses, each with an optional port.
bool isHostWithPort(std::string_view host) {
  // Leaving out '/', '@' and '?' means the host cannot add a path, user or query to the probe URL.
  return !host.empty() && std::ranges::all_of(host, [](unsigned char c) {
    return std::isalnum(c) || c == '.' || c == '-' || c == '_' || c == ':' || c == '[' || c == ']';
  });
}

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

}  // namespace

Transfer::Transfer(Job j) : job(std::move(j)) {
  // Must come before curl_easy_init(), which would otherwise do the global set-up itself.
  initCurlOnce();
  easy = curl_easy_init();
  if (!easy) {
    refuse(ErrorKind::OTHER, "could not create a transfer");
    return;
  }
  // False from setUp() means that curl turned something down. A bad request is refused inside and
  // returns true, which keeps its more exact error kind.
  if (!setUp()) refuse(ErrorKind::OTHER, "could not set up the transfer");
}

Transfer::~Transfer() {
  discardDownload();
  // The handle goes before the header list, because it refers to that list without owning it.
  if (easy) curl_easy_cleanup(easy);
  curl_slist_free_all(headerList);
}

void Transfer::refuse(ErrorKind kind, std::string message) {
  // The first refusal stands; later ones are ignored.
  if (refused) return;
  discardDownload();
  Response response;
  response.error = kind;
  response.errorMessage = std::move(message);
  refused = std::move(response);
}

bool Transfer::setUp() {
  const Request& request = job.request;
  bool ok = setOption(easy, CURLOPT_NOSIGNAL, 1L) &&
            setOption(easy, CURLOPT_ERRORBUFFER, errorText) &&
            setOption(easy, CURLOPT_PROTOCOLS_STR, PROTOCOLS) &&
            setOption(easy, CURLOPT_SSL_VERIFYPEER, 1L) &&
            setOption(easy, CURLOPT_SSL_VERIFYHOST, 2L) &&
            setOption(easy, CURLOPT_TIMEOUT_MS, timeoutMs(request.timeoutSec));
  if (!ok) return false;

  if (job.kind == TransferKind::PROBE) {
    if (!isHostWithPort(job.host)) {
      refuse(ErrorKind::INVALID_REQUEST, "not a host name");
      return true;
    }
    probeUrl = "http://" + job.host + "/";
    return setOption(easy, CURLOPT_URL, probeUrl.c_str()) &&
           setOption(easy, CURLOPT_CONNECT_ONLY, 1L);
  }

  ok = setOption(easy, CURLOPT_URL, request.url.c_str()) &&
       setOption(easy, CURLOPT_REDIR_PROTOCOLS_STR, PROTOCOLS) &&
       setOption(easy, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L) &&
       setOption(easy, CURLOPT_MAXREDIRS, MAX_REDIRECTS) &&
       setOption(easy, CURLOPT_USERAGENT, "Quorzel") &&
       setOption(easy, CURLOPT_ACCEPT_ENCODING, "") &&
       setOption(easy, CURLOPT_WRITEFUNCTION, &Transfer::onBody) &&
       setOption(easy, CURLOPT_WRITEDATA, static_cast<void*>(this)) &&
       setOption(easy, CURLOPT_HEADERFUNCTION, &Transfer::onHeader) &&
       setOption(easy, CURLOPT_HEADERDATA, static_cast<void*>(this));
  if (ok && request.maxBodyBytes > 0) {
    // Refused before the body when the answer announces its length; counted in onBody otherwise.
    ok = setOption(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
  }
  if (ok && request.method == Method::POST) {
    ok = setOption(easy, CURLOPT_POST, 1L) &&
         setOption(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size())) &&
         setOption(easy, CURLOPT_POSTFIELDS, request.body.data());
  }
  if (!ok) return false;
  if (!setUpHeaders()) return false;
  if (refused) return true;
  if (job.kind == TransferKind::DOWNLOAD && !openDownload()) {
    refuse(ErrorKind::FILE, "cannot write beside " + job.file.filename().string());
  }
  return true;
}

bool Transfer::setUpHeaders() {
  // Without "Expect:" curl holds larger bodies back for a "100 Continue" many servers never send.
  headerList = curl_slist_append(headerList, "Expect:");
  for (const auto& [name, value] : job.request.headers) {
    if (name.empty() || name.find(':') != std::string::npos || hasLineBreak(name) ||
        hasLineBreak(value)) {
      refuse(ErrorKind::INVALID_REQUEST, "a header name or value is malformed");
      return true;
    }
    // "Name;" is curl's way to send a header with an empty value.
    const std::string line = value.empty() ? name + ";" : name + ": " + value;
    curl_slist* grown = curl_slist_append(headerList, line.c_str());
    // A failed append leaves the old list intact, and headerList still holds it for the destructor
    // to free.
    if (!grown) return false;
    headerList = grown;
  }
  return headerList && setOption(easy, CURLOPT_HTTPHEADER, headerList);
}

bool Transfer::openDownload() {
  // mkstemp() replaces the X's in place with a unique ending. Staying in the target's folder keeps
  // the later rename within one file system.
  std::string pattern = job.file.string() + ".XXXXXX";
  const int fd = mkstemp(pattern.data());
  if (fd < 0) return false;
  partFile = pattern;
  out = fdopen(fd, "wb");
  if (!out) {
    // No stream owns the descriptor yet, so discardDownload() would not close it.
    close(fd);
    discardDownload();
    return false;
  }
  return true;
}

// Can be called repeatedly, as it resets what it releases. An empty partFile means there is
// nothing to delete.
void Transfer::discardDownload() {
  if (out) std::fclose(out);
  out = nullptr;
  if (!partFile.empty()) {
    std::error_code ignored;
    std::filesystem::remove(partFile, ignored);
    partFile.clear();
  }
}

std::size_t Transfer::onBody(char* data, std::size_t size, std::size_t count, void* self) {
  auto& transfer = *static_cast<Transfer*>(self);
  const std::size_t bytes = size * count;
  transfer.bodyBytes += bytes;
  const std::size_t limit = transfer.job.request.maxBodyBytes;
  // With a limit of 100, chunks of 60 and 50 bring the count to 110, and the second chunk is
  // dropped whole.
  if (limit > 0 && transfer.bodyBytes > limit) {
    transfer.tooLarge = true;
    return 0;  // curl ends the transfer
  }
  // A short write, as on a full disk, makes curl stop with CURLE_WRITE_ERROR.
  if (transfer.out) return std::fwrite(data, 1, bytes, transfer.out);
  transfer.answer.body.append(data, bytes);
  return bytes;
}

std::size_t Transfer::onHeader(char* data, std::size_t size, std::size_t count, void* self) {
  auto& answer = static_cast<Transfer*>(self)->answer;
  const std::size_t bytes = size * count;
  const std::string_view line = trimmed(std::string_view(data, bytes));
  if (line.starts_with("HTTP/")) {
    // A new answer begins (after a redirect or a "100 Continue"): keep only the last one's.
    answer.statusLine = line;
    answer.headers.clear();
  } else if (const auto colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
    // Splits at the first colon, so a value such as a URL keeps its own. The blank line that ends
    // the headers has no colon and is skipped.
    answer.headers.emplace_back(trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1)));
  }
  return bytes;
}

Response Transfer::finish(int curlCode) {
  if (refused) return *refused;
  const auto code = static_cast<CURLcode>(curlCode);
  Response response = std::move(answer);
  long status = 0;
  if (curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK) response.status = status;
  // tooLarge is tested first, because onBody() stopping at the limit looks like a write error to
  // curl and would be reported as FILE.
  response.error = tooLarge ? ErrorKind::TOO_LARGE : kindOf(code);
  if (tooLarge) {
    response.errorMessage = "the answer is longer than " + std::to_string(job.request.maxBodyBytes) + " bytes";
  } else if (response.isError()) {
    response.errorMessage = errorText[0] ? errorText : curl_easy_strerror(code);
  }
  if (job.kind != TransferKind::DOWNLOAD) return response;

  // A 404 is not complete, yet error stays NONE: the caller sees the status, no file is set, and
  // the part file is deleted below.
  const bool complete = !response.isError() && status >= 200 && status < 300;
  // Closing writes out the buffered bytes, so a full disk may show only here; it must come before
  // the rename.
  const bool flushed = out && std::fclose(out) == 0;
  out = nullptr;
  std::error_code failure;
  if (complete && flushed) std::filesystem::rename(partFile, job.file, failure);
  if (complete && (!flushed || failure)) {
    response.error = ErrorKind::FILE;
    response.errorMessage = "cannot store " + job.file.filename().string();
  } else if (complete) {
    // The part file now bears the target's name, so the clean-up below must have nothing left to
    // remove.
    partFile.clear();
    response.file = job.file;
  }
  discardDownload();
  return response;
}

}  // namespace engine::http
