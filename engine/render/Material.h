// Material: how a surface is drawn: colour (alpha below 1 draws blended), main texture with its
// offset and tiling, lit or unlit, and an optional pattern laid over it in world space.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Texture;

// A pattern drawn over the surface in world space, so it lines up across separate objects and
// needs no texture coordinates: diagonal stripes (a hatched fill that reads without colour) or a
// grid of lines on the edges of square cells centred on multiples of the scale (a tiled floor).
enum class SurfacePattern { None, Stripes, Grid };

class Material {
 public:
  Material() = default;
  explicit Material(const Color& color) : color_(color) {}

  const Color& GetColor() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }
  // Alpha below 1 puts the surface in the blended pass, drawn back to front after opaque ones.
  bool IsTransparent() const { return color_.a < 0.999f; }

  // The main texture: either a texture object or an asset path ("Textures/belt.png") that the
  // renderer loads on first draw (so headless runs never read image files).
  const std::shared_ptr<Texture>& MainTexture() const { return mainTexture_; }
  void SetMainTexture(std::shared_ptr<Texture> texture) { mainTexture_ = std::move(texture); }
  const std::string& MainTexturePath() const { return mainTexturePath_; }
  void SetMainTexturePath(std::string assetPath) { mainTexturePath_ = std::move(assetPath); }

  // Texture coordinates drawn are uv * scale + offset (the texture repeats).
  Vec2 MainTextureOffset() const { return offset_; }
  void SetMainTextureOffset(const Vec2& offset) { offset_ = offset; }
  Vec2 MainTextureScale() const { return scale_; }
  void SetMainTextureScale(const Vec2& scale) { scale_ = scale; }

  // Unlit surfaces show their colour as is (view cones, effects); lit ones take the light.
  bool Unlit() const { return unlit_; }
  void SetUnlit(bool unlit) { unlit_ = unlit; }

  // The pattern's lines take `color` (its alpha says how much of it covers the surface); they are
  // `scale` world units apart and `width` of that wide (0-1).
  SurfacePattern Pattern() const { return pattern_; }
  const Color& PatternColor() const { return patternColor_; }
  float PatternScale() const { return patternScale_; }
  float PatternWidth() const { return patternWidth_; }
  void SetPattern(SurfacePattern pattern, const Color& color, float scale, float width) {
    pattern_ = pattern;
    patternColor_ = color;
    patternScale_ = scale > 1e-4f ? scale : 1e-4f;
    patternWidth_ = width < 0.0f ? 0.0f : (width > 1.0f ? 1.0f : width);
  }
  void ClearPattern() { pattern_ = SurfacePattern::None; }

 private:
  Color color_{1, 1, 1, 1};
  std::shared_ptr<Texture> mainTexture_;
  std::string mainTexturePath_;
  Vec2 offset_{0, 0};
  Vec2 scale_{1, 1};
  bool unlit_ = false;
  SurfacePattern pattern_ = SurfacePattern::None;
  Color patternColor_{0, 0, 0, 1};
  float patternScale_ = 1.0f;
  float patternWidth_ = 0.5f;
};

}  // namespace engine
