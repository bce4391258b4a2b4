// bench_minimal_gl: the reference for a drawn frame and for the window's memory: the plainest SDL2 +
// OpenGL 3.3 core program that draws a given set of triangles in a given number of draw calls (one
// vertex buffer, one flat-colour program, a colour change between calls, depth test, swap), at
// the game's reference size of 1080 x 1920.
//
//   bench_minimal_gl [benchmark options] [--triangles FILE] [--calls N] [--window WxH] [--frames N]
//
// FILE holds the triangles of a game frame as bench_render_frame writes them (TIPTOE_BENCH_TRIANGLES):
// the camera's view-projection matrix, then world-space triangles with a colour each. Without one,
// a grid of boxes of about the largest level's size stands in. With --frames the program draws that
// many frames and exits (for its peak memory); otherwise it measures a frame (clear, draws, swap).
// Without a display it says so and measures nothing (run under xvfb-run).
#include <GL/glew.h>
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Options {
  std::string triangles;
  int calls = 100;
  int width = 1080, height = 1920;
  int frames = 0;
};

// Position and colour of one vertex.
struct Vertex {
  float x, y, z, r, g, b;
};

struct Scene {
  float viewProj[16];
  std::vector<Vertex> vertices;
};

// The triangle file: 16 floats of matrix, a count of triangles, then per triangle 9 floats of
// positions and 3 of colour.
bool ReadScene(const std::string& file, Scene& out) {
  std::ifstream in(file, std::ios::binary);
  uint32_t count = 0;
  if (!in.read(reinterpret_cast<char*>(out.viewProj), sizeof out.viewProj) ||
      !in.read(reinterpret_cast<char*>(&count), sizeof count)) {
    std::fprintf(stderr, "minimal_gl: cannot read %s\n", file.c_str());
    return false;
  }
  out.vertices.clear();
  out.vertices.reserve(static_cast<size_t>(count) * 3);
  for (uint32_t i = 0; i < count; ++i) {
    float t[12];
    if (!in.read(reinterpret_cast<char*>(t), sizeof t)) {
      std::fprintf(stderr, "minimal_gl: %s ends after %u of %u triangles\n", file.c_str(), i, count);
      return false;
    }
    for (int k = 0; k < 3; ++k)
      out.vertices.push_back({t[3 * k], t[3 * k + 1], t[3 * k + 2], t[9], t[10], t[11]});
  }
  return true;
}

// A stand-in: 2,000 boxes (24,000 triangles) on a 40 x 50 grid, seen from above.
void MakeGrid(Scene& out) {
  const float s = 2.0f / 50.0f;
  const float m[16] = {s, 0, 0, 0, 0, 0, -0.01f, 0, 0, s, 0, 0, -1, -1, 0.5f, 1};
  std::memcpy(out.viewProj, m, sizeof m);
  out.vertices.clear();
  auto quad = [&](float x0, float y0, float x1, float y1, float z, float c) {
    const Vertex a{x0, z, y0, c, c, c}, b{x1, z, y0, c, c, c}, d{x1, z, y1, c, c, c}, e{x0, z, y1, c, c, c};
    out.vertices.insert(out.vertices.end(), {a, b, d, a, d, e});
  };
  for (int i = 0; i < 40; ++i)
    for (int j = 0; j < 50; ++j)
      for (int f = 0; f < 6; ++f) quad(i + 0.1f, j + 0.1f, i + 0.9f, j + 0.9f, 0.1f * f, 0.3f + 0.1f * f);
}

const char* const kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aColor;
uniform mat4 uViewProj;
uniform vec3 uTint;
flat out vec3 vColor;
void main() {
  vColor = aColor * uTint;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";
const char* const kFragment = R"(#version 330 core
flat in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

class Window {
 public:
  bool Open(const Options& o, const Scene& scene) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                               SDL_WINDOW_OPENGL);
    if (!window_) return false;
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) return false;
    glewExperimental = GL_TRUE;
    glewInit();
    while (glGetError() != GL_NO_ERROR) {
    }
    SDL_GL_SetSwapInterval(0);
    program_ = glCreateProgram();
    for (const auto& [type, source] :
         {std::pair{GL_VERTEX_SHADER, kVertex}, std::pair{GL_FRAGMENT_SHADER, kFragment}}) {
      const GLuint shader = glCreateShader(type);
      glShaderSource(shader, 1, &source, nullptr);
      glCompileShader(shader);
      glAttachShader(program_, shader);
      glDeleteShader(shader);
    }
    glLinkProgram(program_);
    GLint linked = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (!linked) return false;
    tint_ = glGetUniformLocation(program_, "uTint");
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scene.vertices.size() * sizeof(Vertex)),
                 scene.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glUseProgram(program_);
    glUniformMatrix4fv(glGetUniformLocation(program_, "uViewProj"), 1, GL_FALSE, scene.viewProj);
    glEnable(GL_DEPTH_TEST);
    glViewport(0, 0, o.width, o.height);
    triangles_ = static_cast<int>(scene.vertices.size() / 3);
    calls_ = std::max(1, std::min(o.calls, std::max(1, triangles_)));
    return true;
  }
  ~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
  }
  // One frame: clear, the triangles in `calls_` even parts (a colour change before each), swap.
  void Frame() {
    glClearColor(0.17f, 0.2f, 0.27f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (int c = 0; c < calls_; ++c) {
      const int first = static_cast<int>(static_cast<long long>(triangles_) * c / calls_);
      const int last = static_cast<int>(static_cast<long long>(triangles_) * (c + 1) / calls_);
      glUniform3f(tint_, 1.0f, 1.0f - 0.001f * (c % 7), 1.0f);
      glDrawArrays(GL_TRIANGLES, first * 3, (last - first) * 3);
    }
    SDL_GL_SwapWindow(window_);
  }
  int Triangles() const { return triangles_; }
  int Calls() const { return calls_; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  GLuint program_ = 0, vao_ = 0, vbo_ = 0;
  GLint tint_ = -1;
  int triangles_ = 0, calls_ = 1;
};

Options gOptions;
Scene gScene;

void BM_MinimalFrame(benchmark::State& state) {
  Window window;
  if (!window.Open(gOptions, gScene)) {
    state.SkipWithError("no OpenGL 3.3 window");
    return;
  }
  window.Frame();
  double totalMs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    window.Frame();
    totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["frame_ms"] = totalMs / static_cast<double>(state.iterations());
  state.counters["draw_calls"] = window.Calls();
  state.counters["triangles"] = window.Triangles();
}

// Takes this program's own options out of argv, leaving the benchmark's.
bool TakeOptions(int& argc, char** argv) {
  int out = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--triangles") {
      gOptions.triangles = value();
    } else if (a == "--calls") {
      gOptions.calls = std::atoi(value().c_str());
    } else if (a == "--frames") {
      gOptions.frames = std::atoi(value().c_str());
    } else if (a == "--window") {
      if (std::sscanf(value().c_str(), "%dx%d", &gOptions.width, &gOptions.height) != 2) return false;
    } else {
      argv[out++] = argv[i];
    }
  }
  argc = out;
  return gOptions.calls > 0 && gOptions.width > 0 && gOptions.height > 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (!TakeOptions(argc, argv)) {
    std::fprintf(stderr,
                 "usage: bench_minimal_gl [--triangles FILE] [--calls N] [--window WxH] [--frames N]\n");
    return 2;
  }
  if (gOptions.triangles.empty())
    MakeGrid(gScene);
  else if (!ReadScene(gOptions.triangles, gScene))
    return 1;
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    std::printf("minimal_gl: no display, so nothing is drawn (run under xvfb-run)\n");
    return 0;
  }
  if (gOptions.frames > 0) {
    Window window;
    if (!window.Open(gOptions, gScene)) {
      std::fprintf(stderr, "minimal_gl: no OpenGL 3.3 window (%s)\n", SDL_GetError());
      return 1;
    }
    for (int i = 0; i < gOptions.frames; ++i) window.Frame();
    return 0;
  }
  benchmark::RegisterBenchmark("BM_MinimalFrame", BM_MinimalFrame)->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
