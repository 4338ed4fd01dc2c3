// One curl transfer: an easy handle set up from a job, collecting the answer in memory or in a
// file. Used by one thread at a time (the blocking call, or the worker). A download writes to a
// temporary file beside its destination and moves it into place only when it is complete.
#pragma once

#include "engine/http/request.hpp"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

using CURL = void;
struct curl_slist;

namespace engine::http {

enum class TransferKind { FETCH, DOWNLOAD, PROBE };

struct Job {
  TransferKind kind = TransferKind::FETCH;
  Request request;
  std::filesystem::path file;  // DOWNLOAD: the destination
  std::string host;            // PROBE: "name" or "name:port"
};

class Transfer {
 public:
  static constexpr std::size_t ERROR_TEXT_SIZE = 256;  // curl's CURL_ERROR_SIZE

  explicit Transfer(Job job);
  ~Transfer();
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  CURL* handle() const { return easy; }
  // Set when the job was refused before any network use.
  const std::optional<Response>& refusal() const { return refused; }
  // Builds the answer from curl's result code; called once, when curl is done with the handle.
  Response finish(int curlCode);

 private:
  static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* self);

  bool setUp();
  bool setUpHeaders();
  bool openDownload();
  void discardDownload();
  void refuse(ErrorKind kind, std::string message);

  Job job;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  std::FILE* out = nullptr;
  std::filesystem::path partFile;
  std::string probeUrl;
  Response answer;
  std::size_t bodyBytes = 0;
  bool tooLarge = false;
  std::optional<Response> refused;
  char errorText[ERROR_TEXT_SIZE] = {};
};

}  // namespace engine::http
