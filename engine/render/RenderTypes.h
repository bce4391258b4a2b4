// RenderTypes: registers the render components (Camera, Light, MeshRenderer, LineRenderer,
// ParticleSystem, Animator) and their file fields.
#pragma once

namespace engine {
// Safe to call more than once.
void RegisterRenderComponents();
}  // namespace engine
