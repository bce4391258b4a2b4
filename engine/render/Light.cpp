// Light: the direction it shines in.
#include "engine/render/Light.h"

#include "engine/core/Transform.h"

namespace engine {

Vec3 Light::Direction() const { return glm::normalize(GetTransform().Forward()); }

}  // namespace engine
