// artgen: draws the game's sprite sheets, pictures, fonts and sounds into a resource tree.
// Usage: artgen <output folder> [<contact sheet prefix>]
#include "atlas.hpp"
#include "catalogue.hpp"
#include "contact.hpp"
#include "jobs.hpp"
#include "mockup.hpp"
#include "pictures.hpp"
#include "sounds.hpp"
#include "tree.hpp"

#include <cstdio>
#include <exception>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr int THUMB = 40;
constexpr int TILE = 96;

// Each job owns its sheet and a copy of root, so it can run on another thread after this function
// has returned.
std::vector<artgen::Job> sheetJobs(const fs::path& root) {
  std::vector<artgen::Job> jobs;
  for (auto& sheet : artgen::allSheets()) {
    // Braced initialisers run left to right, so the name is copied before the lambda moves the
    // sheet away.
    jobs.push_back({sheet.module, [sheet = std::move(sheet), root] { return artgen::writeSheet(sheet, root, THUMB); }});
  }
  return jobs;
}

std::vector<artgen::Job> pictureJobs(const fs::path& root) {
  std::vector<artgen::Job> jobs;
  for (auto& picture : artgen::allPictures()) {
    jobs.push_back({picture.path, [picture = std::move(picture), root] {
                      artgen::Surface s(picture.width, picture.height);
                      cairo_save(s.cr());
                      picture.draw(s.cr(), picture.width, picture.height);
                      cairo_restore(s.cr());
                      // Checked before writing, so a picture whose drawing failed leaves no file.
                      if (cairo_status(s.cr()) != CAIRO_STATUS_SUCCESS) {
                        throw std::runtime_error(cairo_status_to_string(cairo_status(s.cr())));
                      }
                      const fs::path file = root / picture.path;
                      fs::create_directories(file.parent_path());
                      s.write(file);
                      return artgen::labelledTile(s.get(),
                                                  picture.path + " " + std::to_string(picture.width) + "x" +
                                                      std::to_string(picture.height),
                                                  TILE);
                    }});
  }
  return jobs;
}

std::vector<artgen::Job> soundJobs(const fs::path& root) {
  std::vector<artgen::Job> jobs;
  for (auto& sound : artgen::allSounds()) {
    jobs.push_back({"sounds/" + sound.file, [sound = std::move(sound), root] {
                      fs::create_directories(root / "sounds");
                      artgen::writeSound(sound, root / "sounds" / sound.file);
                      // An empty surface fills the slot in the result list; generate leaves sound
                      // tiles off the contact pages.
                      return artgen::Surface();
                    }});
  }
  return jobs;
}

// Runs all jobs and then splits their tiles by position, which relies on the order sheets,
// pictures, sounds. With 3 sheets, 5 pictures and 2 sounds, sheetCount is 3, pictureEnd 8 and
// jobCount 10, so tiles 0 to 2 are sheets and 3 to 7 pictures. Needs argv[1], which main checks.
int generate(int argc, char** argv) {
  const fs::path out = fs::absolute(argv[1]);
  size_t sheetCount = 0;
  size_t pictureEnd = 0;
  size_t jobCount = 0;
  artgen::JobResults results = artgen::buildTree(out, [&](const fs::path& staging) {
    // The jobs write below the staging folder they are given here, not directly into out.
    std::vector<artgen::Job> jobs = sheetJobs(staging);
    sheetCount = jobs.size();
    for (auto& j : pictureJobs(staging)) jobs.push_back(std::move(j));
    pictureEnd = jobs.size();
    for (auto& j : soundJobs(staging)) jobs.push_back(std::move(j));
    jobCount = jobs.size();
    return jobs;
  });
  // Stops before the contact pages, because a failed job has left just a default surface in its
  // slot.
  if (!results.failures.empty()) {
    for (const auto& f : results.failures) std::fprintf(stderr, "artgen: %s\n", f.c_str());
    return 1;
  }
  if (argc > 2) {
    const fs::path prefix = argv[2];
    // The tiles are moved out, not copied; the two ranges do not overlap, and results.tiles must
    // not be used for them afterwards.
    std::vector<artgen::Surface> sheets(std::make_move_iterator(results.tiles.begin()),
                                        std::make_move_iterator(results.tiles.begin() + long(sheetCount)));
    std::vector<artgen::Surface> pictures(std::make_move_iterator(results.tiles.begin() + long(sheetCount)),
                                          std::make_move_iterator(results.tiles.begin() + long(pictureEnd)));
    artgen::writeContactPages(sheets, prefix.string() + "-sheets", 1000, 1400);
    artgen::writeContactPages(pictures, prefix.string() + "-pictures", 1000, 1400);
    const std::vector<artgen::Picture> all = artgen::allPictures();
    for (int world = 1; world <= 4; ++world) {
      artgen::levelMockup(all, world).writePng(prefix.string() + "-level-" + std::to_string(world) + ".png");
    }
  }
  std::printf("artgen: %zu sheets, %zu pictures, %zu sounds into %s\n", sheetCount, pictureEnd - sheetCount,
              jobCount - pictureEnd, out.c_str());
  return 0;
}

}  // namespace

// Exit code 2 means missing arguments, 1 a failed run and 0 success. Errors inside jobs arrive
// through the failure list; the catch handles those thrown elsewhere, such as while writing
// contact pages.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: artgen <output folder> [<contact sheet prefix>]\n");
    return 2;
  }
  try {
    return generate(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "artgen: %s\n", e.what());
    return 1;
  }
}
