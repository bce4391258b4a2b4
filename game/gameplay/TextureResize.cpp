// TextureResize: the tiling from the object's scale.
#include "game/gameplay/TextureResize.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

void TextureResize::Start() {
  engine::Log::Info("Start");
  engine::MeshRenderer* r = GetComponent<engine::MeshRenderer>();
  if (!r) {
    engine::Log::Warning("TextureResize '" + Name() + "' has no mesh renderer to tile");
    return;
  }
  if (scaleFactor.x == 0.0f || scaleFactor.y == 0.0f) {
    // A zero factor would tile infinitely; the texture keeps the tiling it has.
    engine::Log::Warning("TextureResize '" + Name() + "': scaleFactor has a zero axis; tiling left as it is");
    return;
  }
  const engine::Vec3 s = GetTransform().LocalScale();
  r->GetMaterial().SetMainTextureScale({s.x / scaleFactor.x, s.y / scaleFactor.y});
}
