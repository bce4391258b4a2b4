// The scene and template file format: values of every field kind, references, templates with
// overrides, and one clear error line for each kind of bad file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/RegistryBuilder.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneFile.h"

using namespace engine;
using nlohmann::json;

namespace {
// Loads scenes and templates from JSON, mostly through a test component with a field of each kind,
// and checks the resulting objects or the error lines. The types are registered by name first,
// because the loader finds components and fields through those names. Documents reach the loader
// parsed in memory, registered under a resource path, or as files in a temporary folder, which
// covers the later stages and the file lookup separately. Bad input has to end in a log line and
// an empty result while the runtime keeps working.
enum class Mood { Calm, Alert };

// The element type of a list field. It is registered as a struct, so an entry is read as an object
// with named fields, such as {"point": [1, 0, 1], "wait": 0.5}.
struct Waypoint {
  Vec3 point{0};
  float wait = 0;
};

// Covers the field kinds a file can set: numbers, flag, text, vector, colour, enum, asset path,
// references to an object and to components, and lists of references and of structs. A member left
// out of the registration cannot be set from a file.
struct Guard : Component {
  float speed = 0;
  int count = 0;
  bool on = false;
  std::string label;
  Vec3 home{0};
  Color tint{0};
  Mood mood = Mood::Calm;
  AssetPath sound;
  Ref<SceneObject> target;
  Ref<Guard> buddy;
  std::vector<Ref<Transform>> points;
  std::vector<Waypoint> route;
  std::vector<std::string>* journal = nullptr;
  bool sawTargetInAwake = false;
  // Records whether the reference was already usable at creation time; looking at it after the
  // load could not show that.
  void Awake() override { sawTargetInAwake = static_cast<bool>(target); }
};

// Called before each test of the fixture, so registering the same types again within one process
// has to be accepted.
void RegisterTestTypes() {
  RegisterEnum<Mood>({{"Calm", Mood::Calm}, {"Alert", Mood::Alert}});
  RegisterStruct<Waypoint>().Field("point", &Waypoint::point).Field("wait", &Waypoint::wait);
  // Files refer to the component by the string given here, which differs from the C++ type name.
  RegisterComponent<Guard>("TestGuard")
      .Field("speed", &Guard::speed)
      .Field("count", &Guard::count)
      .Field("on", &Guard::on)
      .Field("label", &Guard::label)
      .Field("home", &Guard::home)
      .Field("tint", &Guard::tint)
      .Field("mood", &Guard::mood)
      .Field("sound", &Guard::sound)
      .Field("target", &Guard::target)
      .Field("buddy", &Guard::buddy)
      .Field("points", &Guard::points)
      .Field("route", &Guard::route);
}

// The framework builds a new fixture for each test, so the runtime, its scenes and its registered
// resources do not carry over.
class SceneFileTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterTestTypes(); }
  Runtime rt;
  // The document is already parsed, so the file name is passed along just to appear in error
  // messages. The scene is created first and the loader fills it.
  bool Load(const json& doc) {
    Scene& s = rt.CreateScene("Test");
    return SceneFile::LoadScene(rt, s, doc, "Test.json");
  }
};
}  // namespace

TEST_F(SceneFileTest, ReadsEveryFieldKindAndResolvesReferencesBeforeCreation) {
  // Object 1 refers to objects 2 and 3 before they appear, so references can be resolved only
  // after the whole document is read. A path leads from the referenced object to a child, as in
  // ref 1 with path P1. The same ref form yields an object, a component or a transform, depending
  // on the type of the field it fills.
  json doc = json::parse(R"({"objects": [
    {"id": 1, "name": "Guard", "tag": "Police", "layer": 9, "position": [1, 2, 3], "rotation": [0, 90, 0],
     "components": [{"type": "TestGuard", "speed": 2.5, "count": 4, "on": true, "label": "hi",
       "home": [4, 5, 6], "tint": "#ff8000", "mood": "Alert", "sound": "Sounds/coin.wav",
       "target": {"ref": 3}, "buddy": {"ref": 2}, "points": [{"ref": 1, "path": "P1"}, {"ref": 3}],
       "route": [{"point": [1, 0, 1], "wait": 0.5}]}],
     "children": [{"name": "P1", "position": [0, 0, 1]}]},
    {"id": 2, "name": "Buddy", "components": [{"type": "TestGuard", "enabled": false}]},
    {"id": 3, "name": "Target", "active": false}
  ]})");
  ASSERT_TRUE(Load(doc));
  SceneObject* g = rt.FindObject("Guard");
  ASSERT_NE(g, nullptr);
  auto* c = g->GetComponent<Guard>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(g->Tag(), "Police");
  EXPECT_EQ(g->Layer(), 9);
  EXPECT_NEAR(g->GetTransform().EulerAngles().y, 90.0f, 1e-3);
  EXPECT_FLOAT_EQ(c->speed, 2.5f);
  EXPECT_EQ(c->count, 4);
  EXPECT_TRUE(c->on);
  EXPECT_EQ(c->label, "hi");
  EXPECT_EQ(c->home, Vec3(4, 5, 6));
  // The middle pair of #ff8000 is hex 80, which is 128 of 255, or about 0.502.
  EXPECT_NEAR(c->tint.g, 128 / 255.0f, 1e-6);
  EXPECT_EQ(c->mood, Mood::Alert);
  EXPECT_EQ(c->sound.path, "Sounds/coin.wav");
  EXPECT_TRUE(c->sawTargetInAwake);  // references resolved before the creation hooks
  EXPECT_EQ(c->target->Name(), "Target");
  EXPECT_EQ(c->buddy->Name(), "Buddy");
  EXPECT_FALSE(c->buddy->Enabled());
  ASSERT_EQ(c->points.size(), 2u);
  EXPECT_EQ(c->points[0]->Name(), "P1");
  EXPECT_EQ(c->route.at(0).wait, 0.5f);
  EXPECT_FALSE(c->target->ActiveSelf());
}

TEST_F(SceneFileTest, TemplateInstanceWithOverridesAndOwnIds) {
  // A registered document is served under its resource path without a file. Ids inside it form
  // their own set, so id 1 here does not clash with id 1 in the scene below.
  rt.GetResources().Register("Prefabs/Guard/Guard", json::parse(R"({"objects": [
    {"id": 1, "name": "GuardRoot", "components": [{"type": "TestGuard", "speed": 1, "target": {"ref": 2}}],
     "children": [{"id": 2, "name": "Eye", "components": [{"type": "TestGuard", "label": "eye"}]}]}]})"));
  // An override without a path applies to the template's root, one with a path to the named child.
  // References in overrides use the scene's ids: ref 5 is the instance itself, and path Eye leads
  // to its child.
  json doc = json::parse(R"({"objects": [
    {"id": 1, "name": "Post"},
    {"id": 5, "template": "Prefabs/Guard/Guard", "name": "Officer", "position": [3, 0, 0],
     "overrides": [{"component": "TestGuard", "fields": {"speed": 7, "buddy": {"ref": 5, "path": "Eye"}}},
                   {"path": "Eye", "component": "TestGuard", "fields": {"label": "overridden"}}]}
  ]})");
  ASSERT_TRUE(Load(doc));
  SceneObject* o = rt.FindObject("Officer");
  ASSERT_NE(o, nullptr);
  auto* g = o->GetComponent<Guard>();
  EXPECT_FLOAT_EQ(g->speed, 7);
  EXPECT_EQ(g->target->Name(), "Eye");  // the template's own id 2, not the scene's
  // Proves two things at once: the reference reached the Eye child inside the instance, and that
  // child's own override replaced its label "eye".
  EXPECT_EQ(g->buddy->label, "overridden");
  EXPECT_EQ(o->GetTransform().Position(), Vec3(3, 0, 0));
}

TEST_F(SceneFileTest, InstantiateRunsCreationInsideTheCallAndCaches) {
  rt.GetResources().Register(
      "Prefabs/P", json::parse(R"({"objects": [{"name": "P", "components": [{"type": "TestGuard"}]}]})"));
  const Template* t = rt.GetResources().LoadTemplate("Prefabs/P");
  ASSERT_NE(t, nullptr);
  // The same pointer comes back, so a template is built once and later loads share it.
  EXPECT_EQ(t, rt.GetResources().LoadTemplate("Prefabs/P"));
  auto& parent = rt.CreateObject("Parent");
  // No frame is stepped between this call and the checks, so the copy has to be parented, placed
  // and active when the call returns.
  SceneObject* copy =
      rt.GetResources().Instantiate(*t, Vec3(1, 0, 0), Quat(1, 0, 0, 0), &parent.GetTransform());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetTransform().Parent(), &parent.GetTransform());
  EXPECT_EQ(copy->GetTransform().Position(), Vec3(1, 0, 0));
  EXPECT_TRUE(copy->GetComponent<Guard>()->IsActiveAndEnabled());
}

TEST_F(SceneFileTest, BadFilesFailWithOneLineNamingFileObjectAndField) {
  // A contains B and B contains A. Registering them raises no complaint; the cycle is found when a
  // scene asks for one of them.
  rt.GetResources().Register(
      "Prefabs/A", json::parse(R"({"objects": [{"name": "A", "children": [{"template": "Prefabs/B"}]}]})"));
  rt.GetResources().Register(
      "Prefabs/B", json::parse(R"({"objects": [{"name": "B", "children": [{"template": "Prefabs/A"}]}]})"));
  struct Case {
    const char* doc;
    std::vector<std::string> mustName;
  };
  // Each case pairs a document having one mistake with the pieces its error line must contain:
  // where it is (file, object or field) and what is wrong. For the cycle the full chain is
  // expected, from Prefabs/A through Prefabs/B back to Prefabs/A.
  const std::vector<Case> cases = {
      {R"({"objects": [{"name": "Cat", "components": [{"type": "Nope"}]}]})",
       {"Test.json", "'Cat'", "unknown component type 'Nope'"}},
      {R"({"objects": [{"name": "Cat", "components": [{"type": "TestGuard", "sped": 1}]}]})",
       {"'Cat'", "field 'sped'", "unknown field"}},
      {R"({"objects": [{"name": "Cat", "components": [{"type": "TestGuard", "speed": "fast"}]}]})",
       {"'Cat'", "field 'speed'", "expected a number"}},
      {R"({"objects": [{"name": "Cat", "components": [{"type": "TestGuard", "count": 1.5}]}]})",
       {"field 'count'", "whole number"}},
      {R"({"objects": [{"name": "Cat", "components": [{"type": "TestGuard", "mood": "Angry"}]}]})",
       {"field 'mood'", "'Angry'"}},
      {R"({"objects": [{"id": 1, "name": "Cat", "components": [{"type": "TestGuard", "target": {"ref": 42}}]}]})",
       {"'Cat'", "field 'target'", "missing id 42"}},
      {R"({"objects": [{"name": "Cat", "components": [{"type": "TestGuard", "home": [1, 2]}]}]})",
       {"field 'home'", "[x, y, z]"}},
      {R"({"objects": [{"name": "Cat", "template": "Prefabs/A"}]})",
       {"template cycle", "Prefabs/A -> Prefabs/B -> Prefabs/A"}},
      {R"({"objects": [{"name": "Cat", "template": "Prefabs/Missing"}]})",
       {"'Cat'", "missing template 'Prefabs/Missing'"}},
      {R"({"objects": [{"name": "Cat", "colour": 3}]})", {"'Cat'", "unknown object key 'colour'"}},
      {R"({"things": []})", {"Test.json", "objects"}},
  };
  for (const auto& c : cases) {
    LogCapture log;
    // A new runtime and log for each case keep objects and error counts from one bad document out
    // of the next.
    Runtime local;
    Scene& s = local.CreateScene("Test");
    // The two cyclic templates were registered in the fixture's runtime, so their data is copied
    // into this one, where the cycle case needs them.
    local.GetResources().Register("Prefabs/A", *rt.GetResources().LoadData("Prefabs/A"));
    local.GetResources().Register("Prefabs/B", *rt.GetResources().LoadData("Prefabs/B"));
    EXPECT_FALSE(SceneFile::LoadScene(local, s, json::parse(c.doc), "Test.json")) << c.doc;
    // Exactly one line: the first problem must not set off follow-up errors.
    ASSERT_EQ(log.Count(LogLevel::Error), 1) << c.doc;
    for (const auto& needle : c.mustName)
      EXPECT_TRUE(log.Contains(needle))
          << c.doc << "\n  missing: " << needle << "\n  got: " << log.Entries().back().text;
    // Loading is all or nothing. A failed document leaves no root object in the scene, even when
    // the fault lies in a single field.
    EXPECT_TRUE(s.Roots().empty()) << "nothing left behind: " << c.doc;
  }
}

TEST_F(SceneFileTest, InvalidJsonSceneFileFailsAndTheGameGoesOn) {
  std::string dir = ::testing::TempDir() + "/tiptoe_badscene";
  std::filesystem::create_directories(dir + "/Scenes");
  { std::ofstream(dir + "/Scenes/Broken.json") << "{\"objects\": [ {"; }
  RuntimeOptions opt;
  opt.assetsDir = dir;
  Runtime local(opt);
  LogCapture log;
  // The broken file is found through the assets folder by scene name, and the operation has to
  // finish although parsing fails.
  auto op = local.LoadSceneAsync("Broken", LoadSceneMode::Additive);
  local.StepFrames(2);
  EXPECT_TRUE(op.IsDone());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Broken.json"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "not valid JSON"));
}

// Generated files (the compiled level scenes) live in a second root, the build's generated folder:
// what the assets folder holds comes from there, the rest from the generated folder, and a missing
// file is reported where the assets folder would hold it.
TEST_F(SceneFileTest, FilesComeFromTheAssetsFolderThenTheGeneratedOne) {
  const std::filesystem::path root = std::filesystem::path(::testing::TempDir()) / "tiptoe_two_roots";
  // Clears what an interrupted earlier run may have left, since a stray file could change which
  // folder answers.
  std::filesystem::remove_all(root);
  for (const char* folder : {"assets/Scenes", "generated/Scenes", "generated/Data"})
    std::filesystem::create_directories(root / folder);
  const auto scene = [](const char* name) {
    return std::string("{\"objects\": [{\"name\": \"") + name + "\"}]}";
  };
  // Each stream is a temporary that closes at the end of its statement, so the files are complete
  // before the runtime reads them. Both exists in the two folders, Compiled in the generated one
  // alone, and Absent in neither.
  std::ofstream(root / "assets/Scenes/Both.json") << scene("FromAssets");
  std::ofstream(root / "generated/Scenes/Both.json") << scene("FromGenerated");
  std::ofstream(root / "generated/Scenes/Compiled.json") << scene("Compiled");
  std::ofstream(root / "generated/Data/Numbers.json") << "[1, 2]";
  RuntimeOptions opt;
  opt.assetsDir = (root / "assets").string();
  opt.generatedDir = (root / "generated").string();
  Runtime local(opt);
  LogCapture log;
  local.LoadSceneAsync("Both", LoadSceneMode::Additive);
  local.LoadSceneAsync("Compiled", LoadSceneMode::Additive);
  local.LoadSceneAsync("Absent", LoadSceneMode::Additive);
  local.StepFrames(2);
  EXPECT_NE(local.FindObject("FromAssets"), nullptr);
  EXPECT_EQ(local.FindObject("FromGenerated"), nullptr) << "the assets folder wins";
  EXPECT_NE(local.FindObject("Compiled"), nullptr) << "a generated scene is found";
  // The one error belongs to Absent. Finding Compiled in the second folder must not log a miss for
  // the first.
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, (root / "assets/Scenes/Absent.json").string()));
  // Data files follow the same two-folder lookup, and the resource path leaves out the .json
  // ending.
  EXPECT_TRUE(local.GetResources().Exists("Data/Numbers"));
  ASSERT_NE(local.GetResources().LoadData("Data/Numbers"), nullptr);
  EXPECT_EQ(local.GetResources().LoadData("Data/Numbers")->size(), 2u);
  std::filesystem::remove_all(root);
}

// A scene or template nested tens of thousands deep is refused with one line naming the file and
// the depth, before any reader walks it; nothing overflows the stack.
TEST_F(SceneFileTest, FilesNestedTooDeepAreRefusedWithOneLine) {
  std::string dir = ::testing::TempDir() + "/tiptoe_deepscene";
  std::filesystem::create_directories(dir + "/Scenes");
  std::filesystem::create_directories(dir + "/Prefabs");
  // The brackets balance, so depth is the reason for refusal: 40000 inner arrays plus the outer
  // object and its list make 40002 levels.
  std::string deep = "{\"objects\": [" + std::string(40000, '[') + std::string(40000, ']') + "]}";
  { std::ofstream(dir + "/Scenes/Deep.json") << deep; }
  { std::ofstream(dir + "/Prefabs/Deep.json") << deep; }
  RuntimeOptions opt;
  opt.assetsDir = dir;
  Runtime local(opt);
  LogCapture log;
  auto op = local.LoadSceneAsync("Deep", LoadSceneMode::Additive);
  local.StepFrames(2);
  EXPECT_TRUE(op.IsDone());
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Deep.json"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "levels deep"));
  // Without this, the scene's line would satisfy the template check that follows.
  log.Clear();
  EXPECT_EQ(local.GetResources().LoadTemplate("Prefabs/Deep"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "levels deep"));
}

TEST(JsonText, CountsNestingOutsideStringsOnly) {
  // Depth is the largest number of brackets open at once. In the second text the outer object, its
  // list, the inner object and the empty list make 4. Brackets inside a string do not count, and
  // an escaped quote does not end the string. Surplus closing brackets do not push the count below
  // zero, so four closers followed by two openers give 2.
  EXPECT_EQ(JsonNestingDepth("{}"), 1);
  EXPECT_EQ(JsonNestingDepth(R"({"a": [[1], {"b": []}]})"), 4);
  EXPECT_EQ(JsonNestingDepth(R"({"a": "[[[[{{{{\"[["})"), 1);
  EXPECT_EQ(JsonNestingDepth("]]]][["), 2);
  std::string error;
  // The limit itself is still allowed; one level more is refused.
  EXPECT_TRUE(ParseJsonText(std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']'), error));
  EXPECT_FALSE(
      ParseJsonText(std::string(kMaxJsonDepth + 1, '[') + std::string(kMaxJsonDepth + 1, ']'), error));
  EXPECT_NE(error.find("levels deep"), std::string::npos) << error;
  // The text is six bytes long and breaks off where a value should follow, so the error points to
  // byte 7, just past the end.
  EXPECT_FALSE(ParseJsonText("{\"a\": ", error));
  // The parser's position and reason are kept.
  EXPECT_EQ(error.rfind("not valid JSON (at byte 7, line 1, column 7: syntax error", 0), 0u) << error;
  // Binary junk read as JSON: the bytes it quotes come out as \xNN, never raw in the log line.
  EXPECT_FALSE(ParseJsonText("\xad\xff\x01{", error));
  EXPECT_NE(error.find("\\xad"), std::string::npos) << error;
  // Both bounds are needed because plain char may be signed: a raw high byte is then negative and
  // fails the lower bound, otherwise it fails the upper one.
  for (const char c : error)
    EXPECT_TRUE(c >= 0x20 && c < 0x7f) << "byte " << int(static_cast<unsigned char>(c)) << " in " << error;
}

TEST_F(SceneFileTest, MissingResourceReturnsEmptyWithALine) {
  LogCapture log;
  // A missing resource is a warning and a null result, unlike a missing scene, which logs an
  // error. Instantiating by path has to pass the null on instead of using it.
  EXPECT_EQ(rt.GetResources().LoadTemplate("UI/Nothing"), nullptr);
  EXPECT_EQ(rt.GetResources().Instantiate("UI/Nothing"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "UI/Nothing"));
}
