// RenderTypes: the render components as scene and template files name them.
//
//   {"type": "MeshRenderer", "mesh": "Box", "color": "#5a6f8c", "texture": "Textures/belt.png",
//    "textureTiling": [1, 4], "textureOffset": [0, 0], "unlit": false,
//    "pattern": {"kind": "Grid", "color": "#00000020", "scale": 1, "width": 0.04},
//    "outline": {"color": "#101018", "width": 0.03}}
//   {"type": "MeshRenderer", "mesh": {"vertices": [[0,0,0], [0,0,1], [1,0,0]], "triangles": [0, 1, 2]}}
//   {"type": "Camera", "fieldOfView": 40, "backgroundColor": "#30304a"}
//   {"type": "Animator", "clips": [{"name": "Attention", "kind": "Pulse", "period": 0.8}],
//    "playAutomatically": "Attention"}
#include "engine/render/RenderTypes.h"

#include "engine/core/Log.h"
#include "engine/core/RegistryBuilder.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

namespace {

// Tells the scene loader how JSON keys fill the render components. RegisterRenderComponents binds
// each type name to its keys: Field ties a key straight to a member, while Custom goes through a
// function that calls setters or builds an object. Those functions turn JSON into typed values
// with Read, which starts from a default value and lets ReadField fill it. Problems are reported
// through the LoadContext, except an unknown mesh name, which is only logged.
template <class T>
T Read(const json& j, LoadContext& ctx) {
  T v{};
  ReadField(j, v, ctx);
  return v;
}

// A missing "kind" counts as None, yet the other values are still stored. The pattern goes on the
// renderer's own material, so a shared one is not altered.
void ReadPattern(MeshRenderer& r, const json& j, LoadContext& ctx) {
  if (!j.is_object())
    ctx.Fail("expected {\"kind\": \"Stripes\" or \"Grid\", \"color\", \"scale\", \"width\"}");
  const std::string kind = j.value("kind", std::string("None"));
  SurfacePattern pattern = SurfacePattern::None;
  if (kind == "Stripes")
    pattern = SurfacePattern::Stripes;
  else if (kind == "Grid")
    pattern = SurfacePattern::Grid;
  else if (kind != "None")
    ctx.Fail("unknown pattern kind '" + kind + "' (Stripes, Grid or None)");
  const Color color = j.contains("color") ? Read<Color>(j["color"], ctx) : Color(0, 0, 0, 1);
  r.GetMaterial().SetPattern(pattern, color, j.value("scale", 1.0f), j.value("width", 0.5f));
}

// Without a "width" the rim is 0.03 units, so an empty object still turns the outline on, in
// opaque black; a width of 0 or less turns it off.
void ReadOutline(MeshRenderer& r, const json& j, LoadContext& ctx) {
  if (!j.is_object()) ctx.Fail("expected {\"color\", \"width\"}");
  r.SetOutline(j.contains("color") ? Read<Color>(j["color"], ctx) : Color(0, 0, 0, 1),
               j.value("width", 0.03f));
}

// Takes three forms: null removes the mesh, a string picks a primitive shared with its other
// users, and an object builds a new mesh for this renderer alone.
void ReadMesh(MeshRenderer& r, const json& j, LoadContext& ctx) {
  if (j.is_null()) {
    r.SetMesh(nullptr);
    return;
  }
  if (j.is_string()) {
    auto mesh = Mesh::Primitive(j.get<std::string>());
    // An unknown name does not stop the load; the renderer is left with a null mesh.
    if (!mesh) Log::Warning(ctx.Where() + ": unknown mesh '" + j.get<std::string>() + "', drawing nothing");
    r.SetMesh(std::move(mesh));
    return;
  }
  if (!j.is_object()) ctx.Fail("expected a mesh name or {\"vertices\": [...], \"triangles\": [...]}");
  auto mesh = std::make_shared<Mesh>(j.value("name", std::string("Mesh")));
  // Vertices go in first because SetTriangles checks its indices against them, and because setting
  // vertices drops uvs whose count does not match. With three vertices, index 2 is accepted and
  // index 3 throws.
  if (j.contains("vertices")) mesh->SetVertices(Read<std::vector<Vec3>>(j["vertices"], ctx));
  try {
    if (j.contains("uvs")) mesh->SetUvs(Read<std::vector<Vec2>>(j["uvs"], ctx));
    if (j.contains("triangles")) mesh->SetTriangles(Read<std::vector<int>>(j["triangles"], ctx));
  } catch (const std::out_of_range& e) {
    // Turns the exception for a bad list into a load failure reported through the context.
    ctx.Fail(e.what());
  }
  // Needs the triangles in place, since the normals are summed from them. For the vertices
  // (0,0,0), (0,0,1), (1,0,0) in the order 0, 1, 2 the normal is (0,1,0), facing up. Triangles
  // sharing a vertex shade smoothly there; a flat look needs the vertex repeated.
  mesh->RecalculateNormals();
  r.SetMesh(std::move(mesh));
}

}  // namespace

// The quoted names are the file format, so renaming one breaks files that use it, while a member
// can be renamed freely. Camera, Light, MeshRenderer and LineRenderer declare this function a
// friend, which lets it bind their private members.
void RegisterRenderComponents() {
  // The field of view goes through its setter to keep the clamp, so 200 in a file becomes 179; the
  // other keys write their members directly.
  RegisterComponent<Camera>("Camera")
      .Custom("fieldOfView",
              [](Camera& c, const json& j, LoadContext& ctx) { c.SetFieldOfView(Read<float>(j, ctx)); })
      .Field("nearClipPlane", &Camera::nearClip_)
      .Field("farClipPlane", &Camera::farClip_)
      .Field("backgroundColor", &Camera::background_)
      .Field("depth", &Camera::depth_);

  RegisterComponent<Light>("Light").Field("color", &Light::color_).Field("intensity", &Light::intensity_);

  // The material keys all go through GetMaterial, which returns the same instance after its first
  // call, so colour, texture and pattern gather on one material.
  RegisterComponent<MeshRenderer>("MeshRenderer")
      .Custom("mesh", ReadMesh)
      .Custom("color", [](MeshRenderer& r, const json& j,
                          LoadContext& ctx) { r.GetMaterial().SetColor(Read<Color>(j, ctx)); })
      .Custom("texture",
              [](MeshRenderer& r, const json& j, LoadContext& ctx) {
                // Only the path is stored here; no image is opened while the scene loads.
                r.GetMaterial().SetMainTexturePath(Read<AssetPath>(j, ctx).path);
              })
      .Custom("textureOffset",
              [](MeshRenderer& r, const json& j, LoadContext& ctx) {
                r.GetMaterial().SetMainTextureOffset(Read<Vec2>(j, ctx));
              })
      .Custom("textureTiling",
              [](MeshRenderer& r, const json& j, LoadContext& ctx) {
                // Tiling multiplies the texture coordinates before the offset is added: [1, 4]
                // with offset [0, 0] takes (0.5, 0.5) to (0.5, 2).
                r.GetMaterial().SetMainTextureScale(Read<Vec2>(j, ctx));
              })
      .Custom("unlit", [](MeshRenderer& r, const json& j,
                          LoadContext& ctx) { r.GetMaterial().SetUnlit(Read<bool>(j, ctx)); })
      .Custom("pattern", ReadPattern)
      .Custom("outline", ReadOutline);

  // Outline hands these values to the mesh renderers in Apply, so a change made after Awake shows
  // only once Apply runs again.
  RegisterComponent<Outline>("Outline").Field("color", &Outline::color).Field("width", &Outline::width);

  // "width" and "color" are shorthands that set both ends of the line. Combined with a start or
  // end key, whichever is applied last decides that end.
  RegisterComponent<LineRenderer>("LineRenderer")
      .Field("positions", &LineRenderer::points_)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace_)
      .Custom("width",
              [](LineRenderer& l, const json& j, LoadContext& ctx) { l.SetWidth(Read<float>(j, ctx)); })
      .Field("startWidth", &LineRenderer::startWidth_)
      .Field("endWidth", &LineRenderer::endWidth_)
      .Custom("color",
              [](LineRenderer& l, const json& j, LoadContext& ctx) { l.SetColor(Read<Color>(j, ctx)); })
      .Field("startColor", &LineRenderer::startColor_)
      .Field("endColor", &LineRenderer::endColor_)
      .Field("loop", &LineRenderer::loop_)
      .Field("dash", &LineRenderer::dash_)
      .Field("gap", &LineRenderer::gap_)
      .Field("flat", &LineRenderer::flat_);

  // Only the public settings are bound; the playing state, cycle time and live particles cannot be
  // set from a file.
  RegisterComponent<ParticleSystem>("ParticleSystem")
      .Field("duration", &ParticleSystem::duration)
      .Field("loop", &ParticleSystem::loop)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("emissionRate", &ParticleSystem::emissionRate)
      .Field("burstCount", &ParticleSystem::burstCount)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("endSizeScale", &ParticleSystem::endSizeScale)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("endColor", &ParticleSystem::endColor)
      .Field("gravity", &ParticleSystem::gravity)
      .Field("shapeAngle", &ParticleSystem::shapeAngle)
      .Field("shapeRadius", &ParticleSystem::shapeRadius)
      .Field("randomSeed", &ParticleSystem::randomSeed);

  // Describes one entry of an Animator's "clips" list, such as a "Pulse" with a period of 0.8.
  RegisterStruct<AnimationClipInfo>()
      .Field("name", &AnimationClipInfo::name)
      .Field("kind", &AnimationClipInfo::kind)
      .Field("period", &AnimationClipInfo::period)
      .Field("amplitude", &AnimationClipInfo::amplitude);
  // "playAutomatically" holds the name of a clip, not a true or false value.
  RegisterComponent<Animator>("Animator")
      .Field("clips", &Animator::clips_)
      .Field("playAutomatically", &Animator::autoPlay_)
      .Field("speed", &Animator::speed_);
}

}  // namespace engine
