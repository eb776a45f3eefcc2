#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/RenderDevice.h"

// A device that draws nothing: for headless runs, tests and benchmarks of the code above
// the device. It hands out texture handles and counts draw calls and vertices.
class NullRenderDevice : public RenderDevice {
 public:
  explicit NullRenderDevice(int width = 1280, int height = 720);

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void SetSize(int width, int height);

  TextureHandle CreateTexture(int width, int height, const std::uint8_t* rgba) override;
  void DestroyTexture(TextureHandle texture) override;
  void BeginFrame(Color clear) override;
  void DrawGeometry(TextureHandle texture, const RenderVertex* vertices, int vertexCount, const int* indices,
                    int indexCount) override;
  void SetClip(const PixelRect* rect) override;
  void EndFrame() override {}
  bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;
  int DrawCallCount() const override { return drawCalls_; }
  bool DrawsPixels() const override { return false; }
  std::string Name() const override { return "null"; }

  // Book-keeping for tests.
  int LiveTextureCount() const { return liveTextures_; }
  int TexturesCreated() const { return texturesCreated_; }
  int TriangleCount() const { return triangles_; }
  Color LastClearColor() const { return clear_; }

 private:
  int width_;
  int height_;
  std::uint32_t nextTexture_ = 1;
  int liveTextures_ = 0;
  int texturesCreated_ = 0;
  int drawCalls_ = 0;
  int triangles_ = 0;
  Color clear_;
};
