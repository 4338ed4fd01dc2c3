// An owning handle to a cairo image surface and its drawing context, plus the file writers
// (PNG by cairo, JPEG by libjpeg). A writer that fails throws with the file name.
#pragma once

#include <cairo.h>

#include <filesystem>

namespace artgen {

class Surface {
public:
  Surface() = default;
  Surface(int width, int height);
  explicit Surface(cairo_surface_t* adopted);
  Surface(Surface&& other) noexcept;
  Surface& operator=(Surface&& other) noexcept;
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  ~Surface();

  cairo_surface_t* get() const { return surface; }
  cairo_t* cr() const { return context; }
  int width() const;
  int height() const;
  bool empty() const { return surface == nullptr; }

  void writePng(const std::filesystem::path& file) const;
  void writeJpeg(const std::filesystem::path& file, int quality = 90) const;
  // Writes PNG or JPEG by the file's extension.
  void write(const std::filesystem::path& file) const;

private:
  cairo_surface_t* surface = nullptr;
  cairo_t* context = nullptr;
};

// Draws `src` scaled to fit a w x h box at (x, y), keeping its proportions, centred.
void drawFitted(cairo_t* cr, cairo_surface_t* src, double x, double y, double w, double h);

}  // namespace artgen
