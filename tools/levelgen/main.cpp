// levelgen: writes the level sources in content/levels from a seed and a difficulty curve.
//
//   levelgen OUT_DIR
// The output is committed: a designer may hand-edit any level afterwards (then stop regenerating
// it). Every level is distinct; the same seed always gives the same files.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

enum class Kind { Single, Rescue, Bonus };

// What a level introduces or combines, in the order players meet the mechanics.
enum Mechanic : unsigned {
  kNone = 0, kOfficer = 1 << 0, kFoodWall = 1 << 1, kHiding = 1 << 2, kCoins = 1 << 3, kElectric = 1 << 4,
  kLaser = 1 << 5, kCannon = 1 << 6, kTurret = 1 << 7, kBelt = 1 << 8, kTeleport = 1 << 9, kDoor = 1 << 10,
  kHiddenRoom = 1 << 11, kBlock = 1 << 12, kSafe = 1 << 13,
};

// The first levels each teach one thing; the first officer comes with level 3.
const unsigned kTeaching[] = {
    kNone,                 // 1: moving and the finish
    kCoins,                // 2: the finish past a few coins
    kOfficer,              // 3: one officer
    kOfficer | kSafe,      // 4: two officers and waiting
    kFoodWall,             // 5: cat food opens the box walls
    kHiding | kOfficer,    // 6: the hiding item
    kCoins | kOfficer,     // 7: coins and a chest
    kElectric,             // 8: an electric floor and its button
    kLaser,                // 9: laser walls
    kCannon | kOfficer,    // 10: the carried cannon
    kTurret,               // 11: a turret
    kBelt,                 // 12: belts
    kTeleport,             // 13: teleports
    kDoor,                 // 14: doors and cabinets
    kHiddenRoom | kOfficer,  // 15: hidden rooms
    kBlock,                // 16: pushable blocks
};

struct Grid {
  int w, h;
  std::vector<std::string> rows;
  Grid(int w, int h) : w(w), h(h), rows(h, std::string(w, '.')) {
    for (int x = 0; x < w; ++x) rows[0][x] = rows[h - 1][x] = '#';
    for (int y = 0; y < h; ++y) rows[y][0] = rows[y][w - 1] = '#';
  }
  char& At(int x, int y) { return rows.at(y).at(x); }
};

struct Level {
  std::string scene;
  Kind kind;
  int index;  // difficulty position along the curve
};

class Generator {
 public:
  Generator(const Level& level, unsigned seed) : level_(level), rng_(seed) {}

  std::string Write() {
    const int d = level_.index;
    unsigned mech = Mechanics();
    int w = 11 + std::min(6, d / 12) * 2 / 2;
    int bands = level_.kind == Kind::Bonus ? 0 : std::min(4, 1 + d / 14 + (mech & kOfficer ? 1 : 0));
    if (d <= 2) bands = 1;
    int h = 6 + bands * 5 + (level_.kind == Kind::Rescue ? 2 : 0);
    if (level_.kind == Kind::Bonus) h = 14 + d % 6;
    Grid g(w, h);
    std::ostringstream header;
    header << "scene: " << level_.scene << "\n";
    header << "kind: " << (level_.kind == Kind::Single ? "Single" : level_.kind == Kind::Rescue ? "Rescue" : "Bonus") << "\n";

    // The cat starts at the bottom, the finish waits at the top.
    int catX = 1 + Uniform(1, w - 3), finishX = 1 + Uniform(1, w - 3);
    g.At(catX, h - 2) = 'C';
    g.At(finishX, 1) = 'F';

    // Walls across the level with one gap each split it into regions the cat crosses in turn.
    std::vector<int> bandRows, gaps;
    for (int b = 0; b < bands; ++b) {
      int row = h - 2 - (b + 1) * (h - 3) / (bands + 1);
      int gap = 1 + Uniform(0, w - 4);
      for (int x = 1; x < w - 1; ++x)
        if (x != gap && x != gap + 1) g.At(x, row) = '#';
      bandRows.push_back(row);
      gaps.push_back(gap);
    }

    // Officers walk across the middle of the regions above the first wall.
    std::vector<char> letters = {'A', 'B', 'D', 'E', 'G', 'H'};
    int officers = 0;
    if (mech & kOfficer) officers = std::min<int>(bands, 1 + d / 10);
    if (level_.kind == Kind::Bonus) officers = d >= 4 ? 1 : 0;
    for (int i = 0; i < officers && i < static_cast<int>(letters.size()); ++i) {
      int top = i + 1 < static_cast<int>(bandRows.size()) ? bandRows[i + 1] : 0;
      int bottom = bandRows.empty() ? h - 1 : bandRows[i];
      int row = (top + bottom) / 2;
      if (row <= top || row >= bottom) continue;
      int left = 1, right = w - 2;
      char letter = letters[i];
      int start = Uniform(0, 1) ? left : right;
      if (g.At(start, row) != '.') continue;
      g.At(start, row) = letter;
      float speed = 1.5f + std::min(2.0f, d * 0.02f);
      float wait = std::max(0.5f, 2.0f - d * 0.01f);
      int view = std::min(90, 60 + d / 4);
      float range = std::min(5.0f, 3.0f + d * 0.02f);
      header << "patrol " << letter << ": " << left << "," << row << "@90 " << right << "," << row << "@270"
             << " speed=" << speed << " wait=" << wait << " view=" << view << " range=" << range << "\n";
    }
    if (mech & kSafe) PlaceNear(g, bandRows, gaps, 's', 2);

    // Pickups and props of this level.
    int coins = level_.kind == Kind::Bonus ? 20 + d % 10 : (mech & kCoins ? 5 : Uniform(0, 3));
    for (int i = 0; i < coins; ++i) PlaceRandom(g, 'o');
    if ((mech & kCoins) || d % 5 == 0) PlaceRandom(g, '$');
    if (mech & kFoodWall) BlockGap(g, bandRows, gaps, 'x', 0), PlaceInStart(g, h, 'f');
    if (mech & kHiding) PlaceInStart(g, h, 'h');
    if (mech & kElectric) BlockGap(g, bandRows, gaps, 'e', 0), PlaceInStart(g, h, 'b'), header << "electric: on\n";
    if (mech & kLaser) BlockGap(g, bandRows, gaps, 'L', 0), PlaceInStart(g, h, 'l'), header << "laser: on\n";
    if (mech & kCannon) PlaceInStart(g, h, 'k');
    if (mech & kTurret) {
      int tx = g.At(w - 2, 1) == '.' ? w - 2 : FirstFree(g, 1);
      g.At(tx, 1) = 't';
      header << "turret: heading=270 interval=" << std::max(1.5f, 3.0f - d * 0.01f) << "\n";
    }
    if (mech & kBelt) PlaceBelt(g, bandRows, gaps);
    if (mech & kTeleport) {
      PlaceInStart(g, h, '1');
      // The teaching level sends the cat up to the finish's region; later ones only past the lower
      // half of the walls, so the officers above still have to be passed.
      int y = bandRows.empty() ? 2 : bandRows.back() - 1;
      if (d > static_cast<int>(std::size(kTeaching)) && bandRows.size() > 1) y = bandRows[(bandRows.size() - 1) / 2] - 1;
      if (y > 1) PlaceOnRow(g, y, '2');
      else PlaceOnRow(g, 2, '2');
      header << "teleport 1: 2\n";
    }
    if (mech & kDoor) BlockGap(g, bandRows, gaps, 'd', 0), PlaceInStart(g, h, 'c');
    if (mech & kHiddenRoom) PlaceNear(g, bandRows, gaps, 'r', 3);
    if (mech & kBlock) PlaceBlock(g, h);

    if (level_.kind == Kind::Rescue) {
      // Three pets spread over the regions, the rescue door just below the finish.
      for (int i = 0; i < 3; ++i) PlaceRandom(g, 'P');
      // A wall under the finish row whose only way through is the door.
      for (int x = 1; x < w - 1; ++x)
        if (g.At(x, 2) == '.' || g.At(x, 2) == 'o') g.At(x, 2) = '#';
      g.At(finishX, 2) = 'R';
    }

    std::ostringstream out;
    out << header.str() << "---\n";
    for (const auto& r : g.rows) out << r << "\n";
    return out.str();
  }

 private:
  unsigned Mechanics() {
    const int d = level_.index;
    if (level_.kind == Kind::Bonus) return kCoins;
    if (level_.kind == Kind::Rescue) return kOfficer | (d > 40 ? kHiding : kNone) | kCoins;
    if (d >= 1 && d <= static_cast<int>(std::size(kTeaching))) return kTeaching[d - 1] | (d >= 4 ? kOfficer : kNone);
    // Later levels combine up to three mechanics with officers.
    const unsigned pool[] = {kFoodWall, kHiding, kCoins, kElectric, kLaser, kCannon, kTurret, kBelt, kTeleport,
                             kDoor, kHiddenRoom, kBlock, kSafe};
    unsigned m = kOfficer;
    int count = 1 + std::min(2, (d - 16) / 25);
    for (int i = 0; i < count; ++i) m |= pool[Uniform(0, static_cast<int>(std::size(pool)) - 1)];
    return m;
  }

  int Uniform(int a, int b) { return b <= a ? a : std::uniform_int_distribution<int>(a, b)(rng_); }

  int FirstFree(Grid& g, int y) {
    for (int x = 1; x < g.w - 1; ++x)
      if (g.At(x, y) == '.') return x;
    return 1;
  }
  void PlaceRandom(Grid& g, char c) {
    for (int tries = 0; tries < 200; ++tries) {
      int x = Uniform(1, g.w - 2), y = Uniform(2, g.h - 3);
      if (g.At(x, y) == '.') {
        g.At(x, y) = c;
        return;
      }
    }
  }
  void PlaceOnRow(Grid& g, int y, char c) {
    for (int tries = 0; tries < 50; ++tries) {
      int x = Uniform(1, g.w - 2);
      if (g.At(x, y) == '.') {
        g.At(x, y) = c;
        return;
      }
    }
  }
  // The region where the cat starts, below the first wall.
  void PlaceInStart(Grid& g, int h, char c) { PlaceOnRow(g, h - 3, c); }
  void BlockGap(Grid& g, const std::vector<int>& rows, const std::vector<int>& gaps, char c, size_t band) {
    if (band >= rows.size()) return;
    g.At(gaps[band], rows[band]) = c;
    g.At(gaps[band] + 1, rows[band]) = c;
  }
  void PlaceNear(Grid& g, const std::vector<int>& rows, const std::vector<int>& gaps, char c, int count) {
    for (size_t b = 0; b < rows.size() && count > 0; ++b) {
      int y = rows[b] + 1;
      for (int x : {gaps[b], gaps[b] + 1})
        if (count > 0 && y < g.h - 1 && g.At(x, y) == '.') g.At(x, y) = c, --count;
    }
  }
  void PlaceBelt(Grid& g, const std::vector<int>& rows, const std::vector<int>& gaps) {
    if (rows.empty()) return;
    int x = gaps[0], y = rows[0] + 1;
    for (int i = 0; i < 3 && y + i < g.h - 2; ++i)
      if (g.At(x, y + i) == '.') g.At(x, y + i) = '^';
  }
  void PlaceBlock(Grid& g, int h) {
    int y = h - 4;
    for (int x = 2; x < g.w - 2 && x < 7; ++x)
      if (g.At(x, y) == '.') g.At(x, y) = '=';
    if (g.At(3, y) == '=') g.At(3, y) = 'm';
  }

  Level level_;
  std::mt19937 rng_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: levelgen OUT_DIR\n");
    return 2;
  }
  std::string out = argv[1];
  std::filesystem::create_directories(out);
  std::vector<Level> levels;
  for (int i = 1; i <= 110; ++i) levels.push_back({"Level " + std::to_string(i), Kind::Single, i});
  for (int i = 1; i <= 8; ++i) levels.push_back({"LevelBonus " + std::to_string(i), Kind::Bonus, i});
  for (int i = 1; i <= 7; ++i) levels.push_back({"LevelRescue " + std::to_string(i), Kind::Rescue, i * 15});
  for (const auto& level : levels) {
    unsigned seed = static_cast<unsigned>(std::hash<std::string>{}(level.scene)) & 0x7fffffff;
    std::string text = Generator(level, seed).Write();
    std::string file = level.scene;
    for (char& c : file)
      if (c == ' ') c = '_';
    std::ofstream(out + "/" + file + ".lvl") << "; generated by levelgen (seed " << seed << ")\n" << text;
  }
  std::printf("wrote %zu level sources to %s\n", levels.size(), out.c_str());
  return 0;
}
