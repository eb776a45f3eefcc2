#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderDevice.h"
#include "engine/render/SoftwareRasterizer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

// The SDL renderer as a render device: a window's renderer (accelerated when there is one,
// software otherwise) or an off-screen software target that needs no display.
class SdlRenderDevice : public RenderDevice {
 public:
  // A renderer for the window. With allowAccelerated false, or when no accelerated
  // renderer can be made, SDL's software renderer is used. Null with the reason in error.
  static std::unique_ptr<SdlRenderDevice> ForWindow(SDL_Window* window, bool allowAccelerated, std::string& error);
  // A software renderer drawing into an RGBA surface of the given size.
  static std::unique_ptr<SdlRenderDevice> Offscreen(int width, int height, std::string& error);

  ~SdlRenderDevice() override;
  SdlRenderDevice(const SdlRenderDevice&) = delete;
  SdlRenderDevice& operator=(const SdlRenderDevice&) = delete;

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  TextureHandle CreateTexture(int width, int height, const std::uint8_t* rgba) override;
  void DestroyTexture(TextureHandle texture) override;
  void BeginFrame(Color clear) override;
  void DrawGeometry(TextureHandle texture, const RenderVertex* vertices, int vertexCount, const int* indices,
                    int indexCount) override;
  void SetClip(const PixelRect* rect) override;
  void EndFrame() override;
  bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;
  int DrawCallCount() const override { return drawCalls_; }
  void KeepNextFrame() override { keepNext_ = true; }
  bool CanKeepBackdrop() const override { return software_; }
  void KeepBackdrop() override;
  bool BeginFrameFromBackdrop() override;
  std::string Name() const override { return name_; }

  bool IsSoftware() const { return software_; }
  bool IsOffscreen() const { return surface_ != nullptr; }
  // Re-reads the output size (after a window resize).
  void RefreshSize();

 private:
  SdlRenderDevice(SDL_Renderer* renderer, SDL_Surface* surface, SDL_Window* window);
  bool ReadTarget(std::vector<std::uint8_t>& rgba, int& width, int& height);
  // The software path: axis-aligned quads become copies and rectangle fills; the other
  // triangles go to SDL unindexed, in order.
  void DrawSoftware(TextureHandle handle, SDL_Texture* texture, const RenderVertex* vertices, int vertexCount,
                    const int* indices, int indexCount);
  // Draws the two triangles as one copy or fill when they make an axis-aligned rectangle
  // (after the triangles waiting before them); false when they do not.
  bool TryCopyQuad(TextureHandle handle, SDL_Texture* texture, const RenderVertex* vertices, const int* a,
                   const int* b);
  void SubmitTriangles(TextureHandle handle, SDL_Texture* texture);
  // The picture the software renderer draws into, for filling triangles straight into it.
  SDL_Surface* SoftwareTarget() const;
  // The software target when its pixels are 32-bit ARGB (the only layout filled directly).
  SDL_Surface* OwnTarget() const;
  void Submit(SDL_Texture* texture, const RenderVertex* vertices, const int* indices, int count, int vertexCount);

  SDL_Renderer* renderer_;
  SDL_Surface* surface_;  // the off-screen target, or null for a window
  SDL_Window* window_;    // the window drawn into, or null off-screen
  std::string name_;
  bool software_ = false;
  int width_ = 0;
  int height_ = 0;
  int drawCalls_ = 0;
  std::int64_t frame_ = 0;
  bool keepNext_ = false;
  std::vector<SDL_Texture*> textures_;  // handle id - 1; null where freed
  std::vector<std::uint32_t> freeIds_;
  std::vector<std::uint8_t> kept_;
  int keptWidth_ = 0;
  int keptHeight_ = 0;
  std::vector<std::uint32_t> scratchPixels_;
  std::vector<RenderVertex> pending_;  // unindexed triangles waiting to be drawn
  // A texture with one tint applied, made once the tint has been asked for on a few frames.
  struct TintedCopy {
    std::uint64_t key = 0;  // SoftwareRasterizer::TintKey
    int asks = 0;
    std::int64_t lastFrame = 0;
    std::vector<std::uint32_t> pixels;  // empty until made
  };
  struct CpuTexture {
    std::vector<std::uint32_t> pixels;  // ARGB, kept by the software renderer for its own filling
    int width = 0;
    int height = 0;
    bool solidWhite = false;  // every texel opaque white
    std::vector<TintedCopy> tinted;
  };
  // The texture's copy in that tint, or null while the tint is not yet worth a copy.
  const std::vector<std::uint32_t>* TintedPixels(CpuTexture& texture, Color tint);
  std::vector<CpuTexture> cpuTextures_;  // handle id - 1
  int clip_[4] = {0, 0, 0, 0};           // x0, y0, x1, y1 (exclusive)
  bool clipped_ = false;
  std::vector<std::uint32_t> backdrop_;  // the kept backdrop, rows of backdropWidth_ pixels
  int backdropWidth_ = 0;
  int backdropHeight_ = 0;
  std::vector<float> scratchXy_;
  std::vector<int> scratchColor_;
  std::vector<float> scratchUv_;
};
