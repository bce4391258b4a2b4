// Registry: the component types that scene and template files can name, with their fields.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class LoadContext;

struct FieldInfo {
  std::string name;
  // Reads a field value from a file into a component; throws LoadError on a bad value.
  std::function<void(Component&, const nlohmann::json&, LoadContext&)> read;
};

struct TypeInfo {
  std::string name;
  std::type_index type = std::type_index(typeid(void));
  std::function<std::unique_ptr<Component>()> create;
  uint8_t frameHooks = 0x7;  // FrameHooksOf the type
  std::vector<FieldInfo> fields;
  const FieldInfo* FindField(std::string_view field) const;
};

class Registry {
 public:
  static Registry& Instance();
  // Registers (or replaces) a type; returns it so its fields can be added.
  TypeInfo& Add(std::string name, std::type_index type, std::function<std::unique_ptr<Component>()> create);
  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;

 private:
  std::unordered_map<std::string, std::unique_ptr<TypeInfo>> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
};

// An asset reference in a file: a path under the assets folder ("Sounds/coin.wav").
struct AssetPath {
  std::string path;
  bool Empty() const { return path.empty(); }
  friend bool operator==(const AssetPath&, const AssetPath&) = default;
};

}  // namespace engine
