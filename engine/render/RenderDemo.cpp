// RenderDemo: the demo scene in the game's palette: a warm grey floor, a slate wall block, a gold
// sphere, a capsule and cylinder, a yellow translucent view-cone fan, a red line and cyan sparks.
#include "engine/render/RenderDemo.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

namespace {

// Populates a scene with one object for each kind of thing the renderer can draw.
// BuildRenderDemoScene makes the camera and light first, then the solid primitives through Shape,
// then the fan whose mesh FanMesh computes, and last the line and the particle emitter. The
// runtime creates the objects, and this code merely configures them through references and
// component pointers. Both helpers are private to this source.
SceneObject& Shape(Runtime& runtime, Scene* scene, const char* name, const char* mesh, const Vec3& position,
                   const Vec3& scale, unsigned rgb) {
  SceneObject& o = runtime.CreateObject(name, scene);
  o.GetTransform().SetPosition(position);
  o.GetTransform().SetLocalScale(scale);
  auto* r = o.AddComponent<MeshRenderer>();
  r->SetMesh(Mesh::Primitive(mesh));
  r->GetMaterial().SetColor(Math::ColorFromHex(rgb));
  return o;
}

// A fan of triangles on the floor, as an officer's view cone is built: vertex 0 at the origin,
// then points along an arc, triangles (0, k + 1, k + 2).
std::shared_ptr<Mesh> FanMesh(float radius, float angleDegrees, int steps) {
  std::vector<Vec3> vertices{Vec3(0.0f)};
  // The bound is inclusive, so the arc gets steps + 1 points. The demo's 60 degrees in 24 steps
  // run from -30 to 30 in steps of 2.5, giving 25 arc points and 26 vertices with the origin.
  for (int k = 0; k <= steps; ++k) {
    // Sine goes to x and cosine to z, so angle 0 points along +z and the fan opens evenly to both
    // sides of it.
    const float a = (-angleDegrees / 2 + angleDegrees * k / steps) * Math::kDeg2Rad;
    vertices.emplace_back(std::sin(a) * radius, 0.0f, std::cos(a) * radius);
  }
  std::vector<int> triangles;
  // With 26 vertices k stops at 23, giving 24 triangles whose last index is 25. Angles grow from
  // +z toward +x, so the triangles are clockwise seen from above, which the renderer treats as the
  // front.
  for (int k = 0; k + 2 < static_cast<int>(vertices.size()); ++k)
    triangles.insert(triangles.end(), {0, k + 1, k + 2});
  auto mesh = std::make_shared<Mesh>("View Mesh");
  mesh->SetVertices(std::move(vertices));
  mesh->SetTriangles(std::move(triangles));
  // Normals are derived from positions and triangles, so this comes after both are set.
  mesh->RecalculateNormals();
  return mesh;
}

}  // namespace

void BuildRenderDemoScene(Runtime& runtime, Scene* scene) {
  SceneObject& cam = runtime.CreateObject(RenderDemo::kCamera, scene);
  cam.GetTransform().SetPosition(Vec3(0, 7.5f, -4.2f));
  cam.GetTransform().SetEulerAngles(Vec3(55, 0, 0));
  auto* camera = cam.AddComponent<Camera>();
  camera->SetFieldOfView(40);
  camera->SetBackgroundColor(Math::ColorFromHex(0x2b3245));

  SceneObject& sun = runtime.CreateObject("Sun", scene);
  sun.GetTransform().SetEulerAngles(Vec3(60, -30, 0));
  sun.AddComponent<Light>();

  Shape(runtime, scene, RenderDemo::kFloor, "Plane", Vec3(0, 0, 0), Vec3(0.8f, 1, 0.8f), 0xd9d4cc);
  Shape(runtime, scene, RenderDemo::kBox, "Box", Vec3(-1.1f, 0.5f, 1.6f), Vec3(1.0f), 0x5a6f8c);
  Shape(runtime, scene, RenderDemo::kSphere, "Sphere", Vec3(1.1f, 0.5f, 1.4f), Vec3(1.0f), 0xf2c12e);
  Shape(runtime, scene, "Capsule", "Capsule", Vec3(-0.2f, 0.6f, 3.4f), Vec3(0.6f), 0x3aa55d);
  SceneObject& drum =
      Shape(runtime, scene, "Cylinder", "Cylinder", Vec3(1.0f, 0.3f, 3.6f), Vec3(0.8f, 0.3f, 0.8f), 0xa0522d);
  drum.AddComponent<Animator>()->Play("Pulse");

  SceneObject& cone = runtime.CreateObject(RenderDemo::kCone, scene);
  // The small lift keeps the fan from lying at the same depth as the floor at y = 0, where the two
  // would flicker.
  cone.GetTransform().SetPosition(Vec3(0, 0.02f, -0.6f));
  auto* fan = cone.AddComponent<MeshRenderer>();
  fan->SetMesh(FanMesh(2.0f, 60, 24));
  fan->GetMaterial().SetColor(Color(1.0f, 0.9f, 0.2f, 0.45f));
  fan->GetMaterial().SetUnlit(true);

  SceneObject& lineObject = runtime.CreateObject(RenderDemo::kLine, scene);
  auto* line = lineObject.AddComponent<LineRenderer>();
  // The count comes first, so that indices 0 to 2 exist when they are written.
  line->SetPositionCount(3);
  line->SetPosition(0, Vec3(-1.3f, 0.05f, -1.8f));
  line->SetPosition(1, Vec3(-0.5f, 0.05f, -0.8f));
  line->SetPosition(2, Vec3(-1.2f, 0.05f, -0.1f));
  line->SetWidth(0.12f);
  line->SetColor(Math::ColorFromHex(0xe53935));

  SceneObject& sparks = runtime.CreateObject(RenderDemo::kSparks, scene);
  sparks.GetTransform().SetPosition(Vec3(1.1f, 1.1f, 1.4f));
  auto* ps = sparks.AddComponent<ParticleSystem>();
  // At 40 a second and 0.8 s of life about 32 sparks are in flight, far below the default
  // maxParticles of 500.
  ps->emissionRate = 40;
  ps->startLifetime = 0.8f;
  ps->startSpeed = 1.5f;
  ps->startSize = 0.18f;
  ps->startColor = Math::ColorFromHex(0x4dd0e1);
  ps->endColor = Color(0.3f, 0.8f, 0.9f, 0.0f);
  ps->gravity = 0.15f;
}

}  // namespace engine
