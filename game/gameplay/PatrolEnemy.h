// PatrolEnemy: a placeholder component some officer templates carry; it holds its agent and does
// nothing with it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class NavMeshAgent;
}

class PatrolEnemy : public engine::Component {
 private:
  [[maybe_unused]] engine::Ref<engine::NavMeshAgent> agent;
};
