// AssetJson: the member readers, each naming the member it could not read.
#include "game/data/AssetJson.h"

#include <limits>

namespace AssetJson {

using nlohmann::json;

// Checks a JSON value's kind before converting it and throws Problem, with the caller's path in
// the message, when it does not fit. Member finds a value inside a record, the other functions
// convert it, and the list readers build on the single-value ones. Member returns a reference into
// the document, so the document must outlive it.
const json& Member(const json& object, const std::string& name, const std::string& where) {
  if (!object.is_object()) throw Problem(where + " is not a record");
  auto it = object.find(name);
  if (it == object.end()) throw Problem(where + "." + name + " is missing");
  return *it;
}

int Int(const json& j, const std::string& where) {
  // A number written as 5.0 is stored as floating point and is refused here.
  if (!j.is_number_integer()) throw Problem(where + " is not a whole number");
  // Unsigned values are compared as uint64_t, because one above the int64_t range could turn
  // negative and pass the signed test.
  const bool fits = j.is_number_unsigned() ? j.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max())
                                           : j.get<int64_t>() >= std::numeric_limits<int>::min() &&
                                                 j.get<int64_t>() <= std::numeric_limits<int>::max();
  if (!fits) throw Problem(where + " is out of range");
  return static_cast<int>(j.get<int64_t>());
}

float Float(const json& j, const std::string& where) {
  if (!j.is_number()) throw Problem(where + " is not a number");
  return j.get<float>();
}

std::string Text(const json& j, const std::string& where) {
  if (!j.is_string()) throw Problem(where + " is not a text");
  return j.get<std::string>();
}

engine::AssetPath Asset(const json& j, const std::string& where) {
  // Null means no asset and gives an empty path; a member that is absent altogether already fails
  // in Member.
  if (j.is_null()) return {};
  return engine::AssetPath{Text(j, where)};
}

engine::Vec3 Vec3(const json& j, const std::string& where) {
  if (!j.is_array() || j.size() != 3) throw Problem(where + " is not [x, y, z]");
  return {Float(j[0], where), Float(j[1], where), Float(j[2], where)};
}

engine::Color Color(const json& j, const std::string& where) {
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    // With the length and the digits checked first, stoul cannot throw and the value fits 32 bits.
    const bool shape = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                       s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!shape) throw Problem(where + " is not a colour \"#rrggbb\"");
    const unsigned long v = std::stoul(s.substr(1), nullptr, 16);
    if (s.size() == 7) return engine::Math::ColorFromHex(static_cast<unsigned>(v));
    // Alpha is the lowest byte: "#ff000080" gives colour 0xff0000 and alpha 128 / 255, about 0.5.
    return engine::Math::ColorFromHex(static_cast<unsigned>(v >> 8), static_cast<float>(v & 0xff) / 255.0f);
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    // Starts opaque, so a three-number colour keeps alpha 1.
    engine::Color c{1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) c[static_cast<int>(i)] = Float(j[i], where);
    return c;
  }
  throw Problem(where + " is not a colour");
}

std::vector<int> IntList(const json& j, const std::string& where) {
  if (!j.is_array()) throw Problem(where + " is not a list");
  std::vector<int> out;
  // One bad element refuses the whole list, and the message carries its index.
  for (size_t i = 0; i < j.size(); ++i) out.push_back(Int(j[i], where + "[" + std::to_string(i) + "]"));
  return out;
}

std::vector<engine::AssetPath> AssetList(const json& j, const std::string& where) {
  if (!j.is_array()) throw Problem(where + " is not a list");
  std::vector<engine::AssetPath> out;
  for (size_t i = 0; i < j.size(); ++i) out.push_back(Asset(j[i], where + "[" + std::to_string(i) + "]"));
  return out;
}

}  // namespace AssetJson
