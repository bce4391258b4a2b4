// RenderDemo: a small scene that shows every render feature (lit primitives, a blended view-cone
// fan, a line, particles), for the demo run and the screenshot test.
#pragma once

namespace engine {

class Runtime;
class Scene;

// Object names the screenshot test looks for.
namespace RenderDemo {
inline constexpr const char* kCamera = "Demo Camera";
inline constexpr const char* kFloor = "Floor";
inline constexpr const char* kBox = "Box";
inline constexpr const char* kSphere = "Sphere";
inline constexpr const char* kCone = "View Cone";
inline constexpr const char* kLine = "Line";
inline constexpr const char* kSparks = "Sparks";
}  // namespace RenderDemo

// Builds the demo in the given scene (the active scene when nullptr).
void BuildRenderDemoScene(Runtime& runtime, Scene* scene = nullptr);

}  // namespace engine
