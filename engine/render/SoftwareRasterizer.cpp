#include "engine/render/SoftwareRasterizer.h"

#include <algorithm>
#include <cmath>

namespace {
int Channel(float v) {
  if (!(v > 0.0f)) return 0;
  if (v >= 1.0f) return 256;
  return static_cast<int>(v * 256.0f + 0.5f);
}

// One edge of a triangle, written from its lower endpoint (by y, then x) so that two
// triangles sharing it compute the same numbers; `inside` tells which side is in.
struct Edge {
  float k = 0.0f;  // the edge function is k * x + m(y) on a row
  float invK = 0.0f;
  float dx = 0.0f;
  float p0x = 0.0f;
  float p0y = 0.0f;
  float sign = 1.0f;  // +1: the canonical function is positive inside
  bool inclusive = true;

  void Set(Vector2 from, Vector2 to, Vector2 opposite) {
    Vector2 p0 = from;
    Vector2 p1 = to;
    if (p1.y < p0.y || (p1.y == p0.y && p1.x < p0.x)) std::swap(p0, p1);
    dx = p1.x - p0.x;
    const float dy = p1.y - p0.y;
    k = -dy;
    invK = k != 0.0f ? 1.0f / k : 0.0f;
    p0x = p0.x;
    p0y = p0.y;
    const float atOpposite = dx * (opposite.y - p0.y) - dy * (opposite.x - p0.x);
    sign = atOpposite >= 0.0f ? 1.0f : -1.0f;
    inclusive = sign > 0.0f;  // a pixel centre exactly on a shared edge goes to one side only
  }
  // Narrows [lo, hi] (pixel columns) to the pixels of row centre y on the inside; false
  // when none are.
  bool Clip(float y, int& lo, int& hi) const {
    const float m = dx * (y - p0y) - k * p0x;  // E(x) = k x + m
    if (k == 0.0f) {
      const float e = sign * m;
      return inclusive ? e >= 0.0f : e > 0.0f;
    }
    const float bound = -m * invK - 0.5f;  // where E is 0, in column units
    const bool lower = sign * k > 0.0f;    // inside lies right of the bound
    if (lower) {
      const int first = inclusive ? static_cast<int>(std::ceil(bound)) : static_cast<int>(std::floor(bound)) + 1;
      lo = std::max(lo, first);
    } else {
      const int last = inclusive ? static_cast<int>(std::floor(bound)) : static_cast<int>(std::ceil(bound)) - 1;
      hi = std::min(hi, last);
    }
    return lo <= hi;
  }
};

// An attribute's plane over the screen: f(x, y) = f0 + fx (x - ax) + fy (y - ay).
struct Plane {
  float f0 = 0.0f, fx = 0.0f, fy = 0.0f;
  void Set(float a, float b, float c, Vector2 pa, Vector2 pb, Vector2 pc, float invDet) {
    f0 = a;
    fx = ((b - a) * (pc.y - pa.y) - (c - a) * (pb.y - pa.y)) * invDet;
    fy = ((c - a) * (pb.x - pa.x) - (b - a) * (pc.x - pa.x)) * invDet;
  }
};

inline std::uint32_t Blend(std::uint32_t dst, int r, int g, int b, int a) {
  if (a >= 255)
    return 0xFF000000u | (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) |
           static_cast<std::uint32_t>(b);
  const int inv = 255 - a;
  const int dr = static_cast<int>((dst >> 16) & 0xFF);
  const int dg = static_cast<int>((dst >> 8) & 0xFF);
  const int db = static_cast<int>(dst & 0xFF);
  const int da = static_cast<int>(dst >> 24);
  const int outR = (r * a + dr * inv + 127) / 255;
  const int outG = (g * a + dg * inv + 127) / 255;
  const int outB = (b * a + db * inv + 127) / 255;
  const int outA = a + (da * inv + 127) / 255;
  return (static_cast<std::uint32_t>(outA) << 24) | (static_cast<std::uint32_t>(outR) << 16) |
         (static_cast<std::uint32_t>(outG) << 8) | static_cast<std::uint32_t>(outB);
}
}  // namespace

void SoftwareRasterizer::FillTriangle(const Target& target, int clipX0, int clipY0, int clipX1, int clipY1,
                                      const RenderVertex& va, const RenderVertex& vb, const RenderVertex& vc,
                                      const Texture* texture) {
  const Vector2 a = va.position;
  const Vector2 b = vb.position;
  const Vector2 c = vc.position;
  const float det = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
  if (!(std::fabs(det) > 1e-6f)) return;  // no area (or not a number)
  clipX0 = std::max(clipX0, 0);
  clipY0 = std::max(clipY0, 0);
  clipX1 = std::min(clipX1, target.width);
  clipY1 = std::min(clipY1, target.height);
  const float minY = std::min({a.y, b.y, c.y});
  const float maxY = std::max({a.y, b.y, c.y});
  const float minX = std::min({a.x, b.x, c.x});
  const float maxX = std::max({a.x, b.x, c.x});
  const int y0 = std::max(clipY0, static_cast<int>(std::ceil(minY - 0.5f)));
  const int y1 = std::min(clipY1 - 1, static_cast<int>(std::floor(maxY - 0.5f)));
  const int x0 = std::max(clipX0, static_cast<int>(std::ceil(minX - 0.5f)));
  const int x1 = std::min(clipX1 - 1, static_cast<int>(std::floor(maxX - 0.5f)));
  if (y0 > y1 || x0 > x1) return;

  Edge edges[3];
  edges[0].Set(b, c, a);
  edges[1].Set(c, a, b);
  edges[2].Set(a, b, c);

  const float invDet = 1.0f / det;
  const bool textured = texture != nullptr && texture->pixels != nullptr && texture->width > 0 && texture->height > 0;
  Plane u, v;
  if (textured) {
    const float tw = static_cast<float>(texture->width);
    const float th = static_cast<float>(texture->height);
    u.Set(va.uv.x * tw, vb.uv.x * tw, vc.uv.x * tw, a, b, c, invDet);
    v.Set(va.uv.y * th, vb.uv.y * th, vc.uv.y * th, a, b, c, invDet);
  }
  const bool oneColour = va.color == vb.color && va.color == vc.color;
  Plane cr, cg, cb, ca;
  if (!oneColour) {
    cr.Set(va.color.r, vb.color.r, vc.color.r, a, b, c, invDet);
    cg.Set(va.color.g, vb.color.g, vc.color.g, a, b, c, invDet);
    cb.Set(va.color.b, vb.color.b, vc.color.b, a, b, c, invDet);
    ca.Set(va.color.a, vb.color.a, vc.color.a, a, b, c, invDet);
  }
  int mr = Channel(va.color.r), mg = Channel(va.color.g), mb = Channel(va.color.b), ma = Channel(va.color.a);
  if (oneColour && ma == 0) return;

  for (int y = y0; y <= y1; ++y) {
    const float yc = static_cast<float>(y) + 0.5f;
    int lo = x0;
    int hi = x1;
    if (!edges[0].Clip(yc, lo, hi) || !edges[1].Clip(yc, lo, hi) || !edges[2].Clip(yc, lo, hi)) continue;
    std::uint32_t* row = target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitchPixels;
    const float xc = static_cast<float>(lo) + 0.5f;
    const float dyA = yc - a.y;
    const float dxA = xc - a.x;
    float su = u.f0 + u.fx * dxA + u.fy * dyA;
    float sv = v.f0 + v.fx * dxA + v.fy * dyA;
    float fr = 0, fg = 0, fb = 0, fa = 0;
    if (!oneColour) {
      fr = cr.f0 + cr.fx * dxA + cr.fy * dyA;
      fg = cg.f0 + cg.fx * dxA + cg.fy * dyA;
      fb = cb.f0 + cb.fx * dxA + cb.fy * dyA;
      fa = ca.f0 + ca.fx * dxA + ca.fy * dyA;
    }
    if (textured && oneColour) {
      // The common case, kept tight: one tint over a texture.
      const int tw = texture->width - 1;
      const int th = texture->height - 1;
      const bool white = mr == 256 && mg == 256 && mb == 256 && ma == 256;
      // When v does not change along the row, every texel comes from one texture row.
      const bool rowFixed = v.fx == 0.0f;
      const std::uint32_t* texRow =
          texture->pixels +
          static_cast<std::ptrdiff_t>(std::min(std::max(static_cast<int>(sv), 0), th)) * texture->width;
      // An opaque result depends on the texel alone, so a run of equal texels reuses it.
      bool cached = false;
      std::uint32_t cachedTexel = 0;
      std::uint32_t cachedOut = 0;
      for (int x = lo; x <= hi; ++x) {
        // Truncation is floor here: negative coordinates are clamped to the first texel anyway.
        const int tx = std::min(std::max(static_cast<int>(su), 0), tw);
        su += u.fx;
        std::uint32_t t;
        if (rowFixed) {
          t = texRow[tx];
        } else {
          const int ty = std::min(std::max(static_cast<int>(sv), 0), th);
          sv += v.fx;
          t = texture->pixels[static_cast<std::ptrdiff_t>(ty) * texture->width + tx];
        }
        if (cached && t == cachedTexel) {
          row[x] = cachedOut;
          continue;
        }
        int al = static_cast<int>(t >> 24);
        if (al == 0) continue;
        if (white) {
          row[x] = al == 255 ? t
                             : Blend(row[x], static_cast<int>((t >> 16) & 0xFF), static_cast<int>((t >> 8) & 0xFF),
                                     static_cast<int>(t & 0xFF), al);
          continue;
        }
        al = (al * ma) >> 8;
        if (al <= 0) continue;
        const std::uint32_t out =
            Blend(row[x], (static_cast<int>((t >> 16) & 0xFF) * mr) >> 8, (static_cast<int>((t >> 8) & 0xFF) * mg) >> 8,
                  (static_cast<int>(t & 0xFF) * mb) >> 8, al);
        row[x] = out;
        if (al >= 255) {
          cached = true;
          cachedTexel = t;
          cachedOut = out;
        }
      }
      continue;
    }
    if (!textured && oneColour) {
      // One flat colour: the same source for the whole span.
      const int al = (255 * ma) >> 8;
      if (al <= 0) continue;
      const int r = (255 * mr) >> 8;
      const int g = (255 * mg) >> 8;
      const int bl = (255 * mb) >> 8;
      if (al >= 255) {
        std::fill_n(row + lo, hi - lo + 1, Blend(0, r, g, bl, al));
        continue;
      }
      for (int x = lo; x <= hi; ++x) row[x] = Blend(row[x], r, g, bl, al);
      continue;
    }
    for (int x = lo; x <= hi; ++x) {
      if (!oneColour) {
        mr = Channel(fr);
        mg = Channel(fg);
        mb = Channel(fb);
        ma = Channel(fa);
        fr += cr.fx;
        fg += cg.fx;
        fb += cb.fx;
        fa += ca.fx;
      }
      int r = 255, g = 255, bl = 255, al = 255;
      if (textured) {
        const int tx = std::clamp(static_cast<int>(std::floor(su)), 0, texture->width - 1);
        const int ty = std::clamp(static_cast<int>(std::floor(sv)), 0, texture->height - 1);
        su += u.fx;
        sv += v.fx;
        const std::uint32_t t = texture->pixels[static_cast<std::ptrdiff_t>(ty) * texture->width + tx];
        al = static_cast<int>(t >> 24);
        if (al == 0) continue;
        r = static_cast<int>((t >> 16) & 0xFF);
        g = static_cast<int>((t >> 8) & 0xFF);
        bl = static_cast<int>(t & 0xFF);
      }
      al = (al * ma) >> 8;
      if (al <= 0) continue;
      row[x] = Blend(row[x], (r * mr) >> 8, (g * mg) >> 8, (bl * mb) >> 8, al);
    }
  }
}
