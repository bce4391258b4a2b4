// Image: the quads of the three image types.
#include "engine/gui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/gui/DrawList.h"
#include "engine/gui/GuiTexture.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/SpriteLibrary.h"

namespace engine {

void Image::SetSprite(const Sprite& sprite) {
  sprite_ = sprite;
  spriteMissing_ = false;
}

void Image::SetSprite(const std::string& path) {
  if (path.empty()) {
    SetSprite(Sprite());
    return;
  }
  sprite_ = GetRuntime().GetService<SpriteLibrary>().Get(path);
  spriteMissing_ = !sprite_;
}

void Image::SetFillAmount(float f) { fillAmount_ = std::clamp(f, 0.0f, 1.0f); }

void Image::SetNativeSize() {
  auto* rt = GetRectTransform();
  if (!rt || !sprite_) return;
  rt->SetAnchorMax(rt->AnchorMin());
  rt->SetSizeDelta(sprite_.Size());
}

GuiRect Image::DrawRect(const GuiRect& rect) const {
  if (!preserveAspect_ || !sprite_ || sprite_.Height() <= 0 || rect.height <= 0) return rect;
  const float spriteAspect = sprite_.Width() / sprite_.Height();
  const float rectAspect = rect.width / rect.height;
  GuiRect r = rect;
  if (spriteAspect > rectAspect) {
    r.height = rect.width / spriteAspect;
    r.y = rect.y + (rect.height - r.height) * 0.5f;
  } else {
    r.width = rect.height * spriteAspect;
    r.x = rect.x + (rect.width - r.width) * 0.5f;
  }
  return r;
}

void Image::Populate(GuiDrawContext& ctx, const GuiRect& rect) {
  if (spriteMissing_) return;
  std::shared_ptr<GuiTexture> texture;
  if (sprite_) {
    texture = sprite_.Texture();
    if (!texture) return;  // a damaged image was reported when it was read
  }
  Color tint = color_;
  tint.a *= ctx.alpha;
  if (tint.a <= 0.0f) return;

  // A quad given by points of the rectangle as fractions (lower-left origin).
  const GuiRect r = type_ == Type::Sliced ? rect : DrawRect(rect);
  auto emit = [&](const std::array<Vec2, 4>& fractions, const std::array<Vec2, 4>& uvFractions) {
    std::array<Vec2, 4> corners, uvs;
    for (int i = 0; i < 4; ++i) {
      corners[i] = ToScreen(ctx, r.Min() + fractions[i] * r.Size());
      uvs[i] = sprite_ ? sprite_.Uv(uvFractions[i]) : Vec2(uvFractions[i].x, 1.0f - uvFractions[i].y);
    }
    ctx.list->AddQuad(texture, corners, uvs, tint, ctx.clip);
  };
  auto box = [](Vec2 lo, Vec2 hi) -> std::array<Vec2, 4> {
    return {Vec2(lo.x, lo.y), Vec2(lo.x, hi.y), Vec2(hi.x, hi.y), Vec2(hi.x, lo.y)};
  };

  if (type_ == Type::Sliced && sprite_ && sprite_.Border() != Vec4(0.0f) && r.width > 0 && r.height > 0) {
    // Border widths in canvas units (one sprite pixel is one unit), shrunk when they do not fit.
    Vec4 b = sprite_.Border();  // left, bottom, right, top
    const float sx = b.x + b.z > r.width ? r.width / (b.x + b.z) : 1.0f;
    const float sy = b.y + b.w > r.height ? r.height / (b.y + b.w) : 1.0f;
    const float xs[4] = {0.0f, b.x * sx / r.width, 1.0f - b.z * sx / r.width, 1.0f};
    const float ys[4] = {0.0f, b.y * sy / r.height, 1.0f - b.w * sy / r.height, 1.0f};
    const Vec2 sz = sprite_.Size();
    const float us[4] = {0.0f, b.x / sz.x, 1.0f - b.z / sz.x, 1.0f};
    const float vs[4] = {0.0f, b.y / sz.y, 1.0f - b.w / sz.y, 1.0f};
    for (int yi = 0; yi < 3; ++yi)
      for (int xi = 0; xi < 3; ++xi) {
        if (xs[xi + 1] <= xs[xi] || ys[yi + 1] <= ys[yi]) continue;
        emit(box({xs[xi], ys[yi]}, {xs[xi + 1], ys[yi + 1]}),
             box({us[xi], vs[yi]}, {us[xi + 1], vs[yi + 1]}));
      }
    return;
  }

  if (type_ != Type::Filled || fillAmount_ >= 1.0f) {
    emit(box({0, 0}, {1, 1}), box({0, 0}, {1, 1}));
    return;
  }
  const float f = fillAmount_;
  if (f <= 0.0f) return;
  if (fillMethod_ == FillMethod::Horizontal) {
    const Vec2 lo = fillOrigin_ == 1 ? Vec2(1.0f - f, 0.0f) : Vec2(0.0f);
    const Vec2 hi = fillOrigin_ == 1 ? Vec2(1.0f) : Vec2(f, 1.0f);
    emit(box(lo, hi), box(lo, hi));
    return;
  }
  if (fillMethod_ == FillMethod::Vertical) {
    const Vec2 lo = fillOrigin_ == 1 ? Vec2(0.0f, 1.0f - f) : Vec2(0.0f);
    const Vec2 hi = fillOrigin_ == 1 ? Vec2(1.0f) : Vec2(1.0f, f);
    emit(box(lo, hi), box(lo, hi));
    return;
  }
  // Radial: a fan from the centre, cut at the rectangle's corners so each piece is a triangle
  // against one side (drawn as a quad with a repeated corner).
  const float start = Math::kPi * 0.5f * static_cast<float>((((fillOrigin_ % 4) + 4) % 4) - 1);
  const float dir = fillClockwise_ ? -1.0f : 1.0f;
  const float sweep = f * 2.0f * Math::kPi;
  const float halfW = 0.5f, halfH = 0.5f;  // in fractions of the rectangle
  auto edgePoint = [&](float a) {
    // Fractions are not square when the rectangle is not; the corners sit at 45 degrees in them.
    const Vec2 d(std::cos(a), std::sin(a));
    const float tx = std::fabs(d.x) > 1e-6f ? halfW / std::fabs(d.x) : 1e9f;
    const float ty = std::fabs(d.y) > 1e-6f ? halfH / std::fabs(d.y) : 1e9f;
    return Vec2(0.5f) + d * std::min(tx, ty);
  };
  std::vector<float> angles{start};
  for (int c = 0; c < 4; ++c) {
    // Corner directions at odd multiples of 45 degrees, as offsets along the sweep.
    const float corner = Math::kPi * 0.25f + c * Math::kPi * 0.5f;
    float offset = dir * (corner - start);
    while (offset <= 0.0f) offset += 2.0f * Math::kPi;
    while (offset > 2.0f * Math::kPi) offset -= 2.0f * Math::kPi;
    if (offset < sweep) angles.push_back(start + dir * offset);
  }
  std::sort(angles.begin() + 1, angles.end(), [&](float a, float b) { return dir * a < dir * b; });
  angles.push_back(start + dir * sweep);
  const Vec2 centre(0.5f);
  for (size_t i = 0; i + 1 < angles.size(); ++i) {
    const Vec2 p1 = edgePoint(angles[i]), p2 = edgePoint(angles[i + 1]);
    const std::array<Vec2, 4> tri{centre, p1, p2, p2};
    emit(tri, tri);
  }
}

}  // namespace engine
