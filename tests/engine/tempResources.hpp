// A throw-away resource folder for one test: made under the system's temporary folder, set as
// the engine's resource folder, and removed with everything in it when the test ends (the
// previous resource folder comes back).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testSupport {

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
};

class TempResources {
 public:
  TempResources();
  ~TempResources();
  TempResources(const TempResources&) = delete;
  TempResources& operator=(const TempResources&) = delete;

  const std::filesystem::path& root() const { return folder; }
  void writeText(const std::string& name, const std::string& text) const;
  // A transparent PNG with the given rectangles filled opaque red.
  void writePng(const std::string& name, int width, int height,
                const std::vector<PixelRect>& red = {}) const;

 private:
  std::filesystem::path folder;
  std::filesystem::path previous;
};

// Uses a given resource folder (such as the committed test data) while it lives.
class UseResourceFolder {
 public:
  explicit UseResourceFolder(const std::filesystem::path& folder);
  ~UseResourceFolder();
  UseResourceFolder(const UseResourceFolder&) = delete;
  UseResourceFolder& operator=(const UseResourceFolder&) = delete;

 private:
  std::filesystem::path previous;
};

// Log lines captured while a LogCapture lives.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<std::string>& lines() const;
};

}  // namespace testSupport
