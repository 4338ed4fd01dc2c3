// curl's process-wide set-up, done once before the first transfer from whichever thread.
#pragma once

namespace engine::http {

void initCurlOnce();

}  // namespace engine::http
