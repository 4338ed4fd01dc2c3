/*
 * Draws the frames of a sheet with cairo, cuts each to its visible pixels and stores equal
 * pictures once in a shared atlas. In writeSheet a frame passes through opaqueBounds, crop and
 * pixelKey; the key finds or adds an entry in a list of unique pictures, and a record keeps that
 * entry's index. Once all sets are drawn, pack gives the unique pictures their places, so the
 * atlas and the JSON rectangles can come only after it. The untrimmed frames are kept to the end
 * for the contact strip.
 */
#include "atlas.hpp"

#include "paint.hpp"
#include "surface.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <unordered_map>

namespace artgen {

namespace {

constexpr int PADDING = 2;  // keeps filtered neighbours from bleeding into a frame
constexpr int CONTACT_COLUMNS = 24;

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

// The place stays all zero until pack has run.
struct Packed {
  Surface image;  // the trimmed picture
  Rect place;     // where it sits in the atlas
};

// One frame as the descriptor lists it. unique is an index into the list of unique pictures, so
// several records can share one atlas rectangle.
struct Record {
  std::string name;
  Rect color;  // position (x, y) inside the untrimmed frame and size of the stored picture
  int unique = 0;
  bool trimmed = false;
  int sourceW = 0, sourceH = 0;
};

Rect opaqueBounds(const Surface& s) {
  // Cairo may hold back drawing, so it must be flushed before the pixels are read directly.
  cairo_surface_flush(s.get());
  const unsigned char* data = cairo_image_surface_get_data(s.get());
  const int stride = cairo_image_surface_get_stride(s.get());
  int x0 = s.width(), y0 = s.height(), x1 = -1, y1 = -1;
  for (int y = 0; y < s.height(); ++y) {
    const auto* px = reinterpret_cast<const uint32_t*>(data + y * stride);
    for (int x = 0; x < s.width(); ++x) {
      // A cairo ARGB32 pixel is one native-endian word with alpha in the top byte, so even the
      // faintest pixel counts as visible.
      if ((px[x] >> 24) != 0) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
    }
  }
  // x1 is still -1 when no pixel was visible; the zero width then marks an empty frame for crop
  // and writeSheet.
  if (x1 < 0) return {};
  // Both ends are inclusive, hence the + 1: visible columns 3 to 7 give x = 3 and w = 5.
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

Surface crop(const Surface& s, const Rect& r) {
  // Empty bounds still get a 1 x 1 surface, which matches the size writeSheet records for them.
  Surface out(std::max(1, r.w), std::max(1, r.h));
  if (r.w > 0) {
    // SOURCE copies colour and alpha as they are instead of blending, and the negative offset
    // brings the corner of the bounds to 0, 0.
    cairo_set_operator(out.cr(), CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(out.cr(), s.get(), -r.x, -r.y);
    cairo_paint(out.cr());
  }
  cairo_surface_flush(out.get());
  return out;
}

// The key holds the full pixel bytes, not a hash, so equal keys mean equal pictures. The size in
// front tells a 2 x 8 picture from a 4 x 4 one with the same 64 bytes. Rows are copied one by one
// to leave out stride padding. The surface must be flushed first, as crop does.
std::string pixelKey(const Surface& s) {
  const int stride = cairo_image_surface_get_stride(s.get());
  std::string key = std::to_string(s.width()) + "x" + std::to_string(s.height()) + ":";
  const auto* data = reinterpret_cast<const char*>(cairo_image_surface_get_data(s.get()));
  for (int y = 0; y < s.height(); ++y) key.append(data + y * stride, static_cast<size_t>(s.width()) * 4);
  return key;
}

// Shelf packing, tallest first; the order only depends on the sizes, so the layout is stable.
int pack(std::vector<Packed>& images) {
  long area = 0;
  int widest = 1;
  for (const auto& p : images) {
    area += long(p.image.width() + PADDING) * (p.image.height() + PADDING);
    widest = std::max(widest, p.image.width() + PADDING);
  }
  // Aims at a roughly square atlas with a fifth of spare area, but never narrower than the widest
  // picture. Two 10 x 10 pictures give an area of 2 * 12 * 12 = 288, so the width is
  // ceil(sqrt(345.6)) = 19; the second would end at 12 + 10 = 22 and opens a new shelf at y = 12.
  const int atlasWidth = std::max(widest, int(std::ceil(std::sqrt(double(area) * 1.2))));
  // Indices are sorted instead of the pictures, because the records already refer to pictures by
  // position.
  std::vector<size_t> order(images.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return images[a].image.height() > images[b].image.height(); });
  int x = 0, y = 0, shelf = 0;
  for (size_t i : order) {
    auto& p = images[i];
    if (x + p.image.width() > atlasWidth) {
      x = 0;
      y += shelf + PADDING;
      shelf = 0;
    }
    p.place = {x, y, p.image.width(), p.image.height()};
    x += p.image.width() + PADDING;
    shelf = std::max(shelf, p.image.height());
  }
  return atlasWidth;
}

// Each inner pair starts with a string, so the library builds an object, and ordered_json keeps
// the fields in this order.
nlohmann::ordered_json rectJson(int x, int y, int w, int h) {
  return {{"x", x}, {"y", y}, {"width", w}, {"height", h}};
}

// Sets must follow each other without gaps, counted from 1, and own as many records as they play:
// after a set of 8 frames the next has to start at 9.
void checkNumbering(const SheetDef& sheet) {
  if (sheet.module == "sprites.bump_round") return;  // its sets play other runs than their own records
  int next = 1;
  for (const auto& set : sheet.sets) {
    if (set.startFrame != next || set.ownRecords() != set.frameCount) {
      throw std::runtime_error("set '" + set.name + "' does not start at sheet frame " + std::to_string(next));
    }
    next += set.frameCount;
  }
}

}  // namespace

std::string modulePath(const std::string& module) {
  std::string path = module;
  std::replace(path.begin(), path.end(), '.', '/');
  return path;
}

Surface writeSheet(const SheetDef& sheet, const std::filesystem::path& root, int thumb) {
  checkNumbering(sheet);
  std::vector<Packed> uniques;
  std::unordered_map<std::string, int> byPixels;
  std::vector<std::vector<Record>> records(sheet.sets.size());
  std::vector<std::vector<Surface>> frames(sheet.sets.size());

  for (size_t s = 0; s < sheet.sets.size(); ++s) {
    const SetDef& set = sheet.sets[s];
    // The empty frames are the last ones: with 10 records and 2 empty, indices 0 to 7 are drawn
    // and 8 and 9 stay blank.
    const int drawn = set.ownRecords() - set.emptyFrames;
    for (int i = 0; i < set.ownRecords(); ++i) {
      Surface frame(set.width, set.height);
      if (i < drawn && set.draw) {
        cairo_save(frame.cr());
        // progress runs over the whole set, so the last drawn frame still shows something
        set.draw(frame.cr(), Frame{i, set.ownRecords(), double(set.width), double(set.height)});
        cairo_restore(frame.cr());
      }
      // A cairo context keeps its first error, so one check after drawing catches a failure in any
      // earlier call.
      if (cairo_status(frame.cr()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error(std::string("set '") + set.name + "' frame " + std::to_string(i + 1) + ": " +
                                 cairo_status_to_string(cairo_status(frame.cr())));
      }
      const Rect bounds = opaqueBounds(frame);
      Record r{set.name + "-" + std::to_string(i + 1), bounds, 0, false, set.width, set.height};
      // Comparing sizes is enough, since bounds as large as the frame can only start at 0, 0.
      r.trimmed = bounds.w != set.width || bounds.h != set.height;
      if (bounds.w == 0) r.color = {0, 0, 1, 1};
      Surface stored = crop(frame, bounds);
      std::string key = pixelKey(stored);
      auto found = byPixels.find(key);
      if (found == byPixels.end()) {
        // The index is taken before the push below, so it is the position the new picture is about
        // to get.
        found = byPixels.emplace(std::move(key), int(uniques.size())).first;
        uniques.push_back({std::move(stored), {}});
      }
      r.unique = found->second;
      records[s].push_back(r);
      frames[s].push_back(std::move(frame));
    }
  }

  const int atlasWidth = pack(uniques);
  int atlasHeight = 1;
  // Starting from 1 gives a sheet without frames a valid 1 x 1 atlas, as pack also returns at
  // least 1.
  for (const auto& p : uniques) atlasHeight = std::max(atlasHeight, p.place.y + p.place.h);
  Surface atlas(atlasWidth, atlasHeight);
  cairo_set_operator(atlas.cr(), CAIRO_OPERATOR_SOURCE);
  for (const auto& p : uniques) {
    cairo_set_source_surface(atlas.cr(), p.image.get(), p.place.x, p.place.y);
    // The rectangle confines each copy to its own place; with SOURCE, painting the whole surface
    // would wipe out the pictures placed before.
    cairo_rectangle(atlas.cr(), p.place.x, p.place.y, p.place.w, p.place.h);
    cairo_fill(atlas.cr());
  }

  const std::filesystem::path base = root / modulePath(sheet.module);
  std::filesystem::create_directories(base.parent_path());
  atlas.writePng(base.string() + ".png");

  nlohmann::ordered_json sets = nlohmann::ordered_json::array();
  nlohmann::ordered_json shapes = nlohmann::ordered_json::object();
  for (size_t s = 0; s < sheet.sets.size(); ++s) {
    const SetDef& set = sheet.sets[s];
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& r : records[s]) {
      const Rect& at = uniques[r.unique].place;
      list.push_back({{"name", r.name},
                      {"spriteColorRect", {{"x", r.color.x}, {"y", r.color.y}}},
                      {"textureRect", rectJson(at.x, at.y, at.w, at.h)},
                      {"spriteSourceSize", {{"width", r.sourceW}, {"height", r.sourceH}}},
                      {"spriteTrimmed", r.trimmed}});
    }
    // loop is 1 for a set marked once and 0 for one that the contact strip labels as repeating.
    sets.push_back({{"name", set.name},
                    {"startFrame", set.startFrame},
                    {"frameCount", set.frameCount},
                    {"frameRate", 30},
                    {"loop", set.once ? 1 : 0},
                    {"xReference", 0.5},
                    {"yReference", 0.5},
                    {"spriteSourceSize", {{"width", set.width}, {"height", set.height}}},
                    {"unscaledSpriteRect", rectJson(0, 0, set.width, set.height)},
                    {"skip", false},
                    {"frames", std::move(list)}});
    if (sheet.module == "sprites.bump_round") {
      if (set.name == "round_bump") {
        shapes[set.name] = nlohmann::ordered_json::array(
            {{{"name", "instance3216"}, {"polys", nlohmann::ordered_json::array()}}});
      }
    } else {
      shapes[set.name] = nlohmann::ordered_json::array();
    }
  }
  const nlohmann::ordered_json descriptor = {
      {"name", sheet.module}, {"timeScale", sheet.timeScale}, {"sets", std::move(sets)}, {"shapes", std::move(shapes)}};
  std::ofstream out(base.string() + ".json");
  out << descriptor.dump(1) << '\n';
  if (!out) throw std::runtime_error("cannot write " + base.string() + ".json");

  // contact strip: a label line per set, then its frames in rows
  int rows = 0;
  // Rounds up to whole rows: 30 records need 2 rows of 24 plus the label row, so 3. The drawing
  // loop below must advance y by the same amounts to stay inside the strip.
  for (const auto& set : sheet.sets) rows += 1 + (set.ownRecords() + CONTACT_COLUMNS - 1) / CONTACT_COLUMNS;
  const int labelH = 14;
  Surface strip(CONTACT_COLUMNS * thumb, labelH + rows * thumb);
  cairo_t* cr = strip.cr();
  cairo_set_source_rgb(cr, 0.16, 0.16, 0.2);
  cairo_paint(cr);
  plainText(cr, sheet.module + " (" + std::to_string(sheet.timeScale) + ")", 2, 11, 11, Color::hex(0xffffff), true);
  int y = labelH;
  for (size_t s = 0; s < sheet.sets.size(); ++s) {
    const SetDef& set = sheet.sets[s];
    plainText(cr,
              set.name + "  start " + std::to_string(set.startFrame) + "  frames " + std::to_string(set.frameCount) +
                  (set.once ? "  once  " : "  repeats  ") + std::to_string(set.width) + "x" +
                  std::to_string(set.height),
              4, y + thumb * 0.6, 11, Color::hex(0xffe080));
    y += thumb;
    for (size_t i = 0; i < frames[s].size(); ++i) {
      const int cx = int(i % CONTACT_COLUMNS) * thumb;
      const int cy = y + int(i / CONTACT_COLUMNS) * thumb;
      // The row number shifts the pattern by one cell per row. The column count is even, so the
      // frame index alone would give vertical stripes: frame 0 gets 0.36, frame 24 right below it
      // gets 0.3.
      cairo_set_source_rgb(cr, ((i / CONTACT_COLUMNS + i) % 2) ? 0.3 : 0.36, 0.3, 0.36);
      cairo_rectangle(cr, cx, cy, thumb, thumb);
      cairo_fill(cr);
      drawFitted(cr, frames[s][i].get(), cx + 1, cy + 1, thumb - 2, thumb - 2);
    }
    y += int((frames[s].size() + CONTACT_COLUMNS - 1) / CONTACT_COLUMNS) * thumb;
  }
  return strip;
}

}  // namespace artgen
