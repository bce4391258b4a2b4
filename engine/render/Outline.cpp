// Outline: handing the rim to the renderers below.
#include "engine/render/Outline.h"

#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

void Outline::Apply() {
  for (MeshRenderer* r : Owner().GetComponentsInChildren<MeshRenderer>(true)) r->SetOutline(color, width);
}

}  // namespace engine
