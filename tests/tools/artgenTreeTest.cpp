// The asset generator publishes its tree whole or not at all, and names the asset that failed.
#include "artgen/tree.hpp"

#include "support/tempFolder.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

// The job writes its file only when it is run, not when the list is built, so it holds copies of
// both paths. An ofstream makes no folders and reports nothing when it can't open, so the parent
// folder is created first. The stream is a temporary: the file is flushed and closed before the
// job returns.
artgen::Job writing(const fs::path& staging, const std::string& asset) {
  return {asset, [staging, asset] {
            fs::create_directories((staging / asset).parent_path());
            std::ofstream(staging / asset) << "new";
            return artgen::Surface();
          }};
}

// The return type is spelled out because a lambda that only throws would otherwise be deduced to
// return void.
artgen::Job failing(const std::string& asset) {
  return {asset, []() -> artgen::Surface { throw std::runtime_error("out of ink"); }};
}

TEST(artgenTree, aFailedAssetIsNamedAndLeavesThePreviousTreeAsItWas) {
  testing_support::TempFolder folder;
  const fs::path out = folder.path() / "generated";
  folder.write("generated/sprites/old.png", "old");

  // The failing job stands between two good ones, so a finished file is already in staging when
  // the failure comes.
  const auto results = artgen::buildTree(out, [](const fs::path& staging) {
    return std::vector<artgen::Job>{writing(staging, "sprites/ball.png"), failing("sounds/stamp.mp3"),
                                    writing(staging, "gfx/header.png")};
  });
  EXPECT_EQ(results.failures, std::vector<std::string>{"sounds/stamp.mp3: out of ink"});
  EXPECT_TRUE(fs::exists(out / "sprites/old.png"));
  EXPECT_FALSE(fs::exists(out / "sprites/ball.png"));
  EXPECT_FALSE(fs::exists(out.string() + ".tmp"));
}

TEST(artgenTree, aSuccessfulRunReplacesTheWholeTree) {
  testing_support::TempFolder folder;
  const fs::path out = folder.path() / "generated";
  folder.write("generated/sprites/old.png", "old");

  const auto results = artgen::buildTree(out, [](const fs::path& staging) {
    return std::vector<artgen::Job>{writing(staging, "sprites/ball.png")};
  });
  EXPECT_TRUE(results.failures.empty());
  EXPECT_TRUE(fs::exists(out / "sprites/ball.png"));
  // The old sprite shares its folder with the new one, so merging the trees instead of swapping
  // them would show here.
  EXPECT_FALSE(fs::exists(out / "sprites/old.png"));
  EXPECT_FALSE(fs::exists(out.string() + ".tmp"));
  EXPECT_FALSE(fs::exists(out.string() + ".old"));
}

}  // namespace
