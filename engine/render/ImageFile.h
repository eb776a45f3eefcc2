#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Image files on disk.
class ImageFile {
 public:
  // Writes straight RGBA pixels (rows from the top) as a PNG file. False with a reason.
  static bool SavePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height,
                      std::string& error);
  // Reads a PNG (or any format SDL_image knows) as straight RGBA. False with a reason.
  static bool Load(const std::string& path, std::vector<std::uint8_t>& rgba, int& width, int& height,
                   std::string& error);
};
