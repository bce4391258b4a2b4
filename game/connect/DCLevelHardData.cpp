// DCLevelHardData: reads a puzzle level record, naming the member at fault.
#include "game/connect/DCLevelHardData.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

namespace {

// Turns a JSON record into level data through small helpers that each check one value and throw
// Problem with the path of the member at fault, such as "GridDatas[2].angle is not a number". Read
// is the single place that catches it and turns it into a false return with the text. The record
// is built in a local object and handed over at the end, so a failed read leaves the caller's data
// as it was. Members that are not asked for are ignored.
struct Problem : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Returns a reference into the caller's document, so it lasts only as long as that document. A
// value that is not an object is reported as missing the member.
const nlohmann::json& Member(const nlohmann::json& o, const char* name, const std::string& where) {
  if (!o.is_object() || !o.contains(name)) throw Problem(where + ": missing \"" + name + "\"");
  return o.at(name);
}

// Accepts JSON integers and decimals alike; a number in quotes, a boolean or null is refused.
float Number(const nlohmann::json& j, const std::string& where) {
  if (!j.is_number()) throw Problem(where + " is not a number");
  return j.get<float>();
}

// Both bounds are inclusive: 2 and 2 asks for exactly a pair, 2 and 3 lets the third number be
// left out.
std::vector<float> Numbers(const nlohmann::json& j, size_t least, size_t most, const std::string& where) {
  if (!j.is_array() || j.size() < least || j.size() > most)
    throw Problem(where + " is not a list of " + std::to_string(least) + " to " + std::to_string(most) +
                  " numbers");
  std::vector<float> out;
  for (size_t i = 0; i < j.size(); ++i) out.push_back(Number(j[i], where + "[" + std::to_string(i) + "]"));
  return out;
}

template <class E>
E Enum(const nlohmann::json& j, const std::vector<std::pair<const char*, E>>& names,
       const std::string& where) {
  // The number must be a JSON integer equal to one of the listed values: for a piece, 4 gives
  // Curve, 5 is an unknown value, and 4.0 falls through to the last error.
  if (j.is_number_integer()) {
    const int v = j.get<int>();
    for (const auto& [n, e] : names)
      if (static_cast<int>(e) == v) return e;
    throw Problem(where + ": " + std::to_string(v) + " is not a known value");
  }
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    // Names compare by content and by case, so "curve" does not match "Curve".
    for (const auto& [n, e] : names)
      if (s == n) return e;
    throw Problem(where + ": \"" + s + "\" is not a known value");
  }
  throw Problem(where + " is neither a name nor a number");
}

}  // namespace

bool DCLevelHardData::Read(const nlohmann::json& doc, DCLevelHardData& out, std::string& problem) {
  using G = BaseGrid::GridType;
  using L = BaseGrid::LineType;
  static const std::vector<std::pair<const char*, G>> kRoles{
      {"Line", G::Line}, {"Start", G::Start}, {"Target", G::Target}};
  static const std::vector<std::pair<const char*, L>> kPieces{{"Empty", L::Empty},
                                                              {"Source", L::Source},
                                                              {"Straigh", L::Straigh},
                                                              {"Cross", L::Cross},
                                                              {"Curve", L::Curve}};
  try {
    DCLevelHardData data;
    const auto& cells = Member(doc, "GridDatas", "record");
    if (!cells.is_array()) throw Problem("GridDatas is not a list");
    for (size_t i = 0; i < cells.size(); ++i) {
      const std::string where = "GridDatas[" + std::to_string(i) + "]";
      const auto& c = cells[i];
      GridData cell;
      const std::vector<float> pos = Numbers(Member(c, "pos", where), 2, 2, where + ".pos");
      cell.pos = {pos[0], pos[1]};
      cell.angle = Number(Member(c, "angle", where), where + ".angle");
      cell.gridType = Enum(Member(c, "gridType", where), kRoles, where + ".gridType");
      cell.lineType = Enum(Member(c, "lineType", where), kPieces, where + ".lineType");
      data.GridDatas.push_back(cell);
    }
    const std::vector<float> size = Numbers(Member(doc, "sizeBoard", "record"), 2, 2, "sizeBoard");
    data.sizeBoard = {size[0], size[1]};
    const auto& route = Member(doc, "posMoves", "record");
    if (!route.is_array()) throw Problem("posMoves is not a list");
    for (size_t i = 0; i < route.size(); ++i) {
      const std::vector<float> p = Numbers(route[i], 2, 3, "posMoves[" + std::to_string(i) + "]");
      // A point of two numbers gets 0 as its third: [3, -2] becomes (3, -2, 0).
      data.posMoves.emplace_back(p[0], p[1], p.size() > 2 ? p[2] : 0.0f);
    }
    out = std::move(data);
    return true;
  } catch (const Problem& p) {
    // Only Problem becomes a false return; an exception of another type passes on to the caller.
    problem = p.what();
    return false;
  }
}
