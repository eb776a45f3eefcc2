#include "engine/render/SoftwareRasterizer.h"

#include <algorithm>
#include <cmath>

namespace {
// floor and ceil of values held within +-1e8 (far beyond any pixel or texel position), by
// conversion: much cheaper than the library's on the processors we build for.
constexpr float kFloatLimit = 1e8f;
int FloorInt(float x) {
  x = std::min(std::max(x, -kFloatLimit), kFloatLimit);
  const int i = static_cast<int>(x);
  return i - (x < static_cast<float>(i) ? 1 : 0);
}
int CeilInt(float x) {
  x = std::min(std::max(x, -kFloatLimit), kFloatLimit);
  const int i = static_cast<int>(x);
  return i + (x > static_cast<float>(i) ? 1 : 0);
}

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
      const int first = inclusive ? CeilInt(bound) : FloorInt(bound) + 1;
      lo = std::max(lo, first);
    } else {
      const int last = inclusive ? FloorInt(bound) : CeilInt(bound) - 1;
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

// Texture coordinates in texels with 16 bits of fraction. Far-off values are held within a
// range that no sum of a row's steps can overflow (they clamp to an edge texel anyway).
constexpr int kFraction = 16;
// A position is the fixed-point value at or below it, a step the nearest one (halves up).
std::int64_t ToFixed(float texels, bool nearest = false) {
  constexpr double kLimit = 1e12;
  const double scaled = static_cast<double>(texels) * static_cast<double>(1 << kFraction);
  if (!(scaled > -kLimit)) return static_cast<std::int64_t>(-kLimit);  // also not a number
  if (scaled > kLimit) return static_cast<std::int64_t>(kLimit);
  const double at = nearest ? scaled + 0.5 : scaled;
  const auto i = static_cast<std::int64_t>(at);
  return i - (at < static_cast<double>(i) ? 1 : 0);
}

// Floor and ceiling of p / q for q > 0.
std::int64_t FloorDiv(std::int64_t p, std::int64_t q) { return p >= 0 ? p / q : -((-p + q - 1) / q); }
std::int64_t CeilDiv(std::int64_t p, std::int64_t q) { return p >= 0 ? (p + q - 1) / q : -(-p / q); }

// Narrows [first, last] (steps 0 .. n-1 of a row) to the steps whose coordinate s + k d
// lies inside a texture `size` texels wide; an empty run leaves first > last.
void InsideRun(std::int64_t s, std::int64_t d, int size, int n, int& first, int& last) {
  const std::int64_t lo = 0;
  const std::int64_t hi = (static_cast<std::int64_t>(size) << kFraction) - 1;
  const std::int64_t end = s + d * (n - 1);
  if (s >= lo && s <= hi && end >= lo && end <= hi) return;  // the usual row: inside from end to end
  std::int64_t k0 = 0;
  std::int64_t k1 = n - 1;
  if (d == 0) {
    if (s < lo || s > hi) k1 = -1;
  } else if (d > 0) {
    k0 = CeilDiv(lo - s, d);
    k1 = FloorDiv(hi - s, d);
  } else {
    k0 = CeilDiv(s - hi, -d);
    k1 = FloorDiv(s - lo, -d);
  }
  first = static_cast<int>(std::max<std::int64_t>(first, std::max<std::int64_t>(k0, 0)));
  last = static_cast<int>(std::min<std::int64_t>(last, std::min<std::int64_t>(k1, n - 1)));
}

// One row's walk through a texture: texels read with the clamp to the edges before `first`
// and after `last`, without it between.
struct TexelSpan {
  const std::uint32_t* pixels;
  int pitch;
  int maxX;
  int maxY;
  std::int64_t su, sv, du, dv;

  template <typename Put>
  void Run(int first, int last, int n, Put& put) const {
    if (first > last) {
      first = n;  // no pixel reads inside: every one clamps
      last = n - 1;
    }
    std::int64_t u = su;
    std::int64_t v = sv;
    int k = 0;
    for (; k < first; ++k, u += du, v += dv) put(k, Clamped(u, v));
    if (dv == 0) {
      const std::uint32_t* texRow = pixels + static_cast<std::ptrdiff_t>(v >> kFraction) * pitch;
      for (; k <= last; ++k, u += du) put(k, texRow[u >> kFraction]);
    } else {
      for (; k <= last; ++k, u += du, v += dv)
        put(k, pixels[static_cast<std::ptrdiff_t>(v >> kFraction) * pitch + (u >> kFraction)]);
    }
    for (; k < n; ++k, u += du, v += dv) put(k, Clamped(u, v));
  }
  std::uint32_t Clamped(std::int64_t u, std::int64_t v) const {
    const auto tx = static_cast<int>(std::clamp<std::int64_t>(u >> kFraction, 0, maxX));
    const auto ty = static_cast<int>(std::clamp<std::int64_t>(v >> kFraction, 0, maxY));
    return pixels[static_cast<std::ptrdiff_t>(ty) * pitch + tx];
  }
};
}  // namespace

std::uint64_t SoftwareRasterizer::TintKey(Color tint) {
  return static_cast<std::uint64_t>(Channel(tint.r)) | static_cast<std::uint64_t>(Channel(tint.g)) << 16 |
         static_cast<std::uint64_t>(Channel(tint.b)) << 32 | static_cast<std::uint64_t>(Channel(tint.a)) << 48;
}

void SoftwareRasterizer::Tinted(const Texture& texture, Color tint, std::uint32_t* out) {
  // The same products as the filling's tinted texels, so both ways give one picture.
  const int mr = Channel(tint.r), mg = Channel(tint.g), mb = Channel(tint.b), ma = Channel(tint.a);
  const std::size_t count = static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t t = texture.pixels[i];
    const int al = (static_cast<int>(t >> 24) * ma) >> 8;
    if (al <= 0) {
      out[i] = 0;
      continue;
    }
    const auto r = static_cast<std::uint32_t>((static_cast<int>((t >> 16) & 0xFF) * mr) >> 8);
    const auto g = static_cast<std::uint32_t>((static_cast<int>((t >> 8) & 0xFF) * mg) >> 8);
    const auto b = static_cast<std::uint32_t>((static_cast<int>(t & 0xFF) * mb) >> 8);
    out[i] = static_cast<std::uint32_t>(std::min(al, 255)) << 24 | r << 16 | g << 8 | b;
  }
}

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
  const int y0 = std::max(clipY0, CeilInt(minY - 0.5f));
  const int y1 = std::min(clipY1 - 1, FloorInt(maxY - 0.5f));
  const int x0 = std::max(clipX0, CeilInt(minX - 0.5f));
  const int x1 = std::min(clipX1 - 1, FloorInt(maxX - 0.5f));
  if (y0 > y1 || x0 > x1) return;

  Edge edges[3];
  edges[0].Set(b, c, a);
  edges[1].Set(c, a, b);
  edges[2].Set(a, b, c);

  const float invDet = 1.0f / det;
  const bool textured = texture != nullptr && texture->pixels != nullptr && texture->width > 0 && texture->height > 0;
  Plane u, v;
  std::int64_t du = 0;
  std::int64_t dv = 0;
  if (textured) {
    const float tw = static_cast<float>(texture->width);
    const float th = static_cast<float>(texture->height);
    u.Set(va.uv.x * tw, vb.uv.x * tw, vc.uv.x * tw, a, b, c, invDet);
    v.Set(va.uv.y * th, vb.uv.y * th, vc.uv.y * th, a, b, c, invDet);
    du = ToFixed(u.fx, true);
    dv = ToFixed(v.fx, true);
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
    // Texture coordinates step across the row in fixed point, so every way of filling
    // reads the same texels.
    const std::int64_t su = textured ? ToFixed(u.f0 + u.fx * dxA + u.fy * dyA) : 0;
    const std::int64_t sv = textured ? ToFixed(v.f0 + v.fx * dxA + v.fy * dyA) : 0;
    float fr = 0, fg = 0, fb = 0, fa = 0;
    if (!oneColour) {
      fr = cr.f0 + cr.fx * dxA + cr.fy * dyA;
      fg = cg.f0 + cg.fx * dxA + cg.fy * dyA;
      fb = cb.f0 + cb.fx * dxA + cb.fy * dyA;
      fa = ca.f0 + ca.fx * dxA + ca.fy * dyA;
    }
    if (textured && oneColour) {
      // The common case, kept tight: one tint over a texture. The clamp to the texture's
      // edges is worked out once for the row: only the pixels before `first` and after
      // `last` can read past an edge.
      const int n = hi - lo + 1;
      int first = 0;
      int last = n - 1;
      InsideRun(su, du, texture->width, n, first, last);
      InsideRun(sv, dv, texture->height, n, first, last);
      std::uint32_t* out = row + lo;
      const TexelSpan span{texture->pixels, texture->width, texture->width - 1, texture->height - 1, su, sv, du, dv};
      const bool white = mr == 256 && mg == 256 && mb == 256 && ma == 256;
      if (white) {
        const auto put = [out](int x, std::uint32_t t) {
          const std::uint32_t al = t >> 24;
          if (al == 255) {
            out[x] = t;
          } else if (al != 0) {
            out[x] = Blend(out[x], static_cast<int>((t >> 16) & 0xFF), static_cast<int>((t >> 8) & 0xFF),
                           static_cast<int>(t & 0xFF), static_cast<int>(al));
          }
        };
        span.Run(first, last, n, put);
        continue;
      }
      // An opaque result depends on the texel alone, so a run of equal texels reuses it.
      std::uint32_t cachedTexel = 0;
      std::uint32_t cachedOut = 0;
      bool cached = false;
      const auto put = [&](int x, std::uint32_t t) {
        if (cached && t == cachedTexel) {
          out[x] = cachedOut;
          return;
        }
        const int al = (static_cast<int>(t >> 24) * ma) >> 8;
        if (al <= 0) return;
        const std::uint32_t o =
            Blend(out[x], (static_cast<int>((t >> 16) & 0xFF) * mr) >> 8, (static_cast<int>((t >> 8) & 0xFF) * mg) >> 8,
                  (static_cast<int>(t & 0xFF) * mb) >> 8, al);
        out[x] = o;
        if (al >= 255) {
          cached = true;
          cachedTexel = t;
          cachedOut = o;
        }
      };
      span.Run(first, last, n, put);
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
        const std::int64_t k = x - lo;
        const auto tx = static_cast<int>(std::clamp<std::int64_t>((su + k * du) >> kFraction, 0, texture->width - 1));
        const auto ty = static_cast<int>(std::clamp<std::int64_t>((sv + k * dv) >> kFraction, 0, texture->height - 1));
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
