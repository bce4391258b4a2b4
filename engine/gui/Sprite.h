// Sprite: a named picture, a rectangle of an atlas image, with the border that 9-slicing keeps.
//
// Files name a sprite of the game's atlas by its path under Sprites/ ("Sprites/UI/Coin"), a sprite
// of another atlas as "<atlas path>#<name>" ("Sprites/Extra#Badge", the atlas being
// Sprites/Extra.json beside its PNG), or a whole image ("Sprites/logo.png").
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/Math.h"
#include "engine/gui/GuiRect.h"

namespace engine {

class GuiTexture;
class LoadContext;
class SpriteAtlas;

struct SpriteData {
  std::shared_ptr<SpriteAtlas> atlas;
  std::string name;
  std::string path;
  GuiRect rect;       // pixels of the atlas image, origin at its top-left corner
  Vec4 border{0.0f};  // left, bottom, right, top, in pixels
};

// A cheap handle; an empty sprite draws nothing.
class Sprite {
 public:
  Sprite() = default;
  explicit Sprite(std::shared_ptr<const SpriteData> data) : data_(std::move(data)) {}

  bool Valid() const { return data_ != nullptr; }
  explicit operator bool() const { return Valid(); }
  const std::string& Name() const;
  // The path it was loaded by ("" for an empty sprite).
  const std::string& Path() const;
  // The picture's size in pixels (its rectangle of the atlas).
  float Width() const { return data_ ? data_->rect.width : 0.0f; }
  float Height() const { return data_ ? data_->rect.height : 0.0f; }
  Vec2 Size() const { return {Width(), Height()}; }
  Vec4 Border() const { return data_ ? data_->border : Vec4(0.0f); }
  GuiRect TextureRect() const { return data_ ? data_->rect : GuiRect{}; }
  // Size of the whole atlas image.
  int TextureWidth() const;
  int TextureHeight() const;
  // The decoded atlas image; nullptr when it cannot be read (said once in the log).
  std::shared_ptr<GuiTexture> Texture() const;
  // Texture coordinates (image space, origin top-left) of a point given as fractions of the
  // sprite's rectangle measured from its lower-left corner.
  Vec2 Uv(Vec2 fraction) const;

  friend bool operator==(const Sprite& a, const Sprite& b) { return a.data_ == b.data_; }

 private:
  std::shared_ptr<const SpriteData> data_;
};

// Lets scene and template files name sprites (null or "" is an empty sprite).
template <class T, class Enable>
struct FieldCodec;
template <>
struct FieldCodec<Sprite, void> {
  static void Read(const nlohmann::json& j, Sprite& out, LoadContext& ctx);
};

}  // namespace engine
