// NavModule: registers the navigation components with the scene file loader.
#pragma once

namespace engine {

// NavMeshSurface, NavMeshModifier and NavMeshAgent, with their file fields.
void RegisterNavComponents();

}  // namespace engine
