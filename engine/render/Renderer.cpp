// Renderer: window ownership, the GPU copies of meshes and textures, and the frame's passes.
//
// Sections: GPU state · service and window · textures · scene passes · overlay · screenshots.
#include "engine/render/Renderer.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/render/internal/Gl.h"
#include "engine/render/internal/GlObjects.h"
#include "engine/render/internal/Shaders.h"

namespace engine {

// ---------------------------------------------------------------- GPU state

namespace {

// A mesh's GPU copy, kept in Gpu::meshes under the mesh's Id and filled by Upload. `source` is
// weak, so the copy never keeps the mesh alive; Prune drops the entry once the mesh is gone.
// `version` is the mesh version last uploaded, and a different one makes Upload send the data
// again into the same buffers.
struct GpuMesh {
  std::weak_ptr<Mesh> source;
  uint64_t version = 0;
  gl::VertexArray vao;
  gl::Buffer vertices, indices;
  GLsizei indexCount = 0;
  Vec3 centre{0.0f}, extent{1.0f};  // of the vertices' bounds (outlines grow about them)
};

// The texture counterpart of GpuMesh, filled by Bind. It follows the same scheme: a weak source
// for Prune to test, and the uploaded version to compare against.
struct GpuTexture {
  std::weak_ptr<Texture> source;
  uint64_t version = 0;
  gl::TextureName name;
};

// One object of a mesh batch, as the mesh program's per-instance attributes read it.
struct Instance {
  // Twenty-four floats with no padding, 96 bytes in all: the matrix in glm's column order at byte
  // 0, the colour at 64 and the uv placement at 80. PointInstances describes this layout to GL, so
  // a change here has to be made there and in kInstanceAttributes as well.
  float model[16];
  float color[4];
  float uvTransform[4];
};
// A mesh draw waiting for its batch: what it is drawn with, and its instance.
struct MeshDraw {
  // Points into Gpu::meshes. An unordered_map keeps its elements in place when it grows, so later
  // Uploads in the same frame leave the pointer valid; only Prune erases entries, and it runs
  // before the frame's draws are collected.
  GpuMesh* mesh = nullptr;
  std::shared_ptr<Texture> texture;  // empty: white
  bool hull = false;                 // an outline: unlit colour, front faces culled
  bool unlit = false;
  int pattern = 0;
  float patternScale = 0.0f, patternWidth = 0.0f;
  Color patternColor{0, 0, 0, 0};
  Instance instance{};

  // The outline's draw: no texture, no pattern and a neutral uv placement, so hulls of the same
  // mesh share a batch whatever their bodies' materials are. Colour and matrix live in the
  // instance and may differ within that batch.
  static MeshDraw Hull(GpuMesh* mesh, const Mat4& model, const Color& color) {
    MeshDraw d;
    d.mesh = mesh;
    d.hull = d.unlit = true;
    d.Place(model, color, Vec2(1.0f), Vec2(0.0f));
    return d;
  }
  static MeshDraw Body(GpuMesh* mesh, const Material& mat, std::shared_ptr<Texture> texture,
                       const Mat4& model) {
    MeshDraw d;
    d.mesh = mesh;
    d.texture = std::move(texture);
    d.unlit = mat.Unlit();
    d.pattern = static_cast<int>(mat.Pattern());
    d.patternScale = mat.PatternScale();
    d.patternWidth = mat.PatternWidth();
    d.patternColor = mat.PatternColor();
    d.Place(model, mat.GetColor(), mat.MainTextureScale(), mat.MainTextureOffset());
    return d;
  }
  // Fills the per-instance part, the only data that may vary inside a batch. The uv placement is
  // packed as tiling in xy and offset in zw.
  void Place(const Mat4& model, const Color& color, const Vec2& tiling, const Vec2& offset) {
    std::memcpy(instance.model, glm::value_ptr(model), sizeof instance.model);
    instance.color[0] = color.r;
    instance.color[1] = color.g;
    instance.color[2] = color.b;
    instance.color[3] = color.a;
    instance.uvTransform[0] = tiling.x;
    instance.uvTransform[1] = tiling.y;
    instance.uvTransform[2] = offset.x;
    instance.uvTransform[3] = offset.y;
  }
  // Drawable in one call with `o`: everything but the instance is the same.
  bool SameBatch(const MeshDraw& o) const {
    // A new setting that drawBatch sends as a uniform must be compared here too, or objects that
    // differ in it would be drawn with the first one's value. Textures compare by pointer, so an
    // empty texture and an explicit white one make separate batches although both draw white.
    return mesh == o.mesh && texture == o.texture && hull == o.hull && unlit == o.unlit &&
           pattern == o.pattern && patternScale == o.patternScale && patternWidth == o.patternWidth &&
           patternColor == o.patternColor;
  }
};

// Locations 0 to 2 hold position, normal and uv per vertex, so the instance data takes locations 3
// to 8: the matrix columns in 3 to 6, the colour in 7 and the uv placement in 8.
constexpr GLuint kFirstInstanceAttribute = 3;
constexpr GLuint kInstanceAttributes = 6;  // four matrix columns, colour, uv placement

// Vertex of the colour program: position, uv, colour.
struct ColorVertex {
  // Nine tightly packed floats, 36 bytes. Init points the attributes at byte offsets 0, 12 and 20,
  // so the order of these fields matters.
  float x, y, z, u, v, r, g, b, a;
};

// Builds the particles' round sprite, a white disc whose alpha alone gives the shape. With d the
// distance from the centre (1 at the edge of the square), alpha is full up to d = 2/3 and falls to
// zero at d = 1. Pixel (28, 16) has d of about 0.78, so a is about 0.65 and the stored byte is
// 166. The colour stays white even where alpha is zero, so filtering between texels brings in no
// dark fringe.
std::shared_ptr<Texture> MakeSoftDot() {
  constexpr int kSize = 32;
  std::vector<uint8_t> px(kSize * kSize * 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
      const float d = std::sqrt(dx * dx + dy * dy);
      const float a = std::clamp((1.0f - d) * 3.0f, 0.0f, 1.0f);
      uint8_t* p = &px[(y * kSize + x) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<uint8_t>(a * 255.0f);
    }
  return std::make_shared<Texture>(kSize, kSize, std::move(px), true);
}

}  // namespace

// Everything that belongs to the GL context, plus the lists a frame builds. It is created after
// the window opens and must be destroyed before the window goes, since its members delete GL
// names.
struct Renderer::Gpu {
  gl::Program meshProgram, colorProgram;
  struct {
    GLint viewProj, texture, lightDir, lightColor, ambient, cameraPos, unlit, pattern, patternColor,
        alphaTexture;
  } mesh{};
  struct {
    GLint matrix, texture, alphaTexture;
  } color{};
  gl::VertexArray streamVao;
  gl::Buffer streamBuffer;
  gl::Buffer instanceBuffer;  // the frame's per-instance data of every mesh batch
  // The frame's mesh draws and their sorting (kept, so a frame allocates nothing once warm).
  std::vector<MeshDraw> opaqueDraws, blendedDraws;
  // Filled with the opaque draws in sorted order, then the blended ones. A draw's index in this
  // list is its position in the instance buffer.
  std::vector<Instance> instances;
  // The batch number of each opaque draw, indexed as the draws were before sorting.
  std::vector<int> batchOf;
  std::vector<size_t> batchFirsts, drawOrder;
  std::unordered_map<uint64_t, GpuMesh> meshes;
  std::unordered_map<uint64_t, GpuTexture> textures;
  std::shared_ptr<Texture> softDot = MakeSoftDot();

  // Overlay batch.
  std::vector<ColorVertex> batch;
  // The texture of the triangles waiting in `batch`; a call with another texture flushes them
  // first.
  std::shared_ptr<Texture> batchTexture;
  struct Clip {
    int x, y, w, h;
  };
  // The nested clip rectangles, each already cut down to its parent, so the last one alone is the
  // area in force.
  std::vector<Clip> clips;
  Mat4 overlayMatrix{1.0f};

  // Needs a current GL context. On failure it returns false with the reason in `error`, and the
  // object must not be drawn with.
  bool Init(std::string& error) {
    meshProgram = gl::BuildProgram(gl::kMeshVertex, gl::kMeshFragment, error);
    if (!meshProgram) return false;
    colorProgram = gl::BuildProgram(gl::kColorVertex, gl::kColorFragment, error);
    if (!colorProgram) return false;
    const GLuint m = meshProgram.Id();
    // The initialiser goes by position, so the names must stay in the order of the struct's
    // fields. A uniform the linker removed gives -1, which glUniform calls silently ignore.
    mesh = {glGetUniformLocation(m, "uViewProj"),     glGetUniformLocation(m, "uTexture"),
            glGetUniformLocation(m, "uLightDir"),     glGetUniformLocation(m, "uLightColor"),
            glGetUniformLocation(m, "uAmbient"),      glGetUniformLocation(m, "uCameraPos"),
            glGetUniformLocation(m, "uUnlit"),        glGetUniformLocation(m, "uPattern"),
            glGetUniformLocation(m, "uPatternColor"), glGetUniformLocation(m, "uAlphaTexture")};
    instanceBuffer = gl::Buffer::Make();
    const GLuint c = colorProgram.Id();
    color = {glGetUniformLocation(c, "uMatrix"), glGetUniformLocation(c, "uTexture"),
             glGetUniformLocation(c, "uAlphaTexture")};

    streamVao = gl::VertexArray::Make();
    streamBuffer = gl::Buffer::Make();
    glBindVertexArray(streamVao.Id());
    // glVertexAttribPointer records the buffer bound at that moment in the vertex array. With
    // streamBuffer bound here, Stream only has to refill the buffer and never sets the layout
    // again.
    glBindBuffer(GL_ARRAY_BUFFER, streamBuffer.Id());
    const GLsizei stride = sizeof(ColorVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    glBindVertexArray(0);
    return true;
  }

  // GPU copies whose source is gone are dropped once a frame.
  void Prune() {
    // Last frame's draw lists still hold their textures when this runs, so a texture released
    // elsewhere can keep its GPU copy a frame longer. Textures cached by LoadTexture are held by
    // that cache and do not expire while it keeps them.
    std::erase_if(meshes, [](const auto& kv) { return kv.second.source.expired(); });
    std::erase_if(textures, [](const auto& kv) { return kv.second.source.expired(); });
  }

  // Returns the mesh's GPU copy, sending the data only when the mesh is new or its version
  // changed. A missing or empty mesh gives null, and the caller then draws nothing. The vertex
  // streams are interleaved as eight floats: position, normal, uv.
  GpuMesh* Upload(const std::shared_ptr<Mesh>& m) {
    if (!m || m->TriangleCount() == 0) return nullptr;
    GpuMesh& g = meshes[m->Id()];
    if (g.version == m->Version() && g.vao) return &g;
    if (!g.vao) {
      g.vao = gl::VertexArray::Make();
      g.vertices = gl::Buffer::Make();
      g.indices = gl::Buffer::Make();
    }
    g.source = m;
    g.version = m->Version();
    // Taken from the same version as the vertices, so an outline always grows about the shape that
    // is really on the GPU.
    g.centre = (m->BoundsMin() + m->BoundsMax()) * 0.5f;
    g.extent = m->BoundsMax() - m->BoundsMin();
    const auto& v = m->Vertices();
    const auto& n = m->Normals();
    const auto& uv = m->Uvs();
    std::vector<float> data;
    data.reserve(v.size() * 8);
    for (size_t i = 0; i < v.size(); ++i) {
      // Normals and uvs may be fewer than the vertices or absent: the rest get an upward normal
      // and uv (0, 0), so the fixed stride holds for every mesh.
      const Vec3 normal = i < n.size() ? n[i] : Math::kUp;
      const Vec2 t = i < uv.size() ? uv[i] : Vec2(0.0f);
      data.insert(data.end(), {v[i].x, v[i].y, v[i].z, normal.x, normal.y, normal.z, t.x, t.y});
    }
    std::vector<GLuint> idx(m->Triangles().begin(), m->Triangles().end());
    glBindVertexArray(g.vao.Id());
    glBindBuffer(GL_ARRAY_BUFFER, g.vertices.Id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_DYNAMIC_DRAW);
    // The element buffer binding is stored in the vertex array, so this must come while g.vao is
    // bound. Unbinding the array afterwards keeps later element buffer binds from changing this
    // mesh.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices.Id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(GLuint)), idx.data(),
                 GL_DYNAMIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    // The instance attributes (model matrix, colour, uv placement) advance once per instance; where
    // they come from is set for each batch (PointInstances).
    for (GLuint a = kFirstInstanceAttribute; a < kFirstInstanceAttribute + kInstanceAttributes; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(idx.size());
    return &g;
  }

  // Binds the texture to unit 0 (uploading it first if it changed) and tells the bound program,
  // through its `alphaTexture` uniform, whether the texture is one channel.
  GLuint Bind(const std::shared_ptr<Texture>& t, GLint alphaTexture) {
    const std::shared_ptr<Texture>& tex = t ? t : Texture::White();
    // Set on every call, not just on upload, because the value belongs to the program and the
    // previous draw may have used the other format. The right program must already be in use, as
    // glUniform acts on the current one.
    glUniform1f(alphaTexture, tex->Format() == TextureFormat::Alpha8 ? 1.0f : 0.0f);
    GpuTexture& g = textures[tex->Id()];
    if (!g.name) g.name = gl::TextureName::Make();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, g.name.Id());
    if (g.version != tex->Version()) {
      g.source = tex;
      g.version = tex->Version();
      // Rows are tightly packed. GL's default alignment of 4 would read a one-channel row of 5
      // pixels as 8 bytes and skew the image.
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      const bool alpha = tex->Format() == TextureFormat::Alpha8;
      // A streamed texture is made empty and filled a band at a time: never whole on the CPU.
      const uint8_t* pixels = tex->Streams() ? nullptr : tex->Data();
      if (alpha) {
        // One byte a pixel on the GPU too, in the red channel; the shaders read it as the alpha of
        // white (no texture swizzle: WebGL 2 has none).
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, tex->Width(), tex->Height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     pixels);
      } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->Width(), tex->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels);
      }
      // The storage was allocated by the null-pixel call above, and glTexSubImage2D can only write
      // into storage that exists. The texture is still bound to unit 0 while the bands arrive.
      if (tex->Streams()) {
        const int width = tex->Width();
        tex->StreamRows([width, alpha](int firstRow, int rows, const uint8_t* data) {
          glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, width, rows, alpha ? GL_RED : GL_RGBA,
                          GL_UNSIGNED_BYTE, data);
        });
      }
      // The GPU has its copy now: a view's owner may let its pixels go before the mipmaps are made.
      tex->NotifyUploaded();
      if (tex->Mipmapped()) glGenerateMipmap(GL_TEXTURE_2D);
      // Set explicitly because GL's default minifying filter uses mipmaps: a texture without them
      // would be incomplete and would not sample properly.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                      !tex->Smooth()     ? GL_NEAREST
                      : tex->Mipmapped() ? GL_LINEAR_MIPMAP_LINEAR
                                         : GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, tex->Smooth() ? GL_LINEAR : GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
    return g.name.Id();
  }

  // Points the bound vertex array's instance attributes at `first` in the instance buffer (GL ES 3.0
  // has no base instance for draws).
  void PointInstances(size_t first) {
    // The target vertex array must be bound first, as the pointers are stored in it. With `first`
    // = 10 the base is 960 bytes, so the columns start at 960, 976, 992 and 1008, the colour at
    // 1024 and the uv placement at 1040. The pointers are set before each draw, since the same
    // mesh may have been drawn last from another place in the buffer.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer.Id());
    const GLsizei stride = sizeof(Instance);
    const size_t base = first * sizeof(Instance);
    for (GLuint c = 0; c < 4; ++c)
      glVertexAttribPointer(kFirstInstanceAttribute + c, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(base + c * 4 * sizeof(float)));
    glVertexAttribPointer(kFirstInstanceAttribute + 4, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(Instance, color)));
    glVertexAttribPointer(kFirstInstanceAttribute + 5, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(Instance, uvTransform)));
  }

  // Draws a list of loose triangles, three vertices each, with the colour program, replacing the
  // buffer's whole contents. It leaves that program in use, so mesh drawing has to select its own
  // again afterwards. Culling, depth, blending and scissor are the caller's to set.
  void Stream(const std::vector<ColorVertex>& verts, const Mat4& matrix, const std::shared_ptr<Texture>& tex,
              RenderStats& stats) {
    if (verts.empty()) return;
    glUseProgram(colorProgram.Id());
    glUniformMatrix4fv(color.matrix, 1, GL_FALSE, glm::value_ptr(matrix));
    glUniform1i(color.texture, 0);
    Bind(tex, color.alphaTexture);
    glBindVertexArray(streamVao.Id());
    glBindBuffer(GL_ARRAY_BUFFER, streamBuffer.Id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(ColorVertex)), verts.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
    glBindVertexArray(0);
    ++stats.drawCalls;
    stats.triangles += static_cast<int>(verts.size() / 3);
  }
};

// ---------------------------------------------------------------- service and window

Renderer::Renderer(Runtime& runtime) : runtime_(runtime) {}

// Goes through CloseWindow so that the phase handler, which captures `this`, does not outlive the
// renderer.
Renderer::~Renderer() { CloseWindow(); }

// With a window already open this succeeds at once and ignores the size and title. The members are
// assigned only after both the window and the GPU state are ready, so a failure on the way leaves
// them as they were.
bool Renderer::OpenWindow(int width, int height, const std::string& title) {
  if (HasWindow()) return true;
  auto window = std::make_unique<Window>();
  if (!window->Open(width, height, title)) return false;
  // Declared after `window`, so if Init fails the GPU state is destroyed first, while its context
  // still exists.
  auto gpu = std::make_unique<Gpu>();
  std::string error;
  if (!gpu->Init(error)) {
    Log::Error("cannot draw: " + error);
    return false;
  }
  window_ = std::move(window);
  gpu_ = std::move(gpu);
  drawHandler_ = runtime_.AddPhaseHandler(Phase::Draw, [this] { OnDraw(); });
  return true;
}

void Renderer::CloseWindow() {
  // The handler goes first, so that no draw can be started on state that is being torn down.
  // Calling this with nothing open does no harm.
  if (drawHandler_) runtime_.RemovePhaseHandler(drawHandler_);
  drawHandler_ = 0;
  gpu_.reset();  // GL names go while the context is still current
  window_.reset();
}

bool Renderer::HasWindow() const { return window_ && window_->IsOpen(); }

Window* Renderer::GetWindow() const { return window_.get(); }

std::pair<int, int> Renderer::ScreenSize() const {
  // A window without a size, as when minimised, falls back to the headless size, so callers do not
  // get a zero from it.
  if (HasWindow() && window_->Width() > 0 && window_->Height() > 0)
    return {window_->Width(), window_->Height()};
  return {headlessWidth_, headlessHeight_};
}

void Renderer::SetHeadlessScreenSize(int width, int height) {
  // Kept at 1 or more so that an aspect ratio computed from the size never divides by zero.
  headlessWidth_ = std::max(1, width);
  headlessHeight_ = std::max(1, height);
}

int Renderer::AddOverlayDrawer(std::function<void(int, int)> draw) {
  // Drawers run in the order they were added, and the overlay has no depth test, so later ones
  // cover earlier ones. Ids count upward and are not reused after a removal; removing an unknown
  // id does nothing.
  drawers_.push_back({nextDrawerId_, std::move(draw)});
  return nextDrawerId_++;
}

void Renderer::RemoveOverlayDrawer(int id) {
  std::erase_if(drawers_, [id](const Drawer& d) { return d.id == id; });
}

// ---------------------------------------------------------------- textures

std::shared_ptr<Texture> Renderer::LoadTexture(std::string_view assetPath) {
  std::string key(assetPath);
  // Keyed by the path exactly as given, so two spellings of one file load twice. A hit may be a
  // null pointer, the remembered failure, which callers must accept; the mesh passes draw such a
  // material white.
  if (auto it = textures_.find(key); it != textures_.end()) return it->second;
  auto tex = Texture::Load(runtime_.GetResources().FullPath(assetPath));
  textures_[key] = tex;  // a failure is remembered too, so it is reported once
  return tex;
}

// ---------------------------------------------------------------- scene passes

void Renderer::OnDraw() {
  if (!HasWindow()) return;
  // The swap and the count come after DrawFrame inside the same guarded call, so an exception
  // while drawing skips both and the unfinished frame is not presented.
  runtime_.Guard(nullptr, "Draw", [this] {
    DrawFrame();
    window_->Swap();
    ++framesDrawn_;
  });
}

// Draws into the back buffer without swapping, which lets OnDraw present the result and
// CaptureFrame read it. With a drawable size of zero it returns early and the statistics keep the
// last frame's values.
void Renderer::DrawFrame() {
  if (!HasWindow()) return;
  window_->UpdateDrawableSize();
  const int w = window_->Width(), h = window_->Height();
  if (w <= 0 || h <= 0) return;
  stats_ = {};
  gpu_->Prune();
  DrawScene(w, h);
  DrawOverlay(w, h);
}

namespace {

// Plain pointers into the scene, good only while the frame is being drawn and the scene stays
// unchanged.
struct Collected {
  std::vector<MeshRenderer*> meshes;
  std::vector<LineRenderer*> lines;
  std::vector<ParticleSystem*> particles;
  Light* light = nullptr;
};

// Sorts the enabled components of active objects by kind. There is a single light: the first
// enabled one in visiting order wins and the others have no effect.
Collected Collect(Runtime& runtime) {
  Collected out;
  runtime.VisitActive([&](SceneObject& o) {
    for (const auto& c : o.Components()) {
      if (!c->Enabled()) continue;
      Component* p = c.get();
      if (auto* m = dynamic_cast<MeshRenderer*>(p))
        out.meshes.push_back(m);
      else if (auto* l = dynamic_cast<LineRenderer*>(p))
        out.lines.push_back(l);
      else if (auto* ps = dynamic_cast<ParticleSystem*>(p))
        out.particles.push_back(ps);
      else if (auto* li = dynamic_cast<Light*>(p); li && !out.light)
        out.light = li;
    }
    return false;
  });
  return out;
}

ColorVertex Vtx(const Vec3& p, const Vec2& uv, const Color& c) {
  return {p.x, p.y, p.z, uv.x, uv.y, c.r, c.g, c.b, c.a};
}

// The points a dashed line draws, as runs of a polyline: each dash from where it starts to where it
// ends, following the corners in between.
std::vector<std::vector<Vec3>> DashRuns(const std::vector<Vec3>& pts, float dash, float gap) {
  std::vector<std::vector<Vec3>> runs;
  // No dash length means a solid line, returned as a single run.
  if (dash <= 0.0f) {
    runs.push_back(pts);
    return runs;
  }
  // Walks the polyline, using up `left` of the current dash or gap and switching when it runs out.
  // On a straight line of length 10 with dash 3 and gap 2 the runs are 0 to 3 and 5 to 8. `left`
  // carries over corners: with dash 4 and a corner at 3, the first run is the start, the corner
  // and a point 1 past it. `pts` must not be empty, as the first point is read at once.
  bool drawing = true;
  float left = dash;  // of the current dash or gap
  std::vector<Vec3> run{pts.front()};
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    Vec3 a = pts[i];
    const Vec3 b = pts[i + 1];
    float segment = glm::length(b - a);
    while (segment > 1e-6f) {
      const float take = std::min(left, segment);
      const Vec3 p = a + (b - a) * (take / segment);
      if (drawing) run.push_back(p);
      a = p;
      segment -= take;
      left -= take;
      if (left <= 1e-6f) {
        if (drawing && run.size() > 1) runs.push_back(run);
        // Without a gap, drawing stays on and a new dash starts where the last one ended, so the
        // runs touch.
        drawing = !drawing || gap <= 0.0f;
        left = drawing ? dash : gap;
        // The next run starts at the switching point. During a gap it only holds this place, and
        // it is replaced when the gap ends.
        run.assign(1, a);
      }
    }
    // Adds the corner when the leftover of the segment was too short for the loop; the test avoids
    // a doubled point when the loop already reached it.
    if (drawing && run.back() != b) run.push_back(b);
  }
  if (drawing && run.size() > 1) runs.push_back(run);
  return runs;
}

// A ribbon through the points, turned toward the camera at every point (or lying flat).
void BuildRibbon(const LineRenderer& line, const std::vector<Vec3>& pts, float u0, float u1,
                 const Vec3& cameraPos, std::vector<ColorVertex>& out) {
  const size_t n = pts.size();
  if (n < 2) return;
  std::vector<Vec3> left(n), right(n);
  std::vector<Color> colors(n);
  for (size_t i = 0; i < n; ++i) {
    // The direction at a point runs from its previous to its next neighbour, so the ribbon bends
    // evenly at corners; the two ends use their single neighbour.
    const Vec3 tangent = pts[std::min(i + 1, n - 1)] - pts[i > 0 ? i - 1 : 0];
    Vec3 side = glm::cross(tangent, line.Flat() ? Math::kUp : cameraPos - pts[i]);
    const float len = glm::length(side);
    // The cross product vanishes when the line points straight at the camera, when a flat line
    // runs vertically or when the neighbours coincide. A fixed side then avoids dividing by zero.
    side = len > 1e-8f ? side / len : Math::kRight;
    // Runs from u0 to u1 by point index, not by distance: the middle one of three points gets the
    // halfway value wherever it lies.
    const float u = u0 + (u1 - u0) * static_cast<float>(i) / static_cast<float>(n - 1);
    const float halfWidth = 0.5f * Math::Lerp(line.StartWidth(), line.EndWidth(), u);
    left[i] = pts[i] - side * halfWidth;
    right[i] = pts[i] + side * halfWidth;
    colors[i] = line.StartColor() + (line.EndColor() - line.StartColor()) * u;
  }
  for (size_t i = 0; i + 1 < n; ++i) {
    // Lines are drawn with the white texture, so one uv serves every vertex.
    const Vec2 uv(0.5f);
    out.insert(out.end(), {Vtx(left[i], uv, colors[i]), Vtx(right[i], uv, colors[i]),
                           Vtx(right[i + 1], uv, colors[i + 1]), Vtx(left[i], uv, colors[i]),
                           Vtx(right[i + 1], uv, colors[i + 1]), Vtx(left[i + 1], uv, colors[i + 1])});
  }
}

void BuildLine(const LineRenderer& line, const Vec3& cameraPos, std::vector<ColorVertex>& out) {
  std::vector<Vec3> pts = line.WorldPositions();
  // Repeating the first point closes the loop. With two points the closing segment would only
  // retrace the line, so it is left out.
  if (line.Loop() && pts.size() > 2) pts.push_back(pts.front());
  if (pts.size() < 2) return;
  if (line.Dash() <= 0.0f) {
    BuildRibbon(line, pts, 0.0f, 1.0f, cameraPos, out);
    return;
  }
  float total = 0.0f;
  for (size_t i = 0; i + 1 < pts.size(); ++i) total += glm::length(pts[i + 1] - pts[i]);
  // All points coincide: nothing to see, and the divisions by `total` below need a length.
  if (total <= 1e-6f) return;
  // Width and colour follow the length along the whole line, dash by dash.
  float at = 0.0f;
  const float period = line.Dash() + line.Gap();
  // Each run starts one period after the one before. For length 10, dash 3 and gap 2 the runs
  // cover 0 to 0.3 and 0.5 to 0.8 of the line's width and colour range. The minimum cuts off a
  // last dash that the line's end shortens.
  for (const std::vector<Vec3>& run : DashRuns(pts, line.Dash(), line.Gap())) {
    BuildRibbon(line, run, at / total, std::min(at + line.Dash(), total) / total, cameraPos, out);
    at += period;
  }
}

// One camera-facing quad per particle, as two triangles. The size moves from full at birth to
// endSizeScale at the end of life: size 2 with a scale of 0.5 has a half size of 0.75 at mid-life,
// as 0.5 * 2 * 0.75.
void BuildParticles(const ParticleSystem& ps, const Vec3& camRight, const Vec3& camUp,
                    std::vector<ColorVertex>& out) {
  for (const Particle& p : ps.Particles()) {
    const float u = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    const float half = 0.5f * p.size * Math::Lerp(1.0f, ps.endSizeScale, u);
    const Color c = ps.ColorOf(p);
    const Vec3 r = camRight * half, up = camUp * half;
    const Vec3 a = p.position - r - up, b = p.position + r - up, d = p.position + r + up,
               e = p.position - r + up;
    out.insert(out.end(), {Vtx(a, {0, 0}, c), Vtx(b, {1, 0}, c), Vtx(d, {1, 1}, c), Vtx(a, {0, 0}, c),
                           Vtx(d, {1, 1}, c), Vtx(e, {0, 1}, c)});
  }
}

}  // namespace

void Renderer::DrawScene(int w, int h) {
  Gpu& g = *gpu_;
  Camera* camera = Camera::Drawing(runtime_);
  const Color bg = camera ? camera->BackgroundColor() : Color(0.1f, 0.1f, 0.12f, 1.0f);
  glViewport(0, 0, w, h);
  // glClear obeys the scissor box and the depth mask. Both are reset first, or a state left over
  // from earlier drawing would leave part of the frame or the whole depth buffer uncleared.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(bg.r, bg.g, bg.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Without a camera the frame is just the background; the overlay is still drawn afterwards.
  if (!camera) return;

  const Collected scene = Collect(runtime_);
  const Mat4 view = camera->ViewMatrix();
  const Mat4 viewProj = camera->ProjectionMatrix(static_cast<float>(w) / static_cast<float>(h)) * view;
  const Vec3 camPos = camera->GetTransform().Position();
  const Quat camRot = camera->GetTransform().Rotation();

  // The light used when the scene has none: white, from above and to one side.
  Vec3 lightDir = glm::normalize(Vec3(0.35f, -1.0f, 0.55f));
  Vec3 lightColor(1.0f);
  if (scene.light) {
    lightDir = scene.light->Direction();
    lightColor = Vec3(scene.light->GetColor()) * scene.light->Intensity();
  }

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // left-handed world, clockwise front faces
  glDisable(GL_BLEND);

  glUseProgram(g.meshProgram.Id());
  glUniformMatrix4fv(g.mesh.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniform3fv(g.mesh.lightDir, 1, glm::value_ptr(lightDir));
  glUniform3fv(g.mesh.lightColor, 1, glm::value_ptr(lightColor));
  glUniform3f(g.mesh.ambient, ambient_.r, ambient_.g, ambient_.b);
  glUniform3fv(g.mesh.cameraPos, 1, glm::value_ptr(camPos));
  glUniform1i(g.mesh.texture, 0);

  // Every mesh of the frame becomes an instance of a batch: the draws that share a mesh, a texture
  // and surface settings (an outline's hull is a batch of its own kind). Opaque batches are drawn
  // one instanced call each, in the order their first member came; blended meshes keep their
  // back-to-front order and only neighbours that share a batch go in one call.
  static const Material kDefault;
  std::vector<MeshDraw>& opaque = g.opaqueDraws;
  opaque.clear();
  // Appends a mesh's draws to `out`: the outline's hull, if it has a width, then the body. The
  // order matters in the blended list, where draws are issued as they stand. A material with
  // neither a texture nor a loadable path leaves `tex` empty, which Bind turns into white.
  auto addMesh = [&](MeshRenderer& r, std::vector<MeshDraw>& out) {
    GpuMesh* gm = g.Upload(r.GetMesh());
    if (!gm) return;
    const Material& mat = r.SharedMaterial() ? *r.SharedMaterial() : kDefault;
    std::shared_ptr<Texture> tex = mat.MainTexture();
    if (!tex && !mat.MainTexturePath().empty()) tex = LoadTexture(mat.MainTexturePath());
    const Mat4 model = r.GetTransform().LocalToWorld();
    if (r.OutlineWidth() > 0.0f) {
      // The hull grown about the mesh's centre by the width on each side, back faces only.
      const Vec3 size = glm::max(gm->extent * r.GetTransform().LossyScale(), Vec3(1e-3f));
      // The width is in world units, so it is divided by the scaled size. A mesh 2 wide at scale 3
      // measures 6; a width of 0.1 gives a factor of 1 + 0.2 / 6, making it 6.2 wide, 0.1 more on
      // each side. The lower limit on the size keeps a flat mesh from dividing by zero.
      const Vec3 grow = Vec3(1.0f) + 2.0f * r.OutlineWidth() / size;
      const Mat4 hull = model * glm::translate(Mat4(1.0f), gm->centre) * glm::scale(Mat4(1.0f), grow) *
                        glm::translate(Mat4(1.0f), -gm->centre);
      out.push_back(MeshDraw::Hull(gm, hull, r.OutlineColor()));
    }
    out.push_back(MeshDraw::Body(gm, mat, std::move(tex), model));
  };

  // Opaque pass, then everything blended from far to near.
  struct Blended {
    // Distance along the view axis, larger being farther. Exactly one of the three pointers below
    // is set.
    float depth;
    MeshRenderer* mesh = nullptr;
    LineRenderer* line = nullptr;
    ParticleSystem* particles = nullptr;
  };
  std::vector<Blended> blended;
  // One depth stands for the whole object: its position for a mesh or particle system, the average
  // of the points for a line. Large objects that overlap in depth are therefore ordered only
  // approximately.
  auto depthOf = [&](const Vec3& p) { return (view * Vec4(p, 1.0f)).z; };
  for (MeshRenderer* r : scene.meshes) {
    const bool transparent = r->SharedMaterial() && r->SharedMaterial()->IsTransparent();
    if (transparent)
      blended.push_back({depthOf(r->GetTransform().Position()), r});
    else
      addMesh(*r, opaque);
  }
  for (LineRenderer* l : scene.lines) {
    const auto pts = l->WorldPositions();
    Vec3 centre(0.0f);
    for (const Vec3& p : pts) centre += p;
    if (!pts.empty()) centre /= static_cast<float>(pts.size());
    blended.push_back({depthOf(centre), nullptr, l});
  }
  for (ParticleSystem* ps : scene.particles)
    if (ps->ParticleCount() > 0)
      blended.push_back({depthOf(ps->GetTransform().Position()), nullptr, nullptr, ps});
  // Stable, so objects at equal depth keep the same order from frame to frame, as long as they are
  // collected in the same order, and do not flicker.
  std::stable_sort(blended.begin(), blended.end(),
                   [](const Blended& a, const Blended& b) { return a.depth > b.depth; });
  std::vector<MeshDraw>& late = g.blendedDraws;
  late.clear();
  // Entry k owns the draws from lateStart[k] up to lateStart[k + 1]. For an outlined mesh, a line
  // and a plain mesh the values are 0, 2, 2, 3: the line's range is empty. The extra last element
  // closes the range of the final entry.
  std::vector<size_t> lateStart(blended.size() + 1, 0);  // each blended entry's first draw in `late`
  for (size_t k = 0; k < blended.size(); ++k) {
    lateStart[k] = late.size();
    if (blended[k].mesh) addMesh(*blended[k].mesh, late);
  }
  lateStart[blended.size()] = late.size();

  // Opaque draws grouped by batch, batches in order of first appearance, members in their order.
  std::vector<int>& batchOf = g.batchOf;
  batchOf.assign(opaque.size(), 0);
  {
    std::vector<size_t>& firsts = g.batchFirsts;  // the first draw of each batch so far
    firsts.clear();
    // Each draw is compared with the first member of every batch found so far, so the cost grows
    // with draws times batches. Draws A, B, A get batch numbers 0, 1, 0, and the sort by number
    // gives the order 0, 2, 1, that is A, A, B.
    for (size_t i = 0; i < opaque.size(); ++i) {
      size_t k = 0;
      while (k < firsts.size() && !opaque[firsts[k]].SameBatch(opaque[i])) ++k;
      if (k == firsts.size()) firsts.push_back(i);
      batchOf[i] = static_cast<int>(k);
    }
    std::vector<size_t>& order = g.drawOrder;
    order.resize(opaque.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return batchOf[a] < batchOf[b]; });
    std::vector<MeshDraw> sorted;
    sorted.reserve(opaque.size());
    for (size_t i : order) sorted.push_back(opaque[i]);
    // From here on the opaque list is in drawing order. The instances are copied from it in that
    // order, so index i is also the instance's place in the buffer, which the drawing loop relies
    // on.
    opaque.swap(sorted);
  }

  // One upload of every instance of the frame: the opaque ones, then the blended ones.
  std::vector<Instance>& instances = g.instances;
  instances.clear();
  for (const MeshDraw& d : opaque) instances.push_back(d.instance);
  for (const MeshDraw& d : late) instances.push_back(d.instance);
  if (!instances.empty()) {
    glBindBuffer(GL_ARRAY_BUFFER, g.instanceBuffer.Id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)),
                 instances.data(), GL_STREAM_DRAW);
  }

  // Draws `count` instances of d's batch in one call; they sit from `base` in the instance buffer.
  auto drawBatch = [&](const MeshDraw& d, size_t base, size_t count) {
    // The mesh program must be in use and the instances uploaded. The vertex array is bound before
    // PointInstances because the pointers are stored in it.
    glBindVertexArray(d.mesh->vao.Id());
    g.PointInstances(base);
    glUniform1i(g.mesh.unlit, d.unlit ? 1 : 0);
    glUniform4f(g.mesh.pattern, static_cast<float>(d.pattern), d.patternScale, d.patternWidth, 0.0f);
    glUniform4f(g.mesh.patternColor, d.patternColor.r, d.patternColor.g, d.patternColor.b, d.patternColor.a);
    g.Bind(d.texture, g.mesh.alphaTexture);
    // Culling the front faces leaves the inside of the enlarged shell, which shows only around the
    // body's edge. The normal mode is restored at once, since the next batch may be a body.
    if (d.hull) glCullFace(GL_FRONT);
    glDrawElementsInstanced(GL_TRIANGLES, d.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(count));
    if (d.hull) glCullFace(GL_BACK);
    ++stats_.drawCalls;
    stats_.triangles += d.mesh->indexCount / 3 * static_cast<int>(count);
  };
  // Sorting made the members of a batch neighbours, so each stretch found here is a whole batch.
  for (size_t i = 0; i < opaque.size();) {
    size_t j = i + 1;
    while (j < opaque.size() && opaque[j].SameBatch(opaque[i])) ++j;
    drawBatch(opaque[i], i, j - i);
    i = j;
  }

  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Blended surfaces are still tested against the opaque depth but write none, so they cannot hide
  // one another; the far-to-near order makes them mix correctly.
  glDepthMask(GL_FALSE);
  const Vec3 camRight = camRot * Math::kRight, camUp = camRot * Math::kUp;
  // Lines and particles next to each other in the order (with the same texture) go in one stream.
  std::vector<ColorVertex> verts;
  std::shared_ptr<Texture> streamTexture;
  // Draws the lines and particles gathered so far. Culling is off meanwhile because ribbons and
  // particle quads have no fixed facing side, and on again for the meshes that may follow.
  auto flushStream = [&] {
    if (verts.empty()) return;
    glDisable(GL_CULL_FACE);
    g.Stream(verts, viewProj, streamTexture, stats_);
    glEnable(GL_CULL_FACE);
    verts.clear();
  };
  // The blended instances follow the opaque ones in the buffer, so late[i] sits at lateBase + i.
  const size_t lateBase = opaque.size();
  for (size_t k = 0; k < blended.size();) {
    const Blended& b = blended[k];
    if (b.mesh) {
      // This mesh's draws (its hull, if any, then itself), and the following meshes' that share a
      // batch with them, as long as nothing else comes between.
      size_t end = k + 1;
      while (end < blended.size() && blended[end].mesh) ++end;
      // What has been gathered lies farther away, so it must be drawn before these meshes.
      flushStream();
      // The flush may have left the colour program in use. Uniforms are kept by each program, so
      // the camera and light values set earlier still hold.
      glUseProgram(g.meshProgram.Id());
      // Covers the draws of entries k to end - 1. Only neighbours are merged: two outlined meshes
      // give hull, body, hull, body and so four calls, which keeps the second object's hull from
      // being drawn before the first one's body.
      const size_t from = lateStart[k], stop = lateStart[end];
      for (size_t i = from; i < stop;) {
        size_t j = i + 1;
        while (j < stop && late[j].SameBatch(late[i])) ++j;
        drawBatch(late[i], lateBase + i, j - i);
        i = j;
      }
      k = end;
      continue;
    }
    const std::shared_ptr<Texture>& tex = b.line ? Texture::White() : g.softDot;
    // A stream has a single texture, so switching between lines and particles ends the current
    // one. Before the first entry there is nothing to flush.
    if (tex != streamTexture) {
      flushStream();
      streamTexture = tex;
    }
    if (b.line)
      BuildLine(*b.line, camPos, verts);
    else
      BuildParticles(*b.particles, camRight, camUp, verts);
    ++k;
  }
  // The loop flushes only when something different follows, so the last stretch is still waiting
  // here.
  flushStream();
  glDepthMask(GL_TRUE);
}

// ---------------------------------------------------------------- overlay

void Renderer::DrawOverlay(int w, int h) {
  if (drawers_.empty()) return;
  Gpu& g = *gpu_;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // One unit is one pixel, with the origin at the bottom left and y upward, the same coordinates
  // glScissor uses for the clip rectangles.
  g.overlayMatrix = glm::ortho(0.0f, static_cast<float>(w), 0.0f, static_cast<float>(h), -1.0f, 1.0f);
  g.clips.clear();
  inOverlay_ = true;
  // Iterating a copy keeps the loop valid; additions and removals take effect from the next frame,
  // so a drawer removed now may still run once.
  auto drawers = drawers_;  // a drawer may add or remove drawers
  for (const Drawer& d : drawers) {
    runtime_.Guard(nullptr, "overlay drawing", [&] { d.draw(w, h); });
    // Ends each drawer's work before the next: its waiting triangles are drawn under its own clip,
    // then any clip it left pushed is dropped so it cannot cut the next drawer.
    Flush2D();
    g.clips.clear();
    glDisable(GL_SCISSOR_TEST);
  }
  inOverlay_ = false;
}

// Draws the waiting triangles with the GL state of this moment. Anything that changes the texture
// or the scissor must therefore call it first, or earlier triangles would be drawn with the new
// state.
void Renderer::Flush2D() {
  if (!gpu_ || gpu_->batch.empty()) return;
  gpu_->Stream(gpu_->batch, gpu_->overlayMatrix, gpu_->batchTexture, stats_);
  gpu_->batch.clear();
}

void Renderer::DrawTriangles2D(const std::shared_ptr<Texture>& texture, std::span<const Vertex2D> vertices) {
  if (!gpu_ || !inOverlay_) return;  // headless, or outside a drawer: nothing to draw into
  Gpu& g = *gpu_;
  const std::shared_ptr<Texture>& tex = texture ? texture : Texture::White();
  // Calls with the same texture gather into one draw. A change of texture flushes at once instead
  // of sorting, which keeps the painting order.
  if (g.batchTexture != tex) {
    Flush2D();
    g.batchTexture = tex;
  }
  // Takes whole triangles only: of 7 vertices the first 6 are used and the last is dropped.
  for (size_t i = 0; i + 3 <= vertices.size(); i += 3)
    for (size_t k = i; k < i + 3; ++k) {
      const Vertex2D& v = vertices[k];
      g.batch.push_back(
          {v.position.x, v.position.y, 0.0f, v.uv.x, v.uv.y, v.color.r, v.color.g, v.color.b, v.color.a});
    }
}

void Renderer::DrawQuad2D(const std::shared_ptr<Texture>& texture, const std::array<Vec2, 4>& corners,
                          const std::array<Vec2, 4>& uvs, const Color& color) {
  // The corners must go round the edge in order, as the quad is split along the line from corner 0
  // to corner 2.
  const Vertex2D v[6] = {{corners[0], uvs[0], color}, {corners[1], uvs[1], color},
                         {corners[2], uvs[2], color}, {corners[0], uvs[0], color},
                         {corners[2], uvs[2], color}, {corners[3], uvs[3], color}};
  DrawTriangles2D(texture, v);
}

void Renderer::DrawQuad2D(const std::shared_ptr<Texture>& texture, const Vec2& min, const Vec2& max,
                          const Vec2& uvMin, const Vec2& uvMax, const Color& color) {
  // Goes round from `min`, with y upward: bottom left, bottom right, top right, top left. The uvs
  // follow the same path so that each stays with its corner.
  DrawQuad2D(texture, {Vec2(min.x, min.y), Vec2(max.x, min.y), Vec2(max.x, max.y), Vec2(min.x, max.y)},
             {Vec2(uvMin.x, uvMin.y), Vec2(uvMax.x, uvMin.y), Vec2(uvMax.x, uvMax.y), Vec2(uvMin.x, uvMax.y)},
             color);
}

// Narrows drawing to the rectangle, cut to the one already in force. Inside (0, 0, 100, 100), a
// push of (80, 50, 50, 20) gives (80, 50, 20, 20). Rectangles that do not meet give a size of
// zero, which draws nothing; a negative size would be a GL error.
void Renderer::PushClipRect(int x, int y, int width, int height) {
  if (!gpu_ || !inOverlay_) return;
  // Triangles gathered so far belong to the previous clip and have to be drawn before it changes.
  Flush2D();
  Gpu::Clip c{x, y, std::max(0, width), std::max(0, height)};
  if (!gpu_->clips.empty()) {
    const Gpu::Clip& o = gpu_->clips.back();
    const int x0 = std::max(c.x, o.x), y0 = std::max(c.y, o.y);
    const int x1 = std::min(c.x + c.w, o.x + o.w), y1 = std::min(c.y + c.h, o.y + o.h);
    c = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  }
  gpu_->clips.push_back(c);
  glEnable(GL_SCISSOR_TEST);
  glScissor(c.x, c.y, c.w, c.h);
}

void Renderer::PopClipRect() {
  // A pop without a matching push is ignored.
  if (!gpu_ || !inOverlay_ || gpu_->clips.empty()) return;
  Flush2D();
  gpu_->clips.pop_back();
  if (gpu_->clips.empty()) {
    glDisable(GL_SCISSOR_TEST);
  } else {
    // The parent was stored already cut to its own parents, so it can be set again as it is.
    const Gpu::Clip& c = gpu_->clips.back();
    glScissor(c.x, c.y, c.w, c.h);
  }
}

// ---------------------------------------------------------------- screenshots

bool Renderer::CaptureFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
  if (!HasWindow()) return false;
  // Draws anew because the back buffer's contents are undefined after a swap. The overlay drawers
  // therefore run an extra time, and the statistics become those of this frame, but framesDrawn_
  // does not change.
  DrawFrame();
  width = window_->Width();
  height = window_->Height();
  if (width <= 0 || height <= 0) return false;
  rgba.resize(static_cast<size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  // The rows come bottom first, which callers must allow for; SaveScreenshot flips them while
  // writing.
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the window is opaque
  return true;
}

bool Renderer::SaveScreenshot(const std::string& path) {
  if (!HasWindow()) {
    Log::Error("cannot save screenshot " + path + ": no window (headless run)");
    return false;
  }
  std::vector<uint8_t> pixels;
  int w = 0, h = 0;
  if (!CaptureFrame(pixels, w, h)) {
    Log::Error("cannot save screenshot " + path + ": the window has no size");
    return false;
  }
  stbi_flip_vertically_on_write(1);  // GL rows start at the bottom, PNG rows at the top
  const int ok = stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4);
  // The flip setting is global in stb, so it is put back before the result is checked; other
  // writers of images would otherwise get theirs upside down.
  stbi_flip_vertically_on_write(0);
  if (!ok) {
    Log::Error("cannot write screenshot " + path);
    return false;
  }
  return true;
}

}  // namespace engine
