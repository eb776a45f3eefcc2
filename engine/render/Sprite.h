#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"

// Insets of a sliced sprite in world units at its natural size: the parts that keep
// their size when the sprite is stretched.
struct SpriteBorder {
  float left = 0.0f;
  float bottom = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
};

// Shape data for drawing: an SVG picture or a built-in shape, with its natural size in
// world units and a pivot. A sprite holds no pixels; the renderer rasterises it once at
// the pixel size it is drawn at and caches the texture. Built-in shapes are white, so a
// renderer's colour tints them. Share sprites through std::shared_ptr.
class Sprite {
 public:
  enum class Kind { Svg, Rect, Circle, Capsule, RoundedRect };

  // A filled rectangle of the given size (world units).
  static std::shared_ptr<Sprite> Rect(Vector2 size);
  // A filled circle (an ellipse when the size is not square).
  static std::shared_ptr<Sprite> Circle(float diameter);
  static std::shared_ptr<Sprite> Ellipse(Vector2 size);
  // A rectangle with fully rounded ends along its longer side (a limb).
  static std::shared_ptr<Sprite> Capsule(Vector2 size);
  // A rectangle with rounded corners of the given radius (world units); its border is the
  // radius, so it stretches cleanly when sliced.
  static std::shared_ptr<Sprite> RoundedRect(Vector2 size, float radius);
  // An SVG picture. With a zero size the picture's own size is used at pixelsPerUnit SVG
  // pixels per world unit; with one zero component the other follows the picture's aspect.
  static std::shared_ptr<Sprite> FromSvg(std::string svgText, Vector2 size = {}, float pixelsPerUnit = 100.0f);
  // An SVG file below the assets folder ("Art/Figure/Head.svg"), read once and cached by
  // path and size. A missing or unreadable file logs one warning and gives a grey
  // rectangle of the requested size (0.5 × 0.5 when none), so the scene still shows it.
  static std::shared_ptr<Sprite> Load(const std::string& assetPath, Vector2 size = {}, float pixelsPerUnit = 100.0f);
  // The resource store's assets folder ($HOLDVANE_ASSETS, else the one the build was made from).
  static std::string AssetsFolder();
  static void ClearLoadCache();

  Kind kind() const { return kind_; }
  std::uint64_t id() const { return id_; }
  // The same for sprites whose pixels come out the same at every pixel size (the same shape
  // or picture, whatever their world size, pivot or name): they can share textures.
  std::uint64_t pixelKey() const;
  // Natural size in world units (at scale 1).
  Vector2 size() const { return size_; }
  // The point the sprite is placed by, as fractions of its size from the bottom-left (0.5, 0.5 = centre).
  Vector2 pivot = {0.5f, 0.5f};
  SpriteBorder border;
  // The picture's own size in pixels (SVG width/height or viewBox; size × 100 for shapes):
  // textured strips address texture rectangles in these pixels.
  int nativePixelWidth() const { return nativeWidth_; }
  int nativePixelHeight() const { return nativeHeight_; }
  const std::string& svg() const { return svg_; }
  // True for the grey box that stands in for art that could not be loaded.
  bool isFallback() const { return fallback_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // Draws the sprite into width × height straight RGBA pixels (rows from the top). The
  // output size may differ by a pixel for SVG pictures whose aspect differs; it is
  // written back. False with a reason when the shape data cannot be drawn.
  bool Rasterize(int& width, int& height, std::vector<std::uint8_t>& rgba, std::string& error) const;

  // Reads the width and height of an SVG root element (from width/height, else the
  // viewBox). False when neither is there.
  static bool ReadSvgSize(const std::string& svg, float& width, float& height);

 private:
  Sprite(Kind kind, Vector2 size);
  Kind kind_;
  std::uint64_t id_;
  Vector2 size_;
  float radius_ = 0.0f;  // RoundedRect corner radius, world units
  std::string svg_;
  std::string name_;
  int nativeWidth_ = 0;
  int nativeHeight_ = 0;
  bool fallback_ = false;               // stands in for art that could not be loaded
  mutable std::uint64_t pixelKey_ = 0;  // worked out when first asked for
};
