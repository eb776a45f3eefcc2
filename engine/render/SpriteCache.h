#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "engine/render/RenderDevice.h"
#include "engine/render/Sprite.h"

// Textures of sprites rasterised on one device, keyed by pixel size and what the sprite's
// pixels come from (Sprite::pixelKey), so sprites made alike, in one scene or the next, share
// textures. Sizes are rounded up to steps of about 6 % so a slowly scaling sprite does not
// rasterise every frame; a texture unused for a while is freed. On a device that draws no
// pixels nothing is rasterised (the handles are still real, so counts match).
class SpriteCache {
 public:
  explicit SpriteCache(RenderDevice& device) : device_(device) {}
  ~SpriteCache();
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  // The sprite drawn at about width × height pixels; an empty handle when it cannot be drawn
  // (reported once per sprite). A handle is good for the frame it was asked in: ask again
  // every frame you draw with it (an unused texture is freed and its handle reused).
  TextureHandle Get(const Sprite& sprite, int width, int height);
  // The sprite at its own pixel size (texture rectangles of strips address these pixels).
  TextureHandle GetNative(const Sprite& sprite);

  // Ages the entries; textures unused for evictAfterFrames frames are freed.
  void EndFrame();
  void Clear();

  int TextureCount() const { return static_cast<int>(entries_.size()); }
  // Rasterisations done since the cache was made (each is one texture created).
  int RasterCount() const { return rasterCount_; }
  // The pixel size a request of px pixels is served at (never smaller than px, at most 4096).
  static int StepSize(int px);

  int evictAfterFrames = 300;
  static constexpr int kMaxTextureSide = 4096;
  // The largest side a plain rectangle (Sprite::Kind::Rect) is rasterised at.
  static constexpr int kPlainSide = 32;

 private:
  struct Entry {
    TextureHandle texture;
    std::int64_t lastUsed = 0;
  };
  TextureHandle Make(const Sprite& sprite, int width, int height);

  RenderDevice& device_;
  std::map<std::tuple<std::uint64_t, int, int>, Entry> entries_;
  std::set<std::uint64_t> reported_;
  std::int64_t frame_ = 0;
  int rasterCount_ = 0;
  std::vector<std::uint8_t> pixels_;
};
