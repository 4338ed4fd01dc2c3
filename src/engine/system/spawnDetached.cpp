/*
 * Spawns the child with this process's environment and leaves waiting for it to a detached thread.
 */
#include "engine/system/spawnDetached.hpp"

#include "engine/core/log.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace engine::system {

bool spawnDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  std::vector<char*> arguments;
  arguments.reserve(argv.size() + 1);
  // The pointers borrow the strings of `argv`, which outlive the call; the null after them ends
  // the list.
  for (const auto& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);

  pid_t child = 0;
  // The error number is the return value; errno is not used.
  const int failure = posix_spawnp(&child, arguments[0], nullptr, nullptr, arguments.data(), environ);
  if (failure != 0) {
    log::warn("cannot start {}: {}", argv[0], std::strerror(failure));
    return false;
  }
  // Until someone waits for it, an ended child stays behind as a zombie. A wait broken off by a
  // signal is repeated.
  std::thread([child] {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace engine::system
