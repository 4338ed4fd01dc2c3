// The audit on real levels of world 1, each edited to break one rule. Level 1-6 as shipped breaks
// none: its solution moves two blocks, both needed, neither enough alone.
#include "levelcheck/audit.hpp"
#include "levelcheck/scratchFolder.hpp"
#include "buildPaths.hpp"

#include "support/tempFolder.hpp"
#include "support/tempResources.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <span>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Case {
  const char* rule;
  const char* what;  // a part of the finding
  std::function<void(nlohmann::json&)> edit;
};

bool found(const std::vector<levelcheck::AuditFinding>& findings, std::string_view rule, std::string_view what) {
  return std::any_of(findings.begin(), findings.end(), [&](const levelcheck::AuditFinding& finding) {
    return finding.rule == rule && finding.what.find(what) != std::string::npos;
  });
}

std::string describe(const std::vector<levelcheck::AuditFinding>& findings) {
  std::string text;
  for (const auto& finding : findings) text += finding.rule + ": " + finding.what + "\n";
  return text;
}

// Cells of 32 points: column c, row r stand at (32c + 16, 32r + 16).
void put(nlohmann::json& level, int row, int column, const nlohmann::json& tile) { level["tileMap"][row][column] = tile; }

// The built resources, with world 1's levels in a folder of their own to write over.
class levelAudit : public ::testing::Test {
 protected:
  levelAudit() {
    const fs::path built = QUORZEL_RESOURCE_DIR;
    for (const auto& entry : fs::directory_iterator(built)) {
      if (entry.path().filename() != "worlds") fs::create_symlink(entry.path(), resources.path() / entry.path().filename());
    }
    fs::create_directories(resources.path() / "worlds");
    for (const auto& entry : fs::directory_iterator(built / "worlds")) {
      if (entry.path().filename() != "1") fs::create_symlink(entry.path(), resources.path() / "worlds" / entry.path().filename());
    }
    fs::copy(built / "worlds" / "1", resources.path() / "worlds" / "1", fs::copy_options::recursive);
  }

  // As shipped, whatever was written over it.
  static nlohmann::json level(const std::string& id) {
    std::ifstream file(fs::path(QUORZEL_RESOURCE_DIR) / "worlds" / "1" / (id + ".json"));
    return nlohmann::json::parse(file);
  }
  void write(const std::string& id, const nlohmann::json& level) const {
    resources.write("worlds/1/" + id + ".json", level.dump());
  }
  void keepThreeStars(const nlohmann::json& table) const { tables.write("1.json", table.dump()); }

  std::vector<levelcheck::AuditFinding> findings(const std::string& id) const {
    const levelcheck::ScratchFolder scratch(scratchRoot.path() / "scratch");
    EXPECT_TRUE(scratch.seed());
    const auto audit = levelcheck::auditLevel(id, scratch, tables.path());
    EXPECT_TRUE(audit.loaded) << id;
    return audit.findings;
  }
  std::set<std::string> rulesBroken(const std::string& id) const {
    std::set<std::string> rules;
    for (const auto& finding : findings(id)) rules.insert(finding.rule);
    return rules;
  }
  // Each case edits 1-6 as shipped, whose three-star arrangement is its solution.
  void expectFindings(std::span<const Case> cases) const {
    keepThreeStars({{"1-6", level("1-6")["editorSolution"]}});
    for (const Case& c : cases) {
      nlohmann::json edited = level("1-6");
      c.edit(edited);
      write("1-6", edited);
      const auto all = findings("1-6");
      EXPECT_TRUE(found(all, c.rule, c.what)) << c.rule << ": " << c.what << "\nfound:\n" << describe(all);
    }
  }

  testing_support::TempFolder resources{};
  testing_support::UseResourceFolder use{resources.path()};
  testing_support::TempFolder tables;
  testing_support::TempFolder scratchRoot;
};

TEST_F(levelAudit, aLevelThatBreaksNoRuleGivesNoFinding) {
  keepThreeStars({{"1-6", level("1-6")["editorSolution"]}});
  EXPECT_EQ(rulesBroken("1-6"), std::set<std::string>{});
}

TEST_F(levelAudit, eachBrokenRuleOfThePlayIsFound) {
  const std::string solution = level("1-6")["editorSolution"];
  const Case cases[] = {
      {"solution", "tile 3 at (153, 184) is no place a finger reaches",
       [](nlohmann::json& l) { l["editorSolution"] = "id:3;x:153;y:184,id:2;x:40;y:192"; }},
      {"untouched", "won without moving a block", [](nlohmann::json& l) { l["nbPickable"] = 0; }},
      {"unneeded-block", "without tile 4 at (112, 336) the solution still wins",
       [&](nlohmann::json& l) {
         put(l, 11, 2, 4);
         l["editorSolution"] = solution + ",id:4;x:112;y:336";
       }},
      // Scenery without a body on every other cell of the drag area: no neighbour is left.
      {"pixel-hunt", "by hand 0 of the solution's 0 neighbours win",
       [](nlohmann::json& l) {
         l["tileConfig"].push_back({{"logicFile", "blocks.baseBlock"}, {"img", "gfx/block_fixed.png"}});
         const int scenery = static_cast<int>(l["tileConfig"].size());
         for (int r = 3; r < 12; ++r) {
           for (int c = 0; c < 10; ++c) {
             if (l["tileMap"][r][c] == 0) put(l, r, c, scenery);
           }
         }
       }},
      {"three-stars", "the designer's solution wins 21524 (1 stars), 2 stars needed",
       [](nlohmann::json& l) { l["stars"] = {4000, 21600, 30000}; }},
      {"three-stars", "wins 21524 (2 stars) by hand", [](nlohmann::json& l) { l["stars"] = {4000, 9000, 30000}; }},
      {"three-stars", "three stars without the best hole: 10762 through a x2 hole would still be above 10000",
       [](nlohmann::json& l) { l["stars"] = {4000, 9000, 10000}; }},
  };
  expectFindings(cases);
}

TEST_F(levelAudit, eachFaultOfTheStartIsFound) {
  const Case cases[] = {
      {"clean-start", "tile 2 at (208, 144) (48x48) overlaps tile 1 at (240, 144) (32x32)",
       [](nlohmann::json& l) { put(l, 4, 6, 2); }},
      {"clean-start", "tile 4 at (16, 208) lies under worlds/1/wall.png", [](nlohmann::json& l) { put(l, 6, 0, 4); }},
      {"clean-start", "movable tile 4 at (144, 400) reaches the barrier line at y 400",
       [](nlohmann::json& l) { put(l, 12, 4, 4); }},
      {"clean-start", "the teleports of pair 1 differ in size",
       [](nlohmann::json& l) {
         l["tileConfig"].push_back({{"$use", "largeTeleportTile"}});
         l["tileConfig"].push_back({{"$use", "smallTeleportTile"}});
         const int large = static_cast<int>(l["tileConfig"].size()) - 1;
         put(l, 3, 3, large);
         put(l, 3, 6, large + 1);
       }},
  };
  expectFindings(cases);
}

// The header's lower edge is clear glass: a piece just below its picture's box stands in full view.
TEST_F(levelAudit, onlyTheOpaquePartOfAPictureHidesAPiece) {
  nlohmann::json level = this->level("1-6");
  put(level, 3, 3, 5);  // 47 points high: its box reaches 8 points into the header's
  put(level, 2, 6, 4);
  write("1-6", level);
  const auto all = findings("1-6");
  EXPECT_FALSE(found(all, "clean-start", "tile 5 at (112, 112) lies under gfx/header.png")) << describe(all);
  EXPECT_TRUE(found(all, "clean-start", "tile 4 at (208, 80) lies under gfx/header.png")) << describe(all);
}

// 1-2 is won by moving its one triangle; with a second block moved to no purpose (written as
// 1-9), that triangle alone still wins.
TEST_F(levelAudit, oneBlockThatWinsAloneIsFoundWhenTheSolutionMovesTwo) {
  nlohmann::json twoMoves = level("1-2");
  put(twoMoves, 11, 1, 2);
  twoMoves["editorSolution"] = "id:1;x:152;y:216,id:2;x:80;y:368";
  write("1-9", twoMoves);
  keepThreeStars({{"1-2", "id:1;x:152;y:216"}, {"1-9", "id:1;x:152;y:216"}});
  EXPECT_TRUE(rulesBroken("1-9").contains("one-block-wins"));
  EXPECT_FALSE(rulesBroken("1-2").contains("one-block-wins")) << "1-2's own solution moves one block only";
}

TEST_F(levelAudit, aLevelWithoutAThreeStarArrangementKeptIsFound) {
  keepThreeStars({{"1-5", "id:4;x:296;y:304,id:4;x:168;y:200"}});
  EXPECT_TRUE(rulesBroken("1-6").contains("three-stars"));
  tables.write("1.json", "{");
  EXPECT_TRUE(rulesBroken("1-6").contains("three-stars")) << "an unreadable table keeps nothing";
}

}  // namespace
