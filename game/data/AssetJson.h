// AssetJson: checked reading of the static data assets' JSON members (internal to game/data).
#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Registry.h"

namespace AssetJson {

// What a reader throws for a member that is missing or of the wrong kind; the message names it.
class Problem : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

const nlohmann::json& Member(const nlohmann::json& object, const std::string& name, const std::string& where);
int Int(const nlohmann::json& j, const std::string& where);
float Float(const nlohmann::json& j, const std::string& where);
std::string Text(const nlohmann::json& j, const std::string& where);
engine::AssetPath Asset(const nlohmann::json& j, const std::string& where);
engine::Vec3 Vec3(const nlohmann::json& j, const std::string& where);
// "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] in [0, 1].
engine::Color Color(const nlohmann::json& j, const std::string& where);
std::vector<int> IntList(const nlohmann::json& j, const std::string& where);
std::vector<engine::AssetPath> AssetList(const nlohmann::json& j, const std::string& where);

}  // namespace AssetJson
