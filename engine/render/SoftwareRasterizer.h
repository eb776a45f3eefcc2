#pragma once

#include <cstdint>

#include "engine/render/RenderDevice.h"

// Fills triangles into a 32-bit ARGB picture (8 bits a channel, alpha in the top byte):
// flat or textured (nearest texel), colour multiplied per vertex, alpha-blended like SDL's
// blend mode. Pixel centres decide coverage and triangles that share an edge cover each
// pixel of it once, so a quad drawn as two translucent triangles shows no seam.
class SoftwareRasterizer {
 public:
  struct Target {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitchPixels = 0;  // pixels from one row to the next
  };
  struct Texture {
    const std::uint32_t* pixels = nullptr;  // ARGB, rows from the top
    int width = 0;
    int height = 0;
  };

  // The tint as the filling applies it: one step per channel (colours that differ by less
  // than a step give the same key, and the same picture).
  static std::uint64_t TintKey(Color tint);
  static bool IsWhite(Color tint) { return TintKey(tint) == TintKey(Color::White()); }
  // The texture with the tint applied to every texel: filled in white it gives the picture
  // the texture gives filled in that tint. `out` takes width × height texels.
  static void Tinted(const Texture& texture, Color tint, std::uint32_t* out);

  // Drawing stays inside the target and inside the clip (pixels; x1, y1 exclusive).
  static void FillTriangle(const Target& target, int clipX0, int clipY0, int clipX1, int clipY1, const RenderVertex& a,
                           const RenderVertex& b, const RenderVertex& c, const Texture* texture);
  // The two triangles (q0, q1, q2) and (q0, q2, q3) of a quad, covering the pixels FillTriangle
  // would cover, both coloured by the planes of the first (for a parallelogram with its
  // texture and colour laid along its sides, the planes of both). Rows: the halves' spans on
  // a row are filled as one (half as many spans); Triangles: one half after the other, the
  // way to compare with.
  enum class QuadWay { Rows, Triangles };
  static void FillQuad(const Target& target, int clipX0, int clipY0, int clipX1, int clipY1, const RenderVertex (&q)[4],
                       const Texture* texture, QuadWay way = QuadWay::Rows);
};
