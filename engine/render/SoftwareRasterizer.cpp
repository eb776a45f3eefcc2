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
  float dx = 0.0f;
  float p0x = 0.0f;
  float p0y = 0.0f;
  float sign = 1.0f;  // +1: the canonical function is positive inside
  bool inclusive = true;
  bool lower = false;  // inside lies right of the edge's column on a row
  // Where the edge crosses a row, in column units: bound(y) = slope * y + offset.
  float slope = 0.0f;
  float offset = 0.0f;

  void Set(Vector2 from, Vector2 to, Vector2 opposite) {
    Vector2 p0 = from;
    Vector2 p1 = to;
    if (p1.y < p0.y || (p1.y == p0.y && p1.x < p0.x)) std::swap(p0, p1);
    dx = p1.x - p0.x;
    const float dy = p1.y - p0.y;
    k = -dy;
    p0x = p0.x;
    p0y = p0.y;
    const float atOpposite = dx * (opposite.y - p0.y) - dy * (opposite.x - p0.x);
    sign = atOpposite >= 0.0f ? 1.0f : -1.0f;
    inclusive = sign > 0.0f;  // a pixel centre exactly on a shared edge goes to one side only
    lower = sign * k > 0.0f;
    if (k != 0.0f) {
      // From the edge's own endpoints alone, so two triangles sharing it find the same columns.
      const float invK = 1.0f / k;
      slope = -dx * invK;
      offset = (dx * p0y + k * p0x) * invK - 0.5f;
    }
  }
  // Narrows [lo, hi] (pixel columns) to the pixels of row centre y on the inside; false
  // when none are.
  bool Clip(float y, int& lo, int& hi) const {
    if (k == 0.0f) {
      const float e = sign * dx * (y - p0y);
      return inclusive ? e >= 0.0f : e > 0.0f;
    }
    const float bound = slope * y + offset;
    if (lower) {
      lo = std::max(lo, inclusive ? CeilInt(bound) : FloorInt(bound) + 1);
    } else {
      hi = std::min(hi, inclusive ? FloorInt(bound) : CeilInt(bound) - 1);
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

namespace {
// How a triangle's pixels are coloured: texture and colour planes over the screen, interpolated
// along each row from one column (refX), so a pixel comes out the same however the span that
// holds it is cut.
struct Shading {
  const SoftwareRasterizer::Texture* texture = nullptr;  // null: flat colour
  Vector2 at;                                            // the planes' origin
  int refX = 0;
  Plane u, v;
  std::int64_t du = 0, dv = 0;
  bool oneColour = true;
  Plane cr, cg, cb, ca;
  int mr = 0, mg = 0, mb = 0, ma = 0;

  // False when the triangle has no area (or is not a number).
  bool Set(const RenderVertex& va, const RenderVertex& vb, const RenderVertex& vc,
           const SoftwareRasterizer::Texture* tex, int columnRef) {
    const Vector2 a = va.position;
    const Vector2 b = vb.position;
    const Vector2 c = vc.position;
    const float det = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (!(std::fabs(det) > 1e-6f)) return false;
    const float invDet = 1.0f / det;
    at = a;
    refX = columnRef;
    texture = tex != nullptr && tex->pixels != nullptr && tex->width > 0 && tex->height > 0 ? tex : nullptr;
    if (texture != nullptr) {
      const float tw = static_cast<float>(texture->width);
      const float th = static_cast<float>(texture->height);
      u.Set(va.uv.x * tw, vb.uv.x * tw, vc.uv.x * tw, a, b, c, invDet);
      v.Set(va.uv.y * th, vb.uv.y * th, vc.uv.y * th, a, b, c, invDet);
      du = ToFixed(u.fx, true);
      dv = ToFixed(v.fx, true);
    }
    oneColour = va.color == vb.color && va.color == vc.color;
    if (!oneColour) {
      cr.Set(va.color.r, vb.color.r, vc.color.r, a, b, c, invDet);
      cg.Set(va.color.g, vb.color.g, vc.color.g, a, b, c, invDet);
      cb.Set(va.color.b, vb.color.b, vc.color.b, a, b, c, invDet);
      ca.Set(va.color.a, vb.color.a, vc.color.a, a, b, c, invDet);
    }
    mr = Channel(va.color.r);
    mg = Channel(va.color.g);
    mb = Channel(va.color.b);
    ma = Channel(va.color.a);
    return true;
  }
  bool Invisible() const { return oneColour && ma == 0; }

  // Fills pixels lo..hi of row y (the triangles' own pixels; the row starts at `row`).
  void Span(std::uint32_t* row, int y, int lo, int hi) const {
    const float dyA = static_cast<float>(y) + 0.5f - at.y;
    const float dxA = static_cast<float>(refX) + 0.5f - at.x;
    const std::int64_t skip = lo - refX;
    // Texture coordinates step across the row in fixed point, so every way of filling
    // reads the same texels.
    const bool textured = texture != nullptr;
    const std::int64_t su = textured ? ToFixed(u.f0 + u.fx * dxA + u.fy * dyA) + skip * du : 0;
    const std::int64_t sv = textured ? ToFixed(v.f0 + v.fx * dxA + v.fy * dyA) + skip * dv : 0;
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
        return;
      }
      // An opaque result depends on the texel alone, so a run of equal texels reuses it.
      std::uint32_t cachedTexel = 0;
      std::uint32_t cachedOut = 0;
      bool cached = false;
      const int tr = mr, tg = mg, tb = mb, ta = ma;
      const auto put = [&](int x, std::uint32_t t) {
        if (cached && t == cachedTexel) {
          out[x] = cachedOut;
          return;
        }
        const int al = (static_cast<int>(t >> 24) * ta) >> 8;
        if (al <= 0) return;
        const std::uint32_t o =
            Blend(out[x], (static_cast<int>((t >> 16) & 0xFF) * tr) >> 8, (static_cast<int>((t >> 8) & 0xFF) * tg) >> 8,
                  (static_cast<int>(t & 0xFF) * tb) >> 8, al);
        out[x] = o;
        if (al >= 255) {
          cached = true;
          cachedTexel = t;
          cachedOut = o;
        }
      };
      span.Run(first, last, n, put);
      return;
    }
    if (!textured && oneColour) {
      // One flat colour: the same source for the whole span.
      const int al = (255 * ma) >> 8;
      if (al <= 0) return;
      const int r = (255 * mr) >> 8;
      const int g = (255 * mg) >> 8;
      const int bl = (255 * mb) >> 8;
      if (al >= 255) {
        std::fill_n(row + lo, hi - lo + 1, Blend(0, r, g, bl, al));
        return;
      }
      for (int x = lo; x <= hi; ++x) row[x] = Blend(row[x], r, g, bl, al);
      return;
    }
    // The per-pixel way: any colours, any texture.
    float fr = 0, fg = 0, fb = 0, fa = 0;
    if (!oneColour) {
      fr = cr.f0 + cr.fx * dxA + cr.fy * dyA;
      fg = cg.f0 + cg.fx * dxA + cg.fy * dyA;
      fb = cb.f0 + cb.fx * dxA + cb.fy * dyA;
      fa = ca.f0 + ca.fx * dxA + ca.fy * dyA;
    }
    int pr = mr, pg = mg, pb = mb, pa = ma;
    for (int x = lo; x <= hi; ++x) {
      if (!oneColour) {
        const auto along = static_cast<float>(x - refX);
        pr = Channel(fr + cr.fx * along);
        pg = Channel(fg + cg.fx * along);
        pb = Channel(fb + cb.fx * along);
        pa = Channel(fa + ca.fx * along);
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
      al = (al * pa) >> 8;
      if (al <= 0) continue;
      row[x] = Blend(row[x], (r * pr) >> 8, (g * pg) >> 8, (bl * pb) >> 8, al);
    }
  }
};

// Which pixels a triangle covers: its three edges and its rows and columns inside the clip.
struct Cover {
  Edge edges[3];
  int y0 = 0, y1 = -1, x0 = 0, x1 = -1;

  void Set(Vector2 a, Vector2 b, Vector2 c, int clipX0, int clipY0, int clipX1, int clipY1) {
    y0 = std::max(clipY0, CeilInt(std::min({a.y, b.y, c.y}) - 0.5f));
    y1 = std::min(clipY1 - 1, FloorInt(std::max({a.y, b.y, c.y}) - 0.5f));
    x0 = std::max(clipX0, CeilInt(std::min({a.x, b.x, c.x}) - 0.5f));
    x1 = std::min(clipX1 - 1, FloorInt(std::max({a.x, b.x, c.x}) - 0.5f));
    edges[0].Set(b, c, a);
    edges[1].Set(c, a, b);
    edges[2].Set(a, b, c);
  }
  // The row's covered pixels; false when there are none.
  bool Row(int y, int& lo, int& hi) const {
    if (y < y0 || y > y1 || x0 > x1) return false;
    const float yc = static_cast<float>(y) + 0.5f;
    lo = x0;
    hi = x1;
    return edges[0].Clip(yc, lo, hi) && edges[1].Clip(yc, lo, hi) && edges[2].Clip(yc, lo, hi);
  }
};

struct ClipBox {
  int x0, y0, x1, y1;
};
ClipBox ClipOf(const SoftwareRasterizer::Target& target, int x0, int y0, int x1, int y1) {
  return {std::max(x0, 0), std::max(y0, 0), std::min(x1, target.width), std::min(y1, target.height)};
}
std::uint32_t* RowOf(const SoftwareRasterizer::Target& target, int y) {
  return target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitchPixels;
}
}  // namespace

void SoftwareRasterizer::FillTriangle(const Target& target, int clipX0, int clipY0, int clipX1, int clipY1,
                                      const RenderVertex& va, const RenderVertex& vb, const RenderVertex& vc,
                                      const Texture* texture) {
  const Vector2 a = va.position;
  const Vector2 b = vb.position;
  const Vector2 c = vc.position;
  Shading shading;
  if (!shading.Set(va, vb, vc, texture, CeilInt(std::min({a.x, b.x, c.x}) - 0.5f)) || shading.Invisible()) return;
  const ClipBox clip = ClipOf(target, clipX0, clipY0, clipX1, clipY1);
  Cover cover;
  cover.Set(a, b, c, clip.x0, clip.y0, clip.x1, clip.y1);
  for (int y = cover.y0; y <= cover.y1; ++y) {
    int lo = 0;
    int hi = 0;
    if (cover.Row(y, lo, hi)) shading.Span(RowOf(target, y), y, lo, hi);
  }
}

void SoftwareRasterizer::FillQuad(const Target& target, int clipX0, int clipY0, int clipX1, int clipY1,
                                  const RenderVertex (&q)[4], const Texture* texture, QuadWay way) {
  const float left = std::min({q[0].position.x, q[1].position.x, q[2].position.x, q[3].position.x});
  Shading shading;
  if (!shading.Set(q[0], q[1], q[2], texture, CeilInt(left - 0.5f)) || shading.Invisible()) return;
  const ClipBox clip = ClipOf(target, clipX0, clipY0, clipX1, clipY1);
  Cover first;
  Cover second;
  first.Set(q[0].position, q[1].position, q[2].position, clip.x0, clip.y0, clip.x1, clip.y1);
  second.Set(q[0].position, q[2].position, q[3].position, clip.x0, clip.y0, clip.x1, clip.y1);
  if (way == QuadWay::Triangles) {
    for (const Cover* cover : {&first, &second}) {
      for (int y = cover->y0; y <= cover->y1; ++y) {
        int lo = 0;
        int hi = 0;
        if (cover->Row(y, lo, hi)) shading.Span(RowOf(target, y), y, lo, hi);
      }
    }
    return;
  }
  // Row by row: the halves' spans on a row meet at the diagonal, so they are filled as one.
  const int y0 = std::min(first.y0, second.y0);
  const int y1 = std::max(first.y1, second.y1);
  for (int y = y0; y <= y1; ++y) {
    int lo1 = 0, hi1 = 0, lo2 = 0, hi2 = 0;
    const bool has1 = first.Row(y, lo1, hi1);
    const bool has2 = second.Row(y, lo2, hi2);
    std::uint32_t* row = RowOf(target, y);
    if (has1 && has2 && (hi1 + 1 == lo2 || hi2 + 1 == lo1)) {
      shading.Span(row, y, std::min(lo1, lo2), std::max(hi1, hi2));
      continue;
    }
    if (has1) shading.Span(row, y, lo1, hi1);
    if (has2) shading.Span(row, y, lo2, hi2);
  }
}
