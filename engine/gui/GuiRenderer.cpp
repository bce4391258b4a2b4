// GuiRenderer: the link to the renderer: the screen size, and drawing the canvases in its
// overlay pass. Widget textures are shown to the renderer as views of their own pixels (no copy;
// rows stay top first and the texture coordinates say so), uploaded again when their pixels
// change; a texture that lets its pixels go once drawn (the sprite atlas) keeps only its GPU copy.
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/gui/DrawList.h"
#include "engine/gui/GuiSystem.h"
#include "engine/gui/GuiTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

struct GuiSystem::Overlay {
  Renderer* renderer = nullptr;
  int drawer = 0;
  DrawList list;
  std::vector<Vertex2D> triangles;
  struct Cached {
    std::weak_ptr<GuiTexture> source;
    uint64_t version = 0;
    std::shared_ptr<Texture> texture;
  };
  std::unordered_map<uint64_t, Cached> textures;

  std::shared_ptr<Texture> TextureOf(const std::shared_ptr<GuiTexture>& source) {
    Cached& c = textures[source->Id()];
    if (!c.texture && source->Streams()) {
      // Rows straight from their source to the GPU (the atlas from its file).
      std::weak_ptr<GuiTexture> weak = source;
      c.texture = Texture::Streamed(
          source->Width(), source->Height(),
          source->PixelFormat() == GuiTexture::Format::Alpha ? TextureFormat::Alpha8 : TextureFormat::RGBA8,
          [weak](const Texture::RowSink& sink) {
            const auto t = weak.lock();
            return t && t->StreamRows(sink);
          });
      c.texture->SetMipmapped(false);
      c.source = source;
      c.version = source->Version();
    } else if (!c.texture) {
      std::weak_ptr<GuiTexture> weak = source;
      c.texture = Texture::View(
          source->Width(), source->Height(),
          source->PixelFormat() == GuiTexture::Format::Alpha ? TextureFormat::Alpha8 : TextureFormat::RGBA8,
          [weak]() -> const uint8_t* {
            const auto t = weak.lock();
            return t && t->HasPixels() ? t->Pixels().data() : nullptr;
          },
          true,
          [weak] {
            if (const auto t = weak.lock(); t && t->dropPixelsOnceDrawn) t->ReleasePixels();
          });
      c.texture->SetMipmapped(false);
      c.source = source;
      c.version = source->Version();
    } else if (c.version != source->Version()) {
      c.texture->Changed(source->Width(), source->Height());
      c.version = source->Version();
    }
    return c.texture;
  }
  void Prune() {
    std::erase_if(textures, [](const auto& kv) { return kv.second.source.expired(); });
  }
};

Vec2 GuiSystem::ScreenSize() const {
  Renderer* r = runtime_.FindService<Renderer>();
  if (!r) return screen_;
  if (!r->HasWindow() && screenSet_) {
    // Headless with a size set here: the renderer (perhaps made later) is told, so camera rays agree.
    const auto [w, h] = r->ScreenSize();
    if (w != static_cast<int>(screen_.x) || h != static_cast<int>(screen_.y))
      r->SetHeadlessScreenSize(static_cast<int>(screen_.x), static_cast<int>(screen_.y));
    return screen_;
  }
  const auto [w, h] = r->ScreenSize();
  return {static_cast<float>(w), static_cast<float>(h)};
}

void GuiSystem::SetScreenSize(int width, int height) {
  screen_ = Vec2(static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1)));
  screenSet_ = true;
  if (Renderer* r = runtime_.FindService<Renderer>()) r->SetHeadlessScreenSize(width, height);
}

GuiSystem::~GuiSystem() {
  // The renderer was made before this service (see ConnectRenderer), so it is still there.
  if (overlay_ && overlay_->renderer) overlay_->renderer->RemoveOverlayDrawer(overlay_->drawer);
}

void GuiSystem::ConnectRenderer() {
  overlay_ = std::make_shared<Overlay>();
  overlay_->renderer = &runtime_.GetService<Renderer>();
  overlay_->drawer = overlay_->renderer->AddOverlayDrawer([this](int, int) { DrawOverlay(); });
}

void GuiSystem::DrawOverlay() {
  Overlay& o = *overlay_;
  BuildDrawList(o.list);
  const auto& vertices = o.list.Vertices();
  for (const GuiBatch& batch : o.list.Batches()) {
    std::shared_ptr<Texture> texture = batch.texture ? o.TextureOf(batch.texture) : nullptr;
    o.triangles.clear();
    for (uint32_t q = batch.firstVertex; q + 4 <= batch.firstVertex + batch.vertexCount; q += 4) {
      for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) {
        const GuiVertex& v = vertices[q + k];
        o.triangles.push_back({v.position, v.uv, v.color});
      }
    }
    o.renderer->DrawTriangles2D(texture, o.triangles);
  }
  o.Prune();
}

}  // namespace engine
