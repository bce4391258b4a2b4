// The level compiler: a good source becomes a scene, and each kind of bad source stops the build
// with the file, line and column of the problem.
#include <gtest/gtest.h>

#include "LevelSource.h"
#include "SceneWriter.h"

using namespace levelc;

namespace {
const char* kGood = R"(scene: LevelRescue 1
kind: Rescue
pets: 3 2 1
; officer A walks between two points and waits a second at each
patrol A: 2,1@90 6,1@270 speed=2.5 wait=1 view=80 range=5
teleport 1: 2
---
#########
#C.A...F#
#P.P.P.R#
#1.o.$.2#
#########
)";
}  // namespace

TEST(LevelSource, ParsesHeaderAndMap) {
  LevelSource src = Parse("good.lvl", kGood);
  EXPECT_EQ(src.scene, "LevelRescue 1");
  EXPECT_EQ(src.kind, "Rescue");
  EXPECT_EQ(src.Width(), 9);
  EXPECT_EQ(src.Height(), 5);
  ASSERT_EQ(src.patrols.at('A').points.size(), 2u);
  EXPECT_FLOAT_EQ(src.patrols.at('A').points[1].heading, 270);
  EXPECT_FLOAT_EQ(src.patrols.at('A').speed, 2.5f);
  EXPECT_EQ(src.petIds, (std::vector<int>{3, 2, 1}));
}

TEST(LevelSource, WritesASceneWithLevelDataPetsWayPointsAndTeleport) {
  auto scene = WriteScene(Parse("good.lvl", kGood));
  const auto& root = scene["objects"][0];
  EXPECT_EQ(root["components"][0]["type"], "LevelData");
  EXPECT_EQ(root["components"][0]["conditionLevel"], "Rescue");
  EXPECT_EQ(root["components"][0]["listPetRescue"].size(), 3u);
  int officers = 0, wayPoints = 0, floors = 0, walls = 0, teleports = 0;
  for (const auto& c : root["children"]) {
    std::string name = c["name"];
    if (name.rfind("Officer", 0) == 0) {
      ++officers;
      EXPECT_EQ(c["overrides"][0]["fields"]["points"].size(), 2u);
      EXPECT_EQ(c["overrides"][1]["path"], "Cone");
    }
    wayPoints += name.rfind("WayPoint", 0) == 0;
    floors += name == "Floor";
    walls += name == "Wall";
    if (name.rfind("Teleport ", 0) == 0) {
      ++teleports;
      EXPECT_TRUE(c["overrides"][0]["fields"]["TeleportExit"].contains("ref"));
    }
  }
  EXPECT_EQ(officers, 1);
  EXPECT_EQ(wayPoints, 2);
  EXPECT_EQ(floors, 5);  // one merged run per row
  EXPECT_EQ(walls, 2 + 3 * 2);
  EXPECT_EQ(teleports, 1);
  // The top row is furthest forward: the cat (row 1 of 5) sits at z = 3.
  for (const auto& c : root["children"])
    if (c["name"] == "Pet" && c["template"] == "Prefabs/Cat/Cat") {
      EXPECT_EQ(c["position"][0], 1);
      EXPECT_EQ(c["position"][2], 3);
    }
}

TEST(LevelSource, BadSourcesNameFileLineAndColumn) {
  struct Case {
    const char* text;
    const char* where;
    const char* problem;
  };
  const std::vector<Case> cases = {
      {"scene: Level 1\nkind: Single\n---\n#####\n#C?F#\n#####\n",
       "bad.lvl:5:3:", "unknown map character '?'"},
      {"scene: Level 1\nkind: Single\n---\n#####\n#C..#\n#####\n", "bad.lvl:4:1:", "no finish"},
      {"scene: Level 1\nkind: Single\n---\n#####\n#..F#\n#####\n", "bad.lvl:4:1:", "no cat"},
      {"scene: Level 1\nkind: Single\npatrol A: 1,1 0,0\n---\n#####\n#CAF#\n#####\n",
       "bad.lvl:3:15:", "inside a wall"},
      {"scene: LevelRescue 2\nkind: Rescue\n---\n#######\n#CPP.R#\n#....F#\n#######\n",
       "bad.lvl:4:1:", "exactly three pets"},
      {"scene: Level 1\nkind: Sometimes\n---\n#C.F#\n", "bad.lvl:2:7:", "Single, Rescue or Bonus"},
      {"scene: Level 1\nkind: Single\nwhat: 3\n---\n#C.F#\n", "bad.lvl:3:1:", "unknown header key 'what'"},
      {"scene: Level 1\nkind: Single\npatrol A: 1,x\n---\n#CAF#\n", "bad.lvl:3:13:", "whole number"},
      {"kind: Single\n---\n#C.F#\n", "bad.lvl:1:1:", "missing 'scene:'"},
      // Numbers that no scene file can hold.
      {"scene: Level 1\nkind: Single\ncatSpeed: nan\n---\n#C.F#\n", "bad.lvl:3:11:", "expected a number"},
      {"scene: Level 1\nkind: Single\npatrol A: 1,0 speed=inf\n---\n#CAF#\n",
       "bad.lvl:3:21:", "expected a number"},
      {"scene: Level 1\nkind: Single\nturret: heading=-infinity\n---\n#C.F#\n",
       "bad.lvl:3:17:", "expected a number"},
      {"scene: Level 1\nkind: Single\ncatSpeed: 1e99\n---\n#C.F#\n", "bad.lvl:3:11:", "expected a number"},
      // Scene names that would leave the output folder or hide the file.
      {"scene: ../x\nkind: Single\n---\n#C.F#\n", "bad.lvl:1:7:", "the scene name"},
      {"scene: /tmp/x\nkind: Single\n---\n#C.F#\n", "bad.lvl:1:7:", "the scene name"},
      {"scene: .hidden\nkind: Single\n---\n#C.F#\n", "bad.lvl:1:7:", "the scene name"},
      {"scene: a\\b\nkind: Single\n---\n#C.F#\n", "bad.lvl:1:7:", "the scene name"},
      // A trigger without the thing it switches.
      {"scene: Level 1\nkind: Single\n---\n#####\n#CfF#\n#####\n", "bad.lvl:5:3:", "no box wall 'x'"},
      {"scene: Level 1\nkind: Single\n---\n######\n#C.bF#\n######\n",
       "bad.lvl:5:4:", "no electric floor 'e'"},
      {"scene: Level 1\nkind: Single\n---\n######\n#C.lF#\n######\n", "bad.lvl:5:4:", "no laser wall 'L'"},
      // Two blockers side by side in one opening.
      {"scene: Level 1\nkind: Single\n---\n########\n#C.f.b.#\n####xe##\n#..F...#\n########\n",
       "bad.lvl:6:6:", "two blockers in one opening: 'x'"},
      {"scene: Level 1\nkind: Single\n---\n########\n#C.f...#\n####dx##\n#..F...#\n########\n",
       "bad.lvl:6:6:", "two blockers in one opening: 'd'"},
  };
  for (const auto& c : cases) {
    try {
      Parse("bad.lvl", c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const SourceError& e) {
      std::string msg = e.what();
      EXPECT_EQ(msg.rfind(c.where, 0), 0u) << msg;
      EXPECT_NE(msg.find(c.problem), std::string::npos) << msg;
    }
  }
}

// Windows, old Mac and mixed line endings, and a carriage return inside a line, all read as line
// breaks: the same level, or an error naming the right line, never a hang.
TEST(LevelSource, EveryLineEndingReadsAsALineBreak) {
  auto with = [](const std::string& ending) {
    std::string text;
    for (char c : std::string(kGood)) text += c == '\n' ? ending : std::string(1, c);
    return text;
  };
  for (const std::string ending : {"\r\n", "\r"}) {
    SCOPED_TRACE(testing::PrintToString(ending));
    LevelSource src = Parse("good.lvl", with(ending));
    EXPECT_EQ(src.scene, "LevelRescue 1");
    EXPECT_EQ(src.Width(), 9);
    EXPECT_EQ(src.patrols.at('A').points.size(), 2u);
  }
  try {
    Parse("cr.lvl", "scene: Level 1\nkind: Single\rpatrol A:\r 1,x\n---\n#CAF#\n");
    ADD_FAILURE() << "accepted";
  } catch (const SourceError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("cr.lvl:4:", 0), 0u) << e.what();
  }
}

TEST(LevelSource, ChaptersOfFifteenLevelsShareAPaletteAndRescueAndBonusLevelsTakeTheirs) {
  struct Case {
    const char* scene;
    const char* sameAs;
    bool same;
  };
  const Case cases[] = {
      {"Level 15", "Level 1", true},          {"Level 16", "Level 15", false},
      {"Level 30", "Level 16", true},         {"LevelRescue 3", "Level 15", true},  // played at slot 15
      {"LevelRescue 4", "Level 16", true},    {"LevelBonus 1", "Level 1", false},
      {"LevelBonus 7", "LevelBonus 1", true},
  };
  for (const Case& c : cases) {
    const Palette a = ChapterPalette(c.scene), b = ChapterPalette(c.sameAs);
    EXPECT_EQ(std::string(a.floor) == b.floor && std::string(a.wall) == b.wall, c.same)
        << c.scene << " / " << c.sameAs;
  }
}

TEST(LevelSource, WritesPaletteColoursAPatrolPreviewAndDoorsHingedOnTheWall) {
  const char* source = R"(scene: Level 20
kind: Single
patrol A: 1,1@90 4,1@270
---
######
#CA.F#
##dd##
#....#
###d##
#...d#
###.##
######
)";
  auto scene = WriteScene(Parse("doors.lvl", source));
  const Palette palette = ChapterPalette("Level 20");
  std::vector<float> doorHeadings;
  int previews = 0;
  for (const auto& c : scene["objects"][0]["children"]) {
    const std::string name = c["name"];
    if (name == "Floor") {
      EXPECT_EQ(c["overrides"][0]["fields"]["color"], palette.floor);
    }
    if (name == "Wall") {
      EXPECT_EQ(c["overrides"][0]["fields"]["color"], palette.wall);
    }
    if (name == "Door") doorHeadings.push_back(c.contains("rotation") ? c["rotation"][1].get<float>() : 0.0f);
    if (name == "PatrolPath A") {
      ++previews;
      const auto& line = c["components"][0];
      EXPECT_EQ(line["type"], "LineRenderer");
      EXPECT_EQ(line["positions"].size(), 2u);
      EXPECT_GT(line["dash"].get<float>(), 0.0f);
      EXPECT_TRUE(line["flat"].get<bool>());
    }
  }
  EXPECT_EQ(previews, 1);
  // A pair across a row: hinged left, then its mirror hinged right; a single door in a row; one in
  // a wall running up the map (walls above and below) turned to span it.
  EXPECT_EQ(doorHeadings, (std::vector<float>{0.0f, 180.0f, 0.0f, 90.0f}));
}

// Decor stands only on walls with nothing beyond them, apart from each other, never on a wall with floor
// right behind it (up the map, where the camera looks), and differs between chapters.
TEST(LevelSource, DecorStandsOnOuterWallsApartAndNeverBeforeFloor) {
  const char* map = R"(---
  ##############
  #C...........#
  #.#########..#
  #.#       #..#
  #.#########..#
  #...........F#
  ##############
)";
  auto decorOf = [&](const char* scene) {
    const auto source = Parse("decor.lvl", std::string("scene: ") + scene + "\nkind: Single\n" + map);
    std::vector<nlohmann::json> out;
    const nlohmann::json written = WriteScene(source);
    for (const auto& c : written["objects"][0]["children"])
      if (c["name"] == "Decor") out.push_back(c);
    return std::make_pair(source, out);
  };
  const auto [source, decor] = decorOf("Level 1");
  ASSERT_GE(decor.size(), 3u);
  std::vector<std::pair<int, int>> cells;
  for (const auto& d : decor) {
    EXPECT_EQ(d["template"], ChapterPalette("Level 1").decor);
    EXPECT_FLOAT_EQ(d["position"][1].get<float>(), 1.0f) << "on the wall's top";
    const int col = static_cast<int>(d["position"][0].get<float>());
    const int row = source.Height() - 1 - static_cast<int>(d["position"][2].get<float>());
    SCOPED_TRACE(std::to_string(col) + "," + std::to_string(row));
    EXPECT_EQ(source.At(col, row), '#');
    const bool outer = source.At(col - 1, row) == ' ' || source.At(col + 1, row) == ' ' ||
                       source.At(col, row - 1) == ' ' || source.At(col, row + 1) == ' ';
    EXPECT_TRUE(outer) << "on a wall with nothing on one side (the edge, or the hole in the middle)";
    const char behind = source.At(col, row - 1);
    EXPECT_TRUE(behind == '#' || behind == ' ') << "floor behind it would be hidden";
    for (const auto& [c, r] : cells) EXPECT_TRUE(std::abs(c - col) >= 4 || std::abs(r - row) >= 4);
    cells.push_back({col, row});
  }
  EXPECT_NE(std::string(decorOf("Level 20").second.front()["template"]),
            std::string(decor.front()["template"]));
}

// A run of safe cells is one volume: walking from one safe cell to the next never leaves it.
TEST(LevelSource, SafeAreaCellsBecomeOneVolumePerRectangle) {
  auto scene = WriteScene(
      Parse("safe.lvl", "scene: Level 1\nkind: Single\n---\n#######\n#Css.F#\n#.ss.s#\n#######\n"));
  std::vector<nlohmann::json> safe;
  for (const auto& c : scene["objects"][0]["children"])
    if (c["name"] == "SafeArea") safe.push_back(c);
  ASSERT_EQ(safe.size(), 2u);
  // The 2 x 2 block at columns 2-3, rows 1-2 (z 2 and 1), and the single cell at column 5, row 2.
  EXPECT_EQ(safe[0]["position"], nlohmann::json::array({2.5, 0, 1.5}));
  EXPECT_EQ(safe[0]["scale"], nlohmann::json::array({2, 1, 2}));
  EXPECT_EQ(safe[1]["position"], nlohmann::json::array({5, 0, 1}));
  EXPECT_FALSE(safe[1].contains("scale"));
}

// A finish beyond the top edge of the first view is worth a warning; one in view, or a level small
// enough to be seen whole, is not.
TEST(LevelSource, WarnsWhenTheFinishStartsHiddenUnderTheTopOfTheScreen) {
  auto level = [](int rowsBetween) {
    std::string text = "scene: Level 1\nkind: Single\n---\n###########\n#....F....#\n";
    for (int i = 0; i < rowsBetween; ++i) text += "#.........#\n";
    return text + "#....C....#\n###########\n";
  };
  const auto hidden = Warnings(Parse("w.lvl", level(40)));
  ASSERT_EQ(hidden.size(), 1u);
  EXPECT_EQ(hidden[0].line, 5);
  EXPECT_EQ(hidden[0].column, 6);
  EXPECT_NE(hidden[0].problem.find("hidden under the top of the screen"), std::string::npos);
  EXPECT_TRUE(Warnings(Parse("w.lvl", level(8))).empty());
  // The camera frames the floor: empty cells beside the level widen nothing.
  auto indented = [&](int rowsBetween) {
    std::string text = level(rowsBetween), out;
    const size_t map = text.find("---\n") + 4;
    out = text.substr(0, map);
    for (size_t at = map; at < text.size();) {
      const size_t end = text.find('\n', at);
      out += std::string(30, ' ') + text.substr(at, end - at + 1);
      at = end + 1;
    }
    return out;
  };
  EXPECT_EQ(Warnings(Parse("w.lvl", indented(40))).size(), 1u);
  EXPECT_TRUE(Warnings(Parse("w.lvl", indented(8))).empty());
}
