// Window: SDL video start-up, window and GL context creation and their release.
#include "engine/render/Window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/render/internal/Gl.h"

namespace engine {

Window::Window() = default;

Window::~Window() { Close(); }

std::pair<int, int> Window::DefaultSize() {
  constexpr int kW = 540, kH = 960;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return {kW, kH};
  const double scale = std::min(0.9 * usable.h / kH, 0.9 * usable.w / kW);
  const double s = std::min(scale, 1.0);
  return {std::max(90, static_cast<int>(kW * s)), std::max(160, static_cast<int>(kH * s))};
}

bool Window::Open(int width, int height, const std::string& title) {
  if (window_) return true;
  // Each window holds its own count on the video subsystem; SDL counts them.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error(std::string("cannot open a window: no display or video driver (") + SDL_GetError() + ")");
    return false;
  }
  videoStarted_ = true;
  if (width <= 0 || height <= 0) std::tie(width, height) = DefaultSize();
  // No window larger than the display: a huge one only costs memory (16384 x 16384 is 4 GB of
  // frame buffers) and cannot be seen whole. It shrinks to fit, keeping its shape.
  SDL_Rect display;
  if (SDL_GetDisplayBounds(0, &display) == 0 && display.w > 0 && display.h > 0 &&
      (width > display.w || height > display.h)) {
    const double s =
        std::min(static_cast<double>(display.w) / width, static_cast<double>(display.h) / height);
    const int fitW = std::max(1, static_cast<int>(width * s)),
              fitH = std::max(1, static_cast<int>(height * s));
    Log::Warning("window " + std::to_string(width) + "x" + std::to_string(height) +
                 " is larger than the display (" + std::to_string(display.w) + "x" +
                 std::to_string(display.h) + "); opening it at " + std::to_string(fitW) + "x" +
                 std::to_string(fitH));
    width = fitW;
    height = fitH;
  }

#if TIPTOE_GL_ES
  // GL ES 3.0 (WebGL 2 in the browser): what phones and browsers offer.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  const char* const kContextName = "OpenGL ES 3.0";
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  const char* const kContextName = "OpenGL 3.3 core";
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);

  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    Log::Error(std::string("cannot open a window: ") + SDL_GetError());
    Close();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    Log::Error(std::string("cannot open a window: no ") + kContextName + " context (" + SDL_GetError() + ")");
    Close();
    return false;
  }
  SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
#if !TIPTOE_GL_ES
  glewExperimental = GL_TRUE;
  const GLenum glewStatus = glewInit();
  // GLEW may report GLEW_ERROR_NO_GLX_DISPLAY on EGL-backed contexts even though entry points load.
  if (glewStatus != GLEW_OK && !glGenVertexArrays) {
    Log::Error(std::string("cannot open a window: OpenGL functions not found (") +
               reinterpret_cast<const char*>(glewGetErrorString(glewStatus)) + ")");
    Close();
    return false;
  }
  while (glGetError() != GL_NO_ERROR) {
  }  // glewInit on a core context leaves a harmless error behind
#endif
  SDL_GL_SetSwapInterval(1);
  UpdateDrawableSize();
  return true;
}

void Window::Close() {
  if (context_) {
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
  }
  if (window_) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (videoStarted_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted_ = false;
  }
  width_ = height_ = 0;
}

void Window::UpdateDrawableSize() {
  if (!window_) return;
  SDL_GL_GetDrawableSize(window_, &width_, &height_);
}

void Window::HandleResize(int, int) { UpdateDrawableSize(); }

void Window::Swap() {
  if (window_) SDL_GL_SwapWindow(window_);
}

void Window::SetTitle(const std::string& title) {
  if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

}  // namespace engine
