// Renderer: the drawing service. Owns the window when there is one and, once it is open, draws
// each frame in Phase::Draw: opaque meshes, then blended meshes, lines and particles back to
// front, then the screen overlay (the gui's canvas). Headless runs never open a window and so
// never touch GL; everything here that is not drawing (screen size, textures) still works.
//
// The overlay API, for the gui module:
//   int id = renderer.AddOverlayDrawer([&](int w, int h) { ... });
//   Inside a drawer, coordinates are window pixels with the origin at the bottom-left and y up
//   (the pointer convention). Call DrawQuad2D / DrawTriangles2D with a texture (nullptr draws
//   plain colour), optionally inside PushClipRect / PopClipRect (scroll view masks). Quads are
//   batched and drawn in call order; later calls draw on top. Textures are made with
//   Texture::FromPixels (RGBA bytes, bottom row first) and uploaded when first drawn.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"

namespace engine {

class Texture;
class Window;

// One corner of an overlay triangle.
struct Vertex2D {
  Vec2 position{0.0f};  // window pixels, origin bottom-left
  Vec2 uv{0.0f};        // texture coordinates, (0, 0) = first pixel of the bottom row
  Color color{1.0f};    // multiplies the texture
};

struct RenderStats {
  int drawCalls = 0;
  int triangles = 0;
};

class Renderer : public Service {
 public:
  explicit Renderer(Runtime& runtime);
  ~Renderer() override;

  // --- Window ---
  // Opens the game window (0 x 0: a portrait window fitting the display) and starts drawing in
  // Phase::Draw. False, with one error line, when no window can be opened (no display).
  bool OpenWindow(int width, int height, const std::string& title);
  // Releases every GL object, closes the window and stops drawing.
  void CloseWindow();
  bool HasWindow() const;
  // The window, or nullptr (headless).
  Window* GetWindow() const;

  // Screen size in pixels: the window's drawing surface, or the headless screen size
  // (1080 x 1920 unless set), so layout and camera mapping behave the same without a window.
  std::pair<int, int> ScreenSize() const;
  void SetHeadlessScreenSize(int width, int height);

  // Light that every lit surface receives; a face turned fully to the directional light (of
  // intensity 1) shows its material colour, one turned away shows colour x ambient.
  const Color& AmbientColor() const { return ambient_; }
  void SetAmbientColor(const Color& c) { ambient_ = c; }

  // A texture from the assets folder ("Sprites/coin.png"), cached by path; nullptr (with one
  // warning the first time) when the file is missing or damaged.
  std::shared_ptr<Texture> LoadTexture(std::string_view assetPath);

  // --- Screen overlay ---
  int AddOverlayDrawer(std::function<void(int width, int height)> draw);
  void RemoveOverlayDrawer(int id);
  // Axis-aligned quad from min to max (pixels) showing the texture between uvMin and uvMax.
  void DrawQuad2D(const std::shared_ptr<Texture>& texture, const Vec2& min, const Vec2& max,
                  const Vec2& uvMin, const Vec2& uvMax, const Color& color);
  // Any quad: corners and their uvs in order bottom-left, bottom-right, top-right, top-left.
  void DrawQuad2D(const std::shared_ptr<Texture>& texture, const std::array<Vec2, 4>& corners,
                  const std::array<Vec2, 4>& uvs, const Color& color);
  // Triangles, three vertices each.
  void DrawTriangles2D(const std::shared_ptr<Texture>& texture, std::span<const Vertex2D> vertices);
  // Limits overlay drawing to a pixel rectangle (intersected with the enclosing one) until the
  // matching PopClipRect.
  void PushClipRect(int x, int y, int width, int height);
  void PopClipRect();

  // --- Frames ---
  // Draws the whole frame into the back buffer without showing it. Phase::Draw calls this and
  // then shows the frame; screenshots call it on their own.
  void DrawFrame();
  // Draws the current frame and writes it to a PNG file. False (with an error line) without a
  // window or when the file cannot be written.
  bool SaveScreenshot(const std::string& path);
  // Draws the current frame and reads it back: RGBA bytes, the bottom row first. False without a
  // window.
  bool CaptureFrame(std::vector<uint8_t>& rgba, int& width, int& height);
  // Counts of the last frame drawn.
  const RenderStats& LastStats() const { return stats_; }
  int FramesDrawn() const { return framesDrawn_; }

 private:
  struct Gpu;
  void OnDraw();
  void DrawScene(int width, int height);
  void DrawOverlay(int width, int height);
  void Flush2D();

  Runtime& runtime_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<Gpu> gpu_;
  int drawHandler_ = 0;
  int headlessWidth_ = 1080, headlessHeight_ = 1920;
  Color ambient_{0.55f, 0.55f, 0.6f, 1.0f};
  struct Drawer {
    int id;
    std::function<void(int, int)> draw;
  };
  std::vector<Drawer> drawers_;
  int nextDrawerId_ = 1;
  std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;
  RenderStats stats_;
  int framesDrawn_ = 0;
  bool inOverlay_ = false;
};

}  // namespace engine
