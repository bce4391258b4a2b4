// UIPanels: the generic panel manager over a concrete manager type T, with its single instance.
#pragma once

#include <any>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/CanvasScaler.h"
#include "engine/gui/GuiSystem.h"
#include "game/framework/TypeName.h"
#include "game/ui/UIPanelsBase.h"

template <class T>
class UIPanels : public UIPanelsBase {
 public:
  // The stored manager, else the first active T of the loaded scenes, else a new scene object
  // named after T carrying a T on an overlay canvas that scales with the screen (its reference is
  // the screen size of the moment).
  static T* Instance() {
    if (!instance) {
      if (T* found = engine::Runtime::Current().FindObjectOfType<T>()) instance = found;
    }
    if (!instance) {
      engine::Runtime& runtime = engine::Runtime::Current();
      engine::SceneObject& object = runtime.CreateObject(std::string(Vantrel::kShortTypeName<T>));
      T* made = object.AddComponent<T>();
      object.AddComponent<engine::Canvas>();
      auto* scaler = object.AddComponent<engine::CanvasScaler>();
      scaler->SetScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
      scaler->SetReferenceResolution(runtime.GetService<engine::GuiSystem>().ScreenSize());
      instance = made;
    }
    return instance.Get();
  }

  template <class P>
  P* Show(const std::any& data = std::any(), ShowType showType = ShowType::KeepCurrent) {
    return static_cast<P*>(ShowPanel(PanelKind::Of<P>(), data, showType));
  }
  template <class P>
  void Hide(const std::any& data = std::any()) {
    HidePanel(PanelKind::Of<P>(), data);
  }
  template <class P>
  P* GetPanel() {
    return static_cast<P*>(UIPanelsBase::GetPanel(PanelKind::Of<P>()));
  }
  using UIPanelsBase::GetPanel;

  // Creation step of a manager without its own: the first one claims the slot and lives across
  // scene loads; a later one removes its scene object at once.
  void Awake() override {
    if (!instance) instance = static_cast<T*>(this);
    if (instance.Get() != static_cast<T*>(this)) {
      GetRuntime().DestroyImmediate(Owner());
      return;
    }
    if (!Owner().Parent()) GetRuntime().KeepAlive(Owner());
  }

 protected:
  static inline engine::Ref<T> instance;
};
