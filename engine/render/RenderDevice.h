#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

// A texture owned by the render device; 0 is "no texture" (flat colour).
struct TextureHandle {
  std::uint32_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const TextureHandle&) const = default;
};

// One vertex of screen-space geometry: pixels from the top-left corner, a colour that
// multiplies the texture, texture coordinates in 0..1.
struct RenderVertex {
  Vector2 position;
  Color color = Color::White();
  Vector2 uv;
};

struct PixelRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

// The drawing backend: the SDL renderer (window or off-screen software target) or the null
// device. Everything above it (sprites, strips, particles, UI, text) draws through these
// calls in screen pixels.
class RenderDevice {
 public:
  virtual ~RenderDevice() = default;
  // Size of the drawing target in pixels.
  virtual int Width() const = 0;
  virtual int Height() const = 0;

  // Pixels are straight (not premultiplied) RGBA, 8 bits each, row by row from the top.
  // Null pixels give a transparent texture. A handle of 0 means the texture could not be made.
  virtual TextureHandle CreateTexture(int width, int height, const std::uint8_t* rgba) = 0;
  virtual void DestroyTexture(TextureHandle texture) = 0;

  virtual void BeginFrame(Color clear) = 0;
  // Triangles (three indices each) with an optional texture, alpha-blended.
  virtual void DrawGeometry(TextureHandle texture, const RenderVertex* vertices, int vertexCount, const int* indices,
                            int indexCount) = 0;
  // Restricts drawing to the rectangle; null turns clipping off.
  virtual void SetClip(const PixelRect* rect) = 0;
  virtual void EndFrame() = 0;

  // The last finished frame as RGBA pixels; false when the device keeps no pixels (null device).
  virtual bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;
  // Draw calls since BeginFrame, for benchmarks and tests.
  virtual int DrawCallCount() const = 0;

  // False for a device that keeps no pixels (the null device): callers may then skip
  // preparing pixel data (rasterising art) and pass null pixels to CreateTexture.
  virtual bool DrawsPixels() const { return true; }
  // Asks the device to keep the pixels of the frame now being drawn, so ReadPixels can
  // return them after EndFrame (a window's back buffer is gone once presented). Devices
  // that always keep their pixels ignore it.
  virtual void KeepNextFrame() {}
  // The still backdrop (see Renderer::backdrop). KeepBackdrop copies the picture drawn so far
  // this frame; BeginFrameFromBackdrop begins a frame from that copy instead of a clear, and
  // is false (having done nothing) when the device keeps no copy of the target's size.
  virtual bool CanKeepBackdrop() const { return false; }
  virtual void KeepBackdrop() {}
  virtual bool BeginFrameFromBackdrop() { return false; }
  // A short name for logs and benchmarks ("null", "software", "opengl").
  virtual std::string Name() const { return "device"; }
};
