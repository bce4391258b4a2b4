// GuiSystem: the canvases and the three walks over their widgets (layout, pointer hits, drawing).
//
// Each walk lays a widget out before its children, so one pass brings a whole canvas up to date.
// Drawing visits parents before children and children in sibling order; hits visit the reverse,
// so the widget drawn last is the first one hit.
#include "engine/gui/GuiSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <typeinfo>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/DrawList.h"
#include "engine/gui/Graphic.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectMask.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"

namespace engine {

// The layout walk's way into RectTransform (it lays out without refreshing the ancestors again).
struct GuiLayoutAccess {
  static void Apply(RectTransform& rt, const GuiRect& parentRect) { rt.ApplyLayout(parentRect); }
  static const GuiRect& Rect(const RectTransform& rt) { return rt.rect_; }
};

namespace {

struct WalkState {
  Mat4 world{1.0f};
  float alpha = 1.0f;
  bool interactable = true;
  bool blocks = true;
  bool clipped = false;
  GuiRect clip;
  float canvasScale = 1.0f;
};

// What one object carries for the walks, gathered in one pass over its components. The widget
// types are told apart by their exact type first (cheap), other drawing types by a cast.
struct NodeParts {
  RectTransform* rect = nullptr;
  bool mask = false;
  std::array<CanvasGroup*, 2> groups{};
  int groupCount = 0;
  std::array<Graphic*, 4> graphics{};
  int graphicCount = 0;
};

NodeParts Gather(const SceneObject& o) {
  NodeParts parts;
  for (const auto& c : o.Components()) {
    Component* p = c.get();
    const std::type_info& type = typeid(*p);
    if (type == typeid(RectTransform)) {
      if (!parts.rect) parts.rect = static_cast<RectTransform*>(p);
    } else if (type == typeid(Transform)) {
      continue;
    } else if (type == typeid(CanvasGroup)) {
      if (parts.groupCount < 2 && p->Enabled())
        parts.groups[parts.groupCount++] = static_cast<CanvasGroup*>(p);
    } else if (type == typeid(RectMask)) {
      parts.mask = parts.mask || p->Enabled();
    } else {
      Graphic* g = type == typeid(Image)  ? static_cast<Graphic*>(static_cast<Image*>(p))
                   : type == typeid(Text) ? static_cast<Graphic*>(static_cast<Text*>(p))
                                          : dynamic_cast<Graphic*>(p);
      if (g && parts.graphicCount < 4) parts.graphics[parts.graphicCount++] = g;
    }
  }
  return parts;
}

void ApplyGroups(const NodeParts& parts, WalkState& s) {
  for (int i = 0; i < parts.groupCount; ++i) {
    const CanvasGroup* g = parts.groups[i];
    if (g->IgnoreParentGroups()) {
      s.alpha = g->Alpha();
      s.interactable = g->Interactable();
      s.blocks = g->BlocksRaycasts();
    } else {
      s.alpha *= g->Alpha();
      s.interactable = s.interactable && g->Interactable();
      s.blocks = s.blocks && g->BlocksRaycasts();
    }
  }
}

GuiRect ScreenBounds(const Mat4& world, const GuiRect& r) {
  const Vec2 lo = r.Min(), hi = r.Max();
  const Vec2 c[4] = {Vec2(world * Vec4(lo.x, lo.y, 0, 1)), Vec2(world * Vec4(lo.x, hi.y, 0, 1)),
                     Vec2(world * Vec4(hi.x, hi.y, 0, 1)), Vec2(world * Vec4(hi.x, lo.y, 0, 1))};
  Vec2 a = c[0], b = c[0];
  for (const Vec2& p : c) {
    a = glm::min(a, p);
    b = glm::max(b, p);
  }
  return {a.x, a.y, b.x - a.x, b.y - a.y};
}

GuiRect Intersect(const GuiRect& a, const GuiRect& b) {
  const Vec2 lo = glm::max(a.Min(), b.Min());
  const Vec2 hi = glm::min(a.Max(), b.Max());
  return {lo.x, lo.y, std::max(0.0f, hi.x - lo.x), std::max(0.0f, hi.y - lo.y)};
}

// The pointer as a line (a point and a direction) in some node's units. Each node maps it into
// its own units with the inverse of its local translation, rotation and scale, which is much
// cheaper than inverting the whole matrix at every node.
struct PointerLine {
  Vec3 origin{0.0f};
  Vec3 direction{0, 0, 1};
  bool valid = true;
};

PointerLine IntoNode(const PointerLine& line, const Transform& t) {
  PointerLine out;
  const Vec3 s = t.LocalScale();
  if (!line.valid || s.x == 0.0f || s.y == 0.0f || s.z == 0.0f) {
    out.valid = false;
    return out;
  }
  const Quat inv = glm::conjugate(t.LocalRotation());
  out.origin = (inv * (line.origin - t.LocalPosition())) / s;
  out.direction = (inv * line.direction) / s;
  return out;
}

// Where the line meets the node's plane (local z = 0).
bool MeetPlane(const PointerLine& line, Vec2& local) {
  if (!line.valid) return false;
  float t = 0.0f;
  if (std::fabs(line.direction.z) > 1e-9f)
    t = -line.origin.z / line.direction.z;
  else if (std::fabs(line.origin.z) > 1e-4f)
    return false;
  local = Vec2(line.origin.x + line.direction.x * t, line.origin.y + line.direction.y * t);
  return std::isfinite(local.x) && std::isfinite(local.y);
}

// Lays out a node (the root canvas drives its own rectangle).
void Lay(RectTransform& rt, const GuiRect& parentRect, Canvas* root) {
  if (root)
    rt.Refresh();
  else
    GuiLayoutAccess::Apply(rt, parentRect);
}

void LayoutNode(Transform& t, const GuiRect& parentRect, Canvas* root) {
  if (!t.Owner().ActiveInHierarchy()) return;
  RectTransform* rt = nullptr;
  for (const auto& c : t.Owner().Components()) {
    const Component& component = *c;  // typeid of a plain reference: nothing is evaluated twice
    if (typeid(component) == typeid(RectTransform)) {
      rt = static_cast<RectTransform*>(c.get());
      break;
    }
  }
  if (!rt) return;
  Lay(*rt, parentRect, root);
  const GuiRect rect = GuiLayoutAccess::Rect(*rt);
  for (Transform* child : t.Children()) LayoutNode(*child, rect, nullptr);
}

void DrawNode(Transform& t, const GuiRect& parentRect, const WalkState& parent, DrawList& out, Canvas* root) {
  SceneObject& o = t.Owner();
  if (!o.ActiveInHierarchy()) return;
  const NodeParts parts = Gather(o);
  if (!parts.rect) return;
  Lay(*parts.rect, parentRect, root);
  WalkState s = parent;
  s.world = root ? t.LocalToWorld() : parent.world * t.LocalMatrix();
  ApplyGroups(parts, s);
  const GuiRect rect = GuiLayoutAccess::Rect(*parts.rect);
  if (s.alpha <= 0.0f) return;  // a faded-out group hides everything under it
  {
    GuiDrawContext ctx;
    ctx.list = &out;
    ctx.world = s.world;
    ctx.alpha = s.alpha;
    ctx.canvasScale = s.canvasScale;
    ctx.clip = s.clipped ? &s.clip : nullptr;
    for (int i = 0; i < parts.graphicCount; ++i)
      if (Graphic* g = parts.graphics[i]; g->Enabled()) g->Populate(ctx, rect);
  }
  if (parts.mask) {
    const GuiRect own = ScreenBounds(s.world, rect);
    s.clip = s.clipped ? Intersect(s.clip, own) : own;
    s.clipped = true;
  }
  for (Transform* child : t.Children()) DrawNode(*child, rect, s, out, nullptr);
}

// Returns true when a hit was found and only the first is wanted. `line` is the pointer in the
// parent's units (in world units for a root canvas).
bool HitNode(Transform& t, const GuiRect& parentRect, const WalkState& parent, const PointerLine& parentLine,
             std::vector<GuiHit>& hits, bool firstOnly, Canvas* root) {
  SceneObject& o = t.Owner();
  if (!o.ActiveInHierarchy()) return false;
  const NodeParts parts = Gather(o);
  if (!parts.rect) return false;
  Lay(*parts.rect, parentRect, root);
  WalkState s = parent;
  ApplyGroups(parts, s);
  PointerLine line;
  if (root) {
    // A canvas under a plain parent: bring the world line into the canvas's units in one go.
    const Mat4 inv = glm::inverse(t.LocalToWorld());
    line.origin = Vec3(inv * Vec4(parentLine.origin, 1.0f));
    line.direction = Vec3(inv * Vec4(parentLine.direction, 0.0f));
  } else {
    line = IntoNode(parentLine, t);
  }
  const GuiRect rect = GuiLayoutAccess::Rect(*parts.rect);
  Vec2 local;
  const bool onPlane = MeetPlane(line, local);
  const bool inside = onPlane && rect.Contains(local);
  // A mask hides its children outside its rectangle from the pointer as well.
  if (inside || !parts.mask) {
    const auto& children = t.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      if (HitNode(**it, rect, s, line, hits, firstOnly, nullptr) && firstOnly) return true;
  }
  if (!onPlane || !s.blocks) return false;
  for (int i = parts.graphicCount - 1; i >= 0; --i) {
    Graphic* g = parts.graphics[i];
    if (!g->Enabled() || !g->RaycastTarget()) continue;
    if (!g->HitTest(local, rect)) continue;
    hits.push_back({g, s.interactable});
    if (firstOnly) return true;
  }
  return false;
}

}  // namespace

GuiSystem::GuiSystem(Runtime& runtime) : runtime_(runtime) {
  if (!runtime.Headless()) ConnectRenderer();
}

void GuiSystem::Register(Canvas& canvas) {
  for (const auto& c : canvases_)
    if (c.Get() == &canvas) return;
  canvases_.emplace_back(&canvas);
}

void GuiSystem::Unregister(Canvas& canvas) {
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.Get() == &canvas; });
}

std::vector<Canvas*> GuiSystem::RootCanvases() const {
  std::vector<Canvas*> out;
  for (const auto& ref : canvases_) {
    Canvas* c = ref.Get();
    if (c && c->IsActiveAndEnabled() && c->IsRootCanvas()) out.push_back(c);
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const Canvas* a, const Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
  return out;
}

void GuiSystem::UpdateLayout() {
  for (Canvas* c : RootCanvases()) LayoutNode(c->GetTransform(), {}, c);
}

GuiHit GuiSystem::Raycast(Vec2 screen) {
  std::vector<GuiHit> hits;
  auto canvases = RootCanvases();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    PointerLine line;
    line.origin = Vec3(screen, 0.0f);
    if (HitNode((*it)->GetTransform(), {}, WalkState{}, line, hits, true, *it)) return hits.front();
  }
  return {};
}

std::vector<GuiHit> GuiSystem::RaycastAll(Vec2 screen) {
  std::vector<GuiHit> hits;
  auto canvases = RootCanvases();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    PointerLine line;
    line.origin = Vec3(screen, 0.0f);
    HitNode((*it)->GetTransform(), {}, WalkState{}, line, hits, false, *it);
  }
  return hits;
}

void GuiSystem::BuildDrawList(DrawList& out) {
  out.Clear();
  for (Canvas* c : RootCanvases()) {
    WalkState s;
    s.canvasScale = c->ScaleFactor();
    DrawNode(c->GetTransform(), {}, s, out, c);
  }
}

}  // namespace engine
