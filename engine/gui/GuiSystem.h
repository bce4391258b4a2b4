// GuiSystem: the screen size, the live canvases, and the walks over their widgets for layout,
// pointer hits and drawing, in sibling order (the last sibling is drawn on top and hit first).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

namespace engine {

class Canvas;
class DrawList;
class Graphic;
class SceneObject;

struct GuiHit {
  Graphic* graphic = nullptr;
  // False when a canvas group above the graphic is not interactable: the hit still shields what
  // lies behind, but the widget takes no events.
  bool interactable = true;
  explicit operator bool() const { return graphic != nullptr; }
};

class GuiSystem : public Service {
 public:
  explicit GuiSystem(Runtime& runtime);
  ~GuiSystem() override;

  // The screen in pixels: the window's drawing surface when there is one; headless, the size set
  // here (else the renderer's headless size, else the 1080 x 1920 reference). Setting it sets the
  // renderer's headless size too, so camera rays and widgets agree.
  Vec2 ScreenSize() const;
  void SetScreenSize(int width, int height);

  // Labels may grow up to this many times their own size, as far as each label's box has room (1
  // by default; large text sets more). A label that does not fit at its own size keeps it.
  float TextScale() const { return textScale_; }
  void SetTextScale(float scale) { textScale_ = scale < 1.0f ? 1.0f : scale; }

  // Lays out every widget of every canvas.
  void UpdateLayout();
  // The top-most graphic under a screen point that takes the pointer (none when nothing does).
  GuiHit Raycast(Vec2 screen);
  // Every such graphic, top-most first.
  std::vector<GuiHit> RaycastAll(Vec2 screen);
  // The quads of every canvas, bottom-most first.
  void BuildDrawList(DrawList& out);

  // Root canvases in drawing order (bottom first).
  std::vector<Canvas*> RootCanvases() const;

  Runtime& GetRuntime() const { return runtime_; }

 private:
  friend class Canvas;
  void Register(Canvas& canvas);
  void Unregister(Canvas& canvas);
  void ConnectRenderer();
  void DrawOverlay();

  Runtime& runtime_;
  Vec2 screen_{1080.0f, 1920.0f};
  bool screenSet_ = false;
  float textScale_ = 1.0f;
  std::vector<Ref<Canvas>> canvases_;  // in order of enabling
  struct Overlay;
  std::shared_ptr<Overlay> overlay_;  // shared: its type is complete only where it is made
};

}  // namespace engine
