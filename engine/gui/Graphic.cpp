// Graphic: the shared helpers of drawing widgets.
#include "engine/gui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/gui/RectTransform.h"

namespace engine {

RectTransform* Graphic::GetRectTransform() const { return GetComponent<RectTransform>(); }

Vec2 Graphic::ToScreen(const GuiDrawContext& ctx, Vec2 local) {
  return Vec2(ctx.world * Vec4(local, 0.0f, 1.0f));
}

}  // namespace engine
