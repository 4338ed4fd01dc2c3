/*
 * Pairs a cairo image surface with its drawing context under one owner and saves the pixels as PNG
 * or JPEG. Moves transfer or swap both pointers together, so the destructor can release whatever
 * pair it holds. The writers flush cairo first, so that finished drawing has reached the pixels.
 */
#include "surface.hpp"

#include <jpeglib.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace artgen {

Surface::Surface(int width, int height)
    : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)), context(cairo_create(surface)) {
  // Cairo reports failure through an error object rather than a null pointer, so the status has to
  // be asked for.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot make a " + std::to_string(width) + "x" + std::to_string(height) + " surface");
  }
  cairo_set_antialias(context, CAIRO_ANTIALIAS_GOOD);
}

// Takes over the caller's reference: the destructor releases it, so the caller must not.
Surface::Surface(cairo_surface_t* adopted) : surface(adopted), context(cairo_create(adopted)) {}

Surface::Surface(Surface&& other) noexcept : surface(other.surface), context(other.context) {
  other.surface = nullptr;
  other.context = nullptr;
}

// The old pair passes to other and is released when that object is destroyed. Moving onto itself
// changes nothing.
Surface& Surface::operator=(Surface&& other) noexcept {
  std::swap(surface, other.surface);
  std::swap(context, other.context);
  return *this;
}

// Null checks cover default-built and moved-from objects.
Surface::~Surface() {
  if (context) cairo_destroy(context);
  if (surface) cairo_surface_destroy(surface);
}

int Surface::width() const { return cairo_image_surface_get_width(surface); }
int Surface::height() const { return cairo_image_surface_get_height(surface); }

void Surface::writePng(const std::filesystem::path& file) const {
  cairo_surface_flush(surface);
  if (cairo_surface_write_to_png(surface, file.c_str()) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot write " + file.string());
  }
}

void Surface::writeJpeg(const std::filesystem::path& file, int quality) const {
  cairo_surface_flush(surface);
  std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(file.c_str(), "wb"), &std::fclose);
  if (!out) throw std::runtime_error("cannot write " + file.string());
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  // The error handler must be in place before the compressor is created, since creation can
  // already report errors.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, out.get());
  info.image_width = static_cast<JDIMENSION>(width());
  info.image_height = static_cast<JDIMENSION>(height());
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // Defaults depend on the input colour space, so this follows it and precedes the quality
  // setting.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  std::vector<unsigned char> row(static_cast<size_t>(width()) * 3);
  for (int y = 0; y < height(); ++y) {
    // Rows are stride bytes apart, which need not equal width * 4. Each pixel is a native-endian
    // 32-bit value, so shifts find the channels on any host. Half-transparent white is stored as
    // 0x80808080 and comes out as grey 128.
    const auto* px = reinterpret_cast<const uint32_t*>(data + y * stride);
    for (int x = 0; x < width(); ++x) {
      // JPEG has no alpha: composite over black, which premultiplied colour already is.
      row[x * 3] = (px[x] >> 16) & 0xff;
      row[x * 3 + 1] = (px[x] >> 8) & 0xff;
      row[x * 3 + 2] = px[x] & 0xff;
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // Checked after finishing, which pushes the last buffered bytes to the file.
  if (std::ferror(out.get())) throw std::runtime_error("cannot write " + file.string());
}

// The match is exact: names ending in anything but ".jpg", including ".jpeg" or ".JPG", are
// written as PNG.
void Surface::write(const std::filesystem::path& file) const {
  if (file.extension() == ".jpg") {
    writeJpeg(file);
  } else {
    writePng(file);
  }
}

void drawFitted(cairo_t* cr, cairo_surface_t* src, double x, double y, double w, double h) {
  const double sw = cairo_image_surface_get_width(src);
  const double sh = cairo_image_surface_get_height(src);
  // The 1.0 caps the scale, so small images are centred at their own size. A 200x100 source in a
  // 100x100 box gets 0.5 and sits 25 down.
  const double scale = std::min({w / sw, h / sh, 1.0});
  cairo_save(cr);
  cairo_translate(cr, x + (w - sw * scale) / 2, y + (h - sh * scale) / 2);
  cairo_scale(cr, scale, scale);
  // Cairo fixes the source to the transform in force now, so translate and scale come first. The
  // filter belongs to this new source and has to follow it.
  cairo_set_source_surface(cr, src, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_restore(cr);
}

}  // namespace artgen
