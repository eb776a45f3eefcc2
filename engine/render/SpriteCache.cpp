/*
 * Hands out device textures for sprites, rasterising one only when no entry matches its pixel key
 * and size. Get and GetNative stamp an entry with the current frame, and EndFrame, called once per
 * frame, frees entries whose stamp is too old. The device must outlive the cache, because the
 * destructor still destroys textures on it.
 */
#include "engine/render/SpriteCache.h"

#include <algorithm>

#include "engine/core/Console.h"

SpriteCache::~SpriteCache() { Clear(); }

int SpriteCache::StepSize(int px) {
  px = std::clamp(px, 1, kMaxTextureSide);
  if (px <= 16) return px;
  int bits = 0;
  for (int v = px; v > 1; v >>= 1) ++bits;  // floor(log2 px)
  // The step is a sixteenth of the power of two at or below px: 1000 has bits 9 and step 32, and
  // so becomes 1024.
  const int step = 1 << (bits - 4);
  return std::min(kMaxTextureSide, (px + step - 1) / step * step);
}

TextureHandle SpriteCache::Get(const Sprite& sprite, int width, int height) {
  int w = StepSize(width);
  int h = StepSize(height);
  if (sprite.kind() == Sprite::Kind::Rect) {
    // Every texel of a plain rectangle is the same, so a small texture draws it at any size
    // (and a large ground or sky band costs no rasterising).
    w = std::min(w, kPlainSide);
    h = std::min(h, kPlainSide);
  }
  const auto key = std::make_tuple(sprite.pixelKey(), w, h);
  auto it = entries_.find(key);
  // An empty handle from a failed Make is stored too, so a broken sprite is not tried again every
  // frame.
  if (it == entries_.end()) it = entries_.emplace(key, Entry{Make(sprite, w, h), frame_}).first;
  it->second.lastUsed = frame_;
  return it->second.texture;
}

TextureHandle SpriteCache::GetNative(const Sprite& sprite) {
  const int w = std::clamp(sprite.nativePixelWidth(), 1, kMaxTextureSide);
  const int h = std::clamp(sprite.nativePixelHeight(), 1, kMaxTextureSide);
  // Native entries are keyed apart from sized ones by a negative width.
  const auto key = std::make_tuple(sprite.pixelKey(), -w, h);
  auto it = entries_.find(key);
  if (it == entries_.end()) it = entries_.emplace(key, Entry{Make(sprite, w, h), frame_}).first;
  it->second.lastUsed = frame_;
  return it->second.texture;
}

TextureHandle SpriteCache::Make(const Sprite& sprite, int width, int height) {
  ++rasterCount_;
  if (!device_.DrawsPixels()) return device_.CreateTexture(width, height, nullptr);
  std::string error;
  int w = width;
  int h = height;
  if (!sprite.Rasterize(w, h, pixels_, error)) {
    if (reported_.insert(sprite.id()).second) {
      Console::Warning("Sprite " + (sprite.name().empty() ? std::string("(unnamed)") : sprite.name()) +
                       " cannot be drawn: " + error);
    }
    return {};
  }
  // w and h may have been changed by Rasterize; the entry's key keeps the requested size.
  return device_.CreateTexture(w, h, pixels_.data());
}

void SpriteCache::EndFrame() {
  ++frame_;
  for (auto it = entries_.begin(); it != entries_.end();) {
    // With the limit at 300, an entry goes once the difference reaches 301.
    if (frame_ - it->second.lastUsed > evictAfterFrames) {
      device_.DestroyTexture(it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void SpriteCache::Clear() {
  for (auto& [key, entry] : entries_) device_.DestroyTexture(entry.texture);
  entries_.clear();
}
