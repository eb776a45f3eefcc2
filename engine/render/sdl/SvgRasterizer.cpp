/*
 * Turns SVG text into tightly packed RGBA bytes through SDL_image. The outputs are emptied first
 * and filled only once loading, conversion and the size check have succeeded, so a failure leaves
 * 0 by 0, no pixels and a message in error.
 */
#include "engine/render/SvgRasterizer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

bool SvgRasterizer::Rasterize(std::string_view svg, int width, int height, std::vector<std::uint8_t>& rgba,
                              int& outWidth, int& outHeight, std::string& error) {
  outWidth = outHeight = 0;
  rgba.clear();
  if (svg.find("<svg") == std::string_view::npos) {
    error = "not SVG data (no <svg> element)";
    return false;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  if (rw == nullptr) {
    error = SDL_GetError();
    return false;
  }
  // A 0 on one side makes SDL_image derive it from the aspect ratio, and 0 on both keeps the
  // drawing's own size; negative input counts as 0.
  SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, width < 0 ? 0 : width, height < 0 ? 0 : height);
  SDL_RWclose(rw);
  if (raw == nullptr) {
    error = IMG_GetError();
    if (error.empty()) error = "the SVG could not be read";
    return false;
  }
  SDL_Surface* surface = raw;
  if (raw->format->format != SDL_PIXELFORMAT_RGBA32) {
    surface = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (surface == nullptr) {
      error = SDL_GetError();
      return false;
    }
  }
  if (surface->w <= 0 || surface->h <= 0) {
    SDL_FreeSurface(surface);
    error = "the SVG has no size";
    return false;
  }
  outWidth = surface->w;
  outHeight = surface->h;
  rgba.resize(static_cast<std::size_t>(outWidth) * static_cast<std::size_t>(outHeight) * 4);
  SDL_LockSurface(surface);
  const auto* src = static_cast<const std::uint8_t*>(surface->pixels);
  // Copied row by row because pitch may exceed width * 4: a row 3 pixels wide needs 12 bytes, but
  // the surface may pad it.
  for (int y = 0; y < outHeight; ++y) {
    std::memcpy(rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(outWidth) * 4,
                src + static_cast<std::size_t>(y) * static_cast<std::size_t>(surface->pitch),
                static_cast<std::size_t>(outWidth) * 4);
  }
  SDL_UnlockSurface(surface);
  SDL_FreeSurface(surface);
  return true;
}
