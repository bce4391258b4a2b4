// UiActions: the table of named operations and the reading of layout click actions.
#include "game/ui/UiActions.h"

#include <map>
#include <memory>

#include "engine/core/RegistryBuilder.h"
#include "game/ui/widgets/PressButton.h"

namespace {
// The table is built on the first call, so an Add made during another file's static initialisation
// still finds it ready. std::less<> lets Find search with a string_view without building a string.
std::map<std::string, UiActions::Operation, std::less<>>& Table() {
  static std::map<std::string, UiActions::Operation, std::less<>> table;
  return table;
}
}  // namespace

void UiActions::Add(std::string name, Operation operation) {
  // Adding a name that is already present replaces its operation.
  Table()[std::move(name)] = std::move(operation);
}

const UiActions::Operation* UiActions::Find(std::string_view name) {
  auto& table = Table();
  auto it = table.find(name);
  // The pointer leads into the map's own node, so adding other names does not invalidate it.
  return it == table.end() ? nullptr : &it->second;
}

void UiActions::ReadOnClick(PressButton& button, const nlohmann::json& list, engine::LoadContext& ctx) {
  if (!list.is_array()) ctx.Fail("expected a list of actions");
  for (const auto& item : list) {
    if (!item.is_object() || !item.contains("method") || !item["method"].is_string() ||
        !item.contains("target"))
      ctx.Fail("expected an action {\"target\": {\"ref\": id}, \"method\": \"Class.Operation\"}");
    const std::string method = item["method"].get<std::string>();
    const Operation* op = Find(method);
    // The copy of *op below relies on Fail not returning.
    if (!op) ctx.Fail("unknown action '" + method + "'");
    bool arg = false;
    if (item.contains("arg")) engine::ReadField(item["arg"], arg, ctx);
    // The target resolves after every object of the load exists; the handle must stay put till then.
    auto target = std::make_shared<engine::Ref<engine::SceneObject>>();
    engine::ReadField(item["target"], *target, ctx);
    // The operation is copied into the listener, so a later Add under the same name leaves this
    // button's action as it was. The target is resolved at each click, and if it gives nothing the
    // click does nothing.
    button.onClick.AddListener([target, operation = *op, arg] {
      if (engine::SceneObject* o = target->Get()) operation(*o, arg);
    });
  }
}
