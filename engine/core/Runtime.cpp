// Runtime: the frame in its fixed order, object lifecycles, routines and the scene queue.
//
// Sections: current runtime · time and frames · hooks · objects · activation · destruction ·
// routines · scenes · services and phases.
#include "engine/core/Runtime.h"

#include <cxxabi.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>
#include <typeinfo>

#include "engine/core/Assert.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneFile.h"

namespace engine {

namespace {
// The live runtimes, oldest first; the newest is the current one. A runtime that ends takes itself
// out wherever it stands, so replacing one by a newer one (`runtime = make_unique<Runtime>()`, the
// newer made before the older ends) never leaves the current runtime pointing at freed memory.
std::vector<Runtime*>& LiveRuntimes() {
  static std::vector<Runtime*> live;
  return live;
}
Runtime* gCurrent = nullptr;
// Longest raw frame that Step accepts: a stall of 2 s advances the game by a third of a second,
// which bounds the fixed steps run to catch up.
constexpr double kMaxFrameDelta = 1.0 / 3.0;

double WallSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

// A coroutine that has been started, with the marks taken when it last suspended. Id 0 stands for
// none, so a slot with parent 0 has no routine waiting on it. Code that sets `finished` also
// destroys the coroutine and clears the handle, and ResumeRoutines drops the slot afterwards.
struct Runtime::RoutineSlot {
  RoutineId id = 0;
  Ref<Component> owner;
  Routine::Handle handle;
  RoutineId parent = 0;
  int startFrame = 0;
  int startFixed = 0;
  double startTime = 0;
  double startUnscaled = 0;
  bool finished = false;
};

// An unload leaves `mode` unused. `state` is shared with the AsyncOperation handed to the caller,
// so it can outlive the queue entry.
struct Runtime::QueuedSceneOp {
  bool load = true;
  std::string name;
  LoadSceneMode mode = LoadSceneMode::Single;
  std::shared_ptr<AsyncOperation::State> state;
};

namespace {
#ifdef TIPTOE_GENERATED_ASSETS_DIR
std::string gGeneratedAssetsDir = TIPTOE_GENERATED_ASSETS_DIR;
#else
std::string gGeneratedAssetsDir;
#endif
}  // namespace

std::string DefaultGeneratedAssetsDir() { return gGeneratedAssetsDir; }
void SetDefaultGeneratedAssetsDir(std::string dir) { gGeneratedAssetsDir = std::move(dir); }

// ---------------------------------------------------------------- current runtime

Runtime::Runtime(RuntimeOptions options) : options_(std::move(options)), random_(options_.seed) {
  LiveRuntimes().push_back(this);
  gCurrent = this;
  resources_ = std::make_unique<Resources>(*this, options_.assetsDir, options_.generatedDir);
  keepAliveScene_ = &NewScene("KeepAlive");
  keepAliveScene_->keepAlive_ = true;
}

Runtime::~Runtime() {
  // Objects go first (their destruction hooks may still use engine services), then the services.
  for (auto& scene : scenes_) {
    // Copied because DestroyNow takes each root out of scene->roots_ while the loop runs.
    auto roots = scene->roots_;
    for (SceneObject* r : roots) DestroyNow(*r);
  }
  routines_.clear();
  for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) services_.erase(*it);
  resources_.reset();
  std::vector<Runtime*>& live = LiveRuntimes();
  const auto me = std::find(live.rbegin(), live.rend(), this);
  TIPTOE_ASSERT(me != live.rend(), "a runtime that ends is one of the live runtimes");
  // Turns the reverse iterator into a forward one to the same entry: with live = {A, B} and A
  // ending, next(me) is rend, its base is begin, and A is erased while B stays current.
  live.erase(std::next(me).base());
  gCurrent = live.empty() ? nullptr : live.back();
}

Runtime& Runtime::Current() {
  if (!gCurrent) throw NullReferenceError("no engine runtime is running");
  return *gCurrent;
}

Runtime* Runtime::TryCurrent() { return gCurrent; }

// ---------------------------------------------------------------- time and frames

float Runtime::DeltaTime() const {
  // Hooks in a fixed step see the fixed length instead of the frame's. A frame of 0.05 s with
  // steps of 0.02 s gives 0.02 in FixedUpdate and 0.05 in Update; a time scale set to zero during
  // the step gives 0.
  return static_cast<float>(inFixedStep_ ? options_.fixedDeltaTime * (timeScale_ > 0 ? 1 : 0) : delta_);
}

double Runtime::Time() const { return inFixedStep_ ? fixedTime_ : time_; }

void Runtime::Step() {
  TIPTOE_ASSERT(!stepping_,
                "Runtime::Step() called from inside a frame (a hook or callback stepped the runtime)");
  stepping_ = true;
  struct Unstep {
    bool& flag;
    ~Unstep() { flag = false; }
  } unstep{stepping_};
  if (paused_) {
    StepAway();
    return;
  }
  double raw = options_.frameLength;
  if (options_.realClock) {
    double now = WallSeconds();
    // A negative mark means there is no earlier reading to measure from, as after a pause, so the
    // nominal length is used.
    raw = lastWallClock_ < 0 ? options_.frameLength : now - lastWallClock_;
    lastWallClock_ = now;
  }
  raw = std::clamp(raw, 0.0, kMaxFrameDelta);
  ++frameCount_;
  delta_ = raw * timeScale_;
  unscaledDelta_ = raw;
  time_ += delta_;
  unscaledTime_ += unscaledDelta_;

  RunPhase(Phase::FrameStart);
  // Scene work comes before RunStarts, so enabled components of a scene loaded here get Start, and
  // then their first Update, in this same frame.
  ProcessSceneQueue();                           // (1)
  RunStarts();                                   // (2)
  const double fixed = options_.fixedDeltaTime;  // (3)
  // A fixed length of zero would never drain the accumulator, and the loop below would not end.
  if (fixed > 0 && delta_ > 0) {
    fixedAccumulator_ += delta_;
    // With steps of 0.02 s, a frame of 0.05 s runs two and carries 0.01 s over to the next frame.
    // The small slack keeps rounding from putting off a step that is due, such as at
    // 0.0199999999999.
    while (fixedAccumulator_ + 1e-9 >= fixed) {
      fixedAccumulator_ -= fixed;
      fixedTime_ += fixed;
      inFixedStep_ = true;
      RunHooks(0, &Component::FixedUpdate, "FixedUpdate");
      RunPhase(Phase::FixedStep);
      ResumeRoutines(WaitKind::FixedStep);
      inFixedStep_ = false;
      ++fixedSteps_;
    }
  }
  RunHooks(1, &Component::Update, "Update");  // (4)
  RunPhase(Phase::AfterUpdate);
  // Waits on frames, seconds and conditions resume here, after Update, so LateUpdate sees what the
  // routines changed.
  ResumeRoutines(WaitKind::NextFrame);  // (5)
  RunPhase(Phase::Animate);
  RunHooks(2, &Component::LateUpdate, "LateUpdate");  // (6)
  RunPhase(Phase::AfterLateUpdate);
  ProcessDestroyQueue();                 // (7)
  RunPhase(Phase::Draw);                 // (8)
  ResumeRoutines(WaitKind::EndOfFrame);  // (9)
  RunPhase(Phase::EndOfFrame);
}

// A step while paused: frame count, clocks, component hooks, routines and the scene and destroy
// queues all stand still.
void Runtime::StepAway() {
  RunPhase(Phase::FrameStart);  // input: the return to the window ends the pause
  if (!paused_) return;         // back already: the next step is an ordinary frame
  RunPhase(Phase::Draw);
  if (options_.realClock) {
    // Nobody is looking: keep the machine idle, and start the wall clock afresh so the time away
    // is not one long frame on return. In the browser the page's own frame loop already slows
    // down while it is hidden, and a sleep there would only busy-wait its one thread.
#if !defined(__EMSCRIPTEN__)
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
#endif
    lastWallClock_ = -1;
  }
}

void Runtime::SetAway(bool away) {
  if (!options_.pauseWhenAway || away == paused_) return;
  paused_ = away;
  lastWallClock_ = -1;
  Log::Info(away ? "paused: the game is in the background" : "resumed");
  // Walks a copy, so a handler may add or remove handlers; one removed by an earlier handler is
  // still called this time.
  for (auto& [id, handler] : std::vector(pauseHandlers_)) handler(away);
}

int Runtime::AddPauseHandler(std::function<void(bool)> handler) {
  const int id = nextHandlerId_++;
  pauseHandlers_.emplace_back(id, std::move(handler));
  return id;
}

void Runtime::RemovePauseHandler(int id) {
  std::erase_if(pauseHandlers_, [id](const auto& h) { return h.first == id; });
}

void Runtime::StepFrames(int frames) {
  for (int i = 0; i < frames && !quitRequested_; ++i) Step();
}

void Runtime::StepSeconds(double seconds) {
  // Counts unscaled time, so a time scale of zero does not stall it. The slack saves an extra
  // frame from rounding: 1 s in frames of 0.1 s ends after ten, although their sum from zero falls
  // just short of 1.
  double end = unscaledTime_ + seconds - 1e-9;
  // No time passes while away, so waiting for it would never end.
  while (unscaledTime_ < end && !quitRequested_ && !paused_) Step();
}

// ---------------------------------------------------------------- hooks

namespace {
// "'Cat' Player" for a component, or nothing for engine work that belongs to no component.
std::string Describe(Component* c) {
  if (!c || !c->IsAlive()) return "";
  std::string type = c->TypeName();
  if (type.empty()) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(*c).name(), nullptr, nullptr, &status);
    type = status == 0 && demangled ? demangled : typeid(*c).name();
    std::free(demangled);
  }
  return "'" + c->Name() + "' " + type + ".";
}
}  // namespace

// Runs a piece of game or engine code and turns whatever it throws into a log entry, so one
// failing hook does not end the frame. The result tells the caller whether `fn` ran to its end.
bool Runtime::Guard(Component* component, const char* hook, const std::function<void()>& fn) {
  try {
    fn();
    return true;
  } catch (const std::exception& e) {
    Log::Error("exception in " + Describe(component) + hook + ": " + e.what());
  } catch (...) {
    Log::Error("unknown exception in " + Describe(component) + hook);
  }
  return false;
}

// `list` is also the bit in frameHooks_: 0 for FixedUpdate, 1 for Update, 2 for LateUpdate. The
// loop goes by index because a hook may create components and make the list reallocate, and may
// destroy others, which ForgetComponent turns into null entries without shifting the rest.
template <class Hook>
void Runtime::RunHooks(int list, Hook hook, const char* name) {
  // Only the components whose type defines the hook; those made during the phase wait for the next.
  const std::vector<Component*>& components = hookLists_[list];
  const size_t n = components.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components[i];
    // No frame hook runs before Start has been called, or while the component is disabled.
    if (!c || !c->started_ || !c->enableSent_) continue;
    try {
      (c->*hook)();
    } catch (...) {
      // The hook is called directly and a std::function is built only after a throw; `throw;`
      // raises the same exception again inside Guard, which logs it.
      Guard(c, name, [] { throw; });
    }
  }
}

void Runtime::RunStarts() {
  std::vector<Component*> queue;
  // Components that a Start hook enables land in the emptied startQueue_ and start in the next
  // frame.
  queue.swap(startQueue_);
  for (Component* c : queue) {
    // Cleared even when Start is skipped, so a component disabled while it waited can be queued
    // again by its next SendEnable.
    c->startQueued_ = false;
    if (c->started_ || !c->enableSent_) continue;
    // Set before the call, so a Start that throws is not tried again.
    c->started_ = true;
    Guard(c, "Start", [c] { c->Start(); });
  }
}

int Runtime::LiveComponentCount() const { return static_cast<int>(components_.size() - deadComponents_); }

// ---------------------------------------------------------------- objects

SceneObject& Runtime::CreateDormantObject(std::string name, Scene* scene, Transform* parent) {
  // The parent's scene overrides the argument; without either the active scene is used, and with
  // no active scene a new one is made so that the object has a home.
  if (parent) scene = parent->Owner().scene_;
  if (!scene) scene = activeScene_;
  if (!scene) {
    scene = &NewScene("Untitled");
    scene->loaded_ = true;
    activeScene_ = scene;
  }
  auto obj = std::unique_ptr<SceneObject>(new SceneObject(*this, scene, std::move(name)));
  SceneObject& o = *obj;
  // While dormant, attaching components and setting fields runs no Awake or OnEnable; Release or
  // CreateObject lifts it.
  o.dormant_ = true;
  o.slot_ = objects_.size();
  objects_.push_back(std::move(obj));
  // The Transform is put in directly rather than through OnAttached, so it stands in neither
  // components_ nor the hook lists, which is why DestroyNow does not pass it to ForgetComponent.
  auto t = std::make_unique<Transform>();
  t->owner_ = &o;
  t->type_ = nullptr;
  o.transform_ = t.get();
  o.components_.push_back(std::move(t));
  if (parent) {
    o.transform_->parent_ = parent;
    parent->children_.push_back(o.transform_);
  } else {
    scene->roots_.push_back(&o);
  }
  return o;
}

SceneObject& Runtime::CreateObject(std::string name, Scene* scene) {
  SceneObject& o = CreateDormantObject(std::move(name), scene, nullptr);
  if (o.scene_ == buildingScene_) return o;  // released with the rest of the scene
  o.dormant_ = false;
  // No hooks to run yet: the object holds just its Transform, and components added later wake
  // through OnAttached.
  o.activeInHierarchy_ = o.activeSelf_;
  return o;
}

SceneObject& Runtime::CreateObject(std::string name, Transform& parent) {
  SceneObject& o = CreateDormantObject(std::move(name), nullptr, &parent);
  if (parent.Owner().dormant_) return o;
  o.dormant_ = false;
  o.activeInHierarchy_ = o.activeSelf_ && parent.Owner().activeInHierarchy_;
  return o;
}

void Runtime::OnAttached(Component& c) {
  StructureChanged();
  c.liveIndex_ = components_.size();
  components_.push_back(&c);
  for (int h = 0; h < 3; ++h)
    if (c.frameHooks_ & (1u << h)) {
      c.hookIndex_[h] = hookLists_[h].size();
      hookLists_[h].push_back(&c);
    }
  SceneObject& o = *c.owner_;
  if (o.dormant_ || !o.activeInHierarchy_) return;
  // Hooks may destroy the component or its object at once: look again through handles.
  Ref<Component> self(&c);
  Ref<SceneObject> owner(&o);
  // Set first, so an Awake that switches its object off and on does not come back to a second
  // Awake. It may also have sent OnEnable that way, hence the enableSent_ test below.
  c.awoken_ = true;
  Guard(&c, "Awake", [&c] { c.Awake(); });
  if (self && owner && c.enabled_ && o.activeInHierarchy_ && !c.enableSent_) SendEnable(c);
}

void Runtime::Release(SceneObject& root) {
  // Relies on parents standing before their children, since a child's state is worked out from its
  // parent's. All states are set before the first hook, so an Awake that looks at another object
  // of the tree finds its state settled.
  std::vector<SceneObject*> order = root.SelfAndDescendants();
  for (SceneObject* o : order) {
    o->dormant_ = false;
    SceneObject* p = o->Parent();
    o->activeInHierarchy_ = o->activeSelf_ && (!p || p->activeInHierarchy_);
  }
  std::vector<Ref<SceneObject>> refs(order.begin(), order.end());
  for (auto& ref : refs) {
    SceneObject* o = ref.Get();
    if (o && o->activeInHierarchy_) Awaken(*o);
  }
}

void Runtime::Awaken(SceneObject& o) {
  // A hook may destroy its own object at once (a duplicate single instance): stop walking it then.
  Ref<SceneObject> self(&o);
  // The size is read afresh because hooks may add components. Those have had Awake from OnAttached
  // by then, and the two flags keep it from running twice.
  for (size_t i = 0; self && i < o.components_.size() && o.activeInHierarchy_; ++i) {
    Component* c = o.components_[i].get();
    if (c == o.transform_) continue;
    Ref<Component> comp(c);
    if (!c->awoken_) {
      c->awoken_ = true;
      Guard(c, "Awake", [c] { c->Awake(); });
    }
    if (self && comp && c->enabled_ && o.activeInHierarchy_ && !c->enableSent_) SendEnable(*c);
  }
}

void Runtime::KeepAlive(SceneObject& object) {
  if (object.transform_->parent_) {
    Log::Warning("object '" + object.Name() + "': only root objects can be kept alive across scene loads");
    return;
  }
  if (object.scene_ == keepAliveScene_) return;
  if (object.scene_) {
    auto& roots = object.scene_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), &object), roots.end());
  }
  keepAliveScene_->roots_.push_back(&object);
  object.SetSceneOfTree(keepAliveScene_);
}

// ---------------------------------------------------------------- activation

void Runtime::SendEnable(Component& c) {
  Ref<Component> self(&c);
  // Set before the hook, so that an OnEnable that disables its own component is answered by
  // OnDisable; the flag is then false again and no Start is queued.
  c.enableSent_ = true;
  Guard(&c, "OnEnable", [&c] { c.OnEnable(); });
  if (self && !c.started_ && !c.startQueued_ && c.enableSent_) {
    c.startQueued_ = true;
    startQueue_.push_back(&c);
  }
}

void Runtime::SendDisable(Component& c) {
  // Cleared before the hook, so a change made inside OnDisable does not send it a second time.
  c.enableSent_ = false;
  Guard(&c, "OnDisable", [&c] { c.OnDisable(); });
}

void Runtime::OnEnabledChanged(Component& c) {
  SceneObject& o = *c.owner_;
  // While the object is dormant, is inactive or has not been through Awake, the new setting is
  // just kept; Awaken reads enabled_ when the time comes.
  if (o.dormant_ || !o.activeInHierarchy_ || !c.awoken_ || c.destroying_) return;
  if (c.enabled_ && !c.enableSent_)
    SendEnable(c);
  else if (!c.enabled_ && c.enableSent_)
    SendDisable(c);
}

void Runtime::OnActiveChanged(SceneObject& object) {
  SceneObject* p = object.Parent();
  CascadeActive(object, !p || p->activeInHierarchy_);
}

void Runtime::CascadeActive(SceneObject& o, bool parentActive) {
  bool now = o.activeSelf_ && parentActive;
  // Nothing changed for this object, so nothing changes below it. Switching on a child of an
  // inactive parent ends here: true && false equals the old false.
  if (now == o.activeInHierarchy_ || o.destroying_) return;
  o.activeInHierarchy_ = now;
  Ref<SceneObject> self(&o);
  if (now) {
    Awaken(o);
  } else {
    for (size_t i = 0; self && i < o.components_.size(); ++i) {
      Component* c = o.components_[i].get();
      if (c->enableSent_) SendDisable(*c);
    }
    if (self) StopRoutinesOf(o);
  }
  if (!self) return;
  // A copy, since hooks may move children about. The object's present state is passed down rather
  // than `now`, because a hook may have switched it again.
  auto children = o.transform_->children_;
  for (Transform* child : children)
    if (child->IsAlive()) CascadeActive(child->Owner(), o.activeInHierarchy_);
}

// ---------------------------------------------------------------- destruction

void Runtime::Destroy(SceneObject& object) {
  if (object.destroyQueued_ || object.destroying_) return;
  object.destroyQueued_ = true;
  destroyObjects_.push_back(&object);
}

void Runtime::Destroy(Component& component) {
  if (&component == component.owner_->transform_) {
    Destroy(*component.owner_);
    return;
  }
  if (component.destroyQueued_ || component.destroying_) return;
  component.destroyQueued_ = true;
  destroyComponents_.push_back(&component);
}

void Runtime::DestroyImmediate(SceneObject& object) { DestroyNow(object); }

void Runtime::DestroyImmediate(Component& component) {
  if (&component == component.owner_->transform_)
    DestroyNow(*component.owner_);
  else
    DestroyComponentNow(component);
}

void Runtime::ProcessDestroyQueue() {
  // OnDestroy hooks may queue more, which later rounds take in the same frame. Sixteen rounds cap
  // a chain that keeps feeding itself; the rest waits for the next frame.
  for (int round = 0; round < 16 && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++round) {
    std::vector<Ref<Component>> comps(destroyComponents_.begin(), destroyComponents_.end());
    std::vector<Ref<SceneObject>> objs(destroyObjects_.begin(), destroyObjects_.end());
    destroyComponents_.clear();
    destroyObjects_.clear();
    for (auto& c : comps)
      if (Component* p = c.Get()) DestroyComponentNow(*p);
    for (auto& o : objs)
      if (SceneObject* p = o.Get()) DestroyNow(*p);
  }
  // Compacting moves entries, so it is done here, outside the RunHooks loops. It takes more than
  // 256 gaps that make up over half the list: 300 of 500 compacts, 300 of 1000 does not.
  if (deadComponents_ > 256 && deadComponents_ * 2 > components_.size()) CompactComponents();
}

void Runtime::ForgetComponent(Component& c) {
  if (c.liveIndex_ < components_.size() && components_[c.liveIndex_] == &c) {
    // Blanked, not erased: erasing would shift the entries behind it and spoil their recorded
    // indexes and a running hook loop.
    components_[c.liveIndex_] = nullptr;
    ++deadComponents_;
  }
  for (int h = 0; h < 3; ++h) {
    std::vector<Component*>& list = hookLists_[h];
    if ((c.frameHooks_ & (1u << h)) && c.hookIndex_[h] < list.size() && list[c.hookIndex_[h]] == &c)
      list[c.hookIndex_[h]] = nullptr;
  }
}

void Runtime::CompactComponents() {
  size_t w = 0;
  for (Component* c : components_)
    if (c) {
      c->liveIndex_ = w;
      // Packs in place, since the write index does not pass the read position; order is kept, so
      // hooks run in the same order as before.
      components_[w++] = c;
    }
  components_.resize(w);
  deadComponents_ = 0;
  for (int h = 0; h < 3; ++h) {
    std::vector<Component*>& list = hookLists_[h];
    size_t k = 0;
    for (Component* c : list)
      if (c) {
        c->hookIndex_[h] = k;
        list[k++] = c;
      }
    list.resize(k);
  }
}

void Runtime::DestroyNow(SceneObject& root) {
  if (root.destroying_ || !root.IsAlive()) return;
  std::vector<SceneObject*> order = root.SelfAndDescendants();
  // The whole tree is marked first, so a hook that destroys another object of it starts no second
  // teardown.
  for (SceneObject* o : order) o->destroying_ = true;
  // Hooks first, while every object of the tree still works.
  for (SceneObject* o : order) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      c->destroying_ = true;
      if (c->enableSent_) SendDisable(*c);
      // OnDestroy answers Awake: a component that did not wake gets neither.
      if (c->awoken_) Guard(c, "OnDestroy", [c] { c->OnDestroy(); });
    }
    StopRoutinesOf(*o);
  }
  // Then out of the hierarchy and freed.
  if (Transform* p = root.transform_->parent_) {
    auto& list = p->children_;
    list.erase(std::remove(list.begin(), list.end(), root.transform_), list.end());
  } else if (root.scene_) {
    auto& roots = root.scene_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), &root), roots.end());
  }
  // Raw pointers to the tree's components and objects leave the lists and queues before the first
  // object is freed, or a later walk would follow one into freed memory.
  for (SceneObject* o : order) {
    for (auto& c : o->components_) {
      if (c.get() != o->transform_) ForgetComponent(*c);
      if (c->startQueued_) std::erase(startQueue_, c.get());
      if (c->destroyQueued_) std::erase(destroyComponents_, c.get());
    }
    if (o->destroyQueued_) std::erase(destroyObjects_, o);
  }
  for (SceneObject* o : order) {
    size_t slot = o->slot_;
    if (slot != objects_.size() - 1) {
      // Removes without shifting: to free slot 2 of five, the last object moves from 4 to 2 and
      // gets slot_ 2, then the end is popped.
      std::swap(objects_[slot], objects_.back());
      objects_[slot]->slot_ = slot;
    }
    objects_.pop_back();  // frees the object and its components; handles now read empty
  }
}

void Runtime::DestroyComponentNow(Component& c) {
  if (c.destroying_) return;
  c.destroying_ = true;
  if (c.enableSent_) SendDisable(c);
  if (c.awoken_) Guard(&c, "OnDestroy", [&c] { c.OnDestroy(); });
  StopRoutines(c);
  ForgetComponent(c);
  if (c.startQueued_) std::erase(startQueue_, &c);
  if (c.destroyQueued_) std::erase(destroyComponents_, &c);
  auto& list = c.owner_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&c](const auto& p) { return p.get() == &c; });
  // Frees the component; `c` must not be used after this.
  if (it != list.end()) list.erase(it);
  StructureChanged();
}

// ---------------------------------------------------------------- routines

RoutineId Runtime::StartRoutine(Component& owner, Routine routine) {
  if (!routine.Valid()) return 0;
  if (!owner.owner_ || !owner.owner_->activeInHierarchy_) {
    Log::Error("cannot start a routine on inactive object '" +
               (owner.owner_ ? owner.owner_->Name() : std::string("?")) + "'");
    return 0;
  }
  auto slot = std::make_unique<RoutineSlot>();
  slot->id = nextRoutineId_++;
  slot->owner = Ref<Component>(&owner);
  slot->handle = routine.Release();
  // The slot lives behind a unique_ptr, so this reference holds even when routines_ grows during
  // the first resume.
  RoutineSlot& s = *slot;
  routines_.push_back(std::move(slot));
  RoutineId id = s.id;
  // Runs at once up to the first wait, so a routine without waits is finished before its id is
  // returned.
  ResumeRoutine(s);
  return id;
}

void Runtime::ResumeRoutine(RoutineSlot& s) {
  auto& promise = s.handle.promise();
  promise.wait = WaitRequest{};
  Component* owner = s.owner.Get();
  bool ok = Guard(owner, "routine", [&] {
    s.handle.resume();
    // The promise keeps what the coroutine threw; raising it here lets Guard log it, and the
    // routine then counts as ended.
    if (promise.error) std::rethrow_exception(std::exchange(promise.error, nullptr));
  });
  if (!ok || s.handle.done()) {
    s.finished = true;
    s.handle.destroy();
    s.handle = {};
    // A waiting parent goes on whether the child finished or threw. The loop stops right after,
    // because the resumed parent may add slots and invalidate its iterators.
    if (s.parent) {
      for (auto& p : routines_)
        if (p->id == s.parent && !p->finished && p->handle) {
          ResumeRoutine(*p);
          break;
        }
    }
    return;
  }
  s.startFrame = frameCount_;
  s.startFixed = fixedSteps_;
  s.startTime = time_;
  s.startUnscaled = unscaledTime_;
  // `co_await` on another routine left its handle in pendingChild_. It gets a slot with the same
  // owner and runs at once; if it ends without waiting, the call below resumes `s` before
  // returning.
  if (promise.wait.kind == WaitKind::Child) {
    Routine::Handle child = Routine::TakePendingChild();
    if (child) {
      auto slot = std::make_unique<RoutineSlot>();
      slot->id = nextRoutineId_++;
      slot->owner = s.owner;
      slot->handle = child;
      slot->parent = s.id;
      RoutineSlot& c = *slot;
      routines_.push_back(std::move(slot));
      ResumeRoutine(c);
    }
  }
}

void Runtime::ResumeRoutines(WaitKind group) {
  // Routines added during the pass lie beyond n and are left for a later one.
  const size_t n = routines_.size();
  for (size_t i = 0; i < n && i < routines_.size(); ++i) {
    RoutineSlot& s = *routines_[i];
    if (s.finished || !s.handle) continue;
    if (!s.owner) {
      s.finished = true;
      s.handle.destroy();
      s.handle = {};
      continue;
    }
    const WaitRequest& w = s.handle.promise().wait;
    bool due = false;
    switch (w.kind) {
      case WaitKind::FixedStep:
        due = group == WaitKind::FixedStep && fixedSteps_ > s.startFixed;
        break;
      case WaitKind::EndOfFrame:
        due = group == WaitKind::EndOfFrame;
        break;
      case WaitKind::NextFrame:
        // A wait begun in this frame's Update is not due in the routine step that follows it, but
        // in the next frame's.
        due = group == WaitKind::NextFrame && frameCount_ > s.startFrame;
        break;
      case WaitKind::Seconds:
        // A wait of 0.5 s begun at time 2.0 ends in the first routine step of a later frame with
        // time_ at 2.5 or more; even a wait of 0 takes one frame.
        due = group == WaitKind::NextFrame && frameCount_ > s.startFrame &&
              time_ + 1e-9 >= s.startTime + w.seconds;
        break;
      case WaitKind::RealSeconds:
        due = group == WaitKind::NextFrame && frameCount_ > s.startFrame &&
              unscaledTime_ + 1e-9 >= s.startUnscaled + w.seconds;
        break;
      case WaitKind::Until:
        if (group == WaitKind::NextFrame && frameCount_ > s.startFrame) {
          // A condition that throws leaves `due` false, so it is logged and asked again in the
          // next frame.
          Guard(s.owner.Get(), "routine condition", [&] { due = !w.until || w.until(); });
        }
        break;
      case WaitKind::None:
        due = group == WaitKind::NextFrame;
        break;
      case WaitKind::Child:
        break;
    }
    if (due) ResumeRoutine(s);
  }
  // Finished slots are dropped here, after the walk, so stopping a routine elsewhere just marks it
  // and does not move the list under a loop.
  std::erase_if(routines_, [](const auto& s) { return s->finished; });
}

void Runtime::StopRoutine(RoutineId id) {
  for (auto& s : routines_)
    if (s->id == id && !s->finished) {
      s->finished = true;
      if (s->handle) s->handle.destroy();
      s->handle = {};
    }
}

void Runtime::StopRoutines(Component& owner) {
  for (auto& s : routines_)
    if (!s->finished && s->owner.Get() == &owner) {
      s->finished = true;
      if (s->handle) s->handle.destroy();
      s->handle = {};
    }
}

void Runtime::StopRoutinesOf(SceneObject& object) {
  for (auto& s : routines_)
    if (!s->finished) {
      Component* c = s->owner.Get();
      if (c && c->owner_ == &object) {
        s->finished = true;
        if (s->handle) s->handle.destroy();
        s->handle = {};
      }
    }
}

// ---------------------------------------------------------------- scenes

Scene& Runtime::NewScene(std::string name) {
  auto s = std::make_unique<Scene>();
  s->name_ = std::move(name);
  s->handle_ = nextSceneHandle_++;
  s->buildIndex_ = BuildIndexOf(s->name_);
  Scene& ref = *s;
  scenes_.push_back(std::move(s));
  return ref;
}

void Runtime::SetBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }

bool Runtime::LoadBuildList(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    Log::Error("build list not found: " + path);
    return false;
  }
  std::stringstream buf;
  buf << in.rdbuf();
  std::string problem;
  auto parsed = ParseJsonText(buf.str(), problem);
  nlohmann::json doc = parsed ? std::move(*parsed) : nlohmann::json();
  if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
    Log::Error("build list is not {\"scenes\": [...]}: " + path);
    return false;
  }
  std::vector<std::string> names;
  for (const auto& n : doc["scenes"]) {
    if (!n.is_string()) {
      Log::Error("build list entry is not a scene name: " + path);
      return false;
    }
    names.push_back(n.get<std::string>());
  }
  // Reached after all entries passed, so a bad file leaves the old list as it was.
  SetBuildList(std::move(names));
  return true;
}

int Runtime::BuildIndexOf(std::string_view name) const {
  for (size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i] == name) return static_cast<int>(i);
  return -1;
}

void Runtime::RegisterSceneBuilder(std::string name, SceneBuilder builder) {
  sceneBuilders_[std::move(name)] = std::move(builder);
}

AsyncOperation Runtime::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  auto op = std::make_unique<QueuedSceneOp>();
  op->load = true;
  op->name = std::string(name);
  op->mode = mode;
  op->state = std::make_shared<AsyncOperation::State>();
  AsyncOperation handle;
  handle.state_ = op->state;
  // The work waits for ProcessSceneQueue early in a Step, so the current scenes last through the
  // rest of this frame and the caller can poll the handle.
  sceneQueue_.push_back(std::move(op));
  return handle;
}

AsyncOperation Runtime::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    Log::Error("no scene at build index " + std::to_string(buildIndex));
    return {};
  }
  return LoadSceneAsync(buildList_[buildIndex], LoadSceneMode::Single);
}

AsyncOperation Runtime::UnloadSceneAsync(std::string_view name) {
  auto op = std::make_unique<QueuedSceneOp>();
  op->load = false;
  op->name = std::string(name);
  op->state = std::make_shared<AsyncOperation::State>();
  AsyncOperation handle;
  handle.state_ = op->state;
  sceneQueue_.push_back(std::move(op));
  return handle;
}

Scene& Runtime::CreateScene(std::string name) {
  Scene& s = NewScene(std::move(name));
  s.loaded_ = true;
  if (!activeScene_) activeScene_ = &s;
  return s;
}

std::vector<Scene*> Runtime::LoadedScenes() const {
  std::vector<Scene*> out;
  for (const auto& s : scenes_)
    if (s->loaded_ && !s->keepAlive_) out.push_back(s.get());
  return out;
}

Scene* Runtime::GetSceneByName(std::string_view name) const {
  for (const auto& s : scenes_)
    if (s->loaded_ && !s->keepAlive_ && s->name_ == name) return s.get();
  return nullptr;
}

int Runtime::AddSceneLoadedListener(std::function<void(Scene&)> listener) {
  int id = nextHandlerId_++;
  sceneLoadedListeners_.emplace_back(id, std::move(listener));
  return id;
}

void Runtime::RemoveSceneLoadedListener(int id) {
  std::erase_if(sceneLoadedListeners_, [id](const auto& p) { return p.first == id; });
}

Resources& Runtime::GetResources() { return *resources_; }

void Runtime::UnloadScene(Scene& scene) {
  auto roots = scene.roots_;
  for (SceneObject* r : roots) DestroyNow(*r);
  scene.loaded_ = false;
  if (activeScene_ == &scene) {
    activeScene_ = nullptr;
    for (const auto& s : scenes_)
      if (s->loaded_ && !s->keepAlive_ && s.get() != &scene) {
        activeScene_ = s.get();
        break;
      }
  }
  // Frees the scene, so `scene` is dead from here on.
  std::erase_if(scenes_, [&scene](const auto& s) { return s.get() == &scene; });
}

bool Runtime::FillScene(Scene& scene) {
  if (auto it = sceneBuilders_.find(scene.name_); it != sceneBuilders_.end()) {
    // Objects made by the builder stay dormant until it returns, so that, as with a file, every
    // field is set before any creation hook runs.
    Scene* outer = buildingScene_;
    // CreateObject looks at this to leave the scene's objects dormant. The outer value is
    // restored, so builders may nest.
    buildingScene_ = &scene;
    bool ok =
        Guard(nullptr, ("building scene '" + scene.name_ + "'").c_str(), [&] { it->second(*this, scene); });
    buildingScene_ = outer;
    auto roots = scene.roots_;
    std::vector<Ref<SceneObject>> refs(roots.begin(), roots.end());
    for (auto& r : refs)
      if (SceneObject* o = r.Get()) Release(*o);
    return ok;
  }
  std::string file = resources_->FullPath("Scenes/" + scene.name_ + ".json");
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Error("scene not found: '" + scene.name_ + "' (" + file + ")");
    return false;
  }
  std::stringstream buf;
  buf << in.rdbuf();
  std::string problem;
  auto doc = ParseJsonText(buf.str(), problem);
  if (!doc) {
    Log::Error("scene load failed: " + file + ": " + problem);
    return false;
  }
  return SceneFile::LoadScene(*this, scene, *doc, file);
}

void Runtime::ProcessSceneQueue() {
  std::vector<std::unique_ptr<QueuedSceneOp>> queue;
  // Requests made by hooks or listeners during this pass go to the emptied queue and run in the
  // next frame.
  queue.swap(sceneQueue_);
  for (auto& op : queue) {
    if (op->load) {
      if (op->mode == LoadSceneMode::Single) {
        std::vector<Scene*> old = LoadedScenes();
        for (Scene* s : old) UnloadScene(*s);
      }
      Scene& scene = NewScene(op->name);
      // Marked loaded, and for a Single load made active, before filling, so the creation hooks
      // already find the new scene in place.
      scene.loaded_ = true;
      if (!activeScene_ || op->mode == LoadSceneMode::Single) activeScene_ = &scene;
      if (!FillScene(scene)) {
        ++sceneLoadFailures_;
        lastFailedScene_ = op->name;
        UnloadScene(scene);
        // Done without a scene is how the caller can tell that the load failed.
        op->state->done = true;
        continue;
      }
      op->state->scene = &scene;
      op->state->done = true;
      auto listeners = sceneLoadedListeners_;
      for (auto& listener : listeners) {
        auto& fn = listener.second;  // a named reference: older compilers cannot capture a binding
        Guard(nullptr, "scene loaded", [&] { fn(scene); });
      }
    } else {
      Scene* target = nullptr;
      for (const auto& s : scenes_)
        if (s->loaded_ && !s->keepAlive_ && s->name_ == op->name) {
          target = s.get();
          break;
        }
      if (!target)
        Log::Warning("cannot unload scene '" + op->name + "': it is not loaded");
      else
        UnloadScene(*target);
      op->state->done = true;
    }
  }
}

// ---------------------------------------------------------------- finding

void Runtime::VisitActive(const std::function<bool(SceneObject&)>& visitor) const {
  std::function<bool(SceneObject&)> walk = [&](SceneObject& o) {
    if (!o.activeInHierarchy_ || o.dormant_) return false;
    if (visitor(o)) return true;
    for (Transform* c : o.transform_->children_)
      if (walk(c->Owner())) return true;
    return false;
  };
  auto visitScene = [&](const Scene& s) {
    for (SceneObject* r : s.roots_)
      if (walk(*r)) return true;
    return false;
  };
  // Loaded scenes come before the kept-alive objects, so FindObject and FindWithTag prefer a match
  // in a scene. A visitor that returns true ends the whole walk.
  for (const auto& s : scenes_)
    if (!s->keepAlive_ && s->loaded_ && visitScene(*s)) return;
  visitScene(*keepAliveScene_);
}

SceneObject* Runtime::FindObject(std::string_view name) const {
  SceneObject* found = nullptr;
  VisitActive([&](SceneObject& o) {
    if (o.Name() == name) found = &o;
    return found != nullptr;
  });
  return found;
}

SceneObject* Runtime::FindWithTag(std::string_view tag) const {
  SceneObject* found = nullptr;
  VisitActive([&](SceneObject& o) {
    if (o.Tag() == tag) found = &o;
    return found != nullptr;
  });
  return found;
}

std::vector<SceneObject*> Runtime::FindObjectsWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  VisitActive([&](SceneObject& o) {
    if (o.Tag() == tag) out.push_back(&o);
    return false;
  });
  return out;
}

// ---------------------------------------------------------------- services and phases

int Runtime::AddPhaseHandler(Phase phase, std::function<void()> handler) {
  int id = nextHandlerId_++;
  phases_[static_cast<int>(phase)].push_back({id, std::move(handler)});
  return id;
}

void Runtime::RemovePhaseHandler(int id) {
  // The entry is emptied rather than erased, so a handler may remove itself or others while
  // RunPhase walks the list by index.
  for (auto& list : phases_)
    for (auto& h : list)
      if (h.id == id) h.fn = nullptr;
}

void Runtime::RunPhase(Phase phase) {
  auto& list = phases_[static_cast<int>(phase)];
  for (size_t i = 0; i < list.size(); ++i) {
    if (!list[i].fn) continue;
    // Copied because the handler may remove itself, or add another and make the list reallocate,
    // while it runs.
    auto fn = list[i].fn;
    Guard(nullptr, "engine phase", fn);
  }
  std::erase_if(list, [](const PhaseHandler& h) { return !h.fn; });
}

}  // namespace engine
