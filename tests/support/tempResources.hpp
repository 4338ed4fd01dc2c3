// A throw-away resource folder: a TempFolder set as the engine's resource folder while it lives
// (the previous one comes back), with small PNG pictures written on demand.
#pragma once

#include "support/tempFolder.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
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

class TempResources : public TempFolder {
 public:
  TempResources() : use(path()) {}

  // A transparent PNG with the given rectangles filled opaque red.
  void writePng(const std::string& name, int width, int height,
                const std::vector<PixelRect>& red = {}) const;
  // An opaque grey JPEG.
  void writeJpeg(const std::string& name, int width, int height) const;

 private:
  UseResourceFolder use;
};

}  // namespace testing_support
