#include "engine/render/ImageFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

bool ImageFile::SavePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height,
                        std::string& error) {
  if (width <= 0 || height <= 0 ||
      rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    error = "no pixels to write";
    return false;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) {
    error = SDL_GetError();
    return false;
  }
  const int result = IMG_SavePNG(surface, path.c_str());
  SDL_FreeSurface(surface);
  if (result != 0) {
    error = "cannot write " + path + ": " + IMG_GetError();
    return false;
  }
  return true;
}

bool ImageFile::Load(const std::string& path, std::vector<std::uint8_t>& rgba, int& width, int& height,
                     std::string& error) {
  SDL_Surface* raw = IMG_Load(path.c_str());
  if (raw == nullptr) {
    error = "cannot read " + path + ": " + IMG_GetError();
    return false;
  }
  SDL_Surface* surface = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (surface == nullptr) {
    error = SDL_GetError();
    return false;
  }
  width = surface->w;
  height = surface->h;
  rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  SDL_LockSurface(surface);
  for (int y = 0; y < height; ++y) {
    std::memcpy(rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4,
                static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch,
                static_cast<std::size_t>(width) * 4);
  }
  SDL_UnlockSurface(surface);
  SDL_FreeSurface(surface);
  return true;
}
