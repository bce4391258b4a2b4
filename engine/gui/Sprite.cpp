// Sprite: the handle's reads, and how files name a sprite.
#include "engine/gui/Sprite.h"

#include <nlohmann/json.hpp>

#include "engine/core/LoadContext.h"
#include "engine/core/Runtime.h"
#include "engine/gui/GuiTexture.h"
#include "engine/gui/SpriteAtlas.h"
#include "engine/gui/SpriteLibrary.h"

namespace engine {

namespace {
// Answers a sprite handle's questions from its shared data, and turns a path in a file into a
// sprite through SpriteLibrary. An empty handle is valid to ask: it gives empty strings, zero
// sizes and no texture. The names are returned by reference, so the empty one has to be an object
// that outlives the call.
const std::string kEmpty;
}

const std::string& Sprite::Name() const { return data_ ? data_->name : kEmpty; }
const std::string& Sprite::Path() const { return data_ ? data_->path : kEmpty; }
int Sprite::TextureWidth() const { return data_ && data_->atlas ? data_->atlas->Width() : 0; }
int Sprite::TextureHeight() const { return data_ && data_->atlas ? data_->atlas->Height() : 0; }

std::shared_ptr<GuiTexture> Sprite::Texture() const {
  return data_ && data_->atlas ? data_->atlas->Texture() : nullptr;
}

// For a 128 x 128 rectangle at x 128, y 0 in a 2048 image, fraction (0, 0) gives (0.0625, 0.0625),
// its lower-left corner. Without an atlas the divisor is 1, not 0.
Vec2 Sprite::Uv(Vec2 f) const {
  if (!data_) return f;
  const float w = static_cast<float>(std::max(1, TextureWidth()));
  const float h = static_cast<float>(std::max(1, TextureHeight()));
  const GuiRect& r = data_->rect;
  // The rectangle's top edge is at r.y in the image; fractions grow upward.
  return {(r.x + f.x * r.width) / w, (r.y + (1.0f - f.y) * r.height) / h};
}

void FieldCodec<Sprite, void>::Read(const nlohmann::json& j, Sprite& out, LoadContext& ctx) {
  if (j.is_null()) {
    out = Sprite();
    return;
  }
  if (!j.is_string()) ctx.Fail("expected a sprite path \"Sprites/atlas#name\"");
  const auto path = j.get<std::string>();
  out = path.empty() ? Sprite() : ctx.GetRuntime().GetService<SpriteLibrary>().Get(path);
}

}  // namespace engine
