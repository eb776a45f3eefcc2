#include "engine/render/sdl/SdlRenderDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace {
Uint8 ToByte(float v) {
  if (!(v > 0.0f)) return 0;
  if (v >= 1.0f) return 255;
  return static_cast<Uint8>(v * 255.0f + 0.5f);
}
}  // namespace

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::ForWindow(SDL_Window* window, bool allowAccelerated,
                                                            std::string& error) {
  if (window == nullptr) {
    error = "no window";
    return nullptr;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_Renderer* renderer = nullptr;
  if (allowAccelerated) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == nullptr) {
    error = SDL_GetError();
    return nullptr;
  }
  return std::unique_ptr<SdlRenderDevice>(new SdlRenderDevice(renderer, nullptr));
}

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::Offscreen(int width, int height, std::string& error) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
    error = "off-screen size must be between 1 and 16384 pixels a side";
    return nullptr;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (renderer == nullptr) {
    error = SDL_GetError();
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return std::unique_ptr<SdlRenderDevice>(new SdlRenderDevice(renderer, surface));
}

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer, SDL_Surface* surface) : renderer_(renderer), surface_(surface) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    name_ = info.name != nullptr ? info.name : "sdl";
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  }
  if (surface_ != nullptr) software_ = true;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  RefreshSize();
}

SdlRenderDevice::~SdlRenderDevice() {
  for (SDL_Texture* t : textures_) {
    if (t != nullptr) SDL_DestroyTexture(t);
  }
  SDL_DestroyRenderer(renderer_);
  if (surface_ != nullptr) SDL_FreeSurface(surface_);
}

void SdlRenderDevice::RefreshSize() {
  int w = 0;
  int h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0) {
    width_ = w;
    height_ = h;
  }
}

TextureHandle SdlRenderDevice::CreateTexture(int width, int height, const std::uint8_t* rgba) {
  if (width <= 0 || height <= 0) return {};
  SDL_Texture* texture =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
  if (texture == nullptr) return {};
  if (rgba == nullptr) {
    scratchPixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    rgba = scratchPixels_.data();
  }
  SDL_UpdateTexture(texture, nullptr, rgba, width * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  std::uint32_t id = 0;
  if (!freeIds_.empty()) {
    id = freeIds_.back();
    freeIds_.pop_back();
    textures_[id - 1] = texture;
  } else {
    textures_.push_back(texture);
    id = static_cast<std::uint32_t>(textures_.size());
  }
  return TextureHandle{id};
}

void SdlRenderDevice::DestroyTexture(TextureHandle texture) {
  if (!texture || texture.id > textures_.size()) return;
  SDL_Texture*& slot = textures_[texture.id - 1];
  if (slot == nullptr) return;
  SDL_DestroyTexture(slot);
  slot = nullptr;
  freeIds_.push_back(texture.id);
}

void SdlRenderDevice::BeginFrame(Color clear) {
  RefreshSize();
  drawCalls_ = 0;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), 255);
  SDL_RenderClear(renderer_);
}

void SdlRenderDevice::DrawGeometry(TextureHandle texture, const RenderVertex* vertices, int vertexCount,
                                   const int* indices, int indexCount) {
  if (vertices == nullptr || vertexCount <= 0) return;
  SDL_Texture* sdlTexture = nullptr;
  if (texture) {
    if (texture.id > textures_.size() || textures_[texture.id - 1] == nullptr) return;
    sdlTexture = textures_[texture.id - 1];
  }
  const auto n = static_cast<std::size_t>(vertexCount);
  scratchXy_.resize(n * 2);
  scratchUv_.resize(n * 2);
  scratchColor_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const RenderVertex& v = vertices[i];
    scratchXy_[i * 2] = v.position.x;
    scratchXy_[i * 2 + 1] = v.position.y;
    scratchUv_[i * 2] = v.uv.x;
    scratchUv_[i * 2 + 1] = v.uv.y;
    SDL_Color c{ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
    std::memcpy(&scratchColor_[i], &c, sizeof(int));
  }
  SDL_RenderGeometryRaw(renderer_, sdlTexture, scratchXy_.data(), 2 * sizeof(float),
                        reinterpret_cast<const SDL_Color*>(scratchColor_.data()), sizeof(int), scratchUv_.data(),
                        2 * sizeof(float), vertexCount, indices, indices != nullptr ? indexCount : 0,
                        indices != nullptr ? static_cast<int>(sizeof(int)) : 0);
  ++drawCalls_;
}

void SdlRenderDevice::SetClip(const PixelRect* rect) {
  if (rect == nullptr) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  SDL_Rect r{rect->x, rect->y, std::max(0, rect->w), std::max(0, rect->h)};
  SDL_RenderSetClipRect(renderer_, &r);
}

bool SdlRenderDevice::ReadTarget(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  int w = 0;
  int h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) != 0) return false;
  width = w;
  height = h;
  return true;
}

void SdlRenderDevice::EndFrame() {
  if (keepNext_ && surface_ == nullptr) {
    if (!ReadTarget(kept_, keptWidth_, keptHeight_)) keptWidth_ = keptHeight_ = 0;
  }
  keepNext_ = false;
  SDL_RenderPresent(renderer_);
}

bool SdlRenderDevice::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  if (surface_ != nullptr) return ReadTarget(rgba, width, height);
  if (keptWidth_ <= 0 || keptHeight_ <= 0) return false;
  rgba = kept_;
  width = keptWidth_;
  height = keptHeight_;
  return true;
}
