// Trigger and collision reports: which pairs report (C2), when (C3), to whom (C4), disabled or destroyed
// colliders (C5), ignored pairs (C8), the layer matrix, and game code changing the world inside a callback.
// Rule codes (A1b, E8, ...) in the names and comments are those of docs/engine-rules.md.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

using namespace physics_test;

namespace {

// Places simple colliders in a small world, steps it a known number of frames and compares a text
// journal of callbacks with the expected entries. Recorders attached to the objects append one
// entry per hook they receive, so an empty journal means silence and its order is the order of
// delivery. Changes are made between StepFrames calls or inside a callback, and the journal is
// checked after the steps that follow. Comparisons are exact where the order is part of what is
// tested; where it is not, Sorted is applied to both sides so that only the entries and their
// number count.
std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// ---------------------------------------------------------------- C2: which pairs report

struct PairCase {
  // Becomes part of the generated test name, so it must be unique in the table and use only
  // letters, digits and underscores.
  const char* name;
  bool aTrigger;
  Body aBody;
  bool bTrigger;
  Body bBody;
  const char* kind;  // "Trigger", "Collision", or nullptr when the pair reports nothing
};

// The rows with a kind follow a pattern: a pair with a trigger needs a body on at least one side,
// kinematic being enough, while a pair without a trigger needs a dynamic body on at least one
// side. The nullptr rows are the combinations that miss this, such as a kinematic body against a
// static collider.
const PairCase kPairCases[] = {
    {"StaticTriggerAndDynamicBody", true, Body::None, false, Body::Dynamic, "Trigger"},
    {"StaticTriggerAndKinematicBody", true, Body::None, false, Body::Kinematic, "Trigger"},
    {"TriggerOnKinematicBodyAndStaticTrigger", true, Body::None, true, Body::Kinematic, "Trigger"},
    {"TriggerOnDynamicBodyAndStaticCollider", false, Body::None, true, Body::Dynamic, "Trigger"},
    {"TriggerOnDynamicBodyAndDynamicBody", false, Body::Dynamic, true, Body::Dynamic, "Trigger"},
    {"DynamicBodyAndStaticCollider", false, Body::None, false, Body::Dynamic, "Collision"},
    {"DynamicBodyAndKinematicBody", false, Body::Kinematic, false, Body::Dynamic, "Collision"},
    {"TwoDynamicBodies", false, Body::Dynamic, false, Body::Dynamic, "Collision"},
    {"TwoStaticTriggers", true, Body::None, true, Body::None, nullptr},
    {"StaticTriggerAndStaticCollider", true, Body::None, false, Body::None, nullptr},
    {"TwoStaticColliders", false, Body::None, false, Body::None, nullptr},
    {"KinematicBodyAndStaticCollider", false, Body::None, false, Body::Kinematic, nullptr},
    {"TwoKinematicBodies", false, Body::Kinematic, false, Body::Kinematic, nullptr},
};

class PairReports : public ::testing::TestWithParam<PairCase> {};

// Each row goes through apart, overlapping and apart again. The expected entries name A before B
// in every phase, whichever of the two is the trigger or carries the body, so delivery order
// within a pair is checked as well.
TEST_P(PairReports, C2BeginOnTheStepAfterOverlapStartsAndEndOnTheStepAfterItStops) {
  const PairCase& c = GetParam();
  // Declared before the runtime because recorders keep a raw pointer to it: locals are destroyed
  // in reverse order, so the journal outlives them. The other tests follow the same order.
  std::vector<std::string> journal;
  Runtime rt(OneStepPerFrame());
  SceneObject& a = MakeBox(rt, "A", Vec3(0.0f), Vec3(1.0f), c.aTrigger, c.aBody);
  SceneObject& b = MakeBox(rt, "B", Vec3(5, 0, 0), Vec3(1.0f), c.bTrigger, c.bBody);
  Record(a, journal);
  Record(b, journal);
  rt.StepFrames(2);
  ASSERT_TRUE(journal.empty());

  // A spans -0.5 to 0.5 on x and B, centred at 0.99, now spans 0.49 to 1.49.
  b.GetTransform().SetPosition(Vec3(0.99f, 0, 0));  // a hundredth of overlap
  rt.StepFrames(1);
  std::vector<std::string> begins, ends;
  // For a row without a kind both lists stay empty, so the same comparisons below then prove that
  // nothing was reported at all.
  if (c.kind) {
    std::string k = c.kind;
    begins = {"A " + k + "Enter B", "B " + k + "Enter A"};
    ends = {"A " + k + "Exit B", "B " + k + "Exit A"};
  }
  EXPECT_EQ(journal, begins);
  rt.StepFrames(3);
  EXPECT_EQ(journal, begins) << "a lasting overlap reports its begin once";

  journal.clear();
  b.GetTransform().SetPosition(Vec3(5, 0, 0));
  // Three steps instead of one, so an end that was repeated on a later step would show up as extra
  // entries.
  rt.StepFrames(3);
  EXPECT_EQ(journal, ends);
}

INSTANTIATE_TEST_SUITE_P(C2, PairReports, ::testing::ValuesIn(kPairCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- C3: when

TEST(ContactTiming, C3AFrameWithoutAFixedStepDeliversNothing) {
  std::vector<std::string> journal;
  Runtime rt;  // 1/60 s frames, 0.02 s steps: the first frame has no step, the second has one
  SceneObject& t = MakeBox(rt, "T", Vec3(0.0f), Vec3(1.0f), true);
  MakeBox(rt, "B", Vec3(0.5f, 0, 0), Vec3(1.0f), false, Body::Kinematic);
  Record(t, journal);
  // One frame adds about 0.0167 s, less than the 0.02 s a step needs, so the overlap already
  // present goes unreported.
  rt.StepFrames(1);
  EXPECT_TRUE(journal.empty());
  // The time now adds up to about 0.0333 s, enough for one step with about 0.0133 s left over.
  rt.StepFrames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"T TriggerEnter B"}));
}

TEST(ContactTiming, C3EndsComeBeforeBeginsWithinAStep) {
  // Stepping from one volume straight into its neighbour must leave the body "inside".
  std::vector<std::string> journal;
  Runtime rt(OneStepPerFrame());
  MakeBox(rt, "P", Vec3(0.0f), Vec3(1.0f), true);
  MakeBox(rt, "Q", Vec3(3, 0, 0), Vec3(1.0f), true);
  SceneObject& b = MakeSphere(rt, "B", Vec3(0.0f), 0.2f, false, Body::Kinematic);
  Record(b, journal);
  rt.StepFrames(1);
  ASSERT_EQ(journal, (std::vector<std::string>{"B TriggerEnter P"}));
  journal.clear();
  // The jump takes the sphere from P, which ends at x = 0.5, into Q, which spans 2.5 to 3.5, with
  // no step in between. Both changes are therefore found in the same step and only their order is
  // in question.
  b.GetTransform().SetPosition(Vec3(3, 0, 0));
  rt.StepFrames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"B TriggerExit P", "B TriggerEnter Q"}));
}

// Reporting once per frame by comparing its start with its end would see no overlap at the end and
// lose the whole visit. The test therefore needs both steps to be reported separately.
TEST(ContactTiming, C3TwoStepsInOneFrameReportEachStep) {
  std::vector<std::string> journal;
  RuntimeOptions o;
  o.frameLength = 0.04;  // two fixed steps per frame
  Runtime rt(o);
  MakeBox(rt, "T", Vec3(0.0f), Vec3(1.0f), true);
  SceneObject& b = MakeSphere(rt, "B", Vec3(0.0f), 0.25f, false, Body::Dynamic);
  Record(b, journal);
  // One unit a step: inside the volume at the first step of the frame, out of it at the second.
  b.GetComponent<Rigidbody>()->SetVelocity(Vec3(50, 0, 0));
  // The begin has to come from the starting position: after one step of 50 * 0.02 = 1 unit the
  // sphere spans 0.75 to 1.25, already clear of the volume's edge at 0.5.
  rt.StepFrames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"B TriggerEnter T", "B TriggerExit T"}));
}

// ---------------------------------------------------------------- C4: who is told

TEST(ContactRouting, C4ChildCollisionsGoToTheBodyObjectAndChildTriggersToBoth) {
  std::vector<std::string> journal;
  Runtime rt(OneStepPerFrame());
  SceneObject& cat = MakeBox(rt, "Cat", Vec3(0.0f), Vec3(1.0f), false, Body::Dynamic);
  SceneObject& target = rt.CreateObject("Target", cat.GetTransform());
  // The sphere spans 2.5 to 3.5 on x, well away from Cat's own box, which ends at 0.5. Whatever
  // touches it is thus not touching Cat's own collider.
  target.GetTransform().SetLocalPosition(Vec3(3, 0, 0));
  target.AddComponent<SphereCollider>()->radius = 0.5f;
  SceneObject& zone = rt.CreateObject("Zone", cat.GetTransform());
  zone.GetTransform().SetLocalPosition(Vec3(-3, 0, 0));
  zone.AddComponent<BoxCollider>()->isTrigger = true;
  // Its near face lies at 3.995 - 0.5 = 3.495, which is 0.005 inside the sphere's edge at 3.5.
  SceneObject& wall = MakeBox(rt, "Wall", Vec3(3.995f, 0, 0));  // touches only the Target sphere
  SceneObject& pad = MakeBox(rt, "Pad", Vec3(-3, 0, 0), Vec3(1.0f), true);
  // All five objects listen, including Target, which is expected to hear nothing itself. A
  // callback sent to the wrong object appears as an extra entry.
  for (SceneObject* o : {&cat, &target, &zone, &wall, &pad}) Record(*o, journal);

  // The children have no Rigidbody of their own, so their colliders belong to the one on the
  // parent. The routing checked below depends on this link.
  EXPECT_EQ(target.GetComponent<SphereCollider>()->AttachedRigidbody(), cat.GetComponent<Rigidbody>());
  EXPECT_EQ(zone.GetComponent<BoxCollider>()->AttachedRigidbody(), cat.GetComponent<Rigidbody>());
  EXPECT_EQ(wall.GetComponent<BoxCollider>()->AttachedRigidbody(), nullptr);

  rt.StepFrames(1);
  // Wall hears of Target, the collider actually touched, although Cat's body is the one told on
  // the other side. Zone and Pad are both triggers and still report, because Zone rides on Cat's
  // dynamic body. The order between these recipients is not part of the check.
  EXPECT_EQ(Sorted(journal),
            Sorted({"Cat CollisionEnter Wall", "Wall CollisionEnter Target", "Zone TriggerEnter Pad",
                    "Cat TriggerEnter Pad", "Pad TriggerEnter Zone"}));
}

TEST(ContactRouting, C4DisabledComponentsHearTriggerCallbacks) {
  std::vector<std::string> journal;
  Runtime rt(OneStepPerFrame());
  SceneObject& t = MakeBox(rt, "T", Vec3(0.0f), Vec3(1.0f), true);
  MakeBox(rt, "B", Vec3(0.5f, 0, 0), Vec3(1.0f), false, Body::Kinematic);
  // This disables the listening Recorder, not the collider, which stays enabled and keeps
  // producing the overlap.
  Record(t, journal).SetEnabled(false);
  rt.StepFrames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"T TriggerEnter B"}));
}

// Two recorders sit on the same object under different labels, so the journal shows whether the
// second is still called after the first one throws.
TEST(ContactRouting, A1bAFaultInOneCallbackStaysThere) {
  std::vector<std::string> journal;
  LogCapture log;
  Runtime rt(OneStepPerFrame());
  SceneObject& t = MakeBox(rt, "T", Vec3(0.0f), Vec3(1.0f), true);
  MakeBox(rt, "B", Vec3(0.5f, 0, 0), Vec3(1.0f), false, Body::Kinematic);
  // The recorder writes its entry before running this function, which is why "first" is in the
  // journal despite the exception.
  Record(t, journal, "first").onTriggerEnter = [](Collider&) { throw std::out_of_range("index 7"); };
  Record(t, journal, "second");
  rt.StepFrames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"first TriggerEnter B", "second TriggerEnter B"}));
  // The logged error has to identify the object, the hook and the exception's own message, so that
  // a fault in game code can be traced.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "'T'"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "OnTriggerEnter"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "index 7"));
}

// ---------------------------------------------------------------- C5: disabled or destroyed while touching

struct LeaveCase {
  // Used as the generated test name, under the same naming limits as in PairCase.
  const char* name;
  bool onTrigger;  // act on the trigger (else on the body)
  // Receives the object chosen by onTrigger and takes it or its collider out of the contact. It
  // may destroy the object, in which case the reference is dead afterwards.
  std::function<void(Runtime&, SceneObject&)> leave;
  std::function<void(Runtime&, SceneObject&)> comeBack;  // empty when it cannot come back
};

// The first four rows can be undone and supply a comeBack. The others destroy the collider or its
// whole object, so they pass nullptr and the test stops after its silent phase.
const LeaveCase kLeaveCases[] = {
    {"DisableTrigger", true,
     [](Runtime&, SceneObject& o) { o.GetComponent<BoxCollider>()->SetEnabled(false); },
     [](Runtime&, SceneObject& o) { o.GetComponent<BoxCollider>()->SetEnabled(true); }},
    {"DisableBodyCollider", false,
     [](Runtime&, SceneObject& o) { o.GetComponent<BoxCollider>()->SetEnabled(false); },
     [](Runtime&, SceneObject& o) { o.GetComponent<BoxCollider>()->SetEnabled(true); }},
    {"DeactivateTrigger", true, [](Runtime&, SceneObject& o) { o.SetActive(false); },
     [](Runtime&, SceneObject& o) { o.SetActive(true); }},
    {"DeactivateBody", false, [](Runtime&, SceneObject& o) { o.SetActive(false); },
     [](Runtime&, SceneObject& o) { o.SetActive(true); }},
    {"DestroyTrigger", true, [](Runtime& rt, SceneObject& o) { rt.Destroy(o); }, nullptr},
    {"DestroyBody", false, [](Runtime& rt, SceneObject& o) { rt.Destroy(o); }, nullptr},
    {"DestroyTriggerCollider", true,
     [](Runtime& rt, SceneObject& o) { rt.DestroyImmediate(*o.GetComponent<BoxCollider>()); }, nullptr},
    {"DestroyBodyNow", false, [](Runtime& rt, SceneObject& o) { rt.DestroyImmediate(o); }, nullptr},
};

class LeavingWhileTouching : public ::testing::TestWithParam<LeaveCase> {};

// One side, the actor, leaves the contact while the other stays. The test first checks that
// nothing is reported for the departure, then, where the actor can return, that its return counts
// as a new begin for both sides.
TEST_P(LeavingWhileTouching, C5NoEndCallbackAndABeginWhenBackInside) {
  const LeaveCase& c = GetParam();
  std::vector<std::string> journal;
  LogCapture quiet;  // a body left without its collider says so
  Runtime rt(OneStepPerFrame());
  SceneObject& trigger = MakeBox(rt, "T", Vec3(0.0f), Vec3(1.0f), true);
  SceneObject& body = MakeBox(rt, "B", Vec3(0.3f, 0, 0), Vec3(1.0f), false, Body::Kinematic);
  Record(trigger, journal);
  Record(body, journal);
  rt.StepFrames(2);
  ASSERT_EQ(journal, (std::vector<std::string>{"T TriggerEnter B", "B TriggerEnter T"}));
  journal.clear();

  SceneObject& actor = c.onTrigger ? trigger : body;
  // Holds the side that the case leaves alone, so it can be moved later without touching an actor
  // that may have been destroyed.
  Ref<SceneObject> other(c.onTrigger ? &body : &trigger);
  c.leave(rt, actor);
  rt.StepFrames(3);
  EXPECT_TRUE(journal.empty()) << "no end callback for a collider that left while touching";
  // Moving the remaining side far away would bring out a late end if the old contact were still
  // being tracked.
  if (other) other->GetTransform().SetPosition(Vec3(10, 0, 0));
  rt.StepFrames(2);
  EXPECT_TRUE(journal.empty());

  // Has to come before any further use of actor, since in the rows without comeBack the object or
  // its collider is gone.
  if (!c.comeBack) return;
  // Restores the starting overlap while the actor is still out: the body returns to x = 0.3 or the
  // trigger to the origin. The begin checked below then comes from the actor's return and not from
  // this move.
  if (other) other->GetTransform().SetPosition(c.onTrigger ? Vec3(0.3f, 0, 0) : Vec3(0.0f));
  rt.StepFrames(1);
  journal.clear();
  c.comeBack(rt, actor);
  rt.StepFrames(1);
  EXPECT_EQ(Sorted(journal), Sorted({"T TriggerEnter B", "B TriggerEnter T"}))
      << "coming back while overlapping reports a begin on the next step";
}

INSTANTIATE_TEST_SUITE_P(C5, LeavingWhileTouching, ::testing::ValuesIn(kLeaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A plain TEST, so it takes no LeaveCase although it shares the fixture's name; the parameterized
// runs are listed with the C5 prefix.
TEST(LeavingWhileTouching, C5ATriggerSwitchedOnAroundABodyReportsABeginOnTheNextStep) {
  // The electric floor switched on under the cat.
  std::vector<std::string> journal;
  Runtime rt(OneStepPerFrame());
  SceneObject& floor = MakeBox(rt, "Floor", Vec3(0.0f), Vec3(4, 0.2f, 4), true);
  BoxCollider* volume = floor.GetComponent<BoxCollider>();
  // Switched off before the first step, so the cat starts inside a volume that has never reported
  // it.
  volume->SetEnabled(false);
  SceneObject& cat = MakeSphere(rt, "Cat", Vec3(0.0f), 0.3f, false, Body::Dynamic);
  Record(cat, journal);
  rt.StepFrames(3);
  ASSERT_TRUE(journal.empty());
  volume->SetEnabled(true);
  rt.StepFrames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"Cat TriggerEnter Floor"}));
}

// The cat enters both volumes in one step, so the floor's events are already due when the button's
// callback disables it. Those must be dropped for the floor and for the cat alike. The test relies
// on the button's pair being handled before the floor's; the button is also created first.
TEST(LeavingWhileTouching, C5DisabledInsideACallbackDropsTheRestOfItsEvents) {
  // A button's callback switches the floor off in the same step in which the cat stepped on it.
  std::vector<std::string> journal;
  Runtime rt(OneStepPerFrame());
  SceneObject& button = MakeBox(rt, "Button", Vec3(0.0f), Vec3(1.0f), true);
  SceneObject& floor = MakeBox(rt, "Floor", Vec3(0.0f), Vec3(1.0f), true);
  SceneObject& cat = MakeSphere(rt, "Cat", Vec3(5, 0, 0), 0.3f, false, Body::Kinematic);
  Record(button, journal).onTriggerEnter = [&](Collider&) {
    floor.GetComponent<BoxCollider>()->SetEnabled(false);
  };
  Record(floor, journal);
  Record(cat, journal);
  rt.StepFrames(1);
  cat.GetTransform().SetPosition(Vec3(0.0f));
  // The second step checks that the floor's dropped begin is not delivered late, and that no end
  // follows for it.
  rt.StepFrames(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"Button TriggerEnter Cat", "Cat TriggerEnter Button"}));
}

// ---------------------------------------------------------------- game code changing the world in a callback

struct DestroyCase {
  const char* name;
  bool immediate;
};
class DestroyInCallback : public ::testing::TestWithParam<DestroyCase> {};

// Both variants destroy the cat while its contact with the food is being reported to the food.
// They differ in whether the cat's own half of that contact is still delivered.
TEST_P(DestroyInCallback, DestroyingTheOtherObjectInsideOnTriggerEnter) {
  std::vector<std::string> journal;
  Runtime rt(OneStepPerFrame());
  SceneObject& food = MakeBox(rt, "Food", Vec3(0.0f), Vec3(1.0f), true);
  SceneObject& cat = MakeSphere(rt, "Cat", Vec3(0.2f, 0, 0), 0.3f, false, Body::Dynamic);
  // The plain reference cat must not be used once the frame has run, so its destruction is checked
  // through this Ref, which then tests false.
  Ref<SceneObject> catRef(&cat);
  Record(food, journal).onTriggerEnter = [&](Collider& other) {
    if (GetParam().immediate)
      rt.DestroyImmediate(other.Owner());
    else
      rt.Destroy(other.Owner());
  };
  Record(cat, journal);
  rt.StepFrames(1);
  std::vector<std::string> expected{"Food TriggerEnter Cat"};
  // Destroy waits for the end of the frame, so the cat still hears of the food; destroy-now does not.
  if (!GetParam().immediate) expected.push_back("Cat TriggerEnter Food");
  EXPECT_EQ(journal, expected);
  // Holds for both variants: even the deferred Destroy has been carried out by the time StepFrames
  // returns.
  EXPECT_FALSE(catRef);
  rt.StepFrames(3);
  EXPECT_EQ(journal, expected) << "no end names the destroyed cat";
}

INSTANTIATE_TEST_SUITE_P(Callbacks, DestroyInCallback,
                         ::testing::Values(DestroyCase{"Deferred", false}, DestroyCase{"Immediate", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Three begins fall due in one step, and the callback for the first destroys the object named in
// the second. That event must be skipped without losing the third. The expected journal also
// depends on the pairs being handled in the order First, Second, Third, the order of creation.
TEST(GameCodeInCallbacks, AnEventForAColliderDestroyedEarlierInTheStepIsSkipped) {
  std::vector<std::string> journal;
  Runtime rt(OneStepPerFrame());
  SceneObject& trap = MakeBox(rt, "Trap", Vec3(0.0f), Vec3(2.0f), true);
  SceneObject& first = MakeSphere(rt, "First", Vec3(8, 0, 0), 0.2f, false, Body::Kinematic);
  SceneObject& second = MakeSphere(rt, "Second", Vec3(8, 2, 0), 0.2f, false, Body::Kinematic);
  SceneObject& third = MakeSphere(rt, "Third", Vec3(8, 4, 0), 0.2f, false, Body::Kinematic);
  Record(trap, journal).onTriggerEnter = [&](Collider& other) {
    if (other.Name() == "First") rt.DestroyImmediate(second);
  };
  rt.StepFrames(1);
  // All three jump into the trap between two steps, so their begins belong to the same step. They
  // also overlap each other, but kinematic bodies without triggers report nothing among
  // themselves.
  for (SceneObject* o : {&first, &second, &third}) o->GetTransform().SetPosition(Vec3(0.0f));
  rt.StepFrames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"Trap TriggerEnter First", "Trap TriggerEnter Third"}));
}

// The callback adds a volume around the cat while the step's events are still being delivered. The
// new overlap must wait, so the first comparison shows no entry for Spawned.
TEST(GameCodeInCallbacks, AColliderCreatedInACallbackReportsOnTheNextStep) {
  std::vector<std::string> journal;
  Runtime rt(OneStepPerFrame());
  SceneObject& pad = MakeBox(rt, "Pad", Vec3(0.0f), Vec3(1.0f), true);
  SceneObject& cat = MakeSphere(rt, "Cat", Vec3(0.0f), 0.3f, false, Body::Kinematic);
  Record(cat, journal);
  Record(pad, journal).onTriggerEnter = [&](Collider&) {
    // This runs only once: the pad's contact with the cat lasts, and the pad and the new box are
    // both static triggers, a pair that does not report.
    MakeBox(rt, "Spawned", Vec3(0.0f), Vec3(1.0f), true);
  };
  rt.StepFrames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"Pad TriggerEnter Cat", "Cat TriggerEnter Pad"}));
  rt.StepFrames(1);
  EXPECT_EQ(journal.back(), "Cat TriggerEnter Spawned");
}

// ---------------------------------------------------------------- C8 and the layer matrix

TEST(IgnoredPairs, C8AnIgnoredPairNeitherReportsNorPushes) {
  std::vector<std::string> journal;
  Runtime rt(OneStepPerFrame());
  SceneObject& wall = MakeBox(rt, "Wall", Vec3(0.0f), Vec3(0.5f, 4, 4));
  SceneObject& ghost = MakeSphere(rt, "Ghost", Vec3(-2, 0, 0), 0.25f, false, Body::Dynamic);
  SceneObject& ball = MakeSphere(rt, "Ball", Vec3(-2, 1, 0), 0.25f, false, Body::Dynamic);
  Record(wall, journal);
  PhysicsWorld::Of(rt).IgnoreCollision(*wall.GetComponent<BoxCollider>(),
                                       *ghost.GetComponent<SphereCollider>());
  // Asked with the colliders in the opposite order to the call above, since ignoring applies to
  // the pair and not to a direction.
  EXPECT_TRUE(PhysicsWorld::Of(rt).IsIgnoringCollision(*ghost.GetComponent<SphereCollider>(),
                                                       *wall.GetComponent<BoxCollider>()));
  for (SceneObject* o : {&ghost, &ball}) o->GetComponent<Rigidbody>()->SetVelocity(Vec3(2, 0, 0));
  // Ghost covers 4 units, from x = -2 to about 2. Ball should be held near x = -0.5, where its
  // radius of 0.25 meets the wall's face at -0.25.
  rt.StepFrames(100);  // 2 s at 2 units a second
  EXPECT_GT(ghost.GetTransform().Position().x, 1.0f) << "passed through the wall";
  EXPECT_LT(ball.GetTransform().Position().x, 0.0f) << "stopped by the wall";
  // The single entry also shows that Ball, resting against the wall for the remaining steps, does
  // not report again.
  EXPECT_EQ(journal, (std::vector<std::string>{"Wall CollisionEnter Ball"}));
}

// Follows one pair through touching, ignored and restored. Unlike disabling a collider, ignoring a
// pair that touches does report an end.
TEST(IgnoredPairs, C8IgnoringWhileTouchingEndsTheContactAndHoldsAcrossDisable) {
  std::vector<std::string> journal;
  Runtime rt(OneStepPerFrame());
  SceneObject& pet = MakeBox(rt, "Pet", Vec3(0.0f), Vec3(1.0f), false, Body::Kinematic);
  // Cat's near face is at 0.995 - 0.5 = 0.495, overlapping Pet by 0.005.
  SceneObject& cat = MakeBox(rt, "Cat", Vec3(0.995f, 0, 0), Vec3(1.0f), false, Body::Dynamic);
  Record(pet, journal);
  rt.StepFrames(1);
  ASSERT_EQ(journal, (std::vector<std::string>{"Pet CollisionEnter Cat"}));
  PhysicsWorld::Of(rt).IgnoreCollision(*pet.GetComponent<BoxCollider>(), *cat.GetComponent<BoxCollider>());
  rt.StepFrames(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"Pet CollisionEnter Cat", "Pet CollisionExit Cat"}));
  // Switching the collider off and on must not clear the ignore setting, which belongs to the
  // pair.
  cat.GetComponent<BoxCollider>()->SetEnabled(false);
  cat.GetComponent<BoxCollider>()->SetEnabled(true);
  // Pushes the boxes half a unit into each other, so silence here cannot be put down to a gap
  // between them.
  cat.GetTransform().SetPosition(Vec3(0.5f, 0, 0));
  rt.StepFrames(2);
  EXPECT_EQ(journal.size(), 2u) << "the pair stays ignored while both exist";
  PhysicsWorld::Of(rt).IgnoreCollision(*pet.GetComponent<BoxCollider>(), *cat.GetComponent<BoxCollider>(),
                                       false);
  // The boxes may overlap already when the pair is restored, and that counts as a new begin, just
  // like a trigger switched on around a body.
  rt.StepFrames(1);
  EXPECT_EQ(journal.back(), "Pet CollisionEnter Cat");
}

// Body stays on layer 8 throughout while the volumes' layers and the matrix change around it. Each
// phase clears the journal, so every comparison covers just the effect of the latest change.
TEST(LayerMatrix, SilencedLayerPairsNeitherReportNorTouch) {
  std::vector<std::string> journal;
  Runtime rt(OneStepPerFrame());
  PhysicsWorld& world = PhysicsWorld::Of(rt);
  world.SetLayerCollision(8, 9, false);
  // The layers are swapped compared with the call above, as the setting holds both ways. The next
  // check shows that the pair of 8 and 10 is left untouched.
  EXPECT_FALSE(world.LayerCollision(9, 8));
  EXPECT_TRUE(world.LayerCollision(8, 10));
  SceneObject& quiet = MakeBox(rt, "Quiet", Vec3(0.0f), Vec3(1.0f), true);
  quiet.SetLayer(9);
  SceneObject& loud = MakeBox(rt, "Loud", Vec3(0, 5, 0), Vec3(1.0f), true);
  loud.SetLayer(10);
  SceneObject& body = MakeSphere(rt, "Body", Vec3(0.0f), 0.3f, false, Body::Kinematic);
  body.SetLayer(8);
  Record(body, journal);
  // Body sits at the centre of Quiet here, so only the silenced layer pair keeps the journal
  // empty.
  rt.StepFrames(2);
  EXPECT_TRUE(journal.empty());
  body.GetTransform().SetPosition(Vec3(0, 5, 0));
  rt.StepFrames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"Body TriggerEnter Loud"}));
  // Moving the quiet volume onto layer 10 while the body sits inside it makes it report.
  journal.clear();
  // Loud is still around Body at this point, but its begin was already reported, so Quiet alone is
  // expected.
  quiet.GetTransform().SetPosition(Vec3(0, 5, 0));
  quiet.SetLayer(10);
  rt.StepFrames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"Body TriggerEnter Quiet"}));
  // And silencing 8 with 10 afterwards ends both contacts.
  journal.clear();
  // Nothing moves here: the ends come from the matrix change while Body is still inside both
  // volumes.
  world.SetLayerCollision(8, 10, false);
  rt.StepFrames(1);
  EXPECT_EQ(Sorted(journal), Sorted({"Body TriggerExit Loud", "Body TriggerExit Quiet"}));
}

}  // namespace
