/*
 * Draws one strip as a grid of quads, one for each texture repeat, since a rectangle inside a
 * sheet cannot be tiled by wrapping. Draw takes position and axes from the transform and the
 * rectangle as fractions of the texture, then nests two ForEachRepeat runs, lengthwise outside and
 * crosswise inside. Each inner step turns two local spans into four screen corners.
 */
#include "engine/render/TexturedStrip.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderContext.h"
#include "engine/scene/Transform.h"

namespace {
// Splits [0, 1] into pieces of 1/repeats; each piece reports its span and the part of the
// texture it shows (0..1 of one repeat).
template <class Fn>
void ForEachRepeat(float repeats, Fn fn) {
  // Written as a negated test so that NaN, zero and negative scales all become the small minimum,
  // which keeps the division below finite.
  if (!(repeats > 1e-4f)) repeats = 1e-4f;
  // A runaway scale still covers the whole strip, with fewer, longer repeats.
  repeats = std::min(repeats, static_cast<float>(TexturedStrip::kMaxRepeats));
  // With 2.5 repeats the count is 3 and the step 0.4: spans 0 to 0.4, 0.4 to 0.8 and 0.8 to 1, the
  // last with fraction 0.5. The small subtraction keeps 3.00005 repeats at 3 pieces.
  const int count = std::max(1, static_cast<int>(std::ceil(repeats - 1e-4f)));
  const float step = 1.0f / repeats;
  for (int i = 0; i < count; ++i) {
    const float a = static_cast<float>(i) * step;
    if (a >= 1.0f) break;
    const float b = std::min(1.0f, a + step);
    fn(a, b, (b - a) / step);
  }
}
}  // namespace

void TexturedStrip::Draw(RenderContext& context) {
  if (color.a <= 0.0f || width <= 0.0f || length <= 0.0f) return;
  const Transform* t = transform();
  const Vector3 o3 = t->TransformPoint({0.0f, 0.0f, 0.0f});
  const Vector3 x3 = t->TransformPoint({1.0f, 0.0f, 0.0f});
  const Vector3 y3 = t->TransformPoint({0.0f, 1.0f, 0.0f});
  const Vector2 origin{o3.x, o3.y};
  const Vector2 ax{x3.x - o3.x, x3.y - o3.y};
  const Vector2 ay{y3.x - o3.x, y3.y - o3.y};

  TextureHandle tex;
  float u0 = 0.0f, v0 = 0.0f, du = 1.0f, dv = 1.0f;
  if (texture) {
    tex = context.sprites().GetNative(*texture);
    if (!tex) return;
    const float tw = static_cast<float>(texture->nativePixelWidth());
    const float th = static_cast<float>(texture->nativePixelHeight());
    if (textureRect.width > 0.0f && textureRect.height > 0.0f) {
      u0 = textureRect.x / tw;
      v0 = textureRect.y / th;
      du = textureRect.width / tw;
      dv = textureRect.height / th;
    }
  }
  const float halfW = width * 0.5f;
  const float halfL = length * 0.5f;
  auto at = [&](float lx, float ly) { return context.WorldToScreen(origin + ax * lx + ay * ly); };
  // Along the strip the texture's bottom edge starts at the near end.
  ForEachRepeat(textureScale.y, [&](float a0, float a1, float fa) {
    const float y0 = -halfL + a0 * length;
    const float y1 = -halfL + a1 * length;
    const float vb = v0 + dv;
    // v grows downwards, so a cut piece keeps the rectangle's lower part: with v0 0, dv 1 and fa
    // 0.5 it runs from 1 at the near end to 0.5.
    const float vt = v0 + dv * (1.0f - fa);
    ForEachRepeat(textureScale.x, [&](float c0, float c1, float fc) {
      const float x0 = -halfW + c0 * width;
      const float x1 = -halfW + c1 * width;
      const float ul = u0;
      const float ur = u0 + du * fc;
      const Vector2 corners[4] = {at(x0, y0), at(x1, y0), at(x1, y1), at(x0, y1)};
      const Vector2 uv[4] = {{ul, vb}, {ur, vb}, {ur, vt}, {ul, vt}};
      context.DrawQuad(tex, corners, uv, color);
    });
  });
}
