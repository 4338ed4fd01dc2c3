// A request that blocks the calling thread until it is answered or its total time limit
// (the request's timeoutSec) runs out. Frames stop meanwhile: for the few callers that must wait.
#pragma once

#include "engine/http/request.hpp"

namespace engine::http {

Response sendBlocking(Request request);

}  // namespace engine::http
