// Materials on mesh renderers (colour, blending, texture offset and tiling, per-renderer copies),
// line renderer points, and the render components' file fields.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

using namespace engine;
using nlohmann::json;

// Offset and tiling are independent: ten scrolling steps change only the offset's y, and the scale
// set beforehand stays as it was.
TEST(Material, OffsetAndTilingCanBeChangedAtRunTime) {
  Material m;
  EXPECT_EQ(m.MainTextureOffset(), Vec2(0, 0));
  EXPECT_EQ(m.MainTextureScale(), Vec2(1, 1));
  // A scrolling belt: the offset moves each step, the tiling follows the belt's length.
  m.SetMainTextureScale(Vec2(1, 6));
  // Ten steps of 1.2 * 0.02 = 0.024 add up to -0.24. Rounding errors add up too, so y is compared
  // with a tolerance, while x only ever has zero subtracted and stays exact.
  for (int i = 0; i < 10; ++i) m.SetMainTextureOffset(m.MainTextureOffset() - Vec2(0, 1.2f * 0.02f));
  EXPECT_NEAR(m.MainTextureOffset().y, -0.24f, 1e-5f);
  EXPECT_EQ(m.MainTextureOffset().x, 0.0f);
  EXPECT_EQ(m.MainTextureScale(), Vec2(1, 6));
}

// Transparency follows the current colour, so changing alpha from 1 to 0.4 on an existing material
// is enough to turn blending on.
TEST(Material, AlphaBelowOneIsBlended) {
  Material m(Color(1, 0.9f, 0.2f, 1));
  EXPECT_FALSE(m.IsTransparent());
  m.SetColor(Color(1, 0.9f, 0.2f, 0.4f));
  EXPECT_TRUE(m.IsTransparent());
}

// GetMaterial gives a renderer its own copy the first time it is called on a shared material. Code
// that only wants to look without splitting off a copy uses SharedMaterial.
TEST(MeshRenderer, OwnMaterialIsCopiedOnceFromASharedOne) {
  Runtime rt;
  auto shared = std::make_shared<Material>(Color(1, 1, 0, 0.5f));
  auto* a = rt.CreateObject("A").AddComponent<MeshRenderer>();
  auto* b = rt.CreateObject("B").AddComponent<MeshRenderer>();
  a->SetSharedMaterial(shared);
  b->SetSharedMaterial(shared);
  Material& own = a->GetMaterial();
  own.SetColor(Color(1, 0, 0, 0.5f));  // an officer's cone turning red
  EXPECT_EQ(b->SharedMaterial()->GetColor(), Color(1, 1, 0, 0.5f));
  EXPECT_EQ(&a->GetMaterial(), &own);  // the same instance from then on
  // The copy has replaced the shared material in this renderer, so both getters now lead to the
  // same instance.
  EXPECT_EQ(a->SharedMaterial().get(), &own);
}

// A failed load is remembered: the second request for the same path returns nullptr again but adds
// no second warning.
TEST(MeshRenderer, MaterialTextureFromAMissingFileIsReportedOnceAndDrawsUntextured) {
  Runtime rt;
  LogCapture log;
  auto& renderer = rt.GetService<Renderer>();
  EXPECT_EQ(renderer.LoadTexture("Textures/none.png"), nullptr);
  EXPECT_EQ(renderer.LoadTexture("Textures/none.png"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("none.png"));
}

// A texture takes four bytes per pixel, so 2 x 2 needs 16 and 12 is refused. The same check guards
// SetPixels, which may also change the size: 2 x 1 with 8 bytes is accepted.
TEST(Texture, PixelsMustMatchTheSize) {
  EXPECT_THROW(Texture(2, 2, std::vector<uint8_t>(12)), std::out_of_range);
  Texture t(1, 1, {1, 2, 3, 4});
  const uint64_t v = t.Version();
  t.SetPixels(2, 1, std::vector<uint8_t>(8, 9));
  EXPECT_EQ(t.Width(), 2);
  // The version grows with each accepted change of pixels, so a holder of an older number can tell
  // that its copy is out of date.
  EXPECT_GT(t.Version(), v);
  EXPECT_THROW(t.SetPixels(2, 2, std::vector<uint8_t>(8)), std::out_of_range);
}

// Valid indices run from 0 to the count minus one, and anything else throws, for reading and
// writing alike.
TEST(LineRenderer, PositionsAreCheckedAndKeptWhenTheCountGrows) {
  Runtime rt;
  auto* line = rt.CreateObject("Projection").AddComponent<LineRenderer>();
  line->SetPositionCount(2);
  line->SetPosition(0, Vec3(1, 2, 3));
  line->SetPosition(1, Vec3(4, 5, 6));
  line->SetPositionCount(3);
  EXPECT_EQ(line->GetPosition(0), Vec3(1, 2, 3));
  // Growing the line keeps the old points and fills the new ones with zero.
  EXPECT_EQ(line->GetPosition(2), Vec3(0));
  EXPECT_THROW(line->SetPosition(3, Vec3(0)), std::out_of_range);
  EXPECT_THROW(line->GetPosition(-1), std::out_of_range);
  line->SetPositionCount(1);
  EXPECT_EQ(line->PositionCount(), 1);
}

// Points are taken as world positions by default, so the object's place and turn do not matter
// until world space is switched off.
TEST(LineRenderer, LocalSpacePointsFollowTheObject) {
  Runtime rt;
  SceneObject& o = rt.CreateObject("Guide");
  o.GetTransform().SetPosition(Vec3(10, 0, 0));
  o.GetTransform().SetEulerAngles(Vec3(0, 90, 0));
  auto* line = o.AddComponent<LineRenderer>();
  line->SetPositions({Vec3(0, 0, 1)});
  EXPECT_EQ(line->WorldPositions()[0], Vec3(0, 0, 1));
  line->SetUseWorldSpace(false);
  // Local (0, 0, 1) turns to (1, 0, 0), and adding the object's position gives x = 11.
  const Vec3 p = line->WorldPositions()[0];  // +z turned by a yaw of 90 points along +x
  EXPECT_NEAR(p.x, 11, 1e-5f);
  EXPECT_NEAR(p.z, 0, 1e-5f);
}

// Builds one prefab from JSON and reads each component back. Colours appear both as hex strings
// and as arrays of three or four numbers.
TEST(RenderTypes, FilesSetMeshesMaterialsCamerasLinesAndParticles) {
  // The JSON refers to components by type name, so the types are registered before anything is
  // instantiated.
  RegisterRenderComponents();
  Runtime rt;
  rt.GetResources().Register("Prefabs/Demo", json::parse(R"({"objects": [{"name": "Root", "components": [
      {"type": "Camera", "fieldOfView": 40, "backgroundColor": "#102030", "depth": 2},
      {"type": "Light", "color": [1, 0.5, 0.25], "intensity": 0.8}],
    "children": [
      {"name": "Belt", "components": [{"type": "MeshRenderer", "mesh": "Box", "color": [0.2, 0.2, 0.2, 0.5],
        "texture": "Textures/belt.png", "textureTiling": [1, 4], "textureOffset": [0, 0.5], "unlit": true}]},
      {"name": "Fan", "components": [{"type": "MeshRenderer",
        "mesh": {"vertices": [[0,0,0], [0,0,1], [1,0,0]], "triangles": [0, 1, 2]}}]},
      {"name": "Line", "components": [{"type": "LineRenderer", "positions": [[0,0,0], [1,0,0]], "width": 0.3,
        "color": "#ff0000"}]},
      {"name": "Fx", "components": [{"type": "ParticleSystem", "burstCount": 12, "emissionRate": 0,
        "playOnAwake": false, "startColor": "#00ffff"}]}]}]})"));
  SceneObject* root = rt.GetResources().Instantiate("Prefabs/Demo");
  ASSERT_NE(root, nullptr);

  auto* cam = root->GetComponent<Camera>();
  EXPECT_EQ(cam->FieldOfView(), 40);
  EXPECT_EQ(cam->Depth(), 2);
  // The last two hex digits of #102030 are blue: 0x30 is 48, and 48 / 255 is about 0.188.
  EXPECT_NEAR(cam->BackgroundColor().b, 0x30 / 255.0f, 1e-5f);
  EXPECT_EQ(root->GetComponent<Light>()->Intensity(), 0.8f);

  auto* belt = root->GetTransform().Find("Belt")->Owner().GetComponent<MeshRenderer>();
  // This compares pointers, not shapes, so asking for a primitive by name must give the same mesh
  // each time.
  EXPECT_EQ(belt->GetMesh(), Mesh::Primitive("Box"));
  const Material& m = belt->GetMaterial();
  // Nothing in the JSON asks for blending; it follows from the alpha of 0.5 in the colour.
  EXPECT_TRUE(m.IsTransparent());
  EXPECT_TRUE(m.Unlit());
  EXPECT_EQ(m.MainTexturePath(), "Textures/belt.png");
  EXPECT_EQ(m.MainTextureScale(), Vec2(1, 4));
  EXPECT_EQ(m.MainTextureOffset(), Vec2(0, 0.5f));

  auto fan = root->GetTransform().Find("Fan")->Owner().GetComponent<MeshRenderer>()->GetMesh();
  ASSERT_TRUE(fan);
  EXPECT_EQ(fan->TriangleCount(), 1);
  // The JSON gives no normals, so they come from the winding: (0, 0, 1) cross (1, 0, 0) is (0, 1,
  // 0). Swapping two indices would turn the face downward.
  EXPECT_EQ(fan->Normals().at(0), Vec3(0, 1, 0));

  auto* line = root->GetTransform().Find("Line")->Owner().GetComponent<LineRenderer>();
  EXPECT_EQ(line->PositionCount(), 2);
  // The file has a single width and a single colour for the line. One is checked at the start and
  // the other at the end; a colour without alpha digits is opaque.
  EXPECT_EQ(line->StartWidth(), 0.3f);
  EXPECT_EQ(line->EndColor(), Color(1, 0, 0, 1));

  auto* fx = root->GetTransform().Find("Fx")->Owner().GetComponent<ParticleSystem>();
  EXPECT_EQ(fx->burstCount, 12);
  EXPECT_FALSE(fx->IsPlaying());
}

// Covers the nested pattern object, an outline declared on a parent of the renderers, and the
// line's dash settings.
TEST(RenderTypes, FilesSetPatternsOutlinesAndDashedFlatLines) {
  RegisterRenderComponents();
  Runtime rt;
  rt.GetResources().Register("Prefabs/Look", json::parse(R"({"objects": [{"name": "Root", "children": [
      {"name": "Floor", "components": [{"type": "MeshRenderer", "mesh": "Box",
        "pattern": {"kind": "Grid", "color": "#00000020", "scale": 1, "width": 0.05}}]},
      {"name": "Cat", "components": [{"type": "Outline", "color": "#101018", "width": 0.04}], "children": [
        {"name": "Body", "components": [{"type": "MeshRenderer", "mesh": "Sphere"}]},
        {"name": "Skin", "active": false, "children": [
          {"name": "Head", "components": [{"type": "MeshRenderer", "mesh": "Sphere"}]}]}]},
      {"name": "Path", "components": [{"type": "LineRenderer", "positions": [[0,0,0], [4,0,0]], "dash": 0.1,
        "gap": 0.2, "flat": true}]}]}]})"));
  SceneObject* root = rt.GetResources().Instantiate("Prefabs/Look");
  ASSERT_NE(root, nullptr);
  const Material& floor =
      root->GetTransform().Find("Floor")->Owner().GetComponent<MeshRenderer>()->GetMaterial();
  EXPECT_EQ(floor.Pattern(), SurfacePattern::Grid);
  EXPECT_EQ(floor.PatternScale(), 1.0f);
  EXPECT_NEAR(floor.PatternWidth(), 0.05f, 1e-6f);
  // With eight hex digits the last pair is alpha: 0x20 is 32, and 32 / 255 is about 0.125.
  EXPECT_NEAR(floor.PatternColor().a, 0x20 / 255.0f, 1e-5f);
  // The outline reaches every renderer below, also one in a model that is switched off.
  for (MeshRenderer* r :
       root->GetTransform().Find("Cat")->Owner().GetComponentsInChildren<MeshRenderer>(true)) {
    // Passing true includes inactive objects; without it the search would skip Head, whose parent
    // Skin is switched off. The name in the message tells which renderer missed the outline.
    EXPECT_NEAR(r->OutlineWidth(), 0.04f, 1e-6f) << r->Owner().Name();
    EXPECT_NEAR(r->OutlineColor().r, 0x10 / 255.0f, 1e-5f);
  }
  auto* path = root->GetTransform().Find("Path")->Owner().GetComponent<LineRenderer>();
  EXPECT_EQ(path->Dash(), 0.1f);
  EXPECT_EQ(path->Gap(), 0.2f);
  EXPECT_TRUE(path->Flat());
}

// A bad pattern kind fails the whole prefab: no object comes back, and the error quotes the
// offending value so it can be found in the file.
TEST(RenderTypes, AnUnknownPatternKindStopsTheFileWithItsName) {
  RegisterRenderComponents();
  Runtime rt;
  LogCapture log;
  rt.GetResources().Register("Prefabs/Spotty", json::parse(R"({"objects": [{"name": "Spotty",
      "components": [{"type": "MeshRenderer", "mesh": "Box", "pattern": {"kind": "Spots"}}]}]})"));
  EXPECT_EQ(rt.GetResources().Instantiate("Prefabs/Spotty"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Spots"));
}

// Milder than a bad pattern kind: the object is still created, its renderer just has no mesh, and
// the log gets exactly one warning with the name.
TEST(RenderTypes, AnUnknownMeshNameIsOneWarningAndDrawsNothing) {
  RegisterRenderComponents();
  Runtime rt;
  LogCapture log;
  rt.GetResources().Register("Prefabs/Odd", json::parse(R"({"objects": [{"name": "Odd",
      "components": [{"type": "MeshRenderer", "mesh": "Teapot"}]}]})"));
  SceneObject* o = rt.GetResources().Instantiate("Prefabs/Odd");
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->GetComponent<MeshRenderer>()->GetMesh(), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("Teapot"));
}

// Without a window, frames still step but overlay drawers are not called and no frame is counted
// as drawn. The screen size starts at 1080 x 1920 and can be set, so code that depends on it can
// run in tests.
TEST(Renderer, HeadlessRunsDrawNothingButKnowAScreenSize) {
  Runtime rt;
  auto& renderer = rt.GetService<Renderer>();
  EXPECT_FALSE(renderer.HasWindow());
  EXPECT_EQ(renderer.ScreenSize(), std::make_pair(1080, 1920));
  renderer.SetHeadlessScreenSize(540, 960);
  EXPECT_EQ(renderer.ScreenSize(), std::make_pair(540, 960));
  int calls = 0;
  renderer.AddOverlayDrawer([&](int, int) { ++calls; });
  rt.StepFrames(3);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(renderer.FramesDrawn(), 0);
  LogCapture log;
  // With no window there is no picture to save, so the call reports failure by its return value
  // and an error in the log instead of throwing.
  EXPECT_FALSE(renderer.SaveScreenshot("/tmp/never.png"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no window"));
}
