// Registry: name and type lookups of the registered component types.
#include "engine/core/Registry.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
  for (const auto& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

Registry& Registry::Instance() {
  static Registry registry;
  return registry;
}

TypeInfo& Registry::Add(std::string name, std::type_index type,
                        std::function<std::unique_ptr<Component>()> create) {
  // Registering a name again refreshes its record in place: live components keep pointing at it.
  if (auto old = byName_.find(name); old != byName_.end()) {
    TypeInfo& info = *old->second;
    byType_.erase(info.type);
    info.type = type;
    info.create = std::move(create);
    info.fields.clear();
    byType_[type] = &info;
    return info;
  }
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->type = type;
  info->create = std::move(create);
  TypeInfo* raw = info.get();
  byName_[name] = std::move(info);
  byType_[type] = raw;
  return *raw;
}

const TypeInfo* Registry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

}  // namespace engine
