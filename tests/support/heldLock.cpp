/*
 * Two pipes tie parent and child: one carries the child's sign that it took the lock, the other
 * keeps the child waiting until the parent closes its end.
 */
#include "support/heldLock.hpp"

#include "engine/sql/database.hpp"

#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

HeldLock::HeldLock(const std::filesystem::path& file, const std::string& take) {
  int ready[2];
  int until[2];
  if (::pipe(ready) != 0) return;
  if (::pipe(until) != 0) return;
  child = ::fork();
  if (child == 0) {
    ::close(ready[0]);
    ::close(until[1]);
    // Opened after the fork, because a SQLite connection must not be carried across one.
    auto database = engine::sql::Database::open(file, engine::sql::OpenMode::EXISTING);
    const bool taken = database && database->exec(take);
    const char sign = taken ? 1 : 0;
    if (::write(ready[1], &sign, 1) != 1) ::_exit(3);
    char none = 0;
    while (::read(until[0], &none, 1) > 0) {
    }
    ::_exit(0);
  }
  ::close(ready[1]);
  ::close(until[0]);
  hold = until[1];
  char sign = 0;
  held = child > 0 && ::read(ready[0], &sign, 1) == 1 && sign == 1;
  ::close(ready[0]);
}

void HeldLock::release() {
  // Closing must come before waitpid(): it ends the child's read, without which the child would
  // not exit.
  if (hold >= 0) ::close(hold);
  hold = -1;
  if (child > 0) {
    int status = 0;
    ::waitpid(child, &status, 0);
  }
  child = -1;
  held = false;
}

}  // namespace testing_support
