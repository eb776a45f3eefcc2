#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/SoftwareRasterizer.h"
#include "engine/render/sdl/SdlRenderDevice.h"

namespace {
// A small sprite-like texture: an opaque core, soft edges and clear corners.
std::vector<std::uint8_t> Blob(int w, int h) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h * 4));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &rgba[static_cast<std::size_t>((y * w + x) * 4)];
      const int edge = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
      p[0] = static_cast<std::uint8_t>(200 + x);
      p[1] = static_cast<std::uint8_t>(150 + y);
      p[2] = 255;
      p[3] = static_cast<std::uint8_t>(edge == 0 ? 0 : edge == 1 ? 110 : 255);
    }
  }
  return rgba;
}

// The device keeps a tinted copy of a texture whose tint comes back frame after frame and
// fills with it in white: every frame must be the picture the texture and its tint give,
// for turned and straight quads, opaque and translucent tints, and a tint that changes.
TEST(SdlRenderDeviceTest, TintedCopiesLeaveThePictureAsTheTintGivesIt) {
  std::string error;
  auto device = SdlRenderDevice::Offscreen(96, 64, error);
  ASSERT_TRUE(device) << error;
  const int tw = 12;
  const int th = 20;
  const std::vector<std::uint8_t> blob = Blob(tw, th);
  const TextureHandle texture = device->CreateTexture(tw, th, blob.data());
  ASSERT_TRUE(texture);
  std::vector<std::uint32_t> argb(static_cast<std::size_t>(tw * th));
  for (std::size_t i = 0; i < argb.size(); ++i) {
    const std::uint8_t* p = &blob[i * 4];
    argb[i] = static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[0]) << 16 |
              static_cast<std::uint32_t>(p[1]) << 8 | p[2];
  }
  const SoftwareRasterizer::Texture plain{argb.data(), tw, th};
  struct Quad {
    Vector2 corners[4];
  };
  const Quad quads[] = {
      {{{10.3f, 50.2f}, {40.7f, 44.1f}, {35.2f, 6.6f}, {4.8f, 12.7f}}},    // turned
      {{{50.0f, 60.0f}, {90.0f, 60.0f}, {90.0f, 30.0f}, {50.0f, 30.0f}}},  // straight, scaled up
  };
  const Vector2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  const Color body = Color::FromHex(0x6b5b6e);
  for (int frame = 0; frame < 5; ++frame) {
    // The first tints repeat on every frame; the last fades, a new tint each frame.
    const Color tints[] = {body, body.WithAlpha(0.5f), Color::FromHex(0xe63946).WithAlpha(0.2f * frame + 0.1f)};
    for (const Color& tint : tints) {
      device->BeginFrame(Color::FromHex(0x18202e));
      std::vector<RenderVertex> vertices;
      std::vector<int> indices;
      for (const Quad& q : quads) {
        const int base = static_cast<int>(vertices.size());
        for (int k = 0; k < 4; ++k) vertices.push_back(RenderVertex{q.corners[k], tint, uv[k]});
        for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(base + k);
      }
      device->DrawGeometry(texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
      device->EndFrame();
      std::vector<std::uint8_t> got;
      int w = 0;
      int h = 0;
      ASSERT_TRUE(device->ReadPixels(got, w, h));

      // The same quads filled straight from the texture with the tint, one half after the other.
      std::vector<std::uint32_t> want(static_cast<std::size_t>(96 * 64), 0xFF18202Eu);
      const SoftwareRasterizer::Target target{want.data(), 96, 64, 96};
      for (std::size_t i = 0; i < vertices.size(); i += 4) {
        const RenderVertex q[4] = {vertices[i], vertices[i + 1], vertices[i + 2], vertices[i + 3]};
        SoftwareRasterizer::FillQuad(target, 0, 0, 96, 64, q, &plain, SoftwareRasterizer::QuadWay::Triangles);
      }
      int differing = 0;
      for (std::size_t i = 0; i < want.size(); ++i) {
        const std::uint32_t p = want[i];
        const std::uint8_t rgb[3] = {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                                     static_cast<std::uint8_t>(p)};
        for (int c = 0; c < 3; ++c) differing += got[i * 4 + static_cast<std::size_t>(c)] != rgb[c] ? 1 : 0;
      }
      EXPECT_EQ(differing, 0) << "frame " << frame << ", tint alpha " << tint.a;
    }
  }
  device->DestroyTexture(texture);
}
}  // namespace

namespace {
std::vector<std::uint8_t> Frame(SdlRenderDevice& device, TextureHandle texture, const RenderVertex (&quad)[4]) {
  device.BeginFrame(Color::FromHex(0x18202e));
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  device.DrawGeometry(texture, quad, 4, indices, 6);
  device.EndFrame();
  std::vector<std::uint8_t> rgba;
  int w = 0;
  int h = 0;
  EXPECT_TRUE(device.ReadPixels(rgba, w, h));
  return rgba;
}

// A plain rectangle is rasterised small whatever size it is drawn at: a small white texture
// must draw every quad as the full-size one does, copied, filled, tinted, turned, or showing
// a sliver of the texture.
TEST(SdlRenderDeviceTest, ASmallWhiteTextureDrawsLikeAFullSizeOne) {
  std::string error;
  auto device = SdlRenderDevice::Offscreen(120, 80, error);
  ASSERT_TRUE(device) << error;
  const std::vector<std::uint8_t> large(static_cast<std::size_t>(300 * 200 * 4), 255);
  const std::vector<std::uint8_t> small(static_cast<std::size_t>(32 * 32 * 4), 255);
  const TextureHandle full = device->CreateTexture(300, 200, large.data());
  const TextureHandle little = device->CreateTexture(32, 32, small.data());
  struct Case {
    const char* name;
    Vector2 corners[4];
    Vector2 uv[4];
  };
  const Case cases[] = {
      {"along the axes",
       {{5.2f, 70.6f}, {110.7f, 70.6f}, {110.7f, 9.3f}, {5.2f, 9.3f}},
       {{0, 1}, {1, 1}, {1, 0}, {0, 0}}},
      {"turned", {{10.1f, 79.0f}, {112.0f, 57.4f}, {90.3f, 1.2f}, {1.5f, 21.8f}}, {{0, 1}, {1, 1}, {1, 0}, {0, 0}}},
      {"a sliver of the texture",
       {{20.0f, 60.0f}, {64.0f, 60.0f}, {64.0f, 20.0f}, {20.0f, 20.0f}},
       {{0, 1}, {0.01f, 1}, {0.01f, 0}, {0, 0}}},
  };
  const Color tints[] = {Color::White(), Color::FromHex(0x3a5a40), Color::FromHex(0x9fd3ff).WithAlpha(0.4f)};
  for (const Case& c : cases) {
    for (const Color& tint : tints) {
      RenderVertex quad[4];
      for (int k = 0; k < 4; ++k) quad[k] = RenderVertex{c.corners[k], tint, c.uv[k]};
      EXPECT_EQ(Frame(*device, full, quad), Frame(*device, little, quad)) << c.name << ", tint alpha " << tint.a;
    }
  }
  device->DestroyTexture(full);
  device->DestroyTexture(little);
}
}  // namespace
