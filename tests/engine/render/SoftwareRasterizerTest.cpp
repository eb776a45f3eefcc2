#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "engine/render/SoftwareRasterizer.h"

namespace {
struct Picture {
  Picture(int w, int h) : pixels(static_cast<std::size_t>(w * h), 0xFF000000u), target{pixels.data(), w, h, w} {}
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * target.width + x)]; }
  std::vector<std::uint32_t> pixels;
  SoftwareRasterizer::Target target;
};

RenderVertex V(float x, float y, Color c, float u = 0, float v = 0) { return RenderVertex{{x, y}, c, {u, v}}; }

TEST(SoftwareRasterizerTest, TranslucentQuadsBlendEveryPixelOnceAcrossTheirSharedEdges) {
  Picture p(64, 48);
  const Color half = Color::Red().WithAlpha(0.5f);
  // Two quads side by side, each split along a diagonal, corners off the pixel grid.
  for (float x0 : {10.3f, 30.6f}) {
    const float x1 = x0 + 20.3f;
    const RenderVertex q[4] = {V(x0, 40.7f, half), V(x1, 40.7f, half), V(x1, 5.2f, half), V(x0, 5.2f, half)};
    SoftwareRasterizer::FillTriangle(p.target, 0, 0, 64, 48, q[0], q[1], q[2], nullptr);
    SoftwareRasterizer::FillTriangle(p.target, 0, 0, 64, 48, q[0], q[2], q[3], nullptr);
  }
  std::set<std::uint32_t> seen;
  int covered = 0;
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) {
      if (p.At(x, y) != 0xFF000000u) {
        ++covered;
        seen.insert(p.At(x, y));
      }
    }
  }
  EXPECT_EQ(seen.size(), 1u) << "a pixel was blended twice";
  // Centres 10.5 .. 50.5 across (41 columns), 5.5 .. 40.5 down (36 rows).
  EXPECT_EQ(covered, 41 * 36);
  EXPECT_NEAR(static_cast<int>((p.At(30, 20) >> 16) & 0xFF), 128, 1);  // half red over black
}

TEST(SoftwareRasterizerTest, TexturesMapTexelsAndStayInsideTheClip) {
  const std::uint32_t texels[2] = {0xFFFF0000u, 0x8000FF00u};  // opaque red, half green
  const SoftwareRasterizer::Texture tex{texels, 2, 1};
  Picture p(40, 20);
  const Color white = Color::White();
  const RenderVertex q[4] = {V(0, 20, white, 0, 1), V(40, 20, white, 1, 1), V(40, 0, white, 1, 0),
                             V(0, 0, white, 0, 0)};
  SoftwareRasterizer::FillTriangle(p.target, 0, 0, 40, 20, q[0], q[1], q[2], &tex);
  SoftwareRasterizer::FillTriangle(p.target, 0, 0, 40, 20, q[0], q[2], q[3], &tex);
  EXPECT_EQ(p.At(5, 10), 0xFFFF0000u);
  EXPECT_NEAR(static_cast<int>((p.At(35, 10) >> 8) & 0xFF), 128, 1);  // half green over black
  EXPECT_EQ(p.At(35, 10) & 0x00FF00FFu, 0u);

  Picture clipped(40, 20);
  // A triangle far larger than the picture, clipped to a 10 x 5 window.
  SoftwareRasterizer::FillTriangle(clipped.target, 12, 6, 22, 11, V(-500, 900, white), V(900, 900, white),
                                   V(20, -900, white), nullptr);
  int inside = 0;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 40; ++x) {
      const bool lit = clipped.At(x, y) == 0xFFFFFFFFu;
      const bool inClip = x >= 12 && x < 22 && y >= 6 && y < 11;
      EXPECT_EQ(lit, inClip) << x << "," << y;
      inside += lit ? 1 : 0;
    }
  }
  EXPECT_EQ(inside, 50);
}
// One tint over a texture has spans of its own (the clamp to the texture's edges worked out
// once a row); a tint that differs between the vertices by less than a channel step takes the
// per-pixel way. Both must give the same picture.
TEST(SoftwareRasterizerTest, OneTintOverATextureMatchesThePerPixelWay) {
  // Runs of equal texels: opaque, translucent, fully transparent, and a lone opaque one.
  const std::uint32_t texels[8] = {0xFF204060u, 0xFF204060u, 0x80FF8000u, 0x80FF8000u,
                                   0x00FFFFFFu, 0xFF204060u, 0xFFC0C0C0u, 0x40102030u};
  const SoftwareRasterizer::Texture tex{texels, 4, 2};
  struct Case {
    const char* name;
    Vector2 corners[4];
    Vector2 uv[4];
  };
  const Color tints[] = {Color::White(), Color::FromHex(0x33415a), Color::FromHex(0x33415a).WithAlpha(0.5f)};
  const Case shapes[] = {
      {"along the axes",
       {{3.2f, 37.6f}, {58.7f, 37.6f}, {58.7f, 2.3f}, {3.2f, 2.3f}},
       {{0, 1}, {1, 1}, {1, 0}, {0, 0}}},
      {"texture turned a quarter",
       {{3.2f, 2.3f}, {3.2f, 37.6f}, {58.7f, 37.6f}, {58.7f, 2.3f}},
       {{0, 1}, {1, 1}, {1, 0}, {0, 0}}},
      {"turned freely",
       {{10.1f, 39.0f}, {62.0f, 27.4f}, {50.3f, 1.2f}, {1.5f, 11.8f}},
       {{0, 1}, {1, 1}, {1, 0}, {0, 0}}},
      {"mirrored both ways",
       {{10.1f, 39.0f}, {62.0f, 27.4f}, {50.3f, 1.2f}, {1.5f, 11.8f}},
       {{1, 0}, {0, 0}, {0, 1}, {1, 1}}},
      // Coordinates past the texture on every side: rows start and end clamped to its edges.
      {"reading past the edges",
       {{10.1f, 39.0f}, {62.0f, 27.4f}, {50.3f, 1.2f}, {1.5f, 11.8f}},
       {{-0.7f, 1.9f}, {1.6f, 1.4f}, {1.2f, -0.8f}, {-0.3f, -0.2f}}},
      {"along the axes past the edges",
       {{3.2f, 37.6f}, {58.7f, 37.6f}, {58.7f, 2.3f}, {3.2f, 2.3f}},
       {{-0.5f, 1.5f}, {1.5f, 1.5f}, {1.5f, -0.5f}, {-0.5f, -0.5f}}},
      {"larger than the picture",
       {{-30.0f, 80.0f}, {95.0f, 70.0f}, {90.0f, -40.0f}, {-25.0f, -35.0f}},
       {{0, 1}, {1, 1}, {1, 0}, {0, 0}}},
  };
  for (const Case& shape : shapes) {
    for (const Color& tint : tints) {
      Color nudged = tint;
      nudged.a = std::nextafter(tint.a, 0.0f);
      std::vector<std::uint32_t> pictures[2];
      for (int way = 0; way < 2; ++way) {
        Picture p(64, 40);
        for (std::size_t i = 0; i < p.pixels.size(); ++i)
          p.pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
        RenderVertex q[4];
        for (int k = 0; k < 4; ++k)
          q[k] = V(shape.corners[k].x, shape.corners[k].y, tint, shape.uv[k].x, shape.uv[k].y);
        if (way == 1) q[1].color = nudged;
        SoftwareRasterizer::FillTriangle(p.target, 0, 0, 64, 40, q[0], q[1], q[2], &tex);
        SoftwareRasterizer::FillTriangle(p.target, 0, 0, 64, 40, q[0], q[2], q[3], &tex);
        pictures[way] = p.pixels;
      }
      int differing = 0;
      for (std::size_t i = 0; i < pictures[0].size(); ++i) differing += pictures[0][i] != pictures[1][i] ? 1 : 0;
      EXPECT_EQ(differing, 0) << shape.name << ", tint alpha " << tint.a;
    }
  }
}
}  // namespace

namespace {
// A texture that is opaque white in every texel gives the tint itself, so the device fills it
// as a flat colour: the picture must be the one the texture gives, for every kind of tint.
TEST(SoftwareRasterizerTest, ASolidWhiteTextureFillsLikeItsFlatTint) {
  const std::vector<std::uint32_t> white(6 * 5, 0xFFFFFFFFu);
  const SoftwareRasterizer::Texture tex{white.data(), 6, 5};
  const Color tints[] = {Color::White(), Color::FromHex(0x33415a), Color::FromHex(0x33415a).WithAlpha(0.5f),
                         Color::FromHex(0x9fd3ff).WithAlpha(0.02f)};
  const Vector2 shapes[][4] = {
      {{3.2f, 37.6f}, {58.7f, 37.6f}, {58.7f, 2.3f}, {3.2f, 2.3f}},      // along the axes
      {{10.1f, 39.0f}, {62.0f, 27.4f}, {50.3f, 1.2f}, {1.5f, 11.8f}},    // turned freely
      {{-20.0f, 60.0f}, {90.0f, 50.0f}, {80.0f, -9.0f}, {-5.0f, 3.0f}},  // past every side
  };
  const Vector2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  for (const auto& shape : shapes) {
    for (const Color& tint : tints) {
      for (bool shaded : {false, true}) {  // one tint, or a different colour at one corner
        std::vector<std::uint32_t> pictures[2];
        for (int way = 0; way < 2; ++way) {
          Picture p(64, 40);
          for (std::size_t i = 0; i < p.pixels.size(); ++i)
            p.pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
          RenderVertex q[4];
          for (int k = 0; k < 4; ++k) q[k] = V(shape[k].x, shape[k].y, tint, uv[k].x, uv[k].y);
          if (shaded) q[2].color = Color::FromHex(0xff8000).WithAlpha(0.75f);
          const SoftwareRasterizer::Texture* with = way == 0 ? &tex : nullptr;
          SoftwareRasterizer::FillTriangle(p.target, 0, 0, 64, 40, q[0], q[1], q[2], with);
          SoftwareRasterizer::FillTriangle(p.target, 0, 0, 64, 40, q[0], q[2], q[3], with);
          pictures[way] = p.pixels;
        }
        EXPECT_EQ(pictures[0], pictures[1]) << "tint alpha " << tint.a << (shaded ? ", shaded" : "");
      }
    }
  }
}
}  // namespace

namespace {
// A quad's halves filled row by row as one span must give the picture of the halves filled
// one after the other, for every kind of shading, turned, mirrored, past the texture's edges
// and the picture's, and inside a clip.
TEST(SoftwareRasterizerTest, AQuadFilledByRowsMatchesItsTwoHalves) {
  const std::uint32_t texels[8] = {0xFF204060u, 0xFF204060u, 0x80FF8000u, 0x80FF8000u,
                                   0x00FFFFFFu, 0xFF204060u, 0xFFC0C0C0u, 0x40102030u};
  const SoftwareRasterizer::Texture tex{texels, 4, 2};
  struct Case {
    const char* name;
    Vector2 corners[4];
    Vector2 uv[4];
  };
  const Case shapes[] = {
      {"along the axes",
       {{3.2f, 37.6f}, {58.7f, 37.6f}, {58.7f, 2.3f}, {3.2f, 2.3f}},
       {{0, 1}, {1, 1}, {1, 0}, {0, 0}}},
      {"turned", {{10.1f, 39.0f}, {62.0f, 27.4f}, {53.4f, -11.2f}, {1.5f, 0.4f}}, {{0, 1}, {1, 1}, {1, 0}, {0, 0}}},
      {"thin and steep",
       {{20.3f, 39.5f}, {27.9f, 38.1f}, {40.6f, 0.7f}, {33.0f, 2.1f}},
       {{1, 0}, {0, 0}, {0, 1}, {1, 1}}},
      {"past the edges",
       {{-30.0f, 80.0f}, {95.0f, 70.0f}, {90.0f, -40.0f}, {-35.0f, -30.0f}},
       {{-0.5f, 1.5f}, {1.5f, 1.5f}, {1.5f, -0.5f}, {-0.5f, -0.5f}}},
  };
  const Color tints[] = {Color::White(), Color::FromHex(0x33415a), Color::FromHex(0x33415a).WithAlpha(0.5f)};
  const int clips[][4] = {{0, 0, 64, 40}, {13, 7, 41, 29}};
  for (const Case& shape : shapes) {
    for (const Color& tint : tints) {
      for (const SoftwareRasterizer::Texture* with : {&tex, static_cast<const SoftwareRasterizer::Texture*>(nullptr)}) {
        for (const auto& clip : clips) {
          for (bool shaded : {false, true}) {  // one tint, or another colour at one corner
            std::vector<std::uint32_t> pictures[2];
            for (int way = 0; way < 2; ++way) {
              Picture p(64, 40);
              for (std::size_t i = 0; i < p.pixels.size(); ++i)
                p.pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
              RenderVertex q[4];
              for (int k = 0; k < 4; ++k)
                q[k] = V(shape.corners[k].x, shape.corners[k].y, tint, shape.uv[k].x, shape.uv[k].y);
              if (shaded) q[2].color = Color::FromHex(0xff8000).WithAlpha(0.75f);
              SoftwareRasterizer::FillQuad(
                  p.target, clip[0], clip[1], clip[2], clip[3], q, with,
                  way == 0 ? SoftwareRasterizer::QuadWay::Rows : SoftwareRasterizer::QuadWay::Triangles);
              pictures[way] = p.pixels;
            }
            EXPECT_EQ(pictures[0], pictures[1])
                << shape.name << ", tint alpha " << tint.a << (with != nullptr ? ", textured" : ", flat")
                << (shaded ? ", shaded" : "") << ", clip x " << clip[0];
          }
        }
      }
    }
  }
}

// Clipped, a triangle keeps every pixel it shows: a picture drawn in clipped parts is the
// picture drawn whole.
TEST(SoftwareRasterizerTest, AClippedTriangleShowsThePixelsItHasUnclipped) {
  const std::uint32_t texels[6] = {0xFF204060u, 0x80FF8000u, 0xFFC0C0C0u, 0x40102030u, 0xFF00FF00u, 0xC0FFFFFFu};
  const SoftwareRasterizer::Texture tex{texels, 3, 2};
  const Color tints[] = {Color::White(), Color::FromHex(0x33415a).WithAlpha(0.5f)};
  for (const Color& tint : tints) {
    RenderVertex t[3] = {V(2.3f, 38.1f, tint, 0, 1), V(61.7f, 30.2f, tint, 1, 0.8f), V(20.4f, 1.6f, tint, 0.2f, 0)};
    Picture whole(64, 40);
    SoftwareRasterizer::FillTriangle(whole.target, 0, 0, 64, 40, t[0], t[1], t[2], &tex);
    Picture parts(64, 40);
    for (int x = 0; x < 64; x += 9)
      SoftwareRasterizer::FillTriangle(parts.target, x, 0, x + 9, 40, t[0], t[1], t[2], &tex);
    EXPECT_EQ(whole.pixels, parts.pixels) << "tint alpha " << tint.a;
  }
}
}  // namespace
