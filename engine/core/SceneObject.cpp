// SceneObject: layer and activation rules, and adding components by type name.
#include "engine/core/SceneObject.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"

namespace engine {

SceneObject::SceneObject(Runtime& runtime, Scene* scene, std::string name)
    : runtime_(&runtime), scene_(scene), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Warning("object '" + name_ + "': layer " + std::to_string(layer) + " is outside 0-31; clamped");
    layer = layer < 0 ? 0 : 31;
  }
  layer_ = layer;
}

// Setting the value already held returns early, so the runtime hears only of real changes. A
// dormant object just stores the flag, and no hooks run.
void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (!dormant_) runtime_->OnActiveChanged(*this);
}

SceneObject* SceneObject::Parent() const {
  Transform* p = transform_->Parent();
  return p ? &p->Owner() : nullptr;
}

std::vector<SceneObject*> SceneObject::SelfAndDescendants() {
  std::vector<SceneObject*> ordered;
  // The lambda takes itself as a parameter because it cannot name itself. The result is a separate
  // list, so a caller can change the hierarchy while looping over it.
  auto walk = [&ordered](auto& self, SceneObject& o) -> void {
    ordered.push_back(&o);
    for (Transform* child : o.transform_->Children()) self(self, child->Owner());
  };
  walk(walk, *this);
  return ordered;
}

void SceneObject::SetSceneOfTree(Scene* scene) {
  for (SceneObject* o : SelfAndDescendants()) o->scene_ = scene;
}

Component* SceneObject::AddComponent(std::string_view typeName) {
  const TypeInfo* info = Registry::Instance().Find(typeName);
  // A registered type without a create function is reported as unknown too.
  if (!info || !info->create) {
    Log::Error("object '" + name_ + "': unknown component type '" + std::string(typeName) + "'");
    return nullptr;
  }
  auto c = info->create();
  if (!c) return nullptr;
  Component* raw = c.get();
  Attach(std::move(c), info->type, info->frameHooks);
  return raw;
}

// Owner, hook flags and type must be set before OnAttached, because creation and enable can run
// inside that call and may use them. The raw pointer stays good after the move, since only
// ownership changes hands.
void SceneObject::Attach(std::unique_ptr<Component> c, std::type_index type, uint8_t frameHooks) {
  Component* raw = c.get();
  raw->owner_ = this;
  raw->frameHooks_ = frameHooks;
  raw->type_ = Registry::Instance().Find(type);
  components_.push_back(std::move(c));
  runtime_->OnAttached(*raw);
}

}  // namespace engine
