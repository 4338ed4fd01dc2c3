/*
 * Runs work in a forked child and kills it after a delay, with one byte through a pipe marking the
 * end of prepare so that the delay starts there.
 */
#include "support/killedChild.hpp"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

namespace testing_support {

bool killWhileWorking(const std::function<void()>& prepare, const std::function<void()>& work,
                      std::chrono::microseconds delay) {
  int ready[2];
  if (::pipe(ready) != 0) return false;
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    prepare();
    const char go = 1;
    if (::write(ready[1], &go, 1) != 1) ::_exit(3);
    work();
    for (;;) ::pause();  // wait for the kill wherever it lands
  }
  ::close(ready[1]);
  char go = 0;
  // A child that dies during prepare closes the last write end, so this reads end of file.
  const bool started = ::read(ready[0], &go, 1) == 1;
  ::close(ready[0]);
  if (started) std::this_thread::sleep_for(delay);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  return started;
}

}  // namespace testing_support
