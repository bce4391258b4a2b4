// Window: the game's SDL window with its OpenGL 3.3 core context. Event polling belongs to the
// input module, which reports size changes here with HandleResize.
#pragma once

#include <string>
#include <utility>

struct SDL_Window;

namespace engine {

class Window {
 public:
  Window();
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Opens a resizable window and makes its GL context current. A size of 0 picks a portrait
  // window that fits the display (see DefaultSize). False, with one error line, when there is no
  // display or video driver, or no OpenGL 3.3 context.
  bool Open(int width, int height, const std::string& title);
  void Close();
  bool IsOpen() const { return window_ != nullptr; }

  // Size of the drawing surface in pixels (differs from the window size on high-density screens).
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Re-reads the drawing surface size (the renderer does this every frame).
  void UpdateDrawableSize();
  // Told by the event loop when the window was resized; the drawable size is re-read at once.
  void HandleResize(int width, int height);
  // Shows the frame just drawn.
  void Swap();
  void SetTitle(const std::string& title);

  SDL_Window* Handle() const { return window_; }
  // 540 x 960 scaled to fit the primary display's usable area (with a margin), keeping 9:16.
  // Must be called with the video subsystem running; (540, 960) when the display is unknown.
  static std::pair<int, int> DefaultSize();

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  bool videoStarted_ = false;
  int width_ = 0, height_ = 0;
};

}  // namespace engine
