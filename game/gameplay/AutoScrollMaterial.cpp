// AutoScrollMaterial: offset = (time since start × kScrollSpeed, 0).
#include "game/gameplay/AutoScrollMaterial.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

// Looks up the mesh renderer once at the start, then sets its texture offset from the clock on
// each update.
void AutoScrollMaterial::Start() {
  rend = GetComponent<engine::MeshRenderer>();
  if (!rend) engine::Log::Warning("AutoScrollMaterial '" + Name() + "' has no mesh renderer to scroll");
}

void AutoScrollMaterial::Update() {
  // Computed from the total time rather than added up per frame, so no rounding error accumulates:
  // at 3 s, u is 3 × -0.5 = -1.5.
  if (engine::MeshRenderer* r = rend.Get())
    r->GetMaterial().SetMainTextureOffset({static_cast<float>(GetRuntime().Time()) * kScrollSpeed, 0.0f});
}
