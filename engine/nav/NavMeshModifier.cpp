// NavMeshModifier: the box of a floor or obstacle in world terms.
#include "engine/nav/NavMeshModifier.h"

#include "engine/core/Transform.h"

namespace engine {

NavBox NavMeshModifier::WorldBox() const {
  return NavBox{GetTransform().LocalToWorld(), center_, size_, area_};
}

}  // namespace engine
