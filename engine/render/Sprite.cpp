/*
 * Builds built-in shapes and SVG pictures as sprites and turns them into RGBA pixels on request.
 * The factories fill in the private fields right after construction, before the sprite is handed
 * out, because pixelKey hashes those fields once and keeps the result. Load adds a process-wide
 * store on top of FromSvg, so a repeated request with the same arguments returns the same object,
 * including the grey box made after a failure. Rasterize either passes rewritten SVG text to
 * SvgRasterizer or works out the alpha of each pixel from its distance to the shape's edge.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <regex>
#include <sstream>

#include "engine/core/Console.h"
#include "engine/core/ServiceState.h"
#include "engine/io/FileAccess.h"
#include "engine/render/SvgRasterizer.h"
#include "engine/resources/Resources.h"

namespace {
// Far above any art the game draws (a few KiB); a larger file is not read.
constexpr std::size_t kMaxSvgBytes = std::size_t{4} << 20;

// Ids stay unique for the whole process: a sprite kept across a reset never shares a
// cached texture with a newer one.
std::uint64_t nextSpriteId = 1;

// Holds one shared reference per key. Load joins the path, both size components and pixelsPerUnit
// into that key, so one file asked for at two sizes has two entries and two sprites.
struct SpriteState {
  std::map<std::string, std::shared_ptr<Sprite>> loaded;  // by asset path
};
ServiceState<SpriteState> state("Sprite");

// Works at 100 pixels per world unit and never gives less than 1: 1.28 units make 128 pixels, and
// 0.001 units round to 0 and are raised to 1.
int NativePixels(float worldUnits) { return std::max(1, static_cast<int>(std::lround(worldUnits * 100.0f))); }

// Coverage of a pixel whose centre is d pixels outside a shape (negative inside).
float Coverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

// Attribute value of the root <svg> element, or empty.
std::string SvgAttribute(const std::string& svg, const std::string& name) {
  const std::size_t start = svg.find("<svg");
  if (start == std::string::npos) return {};
  const std::size_t end = svg.find('>', start);
  // Only the text from "<svg" up to the next '>' is searched, so a width on a child element is not
  // taken for the picture's own.
  const std::string tag = svg.substr(start, end == std::string::npos ? std::string::npos : end - start);
  std::size_t pos = 0;
  while ((pos = tag.find(name, pos)) != std::string::npos) {
    // The name must follow white space; otherwise "width" would also match the end of
    // "stroke-width".
    const bool boundary = pos > 0 && (std::isspace(static_cast<unsigned char>(tag[pos - 1])) != 0);
    std::size_t p = pos + name.size();
    while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p])) != 0) ++p;
    if (boundary && p < tag.size() && tag[p] == '=') {
      ++p;
      while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p])) != 0) ++p;
      if (p < tag.size() && (tag[p] == '"' || tag[p] == '\'')) {
        const char quote = tag[p];
        const std::size_t close = tag.find(quote, p + 1);
        if (close != std::string::npos) return tag.substr(p + 1, close - p - 1);
      }
      // The attribute was found but has no complete quoted value, so the search ends here with an
      // empty result.
      return {};
    }
    // Resuming behind the rejected match makes every round move forward, so the loop ends.
    pos = p;
  }
  return {};
}

// A length such as "120", "120px" or "12.5"; percentages and other units are not sizes.
bool ParseLength(const std::string& text, float& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  const float v = std::strtof(text.c_str(), &end);
  if (end == text.c_str()) return false;
  const std::string unit(end);
  if (!unit.empty() && unit != "px") return false;
  // Written as a negated comparison so that NaN, which strtof accepts as text, is refused along
  // with zero and negatives.
  if (!(v > 0.0f) || !std::isfinite(v)) return false;
  out = v;
  return true;
}
// The picture with its root element set to draw exactly width × height pixels: the
// viewBox kept (or made from the picture's own size) and stretched to fill.
std::string FittedSvg(const std::string& svg, int width, int height) {
  const std::size_t start = svg.find("<svg");
  if (start == std::string::npos) return svg;
  const std::size_t end = svg.find('>', start);
  if (end == std::string::npos) return svg;
  std::string tag = svg.substr(start + 4, end - start - 4);
  // The viewBox has to be read before the regex below strips it from the tag.
  std::string viewBox = SvgAttribute(svg, "viewBox");
  if (viewBox.empty()) {
    float w = 0.0f;
    float h = 0.0f;
    if (!Sprite::ReadSvgSize(svg, w, h)) return svg;
    // Without a viewBox, a new width and height would change the canvas but not scale the drawing.
    // A 120 x 60 picture therefore gets "0 0 120.000000 60.000000", which maps its own coordinates
    // onto the new size.
    viewBox = "0 0 " + std::to_string(w) + " " + std::to_string(h);
  }
  static const std::regex sizing(R"re(\s(width|height|viewBox|preserveAspectRatio)\s*=\s*("[^"]*"|'[^']*'))re");
  // The old sizing attributes are removed because the new ones are written below, and an XML
  // element may not carry the same attribute twice. The leading \s in the pattern leaves names
  // such as "stroke-width" alone.
  tag = std::regex_replace(tag, sizing, "");
  const bool selfClosing = !tag.empty() && tag.back() == '/';
  if (selfClosing) tag.pop_back();
  // The text from end onwards still begins with the '>' that closes the rebuilt tag. The value
  // "none" for preserveAspectRatio is what allows unequal stretching in x and y.
  return svg.substr(0, start) + "<svg width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
         "\" viewBox=\"" + viewBox + "\" preserveAspectRatio=\"none\"" + tag + (selfClosing ? "/" : "") +
         svg.substr(end);
}
}  // namespace

// Raises zero and negative sides to a tiny positive size, so later divisions by a side, such as
// radius_ / size_.x, do not divide by zero. The pixel sizes set here hold for the shapes; FromSvg
// replaces them.
Sprite::Sprite(Kind kind, Vector2 size) : kind_(kind), id_(nextSpriteId++), size_(size) {
  size_.x = std::max(size_.x, 1e-4f);
  size_.y = std::max(size_.y, 1e-4f);
  nativeWidth_ = NativePixels(size_.x);
  nativeHeight_ = NativePixels(size_.y);
}

// Computed on the first call and then kept, so the kind, fallback flag, radius and SVG text must
// be final by then. Zero means not yet computed, which is why a hash that comes out as 0 is stored
// as 1.
std::uint64_t Sprite::pixelKey() const {
  if (pixelKey_ != 0) return pixelKey_;
  // What Rasterize draws from besides the pixel size, hashed (FNV-1a).
  std::uint64_t hash = 0xcbf29ce484222325ull;
  const auto mix = [&hash](const void* data, std::size_t n) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) hash = (hash ^ bytes[i]) * 0x100000001b3ull;
  };
  // The fallback flag takes part because a fallback rectangle is grey and a plain one white,
  // although both are Kind::Rect.
  const int head[2] = {static_cast<int>(kind_), fallback_ ? 1 : 0};
  mix(head, sizeof head);
  if (kind_ == Kind::RoundedRect) {
    // The ratio is hashed rather than the radius, since Rasterize scales the corner by width. A 2
    // x 1 sprite with radius 0.5 and a 4 x 2 one with radius 1 both give 0.25 and share a key.
    const float radius = radius_ / size_.x;
    mix(&radius, sizeof radius);
  }
  mix(svg_.data(), svg_.size());
  pixelKey_ = hash != 0 ? hash : 1;
  return pixelKey_;
}

std::shared_ptr<Sprite> Sprite::Rect(Vector2 size) { return std::shared_ptr<Sprite>(new Sprite(Kind::Rect, size)); }

std::shared_ptr<Sprite> Sprite::Circle(float diameter) { return Ellipse({diameter, diameter}); }

std::shared_ptr<Sprite> Sprite::Ellipse(Vector2 size) {
  return std::shared_ptr<Sprite>(new Sprite(Kind::Circle, size));
}

std::shared_ptr<Sprite> Sprite::Capsule(Vector2 size) {
  return std::shared_ptr<Sprite>(new Sprite(Kind::Capsule, size));
}

std::shared_ptr<Sprite> Sprite::RoundedRect(Vector2 size, float radius) {
  std::shared_ptr<Sprite> s(new Sprite(Kind::RoundedRect, size));
  // A radius above half the shorter side is cut down to it: a 2 x 1 rectangle asked for 0.8 gets
  // 0.5. The border below uses the cut value, so it matches the corners drawn.
  s->radius_ = std::clamp(radius, 0.0f, std::min(s->size_.x, s->size_.y) * 0.5f);
  s->border = {s->radius_, s->radius_, s->radius_, s->radius_};
  return s;
}

// Two valid lengths win outright. A single one is completed from the viewBox aspect: width 200
// with viewBox "0 0 100 50" gives height 100. When false is returned, width and height are left
// untouched, and FromSvg relies on that for its 100 x 100 default.
bool Sprite::ReadSvgSize(const std::string& svg, float& width, float& height) {
  float w = 0.0f;
  float h = 0.0f;
  const bool hasW = ParseLength(SvgAttribute(svg, "width"), w);
  const bool hasH = ParseLength(SvgAttribute(svg, "height"), h);
  float vw = 0.0f;
  float vh = 0.0f;
  bool hasViewBox = false;
  {
    float x = 0.0f;
    float y = 0.0f;
    std::string all = SvgAttribute(svg, "viewBox");
    // A viewBox may separate its numbers with commas as well as spaces; the stream extraction
    // below only skips white space.
    std::replace(all.begin(), all.end(), ',', ' ');
    std::istringstream parts(all);
    if (parts >> x >> y >> vw >> vh) hasViewBox = vw > 0.0f && vh > 0.0f && std::isfinite(vw) && std::isfinite(vh);
  }
  if (hasW && hasH) {
    width = w;
    height = h;
    return true;
  }
  if (hasViewBox) {
    if (hasW) {
      width = w;
      height = w * vh / vw;
    } else if (hasH) {
      height = h;
      width = h * vw / vh;
    } else {
      width = vw;
      height = vh;
    }
    return true;
  }
  return false;
}

std::shared_ptr<Sprite> Sprite::FromSvg(std::string svgText, Vector2 size, float pixelsPerUnit) {
  float w = 100.0f;
  float h = 100.0f;
  ReadSvgSize(svgText, w, h);
  if (!(pixelsPerUnit > 0.0f)) pixelsPerUnit = 100.0f;
  Vector2 world = size;
  // A component of zero or less counts as not given. For a 200 x 100 picture, {2, 0} becomes {2,
  // 1}, and {0, 0} at 100 pixels per unit also becomes {2, 1}.
  if (world.x <= 0.0f && world.y <= 0.0f) {
    world = {w / pixelsPerUnit, h / pixelsPerUnit};
  } else if (world.x <= 0.0f) {
    world.x = world.y * w / h;
  } else if (world.y <= 0.0f) {
    world.y = world.x * h / w;
  }
  std::shared_ptr<Sprite> s(new Sprite(Kind::Svg, world));
  s->svg_ = std::move(svgText);
  // The native size comes from the art and not from the world size, so it stays the same however
  // large the sprite is in the scene.
  s->nativeWidth_ = std::max(1, static_cast<int>(std::lround(w)));
  s->nativeHeight_ = std::max(1, static_cast<int>(std::lround(h)));
  return s;
}

std::string Sprite::AssetsFolder() { return Resources::AssetsFolder(); }

std::shared_ptr<Sprite> Sprite::Load(const std::string& assetPath, Vector2 size, float pixelsPerUnit) {
  std::ostringstream key;
  key << assetPath << '|' << size.x << '|' << size.y << '|' << pixelsPerUnit;
  auto& cache = state->loaded;
  if (auto it = cache.find(key.str()); it != cache.end()) return it->second;
  // Tested before the path is joined to the assets folder, so a refused path is never opened. The
  // box is stored like any other result, and the warning is not repeated for the same key.
  if (!Resources::IsSafePath(assetPath)) {
    Console::Warning("Sprite \"" + assetPath + "\": not a path inside the assets folder; drawn as a grey box");
    Vector2 box{size.x > 0.0f ? size.x : 0.5f, size.y > 0.0f ? size.y : (size.x > 0.0f ? size.x : 0.5f)};
    auto sprite = Rect(box);
    sprite->fallback_ = true;
    sprite->name_ = assetPath;
    cache.emplace(key.str(), sprite);
    return sprite;
  }
  const std::string path = AssetsFolder() + "/" + assetPath;
  std::string text;
  std::string error;
  const bool in = FileAccess::ReadText(path, text, error, kMaxSvgBytes);
  std::shared_ptr<Sprite> sprite;
  if (!in || text.find("<svg") == std::string::npos) {
    Console::Warning("Sprite " + assetPath + ": " +
                     (in                         ? "not an SVG picture"
                      : FileAccess::Exists(path) ? error
                                                 : "file not found at " + path) +
                     "; drawn as a grey box");
    Vector2 box = size;
    // A missing side copies the other one, so {0, 3} gives a 3 x 3 box and {0, 0} gives 0.5 x 0.5.
    if (box.x <= 0.0f) box.x = box.y > 0.0f ? box.y : 0.5f;
    if (box.y <= 0.0f) box.y = box.x;
    sprite = Rect(box);
    sprite->fallback_ = true;
  } else {
    // The art's own size sets the raster size; one that cannot be read or is absurd is
    // named here, as drawing it would only show the substitute.
    constexpr float kLargestSide = 4096.0f;
    float w = 0.0f;
    float h = 0.0f;
    // These checks only warn; the sprite is made from the text in each case.
    if (!ReadSvgSize(text, w, h)) {
      Console::Warning("Sprite " + assetPath + " (" + path +
                       "): no usable width, height or viewBox; drawn as a 100 x 100 pixel picture");
    } else if (w > kLargestSide || h > kLargestSide) {
      Console::Warning("Sprite " + assetPath + " (" + path + ") claims " + std::to_string(w) + " x " +
                       std::to_string(h) + " pixels; rasterised at most 4096 pixels a side");
    }
    sprite = FromSvg(text, size, pixelsPerUnit);
  }
  sprite->name_ = assetPath;
  cache.emplace(key.str(), sprite);
  return sprite;
}

// Sprites still held elsewhere through a shared_ptr live on.
void Sprite::ClearLoadCache() { state.Reset(); }

bool Sprite::Rasterize(int& width, int& height, std::vector<std::uint8_t>& rgba, std::string& error) const {
  width = std::max(1, width);
  height = std::max(1, height);
  if (kind_ == Kind::Svg) {
    int outW = 0;
    int outH = 0;
    // FittedSvg has already set the root to the requested size. The caller's width and height take
    // the rasterizer's actual size only on success.
    if (!SvgRasterizer::Rasterize(FittedSvg(svg_, width, height), width, height, rgba, outW, outH, error)) {
      return false;
    }
    width = outW;
    height = outH;
    return true;
  }
  // Starts with opaque white everywhere. The code below changes only the colour of a fallback box
  // or the alpha of a curved shape, so edge pixels stay white and tint evenly.
  rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 255);
  if (kind_ == Kind::Rect) {
    if (fallback_) {
      for (std::size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = 128;
    }
    return true;
  }
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  const float cx = w * 0.5f;
  const float cy = h * 0.5f;
  // Corner radius in pixels for rounded shapes.
  float r = 0.0f;
  if (kind_ == Kind::Capsule) r = std::min(w, h) * 0.5f;
  // The radius scales with the width: 0.25 on a sprite 2 units wide, drawn 200 pixels wide, gives
  // 25 pixels. The cap keeps opposite corners from overlapping when the target is flatter than the
  // sprite.
  if (kind_ == Kind::RoundedRect) r = std::min(radius_ / size_.x * w, std::min(w, h) * 0.5f);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const float px = static_cast<float>(x) + 0.5f - cx;
      const float py = static_cast<float>(y) + 0.5f - cy;
      float d = 0.0f;
      if (kind_ == Kind::Circle) {
        const float rx = cx;
        const float ry = cy;
        // k is 1 on the outline, below 1 inside and above 1 outside. Multiplying k - 1 by the
        // smaller radius turns it into pixels, exactly for a circle and approximately for an
        // ellipse.
        const float k = std::sqrt((px * px) / (rx * rx) + (py * py) / (ry * ry));
        d = (k - 1.0f) * std::min(rx, ry);
      } else {
        // Rounded box: distance to a box shrunk by r, minus r.
        const float qx = std::fabs(px) - (cx - r);
        const float qy = std::fabs(py) - (cy - r);
        const float ox = std::max(qx, 0.0f);
        const float oy = std::max(qy, 0.0f);
        // The root measures distance outside the shrunk box and the min term depth inside it. For
        // a 100 x 50 capsule (r = 25), the pixel at px 49.5, py 0.5 has qx 24.5 and qy 0.5, so d
        // is about -0.495 and its alpha 254.
        d = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
      }
      rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4 + 3] =
          static_cast<std::uint8_t>(std::lround(Coverage(d) * 255.0f));
    }
  }
  return true;
}
