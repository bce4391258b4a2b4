// SceneWriter: floors and walls as merged runs, every other cell as a template instance.
#include "SceneWriter.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace levelc {

using nlohmann::json;

Palette ChapterPalette(const std::string& scene) {
  // Light floors (dark cone rims, outlines and officers read on every one), walls a darker stone.
  static const Palette kChapters[] = {
      {"#e6e0d6", "#5a6f8c", "#8fa3bf", "Prefabs/Decor/Urn", "#e4ded4", "#c4bcb0"},      // slate
      {"#ece3d3", "#7d6b5d", "#a8978a", "Prefabs/Decor/Jar", "#c99a74", "#a97c5a"},      // warm stone
      {"#dde3e8", "#4f5d73", "#7f8da3", "Prefabs/Decor/Lamp", "#3c4250", "#f4ecd8"},     // blue-grey
      {"#efe4dc", "#8a6470", "#b48f9a", "Prefabs/Decor/Finial", "#d9ccc6", "#a9838e"},   // dusty mauve
      {"#e2e6dc", "#5f6b5a", "#8d9987", "Prefabs/Decor/Boulder", "#8d9187", "#a7ab9f"},  // moss stone
      {"#e8e0e8", "#65587a", "#968aab", "Prefabs/Decor/Pillar", "#e6e2ec", "#c6bfd2"},   // lavender slate
      {"#f0e6d8", "#7a6a52", "#a89678", "Prefabs/Decor/Bollard", "#e8dcc4", "#c9b893"},  // sandstone
      {"#dfe2e6", "#3f4a5c", "#6e7a8e", "Prefabs/Decor/Lantern", "#2f3440", "#f6e7c6"},  // night slate
  };
  static const Palette kBonus{"#f3ead6", "#8f7a5a", "#bfa67e", "Prefabs/Decor/Jar", "#d8b088", "#b58a62"};
  const size_t space = scene.rfind(' ');
  int n = 1;
  if (space != std::string::npos) {
    try {
      n = std::max(1, std::stoi(scene.substr(space + 1)));
    } catch (const std::exception&) {
      n = 1;
    }
  }
  if (scene.rfind("LevelBonus", 0) == 0) return kBonus;
  if (scene.rfind("LevelRescue", 0) == 0) n *= 5;
  constexpr int kChapterLength = 15;
  constexpr int kCount = static_cast<int>(sizeof kChapters / sizeof kChapters[0]);
  return kChapters[((n - 1) / kChapterLength) % kCount];
}

Placement CellCentre(const LevelSource& src, Cell cell) {
  return {static_cast<float>(cell.col), static_cast<float>(src.Height() - 1 - cell.row)};
}

namespace {

class Writer {
 public:
  Writer(const LevelSource& src, const Templates& t)
      : src_(src), t_(t), palette_(ChapterPalette(src.scene)) {}

  json Write() {
    json root = {{"id", NextId()}, {"name", "Level"}, {"children", json::array()}};
    children_ = &root["children"];
    WriteRuns();
    WriteSafeAreas();
    std::vector<json> petRefs;
    for (int r = 0; r < src_.Height(); ++r)
      for (int c = 0; c < static_cast<int>(src_.rows[r].size()); ++c) {
        char ch = src_.rows[r][c];
        Cell cell{c, r};
        if (ch == 'P')
          petRefs.push_back(
              {{"ref", Place(t_.pet, cell, "Pet", PetOverride(static_cast<int>(petRefs.size())))}});
        else
          WriteCell(ch, cell);
      }
    WriteDecor();
    json levelData = {{"type", "LevelData"}, {"conditionLevel", src_.kind}, {"listPetRescue", petRefs}};
    root["components"] = json::array({levelData, {{"type", "NavMeshSurface"}}});
    return {{"objects", json::array({root})}};
  }

 private:
  int NextId() { return nextId_++; }

  json Position(Cell cell, float y) const {
    Placement p = CellCentre(src_, cell);
    return json::array({p.x, y, p.z});
  }

  int Place(const std::string& tpl, Cell cell, const std::string& name, json overrides = json::array(),
            float heading = 0, float y = 0) {
    int id = NextId();
    json o = {{"id", id}, {"template", tpl}, {"name", name}, {"position", Position(cell, y)}};
    if (heading != 0) o["rotation"] = json::array({0, heading, 0});
    if (!overrides.empty()) o["overrides"] = std::move(overrides);
    children_->push_back(std::move(o));
    return id;
  }

  json PetOverride(int index) const {
    if (index >= static_cast<int>(src_.petIds.size())) return json::array();
    return json::array({{{"component", "Princes"}, {"fields", {{"idpet", src_.petIds[index]}}}}});
  }

  // Floors under every walkable cell and walls, each a row run merged into one scaled box.
  void WriteRuns() {
    for (int r = 0; r < src_.Height(); ++r) {
      const std::string& row = src_.rows[r];
      for (int kind = 0; kind < 2; ++kind) {
        int c = 0;
        while (c < static_cast<int>(row.size())) {
          auto matches = [&](char ch) { return kind == 0 ? ch != ' ' : ch == '#'; };
          if (!matches(row[c])) {
            ++c;
            continue;
          }
          int start = c;
          while (c < static_cast<int>(row.size()) && matches(row[c])) ++c;
          int len = c - start;
          Placement p = CellCentre(src_, {start, r});
          float cx = p.x + (len - 1) / 2.0f;
          json o = {{"template", kind == 0 ? t_.floor : t_.wall},
                    {"name", kind == 0 ? "Floor" : "Wall"},
                    {"position", json::array({cx, 0, p.z})},
                    {"scale", json::array({len, 1, 1})},
                    {"overrides", kind == 0 ? FloorColours() : WallColours()}};
          children_->push_back(std::move(o));
        }
      }
    }
  }

  // Safe-area cells merged into rectangles, each one volume: stepping between two cells of one
  // safe area never leaves it, so the cat stays hidden.
  void WriteSafeAreas() {
    const int h = src_.Height(), w = src_.Width();
    std::vector<bool> used(static_cast<size_t>(w * h), false);
    auto free = [&](int c, int r) { return src_.At(c, r) == 's' && !used[static_cast<size_t>(r * w + c)]; };
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c) {
        if (!free(c, r)) continue;
        int c1 = c;
        while (free(c1 + 1, r)) ++c1;
        int r1 = r;
        auto rowFree = [&](int row) {
          for (int x = c; x <= c1; ++x)
            if (!free(x, row)) return false;
          return true;
        };
        while (r1 + 1 < h && rowFree(r1 + 1)) ++r1;
        for (int y = r; y <= r1; ++y)
          for (int x = c; x <= c1; ++x) used[static_cast<size_t>(y * w + x)] = true;
        const Placement p = CellCentre(src_, {c, r});
        json o = {{"id", NextId()},
                  {"template", t_.safeArea},
                  {"name", "SafeArea"},
                  {"position", json::array({p.x + (c1 - c) / 2.0f, 0, p.z - (r1 - r) / 2.0f})}};
        if (c1 > c || r1 > r) o["scale"] = json::array({c1 - c + 1, 1, r1 - r + 1});
        children_->push_back(std::move(o));
      }
  }

  void WriteCell(char ch, Cell cell) {
    switch (ch) {
      case '#':
      case '.':
      case ' ':
      case '=':
        break;
      case 'C': {
        json ov = json::array();
        if (src_.catSpeed) ov.push_back({{"component", "Player"}, {"fields", {{"speed", *src_.catSpeed}}}});
        // The cat's root collider is its object's name, and pets and the finish know it as "Pet".
        Place(t_.cat, cell, "Pet", ov);
        break;
      }
      case 'F':
        Place(t_.finish, cell, "Finish");
        break;
      case 'R':
        Place(t_.rescueDoor, cell, "RescueDoor");
        break;
      case 'o':
        Place(t_.coin, cell, "Coin");
        break;
      case '$':
        Place(t_.chest, cell, "Chest");
        break;
      case 'f':
        Place(t_.food, cell, "CatFood");
        break;
      case 'x':
        Place(t_.boxWall, cell, "BoxWall");
        break;
      case 'h':
        Place(t_.hiding, cell, "HiddingBox");
        break;
      case 's':
        break;  // written as merged volumes
      case 'e':
        Place(t_.electric, cell, "Electricity");
        break;
      case 'b':
        Place(t_.electricButton, cell, "ElectricButton",
              json::array({{{"component", "ElectrictControl"}, {"fields", {{"isOn", src_.electricOn}}}}}));
        break;
      // A wall starts in the level's laser state itself: it may come after the button in the file
      // and so miss the button's first word.
      case 'L':
        Place(t_.laser, cell, "LaserWall",
              json::array({{{"component", "LaserWall"}, {"fields", {{"isActive", src_.laserOn}}}}}));
        break;
      case 'l':
        Place(t_.laserButton, cell, "LaserButton",
              json::array({{{"component", "LaserControl"}, {"fields", {{"isOn", src_.laserOn}}}}}));
        break;
      case 'k':
        Place(t_.cannon, cell, "CannonPickup");
        break;
      case 't':
        Place(t_.turret, cell, "Turret",
              json::array(
                  {{{"component", "AutomaticCannon"}, {"fields", {{"delayShoot", src_.turretInterval}}}}}),
              src_.turretHeading);
        break;
      // The push follows the belt's direction; the turn only shows its chevrons the same way.
      case '>':
        Belt(cell, "Right", 90);
        break;
      case '<':
        Belt(cell, "Left", 270);
        break;
      case '^':
        Belt(cell, "Up", 0);
        break;
      case 'v':
        Belt(cell, "Down", 180);
        break;
      case 'd':
        Place(t_.door, cell, "Door", json::array(), DoorHeading(cell));
        break;
      case 'c':
        Place(t_.cabinet, cell, "Cabinet");
        break;
      case 'r':
        Place(t_.hiddenRoom, cell, "HiddenRoom");
        break;
      case 'm':
        WriteBlockOnRail(cell);
        break;
      default:
        if (ch >= '1' && ch <= '9')
          WriteTeleportCell(ch - '0', cell);
        else if (src_.patrols.count(ch) || (ch >= 'A' && ch <= 'H'))
          WriteOfficer(ch, cell);
        break;
    }
  }

  // The chapter's decor on the outer walls, a few cells apart. Not on a wall with floor right
  // behind it (seen from the camera, which looks up the map): it would stand in front of that floor.
  void WriteDecor() {
    const int h = src_.Height(), w = src_.Width();
    auto outside = [&](int c, int r) { return src_.At(c, r) == ' '; };
    auto walkable = [&](int c, int r) {
      char ch = src_.At(c, r);
      return ch != ' ' && ch != '#';
    };
    std::vector<Cell> placed;
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c) {
        if (src_.At(c, r) != '#') continue;
        if (!(outside(c - 1, r) || outside(c + 1, r) || outside(c, r - 1) || outside(c, r + 1))) continue;
        if (walkable(c, r - 1)) continue;
        // A fixed scatter over the cells (the same scene always gets the same decor), at least
        // three cells between two pieces.
        const unsigned hash = static_cast<unsigned>(c) * 73856093u ^ static_cast<unsigned>(r) * 19349663u;
        if (hash % 3 != 0) continue;
        bool near = false;
        for (const Cell& p : placed) near = near || (std::abs(p.col - c) < 4 && std::abs(p.row - r) < 4);
        if (near) continue;
        placed.push_back({c, r});
        Place(palette_.decor, {c, r}, "Decor",
              json::array({Colour("Body", palette_.decorBody), Colour("Accent", palette_.decorAccent)}),
              static_cast<float>((hash / 3) % 4) * 90.0f, 1.0f);
      }
  }

  static json Colour(const char* path, const char* colour) {
    return {{"path", path}, {"component", "MeshRenderer"}, {"fields", {{"color", colour}}}};
  }
  json FloorColours() const { return json::array({Colour("Tile", palette_.floor)}); }
  json WallColours() const {
    return json::array({Colour("Block", palette_.wall), Colour("Top", palette_.wallTop)});
  }

  // A faint dotted line on the floor along an officer's round of way points, so its walk can be
  // read before it starts.
  void WritePatrolPreview(char letter, const Patrol& p) {
    if (p.points.size() < 2) return;
    json points = json::array();
    for (const WayPoint& w : p.points) points.push_back(Position(w.cell, 0.03f));
    children_->push_back({{"id", NextId()},
                          {"name", std::string("PatrolPath ") + letter},
                          {"components", json::array({{{"type", "LineRenderer"},
                                                       {"positions", points},
                                                       {"loop", p.points.size() > 2},
                                                       {"flat", true},
                                                       {"width", 0.12},
                                                       {"dash", 0.12},
                                                       {"gap", 0.24},
                                                       {"color", "#1f2d5a70"}}})}});
  }

  char At(int col, int row) const {
    if (row < 0 || row >= src_.Height() || col < 0 || col >= static_cast<int>(src_.rows[row].size()))
      return ' ';
    return src_.rows[row][col];
  }

  // A door's leaf spans its doorway with the hinge against the wall; the second door of a pair is
  // the first one's mirror, hinged on the far side.
  float DoorHeading(Cell cell) const {
    auto closes = [](char ch) { return ch == '#' || ch == 'd'; };
    const char left = At(cell.col - 1, cell.row), right = At(cell.col + 1, cell.row);
    const char up = At(cell.col, cell.row - 1), down = At(cell.col, cell.row + 1);
    if (!(closes(left) && closes(right)) && closes(up) && closes(down))
      return up == 'd' && down != 'd' ? 270.0f : 90.0f;
    return left == 'd' && right != 'd' ? 180.0f : 0.0f;
  }

  void Belt(Cell cell, const char* direction, float heading) {
    Place(t_.belt, cell, "Belt",
          json::array({{{"component", "ConveryorBelt"}, {"fields", {{"direction", direction}}}}}), heading);
  }

  // A block slides along the run of rail cells it stands in: a rail at the block with its two end
  // markers one cell past the run's ends, and the block as the rail's child.
  void WriteBlockOnRail(Cell cell) {
    const std::string& row = src_.rows[cell.row];
    auto onRail = [&](int c) {
      return c >= 0 && c < static_cast<int>(row.size()) && (row[c] == '=' || row[c] == 'm');
    };
    int start = cell.col, end = cell.col;
    while (onRail(start - 1)) --start;
    while (onRail(end + 1)) ++end;
    const int railId = NextId(), startId = NextId(), endId = NextId();
    json rail = {
        {"id", railId},
        {"template", t_.rail},
        {"name", "Rail"},
        {"position", Position(cell, 0)},
        {"overrides",
         json::array({{{"component", "Rail"},
                       {"fields", {{"startTrans", {{"ref", startId}}}, {"endTrans", {{"ref", endId}}}}}}})},
        {"children",
         json::array({
             {{"id", startId},
              {"name", "RailStart"},
              {"position", json::array({start - cell.col - 1, 0, 0})}},
             {{"id", endId}, {"name", "RailEnd"}, {"position", json::array({end - cell.col + 1, 0, 0})}},
             {{"id", NextId()},
              {"template", t_.block},
              {"name", "PushableBlock"},
              {"position", json::array({0, 0, 0})}},
         })}};
    children_->push_back(std::move(rail));
  }

  void WriteTeleportCell(int digit, Cell cell) {
    for (const auto& tp : src_.teleports) {
      if (tp.pad != digit) continue;
      Cell exitCell = src_.Find(static_cast<char>('0' + tp.exit)).front();
      int exitId = NextId();
      children_->push_back({{"id", exitId},
                            {"template", t_.teleportExit},
                            {"name", "TeleportExit " + std::to_string(tp.exit)},
                            {"position", Position(exitCell, 0)}});
      Place(t_.teleport, cell, "Teleport " + std::to_string(digit),
            json::array({{{"component", "Teleport"}, {"fields", {{"TeleportExit", {{"ref", exitId}}}}}}}));
      return;
    }
    // A digit that is only an exit is written with the pad that leads to it.
  }

  void WriteOfficer(char letter, Cell cell) {
    Patrol p;
    if (auto it = src_.patrols.find(letter); it != src_.patrols.end()) p = it->second;
    json points = json::array();
    for (size_t i = 0; i < p.points.size(); ++i) {
      int id = NextId();
      children_->push_back({{"id", id},
                            {"name", std::string("WayPoint ") + letter + std::to_string(i)},
                            {"position", Position(p.points[i].cell, 0)},
                            {"rotation", json::array({0, p.points[i].heading, 0})}});
      points.push_back({{"ref", id}});
    }
    json overrides = json::array({
        {{"component", "EnemyBase"},
         {"fields",
          {{"speedMove", p.speed},
           {"startWaitTime", p.wait},
           {"staticRotate", p.staticRotate},
           {"points", points}}}},
        {{"path", "Cone"},
         {"component", "FieldOfView"},
         {"fields", {{"viewAngle", p.viewAngle}, {"viewRadius", p.viewRadius}}}},
    });
    Place(t_.officer, cell, std::string("Officer ") + letter, overrides, p.heading);
    WritePatrolPreview(letter, p);
  }

  const LevelSource& src_;
  const Templates& t_;
  json* children_ = nullptr;
  int nextId_ = 1;
  Palette palette_;
};

}  // namespace

json WriteScene(const LevelSource& src, const Templates& templates) { return Writer(src, templates).Write(); }

}  // namespace levelc
