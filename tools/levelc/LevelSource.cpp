// LevelSource: header and map parsing, and the checks that keep unplayable levels out of the build.
#include "LevelSource.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace levelc {

// Parse refuses a map character that has no entry here; the texts themselves appear only in the
// message of CheckOpenings. A new character also needs a case in SceneWriter's WriteCell,
// otherwise it passes the check and comes out as bare floor. The map is built on the first call
// and the same object is returned afterwards.
const std::map<char, std::string>& Legend() {
  static const std::map<char, std::string> legend = {
      {'#', "wall"},
      {'.', "floor"},
      {' ', "nothing (outside the level)"},
      {'C', "the cat's start"},
      {'F', "the finish"},
      {'A', "officer A (route in the header; likewise B to H)"},
      {'B', "officer B"},
      {'D', "officer D"},
      {'E', "officer E"},
      {'G', "officer G"},
      {'H', "officer H"},
      {'P', "a pet in a cage"},
      {'R', "the rescue door (opens for three following pets)"},
      {'o', "a coin"},
      {'$', "a treasure chest"},
      {'f', "cat food"},
      {'x', "a box wall (gone once cat food is eaten)"},
      {'h', "the hiding item (plant disguise)"},
      {'s', "a safe area"},
      {'e', "an electric floor"},
      {'b', "the electric floors' button"},
      {'L', "a laser wall"},
      {'l', "the lasers' button"},
      {'k', "the cannon pickup"},
      {'t', "a turret"},
      {'>', "a belt pushing toward +x"},
      {'<', "a belt pushing toward -x"},
      {'^', "a belt pushing toward +z (up the map)"},
      {'v', "a belt pushing toward -z"},
      {'1', "teleport pad 1 (pairs in the header; likewise 2 to 9)"},
      {'2', "teleport pad 2"},
      {'3', "teleport pad 3"},
      {'4', "teleport pad 4"},
      {'5', "teleport pad 5"},
      {'6', "teleport pad 6"},
      {'7', "teleport pad 7"},
      {'8', "teleport pad 8"},
      {'9', "teleport pad 9"},
      {'d', "a door"},
      {'c', "a cabinet (opens the doors)"},
      {'r', "a hidden room cell (roofed until the cat enters)"},
      {'m', "a pushable block"},
      {'=', "a rail for pushable blocks"},
  };
  return legend;
}

// Boxes, doors, lasers and the like count as walkable, because only walls and blanks are ruled
// out. At answers a blank for places off the map, so those fail here too.
bool IsWalkable(char c) { return c != '#' && c != ' '; }

// Rows may differ in length, so this is the longest one, and 0 for a map without rows.
int LevelSource::Width() const {
  size_t w = 0;
  for (const auto& r : rows) w = std::max(w, r.size());
  return static_cast<int>(w);
}

char LevelSource::At(int col, int row) const {
  // The row is tested before rows[row] is touched. A column past the end of a short row reads as
  // blank, so callers can scan the full Width or look at neighbours without testing bounds first.
  if (row < 0 || row >= Height() || col < 0 || col >= static_cast<int>(rows[row].size())) return ' ';
  return rows[row][col];
}

// Cells come in reading order, top row first and left to right. Callers rely on that: element 0 is
// the first occurrence and element 1 is the duplicate to report.
std::vector<Cell> LevelSource::Find(char c) const {
  std::vector<Cell> out;
  for (int r = 0; r < Height(); ++r)
    for (int col = 0; col < static_cast<int>(rows[r].size()); ++col)
      if (rows[r][col] == c) out.push_back({col, r});
  return out;
}

namespace {

// Text of blanks only gives an empty string, which Parse uses to recognise blank lines.
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

float ParseFloat(const std::string& file, int line, int col, const std::string& text) {
  try {
    size_t used = 0;
    float v = std::stof(text, &used);
    // std::stof stops at the first character it can't use, so "2.5s" would read as 2.5. Comparing
    // the count with the length refuses such tails. The throw lands in the catch below, as do
    // empty and out-of-range texts, so each failure becomes one message with its place.
    if (used != text.size()) throw std::invalid_argument(text);
    // "nan" and "inf" read as floats but have no place in a level (a scene file cannot hold them).
    if (!std::isfinite(v)) throw std::invalid_argument(text);
    return v;
  } catch (const std::exception&) {
    throw SourceError(file, line, col, "expected a number, not '" + text + "'");
  }
}

int ParseInt(const std::string& file, int line, int col, const std::string& text) {
  try {
    size_t used = 0;
    int v = std::stoi(text, &used);
    // The same whole-text rule as in ParseFloat: "3.5" stops after the 3 and is refused, not cut
    // to 3.
    if (used != text.size()) throw std::invalid_argument(text);
    return v;
  } catch (const std::exception&) {
    throw SourceError(file, line, col, "expected a whole number, not '" + text + "'");
  }
}

struct Token {
  std::string text;
  int column;  // 1-based
};

// Scans from an offset in the full line instead of taking a cut string, so the columns count from
// the line's start. For "pets: 4 7" the scan starts at index 5 and gives "4" at column 7 and "7"
// at column 9.
std::vector<Token> Split(const std::string& s, size_t from) {
  std::vector<Token> out;
  size_t i = from;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (i >= s.size()) break;
    size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
    out.push_back({s.substr(i, j - i), static_cast<int>(i) + 1});
    i = j;
  }
  return out;
}

// "x,y" or "x,y@heading"
WayPoint ParsePoint(const std::string& file, int line, const Token& t) {
  // The heading is cut off first, so the comma is looked for only in the column,row part. With
  // "3,5@90" at column 10, the heading is read at column 14, the 3 at column 10 and the 5 at
  // column 12. Without '@' the heading stays 0.
  WayPoint p;
  std::string body = t.text;
  auto at = body.find('@');
  if (at != std::string::npos) {
    p.heading = ParseFloat(file, line, t.column + static_cast<int>(at) + 1, body.substr(at + 1));
    body = body.substr(0, at);
  }
  auto comma = body.find(',');
  if (comma == std::string::npos)
    throw SourceError(file, line, t.column, "a way point is column,row[@heading], not '" + t.text + "'");
  p.cell.col = ParseInt(file, line, t.column, body.substr(0, comma));
  p.cell.row = ParseInt(file, line, t.column + static_cast<int>(comma) + 1, body.substr(comma + 1));
  return p;
}

// Patrol keeps only its line number, so the column of a way point is held here until the map has
// been read and the point can be checked against it.
struct PointPlace {
  int line, column;
};

// Every line ending read as one: "\r\n" (Windows), "\r" (old Mac) and "\n". A carriage return
// that is left inside a line is a line break too, so none reaches the parsing below.
std::string UnixLineEnds(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      out += text[i];
      continue;
    }
    out += '\n';
    // The pair "\r\n" must give one line break. Two would add an empty line for each real one and
    // shift every reported line number.
    if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
  }
  return out;
}

// A scene name becomes a file name in the output folder: it must name a file there and nothing
// else (no folder, no "..", no hidden or control characters).
bool IsPlainSceneName(const std::string& name) {
  if (name.empty() || name.size() > 64 || name.front() == ' ' || name.back() == ' ') return false;
  for (char c : name) {
    // The ranges are spelled out, so the result doesn't depend on the locale. Dots, slashes and
    // the bytes of non-ASCII letters match none of them and are refused.
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' ||
                    c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

// A button or food with nothing to switch is a level fault (the hazard it was meant for was drawn
// over or forgotten).
void CheckTriggers(const LevelSource& src) {
  struct Switch {
    char trigger, target;
    const char* what;
  };
  const Switch switches[] = {
      {'f', 'x', "cat food 'f' but no box wall 'x' for it to open"},
      {'b', 'e', "an electric button 'b' but no electric floor 'e' for it to switch"},
      {'l', 'L', "a laser button 'l' but no laser wall 'L' for it to switch"},
  };
  for (const Switch& s : switches) {
    // The check runs one way only: a hazard without its trigger is accepted. The error points at
    // the first trigger in reading order.
    const auto triggers = src.Find(s.trigger);
    if (!triggers.empty() && src.Find(s.target).empty())
      throw SourceError(src.file, src.mapLine + triggers[0].row, triggers[0].col + 1,
                        std::string("the map has ") + s.what);
  }
}

// Doors and the rescue door belong here although CheckTriggers has no pair for them.
bool IsBlocker(char c) { return c == 'x' || c == 'e' || c == 'L' || c == 'd' || c == 'R'; }

// One opening, one blocker: touching cells of two kinds of blocker leave one of them without a
// purpose (and its trigger with nothing to do).
void CheckOpenings(const LevelSource& src) {
  const int h = src.Height(), w = src.Width();
  // One flag per cell of the full Width by Height rectangle, indexed row * w + column. Short rows
  // are filled up by At's blanks, which aren't blockers.
  std::vector<bool> seen(static_cast<size_t>(w * h), false);
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) {
      const char first = src.At(c, r);
      if (!IsBlocker(first) || seen[static_cast<size_t>(r * w + c)]) continue;
      std::vector<Cell> group = {{c, r}};
      seen[static_cast<size_t>(r * w + c)] = true;
      // Flood fill with the group as its own queue: cells appended below are visited by this same
      // loop until no new neighbour turns up. Only the four side neighbours join, so blockers that
      // touch at a corner stay in separate groups.
      for (size_t i = 0; i < group.size(); ++i) {
        // A copy, because push_back can move the vector's storage and would leave a reference
        // dangling.
        const Cell g = group[i];
        const Cell next[4] = {{g.col + 1, g.row}, {g.col - 1, g.row}, {g.col, g.row + 1}, {g.col, g.row - 1}};
        for (const Cell& n : next) {
          if (n.col < 0 || n.row < 0 || n.col >= w || n.row >= h || !IsBlocker(src.At(n.col, n.row)))
            continue;
          if (seen[static_cast<size_t>(n.row * w + n.col)]) continue;
          seen[static_cast<size_t>(n.row * w + n.col)] = true;
          group.push_back(n);
        }
      }
      // The fill finds cells in the order it spreads. Sorting into reading order makes the error
      // name the first cell that differs from the group's top-left one: for "xe" with the x in
      // column 4, the message points at the e in column 5.
      std::sort(group.begin(), group.end(),
                [](const Cell& a, const Cell& b) { return a.row != b.row ? a.row < b.row : a.col < b.col; });
      for (const Cell& g : group) {
        const char other = src.At(g.col, g.row);
        if (other != src.At(group[0].col, group[0].row))
          throw SourceError(src.file, src.mapLine + g.row, g.col + 1,
                            std::string("two blockers in one opening: '") +
                                src.At(group[0].col, group[0].row) + "' (" +
                                Legend().at(src.At(group[0].col, group[0].row)) + ") and '" + other + "' (" +
                                Legend().at(other) + ")");
      }
    }
}

}  // namespace

// Works in two passes: the header and map lines are read first, then the finished map is checked
// as a whole. Header values that refer to the map, such as way points and pads, can only be tested
// in the second pass. The first problem throws, so a caller gets either a fully checked source or
// none.
LevelSource Parse(const std::string& file, const std::string& text) {
  LevelSource src;
  src.file = file;
  std::istringstream in(UnixLineEnds(text));
  std::string raw;
  int lineNo = 0;
  bool inMap = false;
  std::map<char, std::vector<PointPlace>> pointPlaces;
  int petLine = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    // After "---" each line belongs to the map, so ';' no longer starts a comment there and is
    // refused later as an unknown character.
    if (inMap) {
      if (Trim(raw).empty() && src.rows.empty()) continue;
      // The row is stored untrimmed, since leading spaces are cells that set the column of
      // everything after them.
      src.rows.push_back(raw);
      continue;
    }
    std::string line = Trim(raw);
    if (line.empty() || line[0] == ';') continue;
    if (line == "---") {
      inMap = true;
      src.mapLine = lineNo + 1;
      continue;
    }
    auto colon = raw.find(':');
    if (colon == std::string::npos)
      throw SourceError(file, lineNo, 1, "expected 'key: value' or '---' before the map");
    std::string key = Trim(raw.substr(0, colon));
    // Splits the raw line, not the trimmed one, so the token columns hold for indented lines too.
    auto tokens = Split(raw, colon + 1);
    auto need = [&](size_t n) {
      if (tokens.size() < n)
        throw SourceError(file, lineNo, static_cast<int>(colon) + 2, "'" + key + "' needs a value");
    };
    if (key == "scene") {
      // Takes the whole rest of the line instead of the first token, because a name such as "Level
      // 12" contains a space.
      src.scene = Trim(raw.substr(colon + 1));
      if (!IsPlainSceneName(src.scene))
        throw SourceError(
            file, lineNo, static_cast<int>(colon) + 2,
            "the scene name is letters, digits, spaces, '_' and '-' (at most 64), not '" + src.scene + "'");
    } else if (key == "kind") {
      need(1);
      src.kind = tokens[0].text;
      if (src.kind != "Single" && src.kind != "Rescue" && src.kind != "Bonus")
        throw SourceError(file, lineNo, tokens[0].column,
                          "kind is Single, Rescue or Bonus, not '" + src.kind + "'");
    } else if (key == "pets") {
      petLine = lineNo;
      // A "pets:" line without numbers leaves the list empty, which counts the same as no such
      // line.
      for (const auto& t : tokens) src.petIds.push_back(ParseInt(file, lineNo, t.column, t.text));
    } else if (key == "catSpeed") {
      need(1);
      src.catSpeed = ParseFloat(file, lineNo, tokens[0].column, tokens[0].text);
    } else if (key == "electric" || key == "laser") {
      need(1);
      if (tokens[0].text != "on" && tokens[0].text != "off")
        throw SourceError(file, lineNo, tokens[0].column, "expected on or off");
      (key == "electric" ? src.electricOn : src.laserOn) = tokens[0].text == "on";
    } else if (key == "turret") {
      // Settings may come in either order, and one that is left out keeps its default from
      // LevelSource.
      for (const auto& t : tokens) {
        auto eq = t.text.find('=');
        if (eq == std::string::npos)
          throw SourceError(file, lineNo, t.column, "turret takes heading=DEG interval=S");
        std::string k = t.text.substr(0, eq);
        float v = ParseFloat(file, lineNo, t.column + static_cast<int>(eq) + 1, t.text.substr(eq + 1));
        if (k == "heading")
          src.turretHeading = v;
        else if (k == "interval")
          src.turretInterval = v;
        else
          throw SourceError(file, lineNo, t.column, "unknown turret value '" + k + "'");
      }
    } else if (key.rfind("teleport ", 0) == 0) {
      need(1);
      Teleport tp;
      // The pad number is part of the key: "teleport 2: 5" gives pad 2 and exit 5. Whether both
      // lie on the map is checked after the map has been read.
      tp.pad = ParseInt(file, lineNo, static_cast<int>(key.size()), Trim(key.substr(9)));
      tp.exit = ParseInt(file, lineNo, tokens[0].column, tokens[0].text);
      src.teleports.push_back(tp);
    } else if (key.rfind("patrol ", 0) == 0) {
      std::string name = Trim(key.substr(7));
      // C and F fall inside A to H but already mean the cat and the finish.
      if (name.size() != 1 || name[0] < 'A' || name[0] > 'H' || name[0] == 'C' || name[0] == 'F')
        throw SourceError(file, lineNo, 8, "officers are named by one letter A, B, D, E, G or H");
      Patrol p;
      p.letter = name[0];
      p.line = lineNo;
      for (const auto& t : tokens) {
        // A token without '=' is a way point and one with it is a setting, so the two may be
        // mixed. The way points keep the order in which they're written, and that is the order of
        // the officer's round.
        auto eq = t.text.find('=');
        if (eq == std::string::npos) {
          p.points.push_back(ParsePoint(file, lineNo, t));
          pointPlaces[p.letter].push_back({lineNo, t.column});
          continue;
        }
        std::string k = t.text.substr(0, eq);
        float v = ParseFloat(file, lineNo, t.column + static_cast<int>(eq) + 1, t.text.substr(eq + 1));
        if (k == "speed")
          p.speed = v;
        else if (k == "wait")
          p.wait = v;
        else if (k == "view")
          p.viewAngle = v;
        else if (k == "range")
          p.viewRadius = v;
        else if (k == "heading")
          p.heading = v;
        else if (k == "spin")
          p.staticRotate = v == 0;
        else
          throw SourceError(file, lineNo, t.column, "unknown patrol value '" + k + "'");
      }
      src.patrols[p.letter] = p;
    } else {
      throw SourceError(file, lineNo, 1, "unknown header key '" + key + "'");
    }
  }
  while (!src.rows.empty() && Trim(src.rows.back()).empty()) src.rows.pop_back();

  // Checks.
  if (src.scene.empty())
    throw SourceError(file, 1, 1, "missing 'scene:' (the scene name, such as 'Level 1')");
  if (src.kind.empty()) throw SourceError(file, 1, 1, "missing 'kind:' (Single, Rescue or Bonus)");
  // Blank lines before and after the map have been dropped by now, so a map made only of blank
  // lines ends up here as well.
  if (src.rows.empty()) throw SourceError(file, lineNo, 1, "missing map (after a '---' line)");
  const auto& legend = Legend();
  for (int r = 0; r < src.Height(); ++r)
    for (int c = 0; c < static_cast<int>(src.rows[r].size()); ++c) {
      // This check comes before the others that read the map, so they meet only characters from
      // the legend. CheckOpenings depends on it, as Legend().at throws for a character without an
      // entry.
      char ch = src.rows[r][c];
      if (!legend.count(ch))
        throw SourceError(file, src.mapLine + r, c + 1, std::string("unknown map character '") + ch + "'");
    }
  auto cats = src.Find('C');
  if (cats.size() != 1)
    throw SourceError(file, src.mapLine, 1,
                      cats.empty() ? "the map has no cat 'C'" : "the map has more than one cat 'C'");
  if (src.Find('F').empty()) throw SourceError(file, src.mapLine, 1, "the map has no finish 'F'");
  for (const auto& [letter, patrol] : src.patrols) {
    // A patrol needs its officer, but not the other way round: an officer without a patrol line is
    // written with Patrol's defaults and no way points, so it stands.
    auto found = src.Find(letter);
    if (found.empty())
      throw SourceError(file, patrol.line, 1, std::string("patrol ") + letter + " has no officer on the map");
    for (size_t i = 0; i < patrol.points.size(); ++i) {
      const Cell& cell = patrol.points[i].cell;
      if (!IsWalkable(src.At(cell.col, cell.row))) {
        const auto& place = pointPlaces[letter][i];
        throw SourceError(file, place.line, place.column,
                          "way point " + std::to_string(cell.col) + "," + std::to_string(cell.row) +
                              " of patrol " + letter + " is inside a wall or outside the map");
      }
    }
  }
  for (char letter : {'A', 'B', 'D', 'E', 'G', 'H'}) {
    auto found = src.Find(letter);
    if (found.size() > 1)
      throw SourceError(file, src.mapLine + found[1].row, found[1].col + 1,
                        std::string("officer ") + letter + " appears twice");
  }
  int pets = static_cast<int>(src.Find('P').size());
  if (src.kind == "Rescue" && pets != 3)
    throw SourceError(file, src.mapLine, 1,
                      "a rescue level holds exactly three pets 'P', this one " + std::to_string(pets));
  if (src.kind == "Rescue" && src.Find('R').empty())
    throw SourceError(file, src.mapLine, 1, "a rescue level needs the rescue door 'R'");
  // Ids are optional, but a given list must match the pet count, because SceneWriter hands them
  // out by position, to the pets in reading order.
  if (!src.petIds.empty() && static_cast<int>(src.petIds.size()) != pets)
    throw SourceError(file, petLine, 1,
                      "'pets:' lists " + std::to_string(src.petIds.size()) + " ids for " +
                          std::to_string(pets) + " pets on the map");
  for (const auto& tp : src.teleports) {
    // The range is tested before the number becomes a character: '0' + 12 would be '<', a belt.
    // SceneWriter takes the first cell found for the exit without testing for an empty result, so
    // the pad must exist.
    for (int pad : {tp.pad, tp.exit})
      if (pad < 1 || pad > 9 || src.Find(static_cast<char>('0' + pad)).size() != 1)
        throw SourceError(file, 1, 1,
                          "teleport pad " + std::to_string(pad) + " must appear exactly once on the map");
  }
  CheckTriggers(src);
  CheckOpenings(src);
  return src;
}

namespace {
constexpr float kPi = 3.14159265f;
}  // namespace

// The in-game view at the start, as the level camera frames it on a portrait 1080 x 1920 screen:
// pitched 55 degrees down with a vertical field of view of 40 degrees, at least 24 units away and
// farther until the level's width (0.4 units of margin each side) fits the band between the top bar
// (400 pixels, the rescue icons included) and the bottom controls (240 pixels); the whole depth
// when that needs a camera no farther than 52 units, else the band centred on the cat and kept
// inside the level's ends.
std::vector<Warning> Warnings(const LevelSource& src) {
  constexpr float kPitch = 55, kFieldOfView = 40, kDistance = 24, kMargin = 0.4f, kFitDepthUpTo = 52;
  constexpr float kWidth = 1080, kHeight = 1920, kTopBar = 400, kBottomControls = 240;
  std::vector<Warning> out;
  const auto cats = src.Find('C');
  if (cats.empty()) return out;
  // Screen heights run from -1 at the bottom to 1 at the top. The 400 pixel bar puts the upper
  // edge at 1 - 800 / 1920 = 0.583, and the 240 pixel controls put the lower edge at -0.75.
  const float syTop = 1 - 2 * kTopBar / kHeight, syBottom = -1 + 2 * kBottomControls / kHeight;
  const float p = kPitch * kPi / 180, sn = std::sin(p), cs = std::cos(p);
  const float tanHalf = std::tan(kFieldOfView * 0.5f * kPi / 180);
  // The downward and forward parts of the view ray through a screen height. The small minimum
  // keeps the divisions below finite for a ray that reaches the horizon; with the present angles
  // the values are about 0.70 and 0.98.
  auto down = [&](float sy) { return std::max(sn - sy * tanHalf * cs, 1e-3f); };
  auto ahead = [&](float sy) { return cs + sy * tanHalf * sn; };
  // With these constants the band shows the floor from about 0.36 to 1.07 camera heights ahead.
  const float nearPerHeight = ahead(syBottom) / down(syBottom), farPerHeight = ahead(syTop) / down(syTop);
  // The camera frames the floor, which lies under every cell but the empty ones.
  int col0 = src.Width(), col1 = -1, row0 = src.Height(), row1 = -1;
  for (int r = 0; r < src.Height(); ++r)
    for (int c = 0; c < src.Width(); ++c)
      if (src.At(c, r) != ' ')
        col0 = std::min(col0, c), col1 = std::max(col1, c), row0 = std::min(row0, r),
        row1 = std::max(row1, r);
  if (col1 < 0) return out;
  // Cells are one unit wide and centred on whole coordinates, so the outer edges lie half a unit
  // further out.
  const float minX = static_cast<float>(col0) - 0.5f, maxX = static_cast<float>(col1) + 0.5f;
  // Map rows count downward while z grows up the map, as in SceneWriter's CellCentre, so the last
  // used row gives the smallest z.
  const float minZ = static_cast<float>(src.Height() - 1 - row1) - 0.5f,
              maxZ = static_cast<float>(src.Height() - 1 - row0) + 0.5f;
  float height = kDistance * sn;
  // The width is measured at the lower edge, where the floor is nearest and the view narrowest.
  // Seven cells still fit at the minimum height of about 19.7; ten need about 25.7.
  height = std::max(height, ((maxX - minX) * 0.5f + kMargin) * down(syBottom) / (tanHalf * kWidth / kHeight));
  const float depthHeight = (maxZ - minZ + 2 * kMargin) / std::max(farPerHeight - nearPerHeight, 1e-3f);
  // A level too deep for the limit doesn't raise the camera at all. With these constants 29 rows
  // still fit whole and 30 don't.
  if (depthHeight <= kFitDepthUpTo * sn) height = std::max(height, depthHeight);
  const float nearOffset = height * nearPerHeight, farOffset = height * farPerHeight;
  const float nearZ = minZ - kMargin, farZ = maxZ + kMargin;
  if (farZ - nearZ <= farOffset - nearOffset) return out;  // the whole level is in view
  const float catZ = static_cast<float>(src.Height() - 1 - cats[0].row);
  const float middle = (nearOffset + farOffset) * 0.5f;
  // The early return above leaves only levels deeper than the band, which keeps the lower bound
  // below the upper one, as std::clamp requires. For 40 rows at the minimum height with the cat at
  // z 2, centring asks for -12.1, the near end holds it at about -8.0, and the top edge lands at
  // 13.1.
  const float cameraZ = std::clamp(catZ - middle, nearZ - nearOffset, farZ - farOffset);
  const float topEdge = cameraZ + farOffset;
  for (const Cell& f : src.Find('F')) {
    const float z = static_cast<float>(src.Height() - 1 - f.row);
    // Measured at the centre of the finish cell. In that 40-row level a finish in row 20 has z 19
    // and is reported as 5.9 units past the edge.
    if (z > topEdge) {
      char buf[160];
      std::snprintf(
          buf, sizeof buf,
          "the finish is hidden under the top of the screen at the start (%.1f units past its edge)",
          z - topEdge);
      out.push_back({src.mapLine + f.row, f.col + 1, buf});
    }
  }
  return out;
}

}  // namespace levelc
