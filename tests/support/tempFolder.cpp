/*
 * Gives a test its own folder and environment values, and undoes both in the destructors.
 * TempFolder creates a uniquely named folder, and write fills it on demand. ScopedEnv saves the
 * old value before changing the variable, so nested scopes on one name unwind correctly in reverse
 * order.
 */
#include "support/tempFolder.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace testing_support {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quorzel-test-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so it needs a writable string.
  const char* made = ::mkdtemp(pattern.data());
  if (!made) ADD_FAILURE() << "cannot create a temporary folder from " << pattern;
  root = made ? made : pattern;
}

TempFolder::~TempFolder() {
  // The error_code overload reports failure without throwing from the destructor.
  std::error_code error;
  std::filesystem::remove_all(root, error);
}

std::filesystem::path TempFolder::write(std::string_view name, std::string_view text) const {
  const auto file = root / name;
  std::filesystem::create_directories(file.parent_path());
  // The temporary stream closes at the end of this statement, so the text is flushed before the
  // path is returned.
  std::ofstream(file, std::ios::binary) << text;
  return file;
}

ScopedEnv::ScopedEnv(std::string name, std::optional<std::string> value) : name(std::move(name)) {
  // The value is copied because a later setenv may invalidate the pointer; an unset variable
  // leaves previous empty.
  if (const char* old = std::getenv(this->name.c_str())) previous = old;
  if (value) {
    ::setenv(this->name.c_str(), value->c_str(), 1);
  } else {
    ::unsetenv(this->name.c_str());
  }
}

ScopedEnv::~ScopedEnv() {
  if (previous) {
    ::setenv(name.c_str(), previous->c_str(), 1);
  } else {
    ::unsetenv(name.c_str());
  }
}

}  // namespace testing_support
