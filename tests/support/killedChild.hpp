// Kill tests: a forked child does some work and is killed with SIGKILL wherever it is.
#pragma once

#include <chrono>
#include <functional>

namespace testing_support {

// Forks a child that runs `prepare`, tells the parent it is ready, then runs `work` (and waits
// for its end if `work` returns). The parent waits for the ready sign, then for `delay`, then
// kills the child and reaps it. False when the child could not be started or never got ready.
bool killWhileWorking(const std::function<void()>& prepare, const std::function<void()>& work,
                      std::chrono::microseconds delay = {});

}  // namespace testing_support
