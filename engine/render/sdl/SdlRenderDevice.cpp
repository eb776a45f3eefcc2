/*
 * Draws triangle lists through an SDL renderer along one of two paths. With an accelerated
 * renderer, the vertices are spread into flat arrays and handed to SDL. With a software one, the
 * triangles are walked in order: axis-aligned quads become SDL copies or fills, and the rest wait
 * in pending_ until SubmitTriangles fills them, straight into the target's pixels where it can.
 * SDL's queue and the direct filling share one picture, so pending_ is emptied before an SDL copy,
 * and SDL's queue is flushed before direct writing. BeginFrame or BeginFrameFromBackdrop opens a
 * frame, resetting clip and counters and advancing the frame number that the tint cache counts by.
 */
#include "engine/render/sdl/SdlRenderDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// The comparison is exact, with no tolerance: it is meant for one vertex repeated in a list, whose
// copies are equal bit for bit.
bool Same(const RenderVertex& a, const RenderVertex& b) {
  return a.position.x == b.position.x && a.position.y == b.position.y && a.uv.x == b.uv.x && a.uv.y == b.uv.y &&
         a.color == b.color;
}

// Six vertices that are the triangles (q0, q1, q2) and (q0, q2, q3) of one quad of one colour
// whose corners and texture coordinates make a parallelogram (a sprite, turned or not).
bool IsParallelogram(const RenderVertex* v) {
  // Only the order 0,1,2,0,2,3 matches, with v[5] as the fourth corner; 0,1,2,2,3,0 does not. The
  // colours of v[1] and v[2] are not compared with v[0] here, so the caller must have checked that
  // the first triangle has one colour.
  if (!Same(v[3], v[0]) || !Same(v[4], v[2]) || !(v[5].color == v[0].color)) return false;
  const RenderVertex& q0 = v[0];
  const RenderVertex& q1 = v[1];
  const RenderVertex& q2 = v[2];
  const RenderVertex& q3 = v[5];
  constexpr float kPixels = 1e-3f;
  constexpr float kTexture = 1e-5f;
  // The diagonals of a parallelogram share their midpoint, so opposite corners have equal sums.
  // For (0,0), (10,0), (12,5), (2,5): 0 + 12 = 10 + 2 and 0 + 5 = 0 + 5. Texture coordinates are
  // fractions of the texture, hence their tighter tolerance: 1e-5 of 1024 texels is about a
  // hundredth of a texel.
  return std::fabs(q0.position.x + q2.position.x - q1.position.x - q3.position.x) < kPixels &&
         std::fabs(q0.position.y + q2.position.y - q1.position.y - q3.position.y) < kPixels &&
         std::fabs(q0.uv.x + q2.uv.x - q1.uv.x - q3.uv.x) < kTexture &&
         std::fabs(q0.uv.y + q2.uv.y - q1.uv.y - q3.uv.y) < kTexture;
}

// Written as a negated test so that NaN also gives 0; with v <= 0 it would slip through to an
// undefined cast. Values in between round to the nearest byte: 0.5 gives 127.5 + 0.5 = 128.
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
  // Reached both when acceleration is not allowed and when it failed, so the error reported below
  // is that of the software attempt.
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == nullptr) {
    error = SDL_GetError();
    return nullptr;
  }
  // The constructor is private, which rules out make_unique. The device takes over the renderer,
  // while the window stays the caller's and must outlive the device.
  return std::unique_ptr<SdlRenderDevice>(new SdlRenderDevice(renderer, nullptr, window));
}

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::Offscreen(int width, int height, std::string& error) {
  // At the upper limit the pixels alone take 16384 × 16384 × 4 bytes, which is 1 GiB.
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
    error = "off-screen size must be between 1 and 16384 pixels a side";
    return nullptr;
  }
  // ARGB8888 is the format SDL's software blitters are fastest with.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (renderer == nullptr) {
    error = SDL_GetError();
    // A renderer does not own the surface it draws into, so the surface has to be freed
    // separately, here and in the destructor.
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return std::unique_ptr<SdlRenderDevice>(new SdlRenderDevice(renderer, surface, nullptr));
}

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer, SDL_Surface* surface, SDL_Window* window)
    : renderer_(renderer), surface_(surface), window_(window) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    name_ = info.name != nullptr ? info.name : "sdl";
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  }
  // An off-screen target has a software renderer by construction, so this holds even if the query
  // above failed.
  if (surface_ != nullptr) software_ = true;
  // Applies to SDL_RenderFillRect, which TryCopyQuad uses for untextured quads; without it a
  // translucent fill would overwrite what lies beneath.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  RefreshSize();
}

SdlRenderDevice::~SdlRenderDevice() {
  // The order matters: textures belong to the renderer, and the renderer draws into the surface,
  // so each goes before what it depends on.
  for (SDL_Texture* t : textures_) {
    if (t != nullptr) SDL_DestroyTexture(t);
  }
  SDL_DestroyRenderer(renderer_);
  if (surface_ != nullptr) SDL_FreeSurface(surface_);
}

void SdlRenderDevice::RefreshSize() {
  int w = 0;
  int h = 0;
  // If the query fails or gives an empty size, the last good size stays.
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0) {
    width_ = w;
    height_ = h;
  }
}

TextureHandle SdlRenderDevice::CreateTexture(int width, int height, const std::uint8_t* rgba) {
  if (width <= 0 || height <= 0) return {};
  SDL_Texture* texture =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
  if (texture == nullptr) return {};
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // With null rgba the texture starts as transparent black. Otherwise the bytes are packed into
  // ARGB words: r 0x11, g 0x22, b 0x33, a 0xFF becomes 0xFF112233.
  scratchPixels_.assign(count, 0);
  if (rgba != nullptr) {
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint8_t* p = rgba + i * 4;
      scratchPixels_[i] = (static_cast<std::uint32_t>(p[3]) << 24) | (static_cast<std::uint32_t>(p[0]) << 16) |
                          (static_cast<std::uint32_t>(p[1]) << 8) | p[2];
    }
  }
  SDL_UpdateTexture(texture, nullptr, scratchPixels_.data(), width * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  std::uint32_t id = 0;
  // An id is its slot number plus one, which leaves 0 for the empty handle. Freed slots are
  // reused, the latest first, so a handle kept after DestroyTexture may come to name another
  // texture. textures_ and cpuTextures_ must grow together, since one id indexes both.
  if (!freeIds_.empty()) {
    id = freeIds_.back();
    freeIds_.pop_back();
    textures_[id - 1] = texture;
  } else {
    textures_.push_back(texture);
    cpuTextures_.emplace_back();
    id = static_cast<std::uint32_t>(textures_.size());
  }
  // The direct filling samples from ordinary memory, so the software path keeps its own copy of
  // the pixels beside SDL's texture.
  if (software_) {
    // A texture of opaque white alone (a built-in rectangle) tints to one flat colour.
    const bool solidWhite = rgba != nullptr && std::all_of(scratchPixels_.begin(), scratchPixels_.end(),
                                                           [](std::uint32_t p) { return p == 0xFFFFFFFFu; });
    cpuTextures_[id - 1] = CpuTexture{scratchPixels_, width, height, solidWhite, {}};
  }
  return TextureHandle{id};
}

void SdlRenderDevice::DestroyTexture(TextureHandle texture) {
  if (!texture || texture.id > textures_.size()) return;
  SDL_Texture*& slot = textures_[texture.id - 1];
  // A second destroy of an emptied slot stops here; otherwise the id would enter freeIds_ twice
  // and two new textures would share one slot.
  if (slot == nullptr) return;
  SDL_DestroyTexture(slot);
  slot = nullptr;
  // Drops the tinted copies along with the pixels, so the next texture in this slot cannot be
  // drawn with the old one's copies.
  cpuTextures_[texture.id - 1] = CpuTexture{};
  freeIds_.push_back(texture.id);
}

void SdlRenderDevice::BeginFrame(Color clear) {
  RefreshSize();
  ++frame_;
  drawCalls_ = 0;
  // The clip is held twice, in clipped_ and clip_ for the direct filling and in SDL for its own
  // drawing, and both must change together.
  clipped_ = false;
  SDL_RenderSetClipRect(renderer_, nullptr);
  // The picture is cleared opaque whatever the alpha of the clear colour.
  SDL_SetRenderDrawColor(renderer_, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), 255);
  SDL_RenderClear(renderer_);
}

void SdlRenderDevice::DrawGeometry(TextureHandle texture, const RenderVertex* vertices, int vertexCount,
                                   const int* indices, int indexCount) {
  if (vertices == nullptr || vertexCount <= 0) return;
  SDL_Texture* sdlTexture = nullptr;
  if (texture) {
    // A freed or unknown handle draws nothing, whereas an empty handle draws in the plain vertex
    // colours.
    if (texture.id > textures_.size() || textures_[texture.id - 1] == nullptr) return;
    sdlTexture = textures_[texture.id - 1];
  }
  // Counts accepted calls, not submissions to SDL: one call may end up as many copies and fills,
  // or as none.
  ++drawCalls_;
  if (software_) {
    DrawSoftware(texture, sdlTexture, vertices, vertexCount, indices, indexCount);
    return;
  }
  Submit(sdlTexture, vertices, indices, indices != nullptr ? indexCount : vertexCount, vertexCount);
}

void SdlRenderDevice::Submit(SDL_Texture* texture, const RenderVertex* vertices, const int* indices, int count,
                             int vertexCount) {
  // SDL gets plain triangle lists: indexed input is spread into its triangles' vertices,
  // and a triangle with an index outside the vertices is left out.
  const auto n = static_cast<std::size_t>(count - count % 3);
  // Sized for all the triangles; out counts the vertices really written, so skipped triangles
  // leave unused space at the end and no gaps.
  scratchXy_.resize(n * 2);
  scratchUv_.resize(n * 2);
  scratchColor_.resize(n);
  std::size_t out = 0;
  for (std::size_t t = 0; t < n; t += 3) {
    bool valid = true;
    for (std::size_t k = 0; k < 3 && indices != nullptr; ++k) {
      valid = valid && indices[t + k] >= 0 && indices[t + k] < vertexCount;
    }
    if (!valid) continue;
    for (std::size_t k = 0; k < 3; ++k) {
      const RenderVertex& v = vertices[indices != nullptr ? indices[t + k] : static_cast<int>(t + k)];
      scratchXy_[out * 2] = v.position.x;
      scratchXy_[out * 2 + 1] = v.position.y;
      scratchUv_[out * 2] = v.uv.x;
      scratchUv_[out * 2 + 1] = v.uv.y;
      SDL_Color c{ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
      // The four colour bytes are kept in memory order inside an int, so the cast back to
      // SDL_Color below reads them as r, g, b, a.
      std::memcpy(&scratchColor_[out], &c, sizeof(int));
      ++out;
    }
  }
  if (out == 0) return;
  SDL_RenderGeometryRaw(renderer_, texture, scratchXy_.data(), 2 * sizeof(float),
                        reinterpret_cast<const SDL_Color*>(scratchColor_.data()), sizeof(int), scratchUv_.data(),
                        2 * sizeof(float), static_cast<int>(out), nullptr, 0, 0);
}

void SdlRenderDevice::DrawSoftware(TextureHandle handle, SDL_Texture* texture, const RenderVertex* vertices,
                                   int vertexCount, const int* indices, int indexCount) {
  // SDL's own software geometry turns rectangles found among indexed triangles into
  // copies, slowly (and, for some index orders of a rectangle filling the target, past
  // the end of the target). Rectangles are found here instead, and the rest is sent
  // unindexed so SDL finds none.
  std::vector<int> sequential;
  // Numbering the vertices lets one loop serve both kinds of input. Since TryCopyQuad looks for
  // shared indices, and these are all different, unindexed triangles are never turned into copies
  // and all go to pending_.
  if (indices == nullptr) {
    sequential.resize(static_cast<std::size_t>(vertexCount));
    for (int i = 0; i < vertexCount; ++i) sequential[static_cast<std::size_t>(i)] = i;
    indices = sequential.data();
    indexCount = vertexCount;
  }
  pending_.clear();
  int i = 0;
  const int triangles = indexCount - indexCount % 3;
  while (i < triangles) {
    bool bad = false;
    for (int k = 0; k < 3; ++k) bad = bad || indices[i + k] < 0 || indices[i + k] >= vertexCount;
    if (bad) {  // an index outside the vertices: skip the triangle
      i += 3;
      continue;
    }
    // Only neighbouring triangles are paired. If a pair fails, just the first is queued and the
    // second gets a try with its successor: in A, B, C, where B and C form a rectangle, A waits
    // and B with C is copied.
    if (i + 6 <= triangles) {
      bool badB = false;
      for (int k = 3; k < 6; ++k) badB = badB || indices[i + k] < 0 || indices[i + k] >= vertexCount;
      if (!badB) {
        if (TryCopyQuad(handle, texture, vertices, indices + i, indices + i + 3)) {
          i += 6;
          continue;
        }
      }
    }
    for (int k = 0; k < 3; ++k) pending_.push_back(vertices[indices[i + k]]);
    i += 3;
  }
  // pending_ does not record its texture, so it has to be emptied before a call with another
  // texture can add to it.
  SubmitTriangles(handle, texture);
}

SDL_Surface* SdlRenderDevice::SoftwareTarget() const {
  if (surface_ != nullptr) return surface_;
  // Asked for anew each time, because SDL's window surface becomes invalid when the window is
  // resized.
  if (window_ != nullptr && software_) return SDL_GetWindowSurface(window_);
  return nullptr;
}

SDL_Surface* SdlRenderDevice::OwnTarget() const {
  SDL_Surface* target = SoftwareTarget();
  // RGB888 places red, green and blue in the same bits as ARGB8888 and leaves the top byte unused,
  // so the same pixel code serves both.
  const bool ours = target != nullptr && (target->format->format == SDL_PIXELFORMAT_ARGB8888 ||
                                          target->format->format == SDL_PIXELFORMAT_RGB888);
  return ours ? target : nullptr;
}

void SdlRenderDevice::KeepBackdrop() {
  SDL_Surface* target = OwnTarget();
  // Without a reachable target, a backdrop kept earlier stays as it was.
  if (target == nullptr) return;
  SDL_RenderFlush(renderer_);  // fills and copies SDL still holds
  if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
  backdropWidth_ = target->w;
  backdropHeight_ = target->h;
  backdrop_.resize(static_cast<std::size_t>(target->w) * static_cast<std::size_t>(target->h));
  const auto* from = static_cast<const std::uint8_t*>(target->pixels);
  const std::size_t rowBytes = static_cast<std::size_t>(target->w) * 4;
  // Copied row by row because the surface's pitch may be larger than the width × 4 bytes that
  // backdrop_ uses for a row.
  for (int y = 0; y < target->h; ++y) {
    std::memcpy(backdrop_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(target->w),
                from + static_cast<std::ptrdiff_t>(y) * target->pitch, rowBytes);
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
}

bool SdlRenderDevice::BeginFrameFromBackdrop() {
  RefreshSize();
  SDL_Surface* target = OwnTarget();
  // On false no frame has begun, so the caller still has to call BeginFrame. A size that differs
  // from the kept one, as after a resize, is refused because the rows would not line up.
  if (target == nullptr || backdrop_.empty() || target->w != backdropWidth_ || target->h != backdropHeight_) {
    return false;
  }
  ++frame_;
  drawCalls_ = 0;
  clipped_ = false;
  SDL_RenderSetClipRect(renderer_, nullptr);
  // Commands still queued must run now, or they would later be drawn over the restored picture. No
  // clear is needed, as the copy covers every pixel.
  SDL_RenderFlush(renderer_);
  if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
  auto* to = static_cast<std::uint8_t*>(target->pixels);
  const std::size_t rowBytes = static_cast<std::size_t>(target->w) * 4;
  for (int y = 0; y < target->h; ++y) {
    std::memcpy(to + static_cast<std::ptrdiff_t>(y) * target->pitch,
                backdrop_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(target->w), rowBytes);
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  return true;
}

void SdlRenderDevice::SubmitTriangles(TextureHandle handle, SDL_Texture* texture) {
  if (pending_.empty()) return;
  SDL_Surface* target = OwnTarget();
  if (target == nullptr) {
    Submit(texture, pending_.data(), nullptr, static_cast<int>(pending_.size()), static_cast<int>(pending_.size()));
    pending_.clear();
    return;
  }
  // SDL's own triangle filler takes about 28 ns a pixel; this one fills straight into the
  // picture, after everything SDL has queued so far.
  SDL_RenderFlush(renderer_);
  // DrawGeometry has already checked the handle, so its slot exists.
  CpuTexture* cpu = handle ? &cpuTextures_[handle.id - 1] : nullptr;
  SoftwareRasterizer::Texture soft;
  if (cpu != nullptr && !cpu->pixels.empty()) soft = {cpu->pixels.data(), cpu->width, cpu->height};
  // Every texel of a solid white texture gives the tint itself: filled as a flat colour.
  const bool flat = !handle || cpu == nullptr || cpu->solidWhite;
  if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
  const SoftwareRasterizer::Target out{static_cast<std::uint32_t*>(target->pixels), target->w, target->h,
                                       target->pitch / 4};
  // Direct writes bypass SDL's clip rectangle, so the bounds are passed along by hand; unclipped,
  // they are the whole target.
  const int cx0 = clipped_ ? clip_[0] : 0;
  const int cy0 = clipped_ ? clip_[1] : 0;
  const int cx1 = clipped_ ? clip_[2] : target->w;
  const int cy1 = clipped_ ? clip_[3] : target->h;
  const SoftwareRasterizer::Texture* plain = flat ? nullptr : &soft;
  std::size_t t = 0;
  while (t + 2 < pending_.size()) {
    const RenderVertex* v = &pending_[t];
    const Color tint = v[0].color;
    const bool oneTint = v[1].color == tint && v[2].color == tint;
    // A tinted copy of the texture, drawn in white, fills faster.
    const std::vector<std::uint32_t>* copy =
        !flat && oneTint && !SoftwareRasterizer::IsWhite(tint) ? TintedPixels(*cpu, tint) : nullptr;
    const SoftwareRasterizer::Texture tinted{copy != nullptr ? copy->data() : nullptr, cpu != nullptr ? cpu->width : 0,
                                             cpu != nullptr ? cpu->height : 0};
    const SoftwareRasterizer::Texture* with = copy != nullptr ? &tinted : plain;
    // IsParallelogram ties the second triangle's colours to the first's, so together with oneTint
    // all six vertices share one tint. Filling both as one quad takes six vertices at a step;
    // other shapes go on triangle by triangle.
    if (t + 5 < pending_.size() && oneTint && IsParallelogram(v)) {
      RenderVertex quad[4] = {v[0], v[1], v[2], v[5]};
      // The copy already contains the tint; leaving it on the vertices would apply it twice, so a
      // factor of 0.5 would come out as 0.25.
      if (copy != nullptr) {
        for (RenderVertex& w : quad) w.color = Color::White();
      }
      SoftwareRasterizer::FillQuad(out, cx0, cy0, cx1, cy1, quad, with);
      t += 6;
      continue;
    }
    if (copy != nullptr) {
      RenderVertex white[3] = {v[0], v[1], v[2]};
      for (RenderVertex& w : white) w.color = Color::White();
      SoftwareRasterizer::FillTriangle(out, cx0, cy0, cx1, cy1, white[0], white[1], white[2], with);
    } else {
      SoftwareRasterizer::FillTriangle(out, cx0, cy0, cx1, cy1, v[0], v[1], v[2], with);
    }
    t += 3;
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  pending_.clear();
}

// The result points into texture.tinted, where a later call may replace the entry or move the
// list, so it must be used before the next call for this texture.
const std::vector<std::uint32_t>* SdlRenderDevice::TintedPixels(CpuTexture& texture, Color tint) {
  // A tint asked for on a second frame is kept: a tint that changes every frame (a fading
  // effect) costs no copies. Each texture keeps a few tints: a new one takes the place of the
  // oldest tint not yet copied, else of the oldest copy not used this frame.
  constexpr int kAsksBeforeCopy = 1;
  constexpr std::size_t kTintsKept = 4;
  if (texture.pixels.empty()) return nullptr;
  const std::uint64_t key = SoftwareRasterizer::TintKey(tint);
  TintedCopy* found = nullptr;
  for (TintedCopy& c : texture.tinted) {
    if (c.key == key) {
      found = &c;
      break;
    }
  }
  if (found == nullptr) {
    if (texture.tinted.size() < kTintsKept) {
      found = &texture.tinted.emplace_back();
    } else {
      for (TintedCopy& c : texture.tinted) {
        // Uncopied entries lose their place before copied ones, and among equals the one with the
        // smaller lastFrame goes.
        const bool better = found == nullptr || (c.pixels.empty() && !found->pixels.empty()) ||
                            (c.pixels.empty() == found->pixels.empty() && c.lastFrame < found->lastFrame);
        if (better) found = &c;
      }
      if (!found->pixels.empty() && found->lastFrame == frame_) return nullptr;  // every copy is in use
      *found = TintedCopy{};
    }
    found->key = key;
  }
  if (found->pixels.empty()) {
    // Counts frames, not calls. Asked for twice in frame 7, asks stays at 1 and null is returned;
    // in frame 8 it reaches 2 and the copy is made. The test for 0 matters before the first frame,
    // when frame_ equals a fresh entry's lastFrame.
    if (found->asks == 0 || found->lastFrame != frame_) ++found->asks;
    found->lastFrame = frame_;
    if (found->asks <= kAsksBeforeCopy) return nullptr;
    found->pixels.resize(texture.pixels.size());
    SoftwareRasterizer::Tinted({texture.pixels.data(), texture.width, texture.height}, tint, found->pixels.data());
  }
  found->lastFrame = frame_;
  return &found->pixels;
}

// False is returned only before anything has been drawn or flushed, so the caller can still queue
// the triangles in their proper order. True means the pair is dealt with, even if it covered
// nothing.
bool SdlRenderDevice::TryCopyQuad(TextureHandle handle, SDL_Texture* texture, const RenderVertex* vertices,
                                  const int* a, const int* b) {
  // Two triangles sharing a diagonal of an axis-aligned rectangle, one colour, and a
  // texture mapping that follows the axes.
  int corner[4];
  int n = 0;
  int shared = 0;
  for (int k = 0; k < 3; ++k) corner[n++] = a[k];
  // Sharing goes by index, not by position. For a = 0,1,2 and b = 0,2,3, two indices are shared
  // and corner becomes 0,1,2,3. The n < 4 test keeps a triangle with several new vertices from
  // writing past the array.
  for (int k = 0; k < 3; ++k) {
    const bool inA = b[k] == a[0] || b[k] == a[1] || b[k] == a[2];
    if (inA) {
      ++shared;
    } else if (n < 4) {
      corner[n++] = b[k];
    }
  }
  if (shared != 2 || n != 4) return false;
  const RenderVertex& v0 = vertices[corner[0]];
  float x0 = v0.position.x, x1 = v0.position.x, y0 = v0.position.y, y1 = v0.position.y;
  for (int k = 1; k < 4; ++k) {
    const Vector2 p = vertices[corner[k]].position;
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  constexpr float kEps = 1e-3f;
  // In a rectangle this thin a corner could count as left and right at once, which would spoil the
  // corner numbers below.
  if (x1 - x0 < kEps || y1 - y0 < kEps) return false;
  // Each corner sits on the rectangle's corners, and the four are different.
  int seen = 0;
  float uAtX0 = 0, uAtX1 = 0, vAtY0 = 0, vAtY1 = 0;
  for (int k = 0; k < 4; ++k) {
    const RenderVertex& v = vertices[corner[k]];
    const bool left = std::fabs(v.position.x - x0) < kEps;
    const bool right = std::fabs(v.position.x - x1) < kEps;
    const bool top = std::fabs(v.position.y - y0) < kEps;
    const bool bottom = std::fabs(v.position.y - y1) < kEps;
    if (!(left || right) || !(top || bottom)) return false;
    // Numbers the corners 0 top left, 1 top right, 2 bottom left, 3 bottom right. A number met
    // twice is refused, so four passes mean that each corner is present once.
    const int bit = (right ? 1 : 0) | (bottom ? 2 : 0);
    if ((seen & (1 << bit)) != 0) return false;
    seen |= 1 << bit;
    if (!(v.color == v0.color)) return false;
    if (k == 0) {
      uAtX0 = uAtX1 = v.uv.x;
      vAtY0 = vAtY1 = v.uv.y;
    }
  }
  // The texture coordinates: u must depend on x alone and v on y alone.
  bool haveU0 = false, haveU1 = false, haveV0 = false, haveV1 = false;
  for (int k = 0; k < 4; ++k) {
    const RenderVertex& v = vertices[corner[k]];
    const bool right = std::fabs(v.position.x - x1) < kEps;
    const bool bottom = std::fabs(v.position.y - y1) < kEps;
    float& u = right ? uAtX1 : uAtX0;
    bool& haveU = right ? haveU1 : haveU0;
    // A texture mapping turned by 90 degrees fails here, because u then changes along y; such a
    // quad is left to the triangle filling.
    if (haveU && std::fabs(u - v.uv.x) > 1e-5f) return false;
    u = v.uv.x;
    haveU = true;
    float& vv = bottom ? vAtY1 : vAtY0;
    bool& haveV = bottom ? haveV1 : haveV0;
    if (haveV && std::fabs(vv - v.uv.y) > 1e-5f) return false;
    vv = v.uv.y;
    haveV = true;
  }
  // The shared vertices must be a diagonal, or the triangles do not cover the rectangle.
  int sharedBits = 0;
  for (int k = 0; k < 3; ++k) {
    if (b[k] == a[0] || b[k] == a[1] || b[k] == a[2]) {
      const Vector2 p = vertices[b[k]].position;
      sharedBits ^= (std::fabs(p.x - x1) < kEps ? 1 : 0) | (std::fabs(p.y - y1) < kEps ? 2 : 0);
    }
  }
  // Opposite corners combine to 3, as 0 ^ 3 and 1 ^ 2 do, while the ends of an edge give 1 or 2,
  // as 0 ^ 1 and 1 ^ 3 do.
  if (sharedBits != 3) return false;

  // Whole pixels, edges rounded alike, so quads that share an edge leave no gap between them.
  const int px0 = static_cast<int>(std::lround(x0));
  const int py0 = static_cast<int>(std::lround(y0));
  // Edges are rounded, not the size: from 10.4 to 20.6 gives 10 to 21, a width of 11, and a
  // neighbour starting at 20.6 also starts at 21.
  const SDL_Rect dst{px0, py0, static_cast<int>(std::lround(x1)) - px0, static_cast<int>(std::lround(y1)) - py0};
  if (dst.w <= 0 || dst.h <= 0) return true;  // thinner than half a pixel: covers no pixel centre
  const SDL_Color c{ToByte(v0.color.r), ToByte(v0.color.g), ToByte(v0.color.b), ToByte(v0.color.a)};
  if (texture == nullptr) {
    SubmitTriangles(handle, texture);  // what came before is drawn first
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(renderer_, &dst);
    return true;
  }
  // SDL copies an untinted texture fast (about 1 ns a pixel) but a tinted one slowly; those
  // are filled here when the picture can be reached.
  const bool tinted = c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255;
  if (tinted && SoftwareTarget() != nullptr) return false;
  int tw = 0;
  int th = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  // Texture fractions become texels: u from 0.25 to 0.5 on a 64-texel width covers 16 to 32. A
  // source rectangle cannot run backwards, so min and max order the ends and the flip flags below
  // restore the direction.
  const float su0 = std::min(uAtX0, uAtX1) * static_cast<float>(tw);
  const float su1 = std::max(uAtX0, uAtX1) * static_cast<float>(tw);
  const float sv0 = std::min(vAtY0, vAtY1) * static_cast<float>(th);
  const float sv1 = std::max(vAtY0, vAtY1) * static_cast<float>(th);
  SDL_Rect src{static_cast<int>(std::lround(su0)), static_cast<int>(std::lround(sv0)), 0, 0};
  src.w = static_cast<int>(std::lround(su1)) - src.x;
  src.h = static_cast<int>(std::lround(sv1)) - src.y;
  if (src.x < 0 || src.y < 0 || src.x + src.w > tw || src.y + src.h > th) return false;  // wraps: not a copy
  if (src.w <= 0 || src.h <= 0) return false;  // less than a texel: the filling samples it
  int flip = SDL_FLIP_NONE;
  if (uAtX0 > uAtX1) flip |= SDL_FLIP_HORIZONTAL;
  if (vAtY0 > vAtY1) flip |= SDL_FLIP_VERTICAL;
  SubmitTriangles(handle, texture);  // what came before is drawn first
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
  if (flip == SDL_FLIP_NONE) {
    SDL_RenderCopy(renderer_, texture, &src, &dst);
  } else {
    SDL_RenderCopyEx(renderer_, texture, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
  }
  // The modulation is a lasting state of the texture, so it is put back to neutral for whatever
  // draws with it next.
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  return true;
}

void SdlRenderDevice::SetClip(const PixelRect* rect) {
  if (rect == nullptr) {
    clipped_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  // Negative sizes become 0, an empty clip. The stored ends are exclusive: x 10 with w 30 gives 10
  // to 40, so 39 is the last column drawn. Nothing has to be submitted first, because DrawSoftware
  // leaves pending_ empty.
  SDL_Rect r{rect->x, rect->y, std::max(0, rect->w), std::max(0, rect->h)};
  clipped_ = true;
  clip_[0] = r.x;
  clip_[1] = r.y;
  clip_[2] = r.x + r.w;
  clip_[3] = r.y + r.h;
  SDL_RenderSetClipRect(renderer_, &r);
}

bool SdlRenderDevice::ReadTarget(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  int w = 0;
  int h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  // RGBA32 means the bytes r, g, b, a in that order on every platform. On failure rgba may already
  // be resized, but width and height are untouched.
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) != 0) return false;
  width = w;
  height = h;
  return true;
}

void SdlRenderDevice::EndFrame() {
  // A window's picture must be read before presenting, since the back buffer's contents are
  // undefined afterwards. If reading fails, the zero size makes ReadPixels return false instead of
  // giving an older picture. An off-screen surface stays readable and needs no copy.
  if (keepNext_ && surface_ == nullptr) {
    if (!ReadTarget(kept_, keptWidth_, keptHeight_)) keptWidth_ = keptHeight_ = 0;
  }
  keepNext_ = false;
  SDL_RenderPresent(renderer_);
}

bool SdlRenderDevice::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  if (surface_ != nullptr) return ReadTarget(rgba, width, height);
  // For a window this gives the last frame kept through KeepNextFrame, which may be older than the
  // one on screen.
  if (keptWidth_ <= 0 || keptHeight_ <= 0) return false;
  rgba = kept_;
  width = keptWidth_;
  height = keptHeight_;
  return true;
}
