// FieldOfView: an officer's view cone: the fan mesh clipped by walls, rebuilt for every drawn frame, and the
// five-a-second sight search that catches the cat or a following pet.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RayBatch.h"
#include "game/gameplay/GameplayTags.h"

namespace engine {
class LineRenderer;
class Material;
class Mesh;
class MeshRenderer;
class Transform;
}  // namespace engine
class EnemyBase;

// On the officer's first child, with the renderer that shows the cone. Sight is a sphere overlap
// on the target layers, an angle test and one unobstructed ray per candidate.
class FieldOfView : public engine::Component {
 public:
  // One ray of the cone: where it stopped and whether a wall stopped it.
  struct ViewCastInfo {
    bool hit = false;
    engine::Vec3 point{0.0f};
    float dst = 0.0f;
    float angle = 0.0f;  // world yaw in degrees
  };
  // The two sides of a wall's edge found between two rays (zero when a side was not found).
  struct EdgeInfo {
    engine::Vec3 pointA{0.0f};
    engine::Vec3 pointB{0.0f};
  };
  using ViewCaster = std::function<ViewCastInfo(float angle)>;

  // The cone's outline points in world space, from the left edge to the right edge, with wall
  // edges refined between rays that disagree. Pure: the rays come from `cast`.
  struct OutlineSettings {
    float yaw = 0.0f;
    float viewAngle = 90.0f;
    float meshResolution = 1.0f;
    int edgeResolveIterations = 4;
    float edgeDstThreshold = 0.5f;
  };
  static void BuildOutline(const OutlineSettings& settings, const ViewCaster& cast,
                           std::vector<engine::Vec3>& out);
  static EdgeInfo FindEdge(const ViewCastInfo& minViewCast, const ViewCastInfo& maxViewCast, int iterations,
                           float edgeDstThreshold, const ViewCaster& cast);
  // The same outline with rays named by step (the i-th of the fan, at `angle`) and by the pair of
  // rays a refinement splits, so a caster can keep its directions in a table.
  template <class Rays>
  static void TraceOutline(const OutlineSettings& settings, Rays& rays, std::vector<engine::Vec3>& out);
  template <class Rays>
  static EdgeInfo TraceEdge(const ViewCastInfo& minViewCast, const ViewCastInfo& maxViewCast, int iterations,
                            float edgeDstThreshold, Rays& rays);
  // (sin, 0, cos) of the angle; a local angle has the cone's yaw added.
  engine::Vec3 DirFromAngle(float angleInDegrees, bool angleIsGlobal) const;

  // One sight search (the routine runs it every 0.2 s).
  void FindVisibleTargets();
  // Rebuilds the cone mesh from the present pose (the after-frame step runs it on frames that are
  // drawn).
  void DrawFieldOfView();

  const std::vector<engine::Ref<engine::Transform>>& VisibleTargets() const { return visibleTargets; }
  // The outline drawn last (world space, left edge to right edge); empty until a drawn frame.
  const std::vector<engine::Vec3>& Outline() const { return outline_; }
  // Shows a kept outline instead of the live one (a replay of earlier frames), with the look it had
  // then; `strong` draws it heavier for the eye to follow. Held until ReleaseOutline().
  void ShowOutline(const std::vector<engine::Vec3>& worldOutline, bool alerted, bool strong);
  void ReleaseOutline();
  bool HoldsOutline() const { return held_; }
  const std::shared_ptr<engine::Mesh>& ViewMesh() const { return viewMesh; }
  const std::shared_ptr<engine::Material>& LightMat() const { return lightMat; }
  bool IsAlerted() const { return alerted_; }

  void Awake() override;
  void LateUpdate() override;

  // High-contrast cones (a player's setting): every cone gets a rim this many times as thick and
  // hatching over its fill, strong ones once alerted.
  static constexpr float kContrastEdgeScale = 2.5f;
  static void SetHighContrast(bool on) { highContrast_ = on; }
  static bool HighContrast() { return highContrast_; }

  engine::Color alertColor{1.0f, 0.25f, 0.2f, 0.55f};
  // The look that reads without colour: the cone's rim (a line on the cone object, when it has
  // one) and, once alerted, stripes over the fill.
  engine::Color edgeColor{0.63f, 0.35f, 0.0f, 1.0f};
  engine::Color alertEdgeColor{0.55f, 0.05f, 0.05f, 1.0f};
  engine::Color alertStripeColor{0.5f, 0.0f, 0.0f, 0.8f};
  float alertStripeSpacing = 0.4f;
  float viewRadius = 5.0f;
  float viewAngle = 90.0f;
  engine::LayerMask targetMask{GameplayLayers::kDefaultTargetMask};
  engine::LayerMask obstacleMask{GameplayLayers::kDefaultObstacleMask};
  float meshResolution = 1.0f;
  int edgeResolveIterations = 4;
  float edgeDstThreshold = 0.5f;

 private:
  friend void RegisterGameplayComponents();
  engine::Routine FindTargetsWithDelay(float delay);
  // The fan mesh and the rim from outline_ as it stands.
  void BuildConeMesh();
  // Every look of the cone in one place: fill colour and stripes, the rim's colour and width, for
  // an alerted or idle cone, drawn strong or not, with high contrast on or off.
  void ApplyLook(bool alerted, bool strong);
  // The rim along the drawn outline, and the look once the alert or the contrast setting changes.
  void DressCone(bool outlineRebuilt, bool highContrast);
  // Whether this frame ends with drawing (a window is open).
  bool FrameIsDrawn();

  engine::Ref<engine::MeshRenderer> viewMeshFilter;
  engine::Ref<engine::LineRenderer> edgeLine;
  std::vector<engine::Vec3> edgePoints_;
  bool dressedAlert_ = false;
  bool dressedContrast_ = false;
  float edgeWidth_ = -1.0f;  // the rim's own width, taken when high contrast first widens it
  static inline bool highContrast_ = false;
  std::vector<engine::Ref<engine::Transform>> visibleTargets;
  std::shared_ptr<engine::Material> lightMat;
  engine::Ref<EnemyBase> enemyScript;
  std::shared_ptr<engine::Mesh> viewMesh;

  // The fan's step directions in the cone's own frame (x = sine, y = cosine of the angle from its
  // forward), for the view angle and resolution they were made for: each frame turns them by the
  // cone's yaw, one sine and cosine in all.
  std::vector<engine::Vec2> stepDirs_;
  float stepDirsAngle_ = 0.0f;
  float stepDirsResolution_ = 0.0f;
  // Kept between frames so the per-frame rebuild does not allocate once it has grown.
  std::vector<engine::Vec3> outline_;
  std::vector<engine::Vec3> vertices_;
  std::vector<engine::Vec3> normals_;
  std::vector<int> triangles_;
  engine::RayBatch rays_;
  bool alerted_ = false;
  bool warnedSteps_ = false;
  bool held_ = false;
  engine::Color fillColor_{1.0f};  // the idle fill as the template set it
};
