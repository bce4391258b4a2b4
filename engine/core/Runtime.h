// Runtime: owns scenes, objects and components, the clocks, and runs the frame in its fixed order.
//
// Sections: creation and time · objects · finding · scenes · engine services and phases · frames.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Resources;

// The folder where the build that compiled the engine writes the files it generates (the level
// scenes and their baked navigation meshes): "<build folder>/assets". Empty when unknown. A tool
// that writes such files elsewhere sets it for the runtimes it makes afterwards.
std::string DefaultGeneratedAssetsDir();
void SetDefaultGeneratedAssetsDir(std::string dir);

struct RuntimeOptions {
  // Simulated clock: every frame advances by frameLength. Real clock: wall time between frames.
  bool realClock = false;
  double frameLength = 1.0 / 60.0;
  double fixedDeltaTime = 0.02;
  bool headless = true;
  std::string assetsDir;
  // A second assets root for generated files, so that building never writes into the source tree:
  // an asset that is not under assetsDir is looked for here. Empty: none.
  std::string generatedDir = DefaultGeneratedAssetsDir();
  uint64_t seed = 12345;
  // Whether leaving the window or the app (focus lost, minimised, sent to the background) pauses
  // play. Interactive play wants it; runs with a set length and scripted runs keep going.
  bool pauseWhenAway = true;
};

// The points in a frame where engine services (physics, navigation, tweens, drawing) do their work.
enum class Phase {
  FrameStart,       // before anything else: input is read here
  FixedStep,        // after each fixed step's hooks: the physics step and its callbacks
  AfterUpdate,      // after the frame hooks: navigation
  Animate,          // with the routines of the frame: tweens and delayed calls
  AfterLateUpdate,  // after the after-frame hooks: audio, camera-driven state
  Draw,             // drawing (headless runs register nothing here)
  EndOfFrame,       // after drawing
  Count
};

// A handle that reports when a queued scene load or unload has been carried out.
class AsyncOperation {
 public:
  bool IsDone() const { return state_ && state_->done; }
  float Progress() const { return IsDone() ? 1.0f : 0.0f; }
  Scene* GetScene() const { return state_ ? state_->scene : nullptr; }
  bool Valid() const { return static_cast<bool>(state_); }

 private:
  friend class Runtime;
  struct State {
    bool done = false;
    Scene* scene = nullptr;
  };
  std::shared_ptr<State> state_;
};

// Engine services (the physics world, the mixer, the tween manager...) live as long as the runtime.
class Service {
 public:
  virtual ~Service() = default;
};

class Runtime {
 public:
  explicit Runtime(RuntimeOptions options = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The runtime that is running (the most recently made one still alive). Throws when none is.
  static Runtime& Current();
  static Runtime* TryCurrent();

  const RuntimeOptions& Options() const { return options_; }
  bool Headless() const { return options_.headless; }

  // --- Time ---
  // Scaled frame delta; inside fixed-step hooks it reads as the fixed step length.
  float DeltaTime() const;
  float UnscaledDeltaTime() const { return static_cast<float>(unscaledDelta_); }
  float FixedDeltaTime() const { return static_cast<float>(options_.fixedDeltaTime); }
  void SetFixedDeltaTime(double dt) { options_.fixedDeltaTime = dt; }
  // Scaled seconds since start (the fixed-step time inside fixed-step hooks).
  double Time() const;
  double UnscaledTime() const { return unscaledTime_; }
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  int FrameCount() const { return frameCount_; }
  // Bumped whenever a component is added or removed or an object changes parent anywhere: what
  // keeps links found by walking the hierarchy (a widget's parent widget, its canvas) checks this
  // instead of searching again every frame.
  uint64_t StructureVersion() const { return structureVersion_; }
  void StructureChanged() { ++structureVersion_; }
  bool InFixedStep() const { return inFixedStep_; }
  Random& Rng() { return random_; }

  // --- Objects ---
  // A new active root object in the active scene (or the given scene).
  SceneObject& CreateObject(std::string name, Scene* scene = nullptr);
  SceneObject& CreateObject(std::string name, Transform& parent);
  // Deferred to the destruction step of this frame.
  void Destroy(SceneObject& object);
  void Destroy(Component& component);
  void DestroyImmediate(SceneObject& object);
  void DestroyImmediate(Component& component);
  // Keeps a root object (and its children) across single-mode scene loads.
  void KeepAlive(SceneObject& object);

  // --- Finding (active objects of loaded scenes, in scene order) ---
  template <class T>
  T* FindObjectOfType() const {
    T* found = nullptr;
    VisitActive([&](SceneObject& o) {
      for (const auto& c : o.Components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && t->Enabled()) {
          found = t;
          return true;
        }
      return false;
    });
    return found;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    VisitActive([&](SceneObject& o) {
      for (const auto& c : o.Components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && t->Enabled()) out.push_back(t);
      return false;
    });
    return out;
  }
  SceneObject* FindObject(std::string_view name) const;
  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) const;
  // Visits active objects depth first; the visitor returns true to stop.
  void VisitActive(const std::function<bool(SceneObject&)>& visitor) const;

  // --- Scenes ---
  void SetBuildList(std::vector<std::string> names);
  // Reads {"scenes": [...]} from a JSON file; false (with an error line) when it cannot.
  bool LoadBuildList(const std::string& path);
  const std::vector<std::string>& BuildList() const { return buildList_; }
  int BuildIndexOf(std::string_view name) const;
  // Scene contents come from a registered builder, or else from "<assets>/Scenes/<name>.json".
  // Objects a builder makes in its scene stay dormant until the builder returns (as with a file).
  using SceneBuilder = std::function<void(Runtime&, Scene&)>;
  void RegisterSceneBuilder(std::string name, SceneBuilder builder);
  AsyncOperation LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  AsyncOperation LoadScene(int buildIndex);
  AsyncOperation UnloadSceneAsync(std::string_view name);
  // An empty scene made at once (tests and tools build their scenes in code).
  Scene& CreateScene(std::string name);
  std::vector<Scene*> LoadedScenes() const;
  Scene* GetSceneByName(std::string_view name) const;
  Scene* ActiveScene() const { return activeScene_; }
  void SetActiveScene(Scene& scene) { activeScene_ = &scene; }
  Scene& KeepAliveScene() { return *keepAliveScene_; }
  int AddSceneLoadedListener(std::function<void(Scene&)> listener);
  void RemoveSceneLoadedListener(int id);

  Resources& GetResources();

  // --- Services and phases ---
  template <class T>
  T& GetService() {
    auto it = services_.find(std::type_index(typeid(T)));
    if (it != services_.end()) return static_cast<T&>(*it->second);
    auto s = std::make_unique<T>(*this);
    T& ref = *s;
    services_.emplace(std::type_index(typeid(T)), std::move(s));
    serviceOrder_.push_back(std::type_index(typeid(T)));
    return ref;
  }
  template <class T>
  T* FindService() {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  int AddPhaseHandler(Phase phase, std::function<void()> handler);
  void RemovePhaseHandler(int id);

  // Runs `fn` and logs an exception that leaves it as an error naming the object, component and
  // hook; the frame goes on. Every engine boundary that calls game code goes through here.
  bool Guard(Component* component, const char* hook, const std::function<void()>& fn);

  // --- Frames ---
  void Step();
  void StepFrames(int frames);
  // Steps whole frames until at least `seconds` of unscaled time have passed.
  void StepSeconds(double seconds);
  // Away: the player left the window or the app. While away no clock moves and no hook, routine,
  // tween or physics step runs; only input is read (to hear the return) and the last picture drawn,
  // so play resumes exactly where it was. Ignored when the options say play goes on while away.
  void SetAway(bool away);
  bool Paused() const { return paused_; }
  // Told when play pauses (true) or resumes (false), e.g. to silence the sound device.
  int AddPauseHandler(std::function<void(bool paused)> handler);
  void RemovePauseHandler(int id);

  // Set by the application to leave its main loop (the game's quit).
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  // Scene loads that failed (missing, damaged or refused file), counted from the start; the
  // executable treats any as fatal rather than run an empty world.
  int SceneLoadFailures() const { return sceneLoadFailures_; }
  const std::string& LastFailedScene() const { return lastFailedScene_; }

  // --- Used by Component, SceneObject and the scene loader ---
  RoutineId StartRoutine(Component& owner, Routine routine);
  void StopRoutine(RoutineId id);
  void StopRoutines(Component& owner);
  SceneObject& CreateDormantObject(std::string name, Scene* scene, Transform* parent);
  // Runs creation and enable for the active objects of a freshly filled tree (loader, copies).
  void Release(SceneObject& root);
  void OnAttached(Component& component);
  void OnActiveChanged(SceneObject& object);
  void OnEnabledChanged(Component& component);
  int LiveComponentCount() const;

 private:
  struct RoutineSlot;
  struct QueuedSceneOp;

  template <class Hook>
  void RunHooks(int list, Hook hook, const char* name);
  // Takes a destroyed component out of the creation-order lists.
  void ForgetComponent(Component& c);
  void CompactComponents();
  void RunPhase(Phase phase);
  void RunStarts();
  void ResumeRoutines(WaitKind kindGroup);
  void ResumeRoutine(RoutineSlot& slot);
  void ProcessSceneQueue();
  void ProcessDestroyQueue();
  void Awaken(SceneObject& object);
  void SendEnable(Component& c);
  void SendDisable(Component& c);
  void CascadeActive(SceneObject& object, bool parentActive);
  void DestroyNow(SceneObject& object);
  void DestroyComponentNow(Component& component);
  void DetachObject(SceneObject& object);
  void UnloadScene(Scene& scene);
  Scene& NewScene(std::string name);
  bool FillScene(Scene& scene);
  void StopRoutinesOf(SceneObject& object);

  RuntimeOptions options_;
  Random random_;

  // Time
  double time_ = 0, unscaledTime_ = 0, fixedTime_ = 0, delta_ = 0, unscaledDelta_ = 0;
  double fixedAccumulator_ = 0;
  float timeScale_ = 1.0f;
  int frameCount_ = 0;
  uint64_t structureVersion_ = 1;
  int fixedSteps_ = 0;
  bool inFixedStep_ = false;
  bool stepping_ = false;  // inside Step(): a hook that steps the runtime again is a mistake
  bool quitRequested_ = false;
  int sceneLoadFailures_ = 0;
  std::string lastFailedScene_;
  bool paused_ = false;
  double lastWallClock_ = -1;
  void StepAway();

  // Objects and components
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<Component*> components_;  // creation order; nullptr where one was destroyed
  size_t deadComponents_ = 0;
  // The components that define FixedUpdate, Update, LateUpdate, each in creation order (nullptr
  // where one was destroyed).
  std::vector<Component*> hookLists_[3];
  std::vector<Component*> startQueue_;
  std::vector<SceneObject*> destroyObjects_;
  std::vector<Component*> destroyComponents_;

  // Routines
  std::vector<std::unique_ptr<RoutineSlot>> routines_;
  RoutineId nextRoutineId_ = 1;

  // Scenes
  std::vector<std::unique_ptr<Scene>> scenes_;  // load order; the keep-alive scene first
  Scene* keepAliveScene_ = nullptr;
  Scene* activeScene_ = nullptr;
  Scene* buildingScene_ = nullptr;  // a scene being filled by a builder
  uint32_t nextSceneHandle_ = 1;
  std::vector<std::string> buildList_;
  std::unordered_map<std::string, SceneBuilder> sceneBuilders_;
  std::vector<std::unique_ptr<QueuedSceneOp>> sceneQueue_;
  std::vector<std::pair<int, std::function<void(Scene&)>>> sceneLoadedListeners_;
  std::unique_ptr<Resources> resources_;

  // Services and phases
  std::unordered_map<std::type_index, std::unique_ptr<Service>> services_;
  std::vector<std::type_index> serviceOrder_;
  struct PhaseHandler {
    int id;
    std::function<void()> fn;
  };
  std::vector<PhaseHandler> phases_[static_cast<int>(Phase::Count)];
  std::vector<std::pair<int, std::function<void(bool)>>> pauseHandlers_;
  int nextHandlerId_ = 1;
};

// Static shortcuts to the current runtime's clock, as game code reads it.
namespace Time {
inline float DeltaTime() { return Runtime::Current().DeltaTime(); }
inline float UnscaledDeltaTime() { return Runtime::Current().UnscaledDeltaTime(); }
inline float FixedDeltaTime() { return Runtime::Current().FixedDeltaTime(); }
inline double Now() { return Runtime::Current().Time(); }
inline double UnscaledNow() { return Runtime::Current().UnscaledTime(); }
inline float TimeScale() { return Runtime::Current().TimeScale(); }
inline void SetTimeScale(float s) { Runtime::Current().SetTimeScale(s); }
inline int FrameCount() { return Runtime::Current().FrameCount(); }
}  // namespace Time

}  // namespace engine
