// Another program holding a SQLite file: a forked child opens it, runs statements that take a
// lock (a read transaction, a write lock, an exclusive lock) and keeps the lock until released.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace testing_support {

class HeldLock {
 public:
  // `take` runs in the child, e.g. "BEGIN IMMEDIATE" or "BEGIN; SELECT count(*) FROM storage".
  HeldLock(const std::filesystem::path& file, const std::string& take);
  ~HeldLock() { release(); }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;

  // The child took the lock and holds it.
  bool holding() const { return held; }
  // The child ends, and with it the lock.
  void release();

 private:
  pid_t child = -1;
  int hold = -1;  // the child holds the lock until this end of its pipe closes
  bool held = false;
};

}  // namespace testing_support
