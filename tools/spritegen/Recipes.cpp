// Recipes: the drawings. Coordinates are pixels of each sprite, y down.
//
// Sections: palette · pets · trails · islands · pickups and rewards · buttons and panels · icons.
#include "Recipes.h"

#include <cmath>
#include <string>

namespace spritegen {

namespace {

// Draws the sprites as layers of distance-function shapes, painted back to front on a Raster, so
// the order of the calls within a picture decides what hides what. Small helpers build shapes,
// picture functions colour them, and AllRecipes ties each picture to a name, a size and a border.
// It draws nothing itself: each recipe carries a callback that paints when it is called with a
// Raster. Most pictures use fixed pixel coordinates, so a size in AllRecipes and the numbers in
// its drawing function must change together.
constexpr float kPi = 3.14159265358979f;
const Color kWhite = Hex(0xFFFFFF);
const Color kInk = Hex(0x2B2B3A);

// With y down, growing angles turn clockwise on screen: 42 from (64, 64) at 90 degrees is (64,
// 106), straight below. With a zero centre it gives a plain offset, as Leaf and the joystick
// arrows use it.
Vec2 Polar(Vec2 c, float r, float degrees) {
  const float a = degrees * kPi / 180.0f;
  return c + r * Vec2(std::cos(a), std::sin(a));
}

// A shape drawn white with a soft shadow below it: icons are tinted or sit on coloured buttons.
void WhiteIcon(Raster& r, const Shape& s) {
  // The shadow goes first, so the white covers it and just its rim shows.
  r.Shadow(s, {0, 4}, 4.0f, 0.35f);
  r.Fill(s, kWhite);
}

// Two circles for the lobes and a triangle for the point. At size 92, k is 46: the lobes have
// radius 25.3 and sit 23 either side of the middle, so they overlap there, and the triangle's tip
// lies 48.3 below c.
Shape Heart(Vec2 c, float size) {
  const float k = size / 2.0f;
  return Union(
      Union(Circle(c + Vec2(-k * 0.5f, -k * 0.2f), k * 0.55f),
            Circle(c + Vec2(k * 0.5f, -k * 0.2f), k * 0.55f)),
      Grow(Polygon({c + Vec2(-k * 0.98f, 0.0f), c + Vec2(k * 0.98f, 0.0f), c + Vec2(0.0f, k * 1.05f)}),
           1.0f));
}

Shape Leaf(Vec2 c, float length, float degrees) {
  // The lens where two circles overlap, turned.
  const Vec2 axis = Polar(Vec2(0), 1.0f, degrees);
  // The axis turned by a quarter; the circle centres are moved apart along it.
  const Vec2 side(-axis.y, axis.x);
  const float r = length * 0.75f;
  // Chosen so that the circles cross half a length from c, which puts the tips `length` apart. For
  // length 72 the radius is 54 and the offset sqrt(2916 - 1296), about 40.2, leaving a leaf some
  // 27.5 wide. A larger radius factor makes it thinner.
  const float off = std::sqrt(std::max(0.0f, r * r - length * length * 0.25f));
  return Intersect(Circle(c + side * off, r), Circle(c - side * off, r));
}

// ---------------------------------------------------------------- palette

}  // namespace

// The position in this list becomes the number in the sprite's name when AllRecipes gets it, so
// inserting or reordering rows changes which cat a name shows; new looks belong at the end.
// PetFace compares the pattern text exactly, and a word it does not know is drawn like plain.
std::vector<PetLook> DefaultPetLooks() {
  return {
      {0xF4A340, 0xC96A1B, "stripes"},  // 0 ginger tabby
      {0xA8AFB8, 0x6E7680, "stripes"},  // 1 grey tabby
      {0x3A3A44, 0x1F1F27, "plain"},    // 2 black
      {0xF5F3EE, 0xF2B98A, "patches"},  // 3 white with cream patches
      {0xF7F1E6, 0xE08A3C, "patches"},  // 4 calico
      {0xF1E2C6, 0x6B4A3A, "socks"},    // 5 pointed (dark ears and socks)
      {0x2F3038, 0xF4F4F4, "socks"},    // 6 tuxedo
      {0xF7C98A, 0xE59A4A, "stripes"},  // 7 cream tabby
      {0x7F93A8, 0x5C6E82, "plain"},    // 8 blue
      {0xA57B52, 0x6B4A2E, "stripes"},  // 9 brown tabby
      {0xF7A8C8, 0xE2709E, "patches"},  // 10 pink
      {0x9FE3C8, 0x4FB894, "stripes"},  // 11 mint
      {0x8FC8F4, 0x4C8FD0, "patches"},  // 12 sky
      {0xC7A8F0, 0x8E64CF, "socks"},    // 13 lavender
      {0xF8E27A, 0xE0A93A, "stripes"},  // 14 lemon
      {0xFF8C7A, 0xD95A4A, "patches"},  // 15 coral
      {0x44558A, 0x2C3966, "socks"},    // 16 navy
      {0x6FAF6A, 0x3F7D3E, "stripes"},  // 17 forest
      {0xFFC8A8, 0xF0926A, "plain"},    // 18 peach
      {0x7A5038, 0xC89A70, "patches"},  // 19 cocoa
      {0xD3D8DE, 0x8E98A4, "socks"},    // 20 silver
      {0xF2C94C, 0xB98A1E, "stripes"},  // 21 gold
      {0xD94A5A, 0x8E2232, "socks"},    // 22 cherry
      {0x4DB6B0, 0x23807A, "patches"},  // 23 teal
      {0xFFFFFF, 0xBFD8F0, "plain"},    // 24 snow
      {0x4A3A3A, 0xFF8A3A, "stripes"},  // 25 ember
      {0xF7E0F0, 0x9AD0F5, "patches"},  // 26 candy
      {0x2A2F5A, 0xF2D45C, "stripes"},  // 27 midnight with gold stripes
  };
}

namespace {

// ---------------------------------------------------------------- pets

void PetFace(Raster& r, const PetLook& look) {
  // Paints a 256 x 256 face: shadow, base colour, pattern, then the features that must stay
  // visible over the pattern, and the outline last.
  const Color base = Hex(look.base), accent = Hex(look.accent);
  const std::string& pattern = look.pattern;
  const Vec2 c(128, 148);
  const Shape head = Ellipse(c, {98, 84});
  // The two ears mirror each other about x = 128, so matching x values add up to 256 (52 and 204,
  // 62 and 194). Change them in pairs.
  const Shape earL = Grow(Polygon({{52, 104}, {62, 30}, {108, 76}}), 8);
  const Shape earR = Grow(Polygon({{204, 104}, {194, 30}, {148, 76}}), 8);
  // Joined into one shape so that the shadow and the outline run round the whole face, with no
  // line where the ears meet the head.
  const Shape face = Union(head, Union(earL, earR));

  r.Shadow(face, {0, 6}, 8.0f, 0.25f);
  r.Fill(face, base);
  if (pattern == "stripes") {
    // Three stripes on the forehead and two on each cheek. Their round ends reach past the head,
    // as at x = 30, where the head begins, so the intersection with the head trims them.
    Shape stripes = Capsule({128, 66}, {128, 98}, 7);
    stripes = Union(stripes, Capsule({100, 72}, {106, 100}, 6));
    stripes = Union(stripes, Capsule({156, 72}, {150, 100}, 6));
    stripes = Union(stripes, Capsule({30, 150}, {64, 146}, 6));
    stripes = Union(stripes, Capsule({30, 168}, {62, 162}, 6));
    stripes = Union(stripes, Capsule({226, 150}, {192, 146}, 6));
    stripes = Union(stripes, Capsule({226, 168}, {194, 162}, 6));
    r.Fill(Intersect(stripes, head), accent);
  } else if (pattern == "patches") {
    // The left ear is covered whole while the right keeps the base colour; the second patch, low
    // on the right cheek, is cut off at the head's edge.
    r.Fill(Intersect(Union(Circle({86, 118}, 46), earL), face), accent);
    r.Fill(Intersect(Circle({196, 196}, 34), head), accent);
  } else if (pattern == "socks") {
    // Coloured ears and a mask around the eyes, as on pointed cats.
    r.Fill(Union(earL, earR), accent);
    // The mask reaches down to y = 190 and the muzzle starts at 162, so the muzzle has to be
    // painted later to stay light.
    r.Fill(Intersect(Ellipse({128, 150}, {74, 40}), head), Mix(base, accent, 0.55f));
  }
  // Inner ears.
  const Color innerEar = Mix(Hex(0xF4A6B8), accent, pattern == "socks" ? 0.5f : 0.15f);
  r.Fill(Grow(Polygon({{66, 92}, {70, 48}, {98, 78}}), 3), innerEar);
  r.Fill(Grow(Polygon({{190, 92}, {186, 48}, {158, 78}}), 3), innerEar);
  // Muzzle, eyes, nose, mouth, whiskers.
  const Color muzzle = Mix(base, kWhite, 0.55f);
  r.Fill(Union(Ellipse({108, 186}, {30, 24}), Ellipse({148, 186}, {30, 24})), muzzle);
  const Color eye = Hex(0x23232E);
  // The highlights are shifted the same way in both eyes, not mirrored, so the light seems to come
  // from one side.
  for (float x : {92.0f, 164.0f}) {
    r.Fill(Ellipse({x, 140}, {15, 19}), eye);
    r.Fill(Circle({x + 5, 132}, 5.5f), kWhite);
    r.Fill(Circle({x - 5, 148}, 2.5f), Color(1, 1, 1, 0.8f));
  }
  r.Fill(Grow(Polygon({{116, 166}, {140, 166}, {128, 180}}), 3), Hex(0xE86A8A));
  const Color mouth = Color(Shade(base, 0.35f).r, Shade(base, 0.35f).g, Shade(base, 0.35f).b, 1.0f);
  r.Fill(Capsule({128, 180}, {128, 190}, 2.5f), mouth);
  // From 15 to 165 degrees is the lower half of a circle, so each arc hangs like a smile. The two
  // meet near x = 128, just where the line down from the nose ends.
  r.Fill(Arc({117, 188}, 11, 5, 15, 165), mouth);
  r.Fill(Arc({139, 188}, 11, 5, 15, 165), mouth);
  const Color whisker(kInk.r, kInk.g, kInk.b, 0.55f);
  // One pair of whiskers for each side, mirrored by the sign: the upper one runs from x = 84 to 24
  // on the left and from 172 to 232 on the right, past the head's edge.
  for (int side : {-1, 1}) {
    const float sx = static_cast<float>(side);
    r.Fill(Capsule({128 + sx * 44, 180}, {128 + sx * 104, 170}, 1.6f), whisker);
    r.Fill(Capsule({128 + sx * 44, 188}, {128 + sx * 106, 192}, 1.6f), whisker);
  }
  // Half of the 5 pixels falls inside the edge, where it covers the ends of the pattern.
  r.Outline(face, Shade(base, 0.5f), 5.0f);
}

// ---------------------------------------------------------------- trails

void TrailIcon(Raster& r, int id) {
  // Each case fills a 192 x 192 picture with its own fixed layout. An id outside 0 to 6 draws the
  // snowflakes.
  switch (id) {
    case 0: {  // sparkles
      const Color gold = Hex(0xFFE066), edge = Hex(0xF0A020);
      const struct {
        Vec2 c;
        float s;
      } stars[] = {{{76, 104}, 52}, {{136, 60}, 30}, {{142, 140}, 22}};
      for (const auto& s : stars) {
        // Each star gets its shadow, fill and outline before the next begins, so later ones lie on
        // top. The inner radius of 0.3 makes thin points: 52 outside, 15.6 inside.
        const Shape star = Star(s.c, s.s, s.s * 0.3f, 4);
        r.Shadow(star, {0, 4}, 4, 0.25f);
        r.Fill(star, gold);
        r.Outline(star, edge, 3);
      }
      break;
    }
    case 1: {  // hearts
      const Color pink = Hex(0xFF6F9F), edge = Hex(0xC83A6A);
      const struct {
        Vec2 c;
        float s;
      } hearts[] = {{{80, 100}, 92}, {{142, 62}, 52}, {{146, 140}, 40}};
      for (const auto& h : hearts) {
        const Shape heart = Heart(h.c, h.s);
        r.Shadow(heart, {0, 4}, 4, 0.25f);
        r.Fill(heart, pink);
        r.Outline(heart, edge, 3);
      }
      break;
    }
    case 2: {  // bubbles
      const struct {
        Vec2 c;
        float rad;
      } bubbles[] = {{{82, 106}, 48}, {{140, 58}, 28}, {{146, 138}, 22}, {{40, 50}, 14}};
      for (const auto& b : bubbles) {
        // The fill is translucent, so a shadow painted first would show through it; bubbles have
        // none. The highlight scales with the radius, up and to the left: for 48 it sits 16.8
        // across and 19.2 up.
        r.Fill(Circle(b.c, b.rad), Color(0.55f, 0.85f, 1.0f, 0.35f));
        r.Outline(Circle(b.c, b.rad), Hex(0x3FA9E8), 4);
        r.Fill(Ellipse(b.c + Vec2(-b.rad * 0.35f, -b.rad * 0.4f), {b.rad * 0.28f, b.rad * 0.18f}),
               Color(1, 1, 1, 0.85f));
      }
      break;
    }
    case 3: {  // leaves
      const struct {
        Vec2 c;
        float len, deg;
      } leaves[] = {{{86, 100}, 110, -45}, {{140, 62}, 62, 20}, {{144, 140}, 56, 70}};
      for (const auto& l : leaves) {
        const Shape leaf = Leaf(l.c, l.len, l.deg);
        r.Shadow(leaf, {0, 4}, 4, 0.25f);
        r.Fill(leaf, Hex(0x6CCB5F));
        r.Outline(leaf, Hex(0x3B8C35), 3);
        // The vein covers 80% of the leaf: for length 110 it runs 44 each way from the centre,
        // while the tips are 55 away.
        const Vec2 axis = Polar(Vec2(0), l.len * 0.4f, l.deg);
        r.Fill(Capsule(l.c - axis, l.c + axis, 2), Hex(0x3B8C35));
      }
      break;
    }
    case 4: {  // flame
      const Shape outer = Union(Circle({96, 122}, 48), Grow(Polygon({{52, 112}, {140, 112}, {110, 20}}), 2));
      const Shape inner = Union(Circle({98, 136}, 28), Polygon({{72, 132}, {124, 132}, {106, 70}}));
      r.Shadow(outer, {0, 4}, 4, 0.25f);
      // The rows match the flame's height, from the tip at y = 20 to the circle's bottom at 122 +
      // 48 = 170. Moving either shape means moving these.
      r.FillGradient(outer, Hex(0xFFB03A), Hex(0xFF5A2A), 20, 170);
      r.Fill(inner, Hex(0xFFE27A));
      r.Outline(outer, Hex(0xD0441C), 3);
      break;
    }
    case 5: {  // rainbow
      const uint32_t bands[] = {0xFF5A5A, 0xFFA03A, 0xFFE066, 0x6CCB5F, 0x4DA6FF, 0xA77BFF};
      // From 180 to 360 degrees is the upper half. Radii go 80, 69, 58 and so on to 25; a
      // thickness of 11.5 against a step of 11 makes neighbouring bands overlap, so no gap shows
      // between them.
      for (int i = 0; i < 6; ++i) r.Fill(Arc({96, 140}, 80.0f - i * 11.0f, 11.5f, 180, 360), Hex(bands[i]));
      // Clouds over the feet of the outer bands, mirrored about x = 96; they must follow the bands
      // to hide their round ends.
      r.Fill(Union(Circle({26, 146}, 18), Circle({46, 150}, 14)), kWhite);
      r.Fill(Union(Circle({166, 146}, 18), Circle({146, 150}, 14)), kWhite);
      break;
    }
    case 6: {  // music notes
      const Color ink = Hex(0x7A5AF0);
      const Shape eighth = Union(Ellipse({62, 138}, {20, 15}), Capsule({80, 134}, {80, 48}, 5));
      const Shape flag = Grow(Polygon({{80, 48}, {112, 66}, {108, 80}, {80, 64}}), 2);
      const Shape pair = Union(Union(Ellipse({126, 112}, {16, 12}), Ellipse({164, 100}, {16, 12})),
                               Union(Capsule({140, 108}, {140, 40}, 4), Capsule({178, 96}, {178, 28}, 4)));
      const Shape beam = Grow(Polygon({{140, 40}, {178, 28}, {178, 42}, {140, 54}}), 1);
      // Joined before painting, so the shadow lies behind the notes as one shape and no note casts
      // one on another.
      const Shape notes = Union(Union(eighth, flag), Union(pair, beam));
      r.Shadow(notes, {0, 4}, 4, 0.25f);
      r.Fill(notes, ink);
      break;
    }
    default: {  // snowflakes
      const Color ice = Hex(0xBFE6FF), edge = Hex(0x4C8FD0);
      const struct {
        Vec2 c;
        float s;
      } flakes[] = {{{80, 104}, 60}, {{148, 52}, 30}, {{150, 146}, 26}};
      for (const auto& f : flakes) {
        Shape flake = Circle(f.c, f.s * 0.16f);
        for (int i = 0; i < 6; ++i) {
          const float deg = i * 60.0f;
          // Side branches leave each arm at 60% of its length, 45 degrees to either side. At size
          // 60 the arm is 60 long and its branches start at 36 and are 18 long.
          const Vec2 tip = Polar(f.c, f.s, deg), mid = Polar(f.c, f.s * 0.6f, deg);
          flake = Union(flake, Capsule(f.c, tip, f.s * 0.08f));
          flake = Union(flake, Capsule(mid, Polar(mid, f.s * 0.3f, deg - 45), f.s * 0.06f));
          flake = Union(flake, Capsule(mid, Polar(mid, f.s * 0.3f, deg + 45), f.s * 0.06f));
        }
        r.Shadow(flake, {0, 3}, 3, 0.25f);
        r.Fill(flake, ice);
        r.Outline(flake, edge, 2.5f);
      }
      break;
    }
  }
}

// ---------------------------------------------------------------- islands

struct IslandLook {
  // The rows of the table in IslandPicture fill these fields by position, so a new field must be
  // added at the same place in each row.
  uint32_t skyTop, skyBottom, sea, sand, ground;
  int feature;  // 0 palm, 1 pines, 2 snowy peak, 3 cactus, 4 lollipops, 5 volcano
};

void IslandPicture(Raster& r, int id) {
  static const IslandLook looks[kIslandCount] = {
      {0x7FD3FF, 0xD8F3FF, 0x3FA9E8, 0xF6DFA0, 0x6CCB5F, 0},
      {0x9BD8F0, 0xE6F6EA, 0x3C9AC8, 0xE8D6A8, 0x3F9A4A, 1},
      {0xB8D4F4, 0xF2F6FF, 0x5C8FC0, 0xE6ECF4, 0xFFFFFF, 2},
      {0xFFC98A, 0xFFF0D0, 0x45A8C8, 0xF2C878, 0xE0A85A, 3},
      {0xF8B8E0, 0xFFF0FA, 0x8FD0F5, 0xFFE6F2, 0xFF9AD0, 4},
      {0xF49A7A, 0xFFE0C8, 0x3C7FA8, 0x8A7468, 0x5A4A48, 5},
  };
  // Ids wrap round at the count. The table takes its size from kIslandCount: raising the count
  // without adding a row leaves a zeroed one, a black island with a palm.
  const IslandLook& l = looks[id % kIslandCount];
  const float w = static_cast<float>(r.Width()), h = static_cast<float>(r.Height());
  // Set in by 4 pixels, so the 6-pixel outline, which reaches 3 beyond the edge, stays on the
  // canvas.
  const Shape frame = RoundedBox({w / 2, h / 2}, {w / 2 - 4, h / 2 - 4}, 28);
  r.FillGradient(frame, Hex(l.skyTop), Hex(l.skyBottom), 0, h * 0.6f);
  // The box is wider than the picture and goes past its bottom, so the rounded frame alone shapes
  // the sea's sides and lower corners. Its top is at 0.62 of the height, just under the end of the
  // sky's gradient.
  r.Fill(Intersect(frame, RoundedBox({w / 2, h * 0.82f}, {w, h * 0.2f}, 0)), Hex(l.sea));
  r.Fill(Intersect(frame, Capsule({30, h * 0.72f}, {w - 30, h * 0.72f}, 2)), Color(1, 1, 1, 0.6f));
  // The island scales with the canvas, but the features below use fixed offsets made for 384 x
  // 256. There, `top` is at y = 166.4 and the volcano's smoke rises to 14.4, so a lower canvas
  // would cut it off.
  const Vec2 isle(w * 0.5f, h * 0.7f);
  // The sand is larger than the ground and 8 pixels lower, so it shows as a beach, widest in
  // front.
  r.Fill(Ellipse(isle + Vec2(0, 8), {w * 0.36f, h * 0.12f}), Hex(l.sand));
  r.Fill(Ellipse(isle, {w * 0.28f, h * 0.09f}), Hex(l.ground));
  const Vec2 top = isle - Vec2(0, h * 0.05f);
  switch (l.feature) {
    case 0: {  // a palm tree
      r.Fill(Capsule(top, top + Vec2(14, -96), 7), Hex(0x9A6A3A));
      // Each leaf is 72 long with its centre 34 from the crown, so its inner tip passes the crown
      // by 2 pixels and the fronds join there. The upright one comes last and lies on top.
      for (float deg : {-160.0f, -120.0f, -60.0f, -20.0f, -90.0f})
        r.Fill(Leaf(Polar(top + Vec2(14, -96), 34, deg), 72, deg), Hex(0x3FAF4A));
      r.Fill(Circle(top + Vec2(8, -90), 7), Hex(0x7A4A2A));
      break;
    }
    case 1:  // pines
      for (float dx : {-60.0f, -10.0f, 44.0f}) {
        const Vec2 b = top + Vec2(dx, 0);
        r.Fill(RoundedBox(b + Vec2(0, -8), {5, 10}, 2), Hex(0x7A4A2A));
        r.Fill(Polygon({b + Vec2(-30, -14), b + Vec2(30, -14), b + Vec2(0, -96)}), Hex(0x2F7D3E));
      }
      break;
    case 2:  // a snowy peak
      r.Fill(Polygon({top + Vec2(-90, 6), top + Vec2(90, 6), top + Vec2(0, -120)}), Hex(0x8FA4C0));
      // The cap's sides follow the mountain's: that is 90 wide on each side 126 below the peak, so
      // 42 below it is 30, the cap's half width. Change both triangles together.
      r.Fill(Polygon({top + Vec2(-30, -78), top + Vec2(30, -78), top + Vec2(0, -120)}), kWhite);
      break;
    case 3:  // cacti
      for (float dx : {-40.0f, 40.0f}) {
        const Vec2 b = top + Vec2(dx, 0);
        const Shape cactus = Union(Capsule(b, b + Vec2(0, -70), 12),
                                   Union(Capsule(b + Vec2(0, -30), b + Vec2(-24, -46), 7),
                                         Capsule(b + Vec2(-24, -46), b + Vec2(-24, -62), 7)));
        r.Fill(cactus, Hex(0x4FA860));
      }
      break;
    case 4:  // lollipops
      for (float dx : {-50.0f, 0.0f, 50.0f}) {
        const Vec2 b = top + Vec2(dx, 0);
        r.Fill(Capsule(b, b + Vec2(0, -60), 3), kWhite);
        // The sign of dx picks the colour: pink on the left, yellow in the middle, blue on the
        // right. The disc is painted after the stick and hides its upper end.
        r.Fill(Circle(b + Vec2(0, -72), 20), Hex(dx < 0 ? 0xFF6F9F : dx > 0 ? 0x8FD0F5 : 0xFFE066));
        r.Fill(Arc(b + Vec2(0, -72), 10, 5, 0, 300), kWhite);
      }
      break;
    default:  // a volcano
      r.Fill(Polygon({top + Vec2(-96, 6), top + Vec2(96, 6), top + Vec2(24, -96), top + Vec2(-24, -96)}),
             Hex(0x6A5650));
      // The lava's upper corners are the crater's rim corners, so the two polygons must be moved
      // together.
      r.Fill(Polygon({top + Vec2(-24, -96), top + Vec2(24, -96), top + Vec2(10, -70), top + Vec2(-12, -76)}),
             Hex(0xFF6A2A));
      r.Fill(Union(Circle(top + Vec2(-10, -118), 16), Circle(top + Vec2(14, -132), 20)),
             Color(0.9f, 0.9f, 0.9f, 0.8f));
      break;
  }
  // Drawn last, so it covers the edges of the sky and sea along the frame.
  r.Outline(frame, Color(1, 1, 1, 0.9f), 6);
}

// ---------------------------------------------------------------- pickups and rewards

void CoinPicture(Raster& r) {
  // Discs laid one on another leave a rim between radius 46 and 56. The glint, at radius 50 from
  // 200 to 250 degrees, sits in that rim at the upper left.
  const Vec2 c(64, 64);
  r.Shadow(Circle(c, 56), {0, 4}, 4, 0.3f);
  r.Fill(Circle(c, 56), Hex(0xE8A93A));
  r.Fill(Circle(c, 46), Hex(0xF6C343));
  r.Outline(Circle(c, 38), Hex(0xE8A93A), 4);
  r.Fill(Star(c, 24, 10, 5), Hex(0xFFE27A));
  r.Fill(Arc(c, 50, 5, 200, 250), Color(1, 1, 1, 0.7f));
  r.Outline(Circle(c, 56), Hex(0xB07A1A), 4);
}

void KeyPicture(Raster& r) {
  // The teeth begin at y = 68 and 69, above the shaft's lower edge at 72, so they join it without
  // a gap.
  const Shape key = Union(Ring({38, 64}, 22, 14),
                          Union(Capsule({58, 64}, {112, 64}, 8),
                                Union(RoundedBox({100, 80}, {5, 12}, 2), RoundedBox({84, 78}, {5, 9}, 2))));
  r.Shadow(key, {0, 4}, 4, 0.3f);
  r.Fill(key, Hex(0xF6C343));
  r.Fill(Capsule({62, 60}, {106, 60}, 2.5f), Hex(0xFFE27A));
  r.Outline(key, Hex(0xB07A1A), 4);
}

void ChestPicture(Raster& r, bool open) {
  const Color wood = Hex(0x9A5B2E), dark = Hex(0x6A3A1A), gold = Hex(0xF6C343), edge = Hex(0x4A2810);
  // The body is the same for both states and is painted after the lid and the coins. It reaches up
  // to y = 82, so it hides the lower part of the coins when open and the lid's lower edge, at 104,
  // when closed.
  const Shape body = RoundedBox({96, 128}, {76, 46}, 10);
  if (open) {
    const Shape lid = RoundedBox({96, 52}, {80, 20}, 12);
    // The wide soft edge turns the disc into a glow; it is painted first to stay behind the chest.
    r.Fill(Circle({96, 86}, 70), Color(1.0f, 0.9f, 0.5f, 0.35f), 40.0f);  // glow
    r.Shadow(Union(body, lid), {0, 5}, 5, 0.3f);
    r.Fill(lid, Shade(wood, 0.85f));
    r.Fill(RoundedBox({96, 52}, {80, 5}, 2), gold);
    r.Outline(lid, edge, 4);
    r.Fill(RoundedBox({96, 88}, {70, 10}, 4), Hex(0x3A2010));  // the dark inside
    for (Vec2 p : {Vec2(66, 84), Vec2(96, 78), Vec2(126, 84), Vec2(82, 74), Vec2(112, 72)}) {
      r.Fill(Circle(p, 13), Hex(0xE8A93A));
      r.Fill(Circle(p, 9), Hex(0xF6C343));
    }
  } else {
    const Shape lid = RoundedBox({96, 78}, {80, 26}, 14);
    r.Shadow(Union(body, lid), {0, 5}, 5, 0.3f);
    r.Fill(lid, Shade(wood, 0.85f));
    r.Outline(lid, edge, 4);
  }
  r.Fill(body, wood);
  for (float x : {40.0f, 152.0f}) r.Fill(RoundedBox({x, 128}, {8, 46}, 2), gold);
  r.Fill(RoundedBox({96, 104}, {76, 5}, 2), dark);
  r.Fill(RoundedBox({96, 110}, {14, 16}, 4), gold);
  r.Fill(Circle({96, 108}, 4), edge);
  r.Outline(body, edge, 4);
}

void StarPicture(Raster& r, bool on) {
  // On and off use the same shapes and differ just in colour, so swapping one for the other does
  // not shift the picture. The centre is below the middle because the star reaches 58 up but only
  // about 47 down.
  const Shape star = Star({64, 68}, 58, 26, 5);
  r.Shadow(star, {0, 4}, 4, 0.3f);
  r.Fill(star, on ? Hex(0xFFCC33) : Hex(0xB8BEC8));
  r.Fill(Star({64, 68}, 36, 16, 5), on ? Hex(0xFFE27A) : Hex(0xCDD2DA));
  r.Outline(star, on ? Hex(0xD08A10) : Hex(0x7E8694), 5);
}

// ---------------------------------------------------------------- buttons and panels

const struct {
  // Each row gives two sprites, UI/ButtonRound and UI/Button with the name added, so renaming a
  // row renames both.
  const char* name;
  uint32_t colour;
} kButtonColours[] = {{"Green", 0x5CC85A},  {"Yellow", 0xFFC93C}, {"Blue", 0x4DA6FF}, {"Red", 0xFF5A5A},
                      {"Purple", 0xA77BFF}, {"Grey", 0xAEB6C2},   {"White", 0xFFFFFF}};

void RoundButton(Raster& r, Color colour) {
  const Vec2 c(80, 76);
  r.Shadow(Circle(c, 70), {0, 6}, 4, 0.3f);
  // The same disc 6 pixels lower and darker; the face covers all but a crescent at the bottom,
  // which gives the button its thickness.
  r.Fill(Circle(c + Vec2(0, 6), 70), Shade(colour, 0.7f));
  r.Fill(Circle(c, 70), colour);
  r.Fill(Ellipse(c + Vec2(0, -34), {44, 20}), Color(1, 1, 1, 0.3f));
  r.Outline(Circle(c, 70), Shade(colour, 0.6f), 3);
}

// 160 x 160, corners of radius 52, a darker band under the face; borders 60 all round.
void PillButton(Raster& r, Color colour) {
  // The face starts at x = 6 and its corners end at 6 + 52 = 58, within the 60-pixel border that
  // AllRecipes records. A larger radius would need a larger border.
  const Shape face = RoundedBox({80, 74}, {74, 66}, 52);
  const Shape under = RoundedBox({80, 82}, {74, 66}, 52);
  r.Fill(under, Shade(colour, 0.7f));
  r.Fill(face, colour);
  r.Fill(RoundedBox({80, 40}, {56, 18}, 18), Color(1, 1, 1, 0.25f));
  // Outlining the union draws one line round the whole button, and none where the face meets the
  // band.
  r.Outline(Union(face, under), Shade(colour, 0.6f), 3);
}

void Panel(Raster& r, Color fill, Color edge, float edgeWidth) {
  const Shape s = RoundedBox({80, 80}, {76, 76}, 48);
  r.Fill(s, fill);
  // An outline is centred on its edge, so the shape is first shrunk by half the width: at width 8
  // the line covers the outermost 8 pixels of the fill and adds nothing outside it. Width 0 leaves
  // the fill plain, as for PanelWhite.
  if (edgeWidth > 0) r.Outline(Grow(s, -edgeWidth * 0.5f), edge, edgeWidth);
}

// ---------------------------------------------------------------- icons (128 x 128, white)

Shape Speaker() {
  // Ends at about x = 68, which leaves the right side free for the sound waves or the cross that
  // the two sound icons add.
  return Union(RoundedBox({34, 64}, {12, 16}, 3),
               Grow(Polygon({{40, 50}, {66, 28}, {66, 100}, {40, 78}}), 2));
}

Shape Gear() {
  const Vec2 c(64, 64);
  Shape s = Circle(c, 36);
  for (int i = 0; i < 8; ++i) {
    const float deg = i * 45.0f;
    // Each tooth is turned by its own angle, so its 11 lies along the spoke: it spans 31 to 53
    // from the centre and sinks 5 into the disc of radius 36.
    s = Union(s, RoundedBox(Polar(c, 42, deg), {11, 10}, 3, deg));
  }
  // The hole is cut after the teeth are joined, so nothing added before can fill it.
  return Subtract(s, Circle(c, 15));
}

Shape House() {
  Shape roof = Grow(Polygon({{64, 18}, {112, 60}, {16, 60}}), 5);
  Shape chimney = RoundedBox({92, 34}, {7, 14}, 2);
  Shape body = RoundedBox({64, 84}, {34, 28}, 4);
  // The door's box goes down to y = 116, 4 below the wall, so its rounded lower corners fall
  // outside and the opening has a straight foot.
  return Subtract(Union(Union(roof, chimney), body), RoundedBox({64, 100}, {10, 16}, 4));
}

Shape Bag() { return Union(RoundedBox({64, 78}, {40, 32}, 10), Arc({64, 48}, 20, 9, 180, 360)); }

Shape Replay() {
  const Vec2 c(64, 66);
  const float end = 290.0f;
  const Vec2 e = Polar(c, 34, end);
  const float a = end * kPi / 180.0f;
  // `along` points the way the arc runs, clockwise, and `out` away from the centre. The
  // arrowhead's tip is 20 ahead of `e`, and its base is 34 across.
  const Vec2 along(-std::sin(a), std::cos(a)), out(std::cos(a), std::sin(a));
  // The arc stops 8 degrees early, about 4.7 pixels at radius 34, so its round end lies under the
  // arrowhead and does not show beside it.
  return Union(Arc(c, 34, 12, 0, end - 8),
               Grow(Polygon({e + along * 20.0f, e + out * 17.0f, e - out * 17.0f}), 2));
}

Shape Cross() { return Union(Capsule({36, 36}, {92, 92}, 11), Capsule({92, 36}, {36, 92}, 11)); }

Shape Camera() {
  return Union(RoundedBox({52, 64}, {36, 26}, 8), Grow(Polygon({{86, 64}, {112, 44}, {112, 84}}), 3));
}

Shape Lock() {
  // The legs' radius of 5.5 is half the arc's thickness of 11, so they carry on from its ends
  // without a step. They go down to y = 62, into the body that starts at 58.
  const Shape shackle = Union(Arc({64, 50}, 24, 11, 180, 360),
                              Union(Capsule({40, 50}, {40, 62}, 5.5f), Capsule({88, 50}, {88, 62}, 5.5f)));
  const Shape body = RoundedBox({64, 86}, {38, 28}, 8);
  return Union(shackle, Subtract(body, Union(Circle({64, 82}, 7), RoundedBox({64, 94}, {3, 9}, 2))));
}

void HandPointer(Raster& r) {
  Shape hand = Capsule({70, 30}, {70, 96}, 13);
  hand = Union(hand, RoundedBox({86, 116}, {34, 30}, 16));
  hand = Union(hand, Capsule({95, 82}, {95, 104}, 11));
  hand = Union(hand, Capsule({116, 88}, {116, 108}, 10));
  hand = Union(hand, Capsule({46, 100}, {60, 124}, 11));
  r.Shadow(hand, {0, 5}, 5, 0.3f);
  r.Fill(hand, kWhite);
  r.Outline(hand, Hex(0x333344), 5);
  // Painted after the outline, so the blue cuff covers the line along the hand's lower edge at y =
  // 146.
  r.Fill(RoundedBox({86, 146}, {30, 6}, 3), Hex(0x4DA6FF));
}

void JoystickBackground(Raster& r) {
  const Vec2 c(128, 128);
  r.Fill(Circle(c, 122), Color(1, 1, 1, 0.22f));
  // At radius 119 and width 6 the ring's outer side is at 122, level with the disc.
  r.Outline(Circle(c, 119), Color(1, 1, 1, 0.6f), 6);
  for (int i = 0; i < 4; ++i) {
    const float deg = i * 90.0f;
    // Arrowheads pointing right, down, left and up. The first has its tip at (232, 128) and its
    // base corners at (214, 140) and (214, 116), inside the ring.
    const Vec2 tip = Polar(c, 104, deg), base = Polar(c, 86, deg);
    const Vec2 side = Polar(Vec2(0), 12, deg + 90);
    r.Fill(Polygon({tip, base + side, base - side}), Color(1, 1, 1, 0.55f));
  }
}

void JoystickHandle(Raster& r) {
  const Vec2 c(64, 64);
  r.Shadow(Circle(c, 54), {0, 4}, 5, 0.3f);
  // The gradient's rows are the disc's own, 64 - 54 to 64 + 54.
  r.FillGradient(Circle(c, 54), Hex(0xFFFFFF), Hex(0xD8DEE8), 10, 118);
  r.Outline(Circle(c, 54), Hex(0xA0A8B6), 4);
}

}  // namespace

// Lists the pets, trails, islands and then interface pictures. The list has as many skins as
// `pets` has looks, so its length varies with the caller's list.
std::vector<SpriteRecipe> AllRecipes(const std::vector<PetLook>& pets) {
  // Names are paths under "Sprites/": files name a sprite "Sprites/Skins/Pet_04" (or, with the
  // atlas spelled out, "Sprites/atlas#Skins/Pet_04").
  std::vector<SpriteRecipe> out;
  // Without a border argument a sprite gets zeros on the four sides.
  auto add = [&](std::string name, int w, int h, std::function<void(Raster&)> draw,
                 std::array<int, 4> border = {0, 0, 0, 0}) {
    out.push_back({std::move(name), w, h, border, std::move(draw)});
  };
  // Pads to two digits: 4 becomes 04, 12 stays 12. Trails and islands are numbered without it.
  auto two = [](int i) { return (i < 10 ? "0" : "") + std::to_string(i); };
  for (size_t i = 0; i < pets.size(); ++i) {
    const PetLook& look = pets[i];
    // The look is copied into the callback, which may run after the `pets` list is gone. The
    // trail, island and button callbacks copy their values for the same reason.
    add("Skins/Pet_" + two(static_cast<int>(i)), 256, 256, [look](Raster& r) { PetFace(r, look); });
  }
  for (int i = 0; i < kTrailCount; ++i)
    add("Trails/Trail_" + std::to_string(i), 192, 192, [i](Raster& r) { TrailIcon(r, i); });
  for (int i = 0; i < kIslandCount; ++i)
    add("Islands/Island_" + std::to_string(i), 384, 256, [i](Raster& r) { IslandPicture(r, i); });

  add("UI/Coin", 128, 128, CoinPicture);
  add("UI/Key", 128, 128, KeyPicture);
  add("UI/ChestClosed", 192, 192, [](Raster& r) { ChestPicture(r, false); });
  add("UI/ChestOpen", 192, 192, [](Raster& r) { ChestPicture(r, true); });
  add("UI/StarOn", 128, 128, [](Raster& r) { StarPicture(r, true); });
  add("UI/StarOff", 128, 128, [](Raster& r) { StarPicture(r, false); });

  for (const auto& b : kButtonColours) {
    const Color colour = Hex(b.colour);
    add(std::string("UI/ButtonRound") + b.name, 160, 160, [colour](Raster& r) { RoundButton(r, colour); });
    add(std::string("UI/Button") + b.name, 160, 160, [colour](Raster& r) { PillButton(r, colour); },
        {60, 60, 60, 60});
  }
  add("UI/Panel", 160, 160, [](Raster& r) { Panel(r, Hex(0xFFF6E5), Hex(0xE0C9A0), 8); }, {64, 64, 64, 64});
  add("UI/PanelDark", 160, 160, [](Raster& r) { Panel(r, Hex(0x1E2A44, 0.88f), Hex(0x3A4A6A), 6); },
      {64, 64, 64, 64});
  add("UI/PanelWhite", 160, 160, [](Raster& r) { Panel(r, kWhite, kWhite, 0); }, {64, 64, 64, 64});
  add("UI/BarBack", 64, 40,
      [](Raster& r) {
        // The radius equals half the height, so the ends are half circles. They finish at x = 2 +
        // 18 = 20, right at the border. BarFill has the same outline, so the two line up.
        r.Fill(RoundedBox({32, 20}, {30, 18}, 18), Hex(0x2B3550, 0.85f));
      },
      {20, 20, 20, 20});
  add("UI/BarFill", 64, 40,
      [](Raster& r) {
        r.Fill(RoundedBox({32, 20}, {30, 18}, 18), Hex(0x5CC85A));
        r.Fill(RoundedBox({32, 12}, {24, 5}, 5), Color(1, 1, 1, 0.35f));
      },
      {20, 20, 20, 20});
  // The box reaches 2 pixels past each side of the canvas, so the soft edge falls outside and the
  // picture has solid corners.
  add("UI/White", 8, 8, [](Raster& r) { r.Fill(RoundedBox({4, 4}, {6, 6}, 0), kWhite); });
  add("UI/Circle", 64, 64, [](Raster& r) { r.Fill(Circle({32, 32}, 30), kWhite); });
  // A small disc with an edge 110 wide: nearly the whole picture is the fade.
  add("UI/Glow", 128, 128, [](Raster& r) { r.Fill(Circle({64, 64}, 8), kWhite, 110.0f); });

  add("UI/IconSoundOn", 128, 128, [](Raster& r) {
    // From -50 to 50 degrees the arcs open to the right of the speaker. The outer one ends near x
    // = 112, inside the 128-pixel canvas.
    WhiteIcon(r, Union(Speaker(), Union(Arc({66, 64}, 22, 9, -50, 50), Arc({66, 64}, 42, 9, -50, 50))));
  });
  add("UI/IconSoundOff", 128, 128, [](Raster& r) {
    WhiteIcon(r, Union(Speaker(), Union(Capsule({84, 48}, {112, 80}, 6), Capsule({84, 80}, {112, 48}, 6))));
  });
  add("UI/IconSettings", 128, 128, [](Raster& r) { WhiteIcon(r, Gear()); });
  add("UI/IconHome", 128, 128, [](Raster& r) { WhiteIcon(r, House()); });
  add("UI/IconShop", 128, 128, [](Raster& r) { WhiteIcon(r, Bag()); });
  add("UI/IconReplay", 128, 128, [](Raster& r) { WhiteIcon(r, Replay()); });
  add("UI/IconClose", 128, 128, [](Raster& r) { WhiteIcon(r, Cross()); });
  add("UI/IconVideo", 128, 128, [](Raster& r) { WhiteIcon(r, Camera()); });
  add("UI/IconLock", 128, 128, [](Raster& r) { WhiteIcon(r, Lock()); });
  add("UI/HandPointer", 160, 160, HandPointer);
  add("UI/JoystickBackground", 256, 256, JoystickBackground);
  add("UI/JoystickHandle", 128, 128, JoystickHandle);
  return out;
}

}  // namespace spritegen
