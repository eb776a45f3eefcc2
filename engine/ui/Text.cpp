#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/FontBackend.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"

Text::~Text() = default;

namespace {
// Sets a field that shapes the text's preferred size; a change puts the layout out of date
// when that size counts in one.
template <class T>
void SetMeasured(const Text& label, T& field, T value) {
  if (field == value) return;
  field = std::move(value);
  const RectTransform* rt = label.gameObject()->GetComponent<RectTransform>();
  if (rt == nullptr || rt->PreferredSizeCounts()) UiSystem::MarkLayoutDirty();
}
}  // namespace

void Text::SetText(std::string text) { SetMeasured(*this, text_, std::move(text)); }
void Text::SetFontSize(float size) { SetMeasured(*this, fontSize_, size); }
void Text::SetBold(bool bold) { SetMeasured(*this, bold_, bold); }
void Text::SetHorizontalOverflow(Wrap w) { SetMeasured(*this, wrap_, w); }
void Text::SetLineSpacing(float s) { SetMeasured(*this, lineSpacing_, s); }
void Text::SetRichText(bool v) { SetMeasured(*this, richText_, v); }
void Text::SetOutline(float width, Color color) {
  SetMeasured(*this, outlineWidth_, width);
  outlineColor_ = color;
}

namespace {
std::vector<TextRun> RunsOf(const std::string& text, bool rich, bool bold) {
  std::vector<TextRun> runs;
  if (rich) {
    runs = RichText::Parse(text);
  } else {
    runs.push_back({text, false, {}, false});
  }
  if (bold) {
    for (auto& r : runs) r.bold = true;
  }
  return runs;
}
}  // namespace

Vector2 Text::PreferredSize() {
  if (text_.empty()) return {0.0f, 0.0f};
  const int size = std::max(1, static_cast<int>(std::lround(fontSize_)));
  const int rectWidth = static_cast<int>(std::floor(rectTransform()->rect().width));
  const int wrap = wrap_ == Wrap::Wrap && rectWidth >= 1 ? rectWidth : 0;
  // Layouts ask every frame; the answer only changes with what is measured.
  if (preferredValid_ && preferredText_ == text_ && preferredPixelSize_ == size && preferredWrap_ == wrap &&
      preferredBold_ == bold_ && preferredRich_ == richText_ && preferredLineSpacing_ == lineSpacing_ &&
      preferredOutline_ == outlineWidth_) {
    return preferred_;
  }
  FontBackend& fonts = FontBackend::Get();
  const auto runs = RunsOf(text_, richText_, bold_);
  // Width: the text on its own lines, unwrapped; height: wrapped at the current width.
  const TextLayoutResult wide = TextLayout::Build(runs, size, lineSpacing_, 0, fonts);
  int height = wide.height;
  if (wrap > 0 && wide.width > wrap) height = TextLayout::Build(runs, size, lineSpacing_, wrap, fonts).height;
  const float outline = 2.0f * outlineWidth_;
  preferred_ = {static_cast<float>(wide.width) + outline, static_cast<float>(height) + outline};
  preferredValid_ = true;
  preferredText_ = text_;
  preferredPixelSize_ = size;
  preferredWrap_ = wrap;
  preferredBold_ = bold_;
  preferredRich_ = richText_;
  preferredLineSpacing_ = lineSpacing_;
  preferredOutline_ = outlineWidth_;
  return preferred_;
}

void Text::ReleaseTextures() {
  if (device_ != nullptr && device_ == UiSystem::device() && deviceGeneration_ == UiSystem::deviceGeneration()) {
    if (outlineTexture_) device_->DestroyTexture(outlineTexture_);
    if (plainTexture_) device_->DestroyTexture(plainTexture_);
    if (coloredTexture_) device_->DestroyTexture(coloredTexture_);
  }
  outlineTexture_ = {};
  plainTexture_ = {};
  coloredTexture_ = {};
  hasBuilt_ = false;
}

void Text::OnDestroy() { ReleaseTextures(); }

void Text::Rebuild(const Key& key, RenderDevice& device) {
  ReleaseTextures();
  device_ = &device;
  deviceGeneration_ = UiSystem::deviceGeneration();
  built_ = key;
  hasBuilt_ = true;
  ++renderCount_;
  bitmapWidth_ = 0;
  bitmapHeight_ = 0;
  if (key.text.empty()) return;
  FontBackend& fonts = FontBackend::Get();
  const auto runs = RunsOf(key.text, key.rich, key.bold);
  const TextLayoutResult layout = TextLayout::Build(runs, key.pixelSize, key.lineSpacing, key.wrapPixels, fonts);
  margin_ = key.outlinePixels;
  // Texture sides stay within what every device accepts; longer texts are cut.
  constexpr int kMaxSide = 4096;
  const int w = std::min(layout.width + 2 * margin_, kMaxSide);
  const int h = std::min(layout.height + 2 * margin_, kMaxSide);
  if (layout.width <= 0 || w <= 0 || h <= 0) return;
  bitmapWidth_ = w;
  bitmapHeight_ = h;
  const float alignX = AnchorX(static_cast<TextAnchor>(key.align));
  bool anyPlain = false;
  bool anyColored = false;
  for (const auto& r : runs) (r.hasColor ? anyColored : anyPlain) = true;
  TextBitmap outline;
  TextBitmap plain;
  TextBitmap colored;
  if (margin_ > 0) outline.Resize(w, h);
  if (anyPlain) plain.Resize(w, h);
  if (anyColored) colored.Resize(w, h);
  // A device that keeps no pixels gets blank textures of the right size.
  const bool pixels = device.DrawsPixels();
  for (std::size_t i = 0; pixels && i < layout.lines.size(); ++i) {
    const TextLine& line = layout.lines[i];
    const int lineX = margin_ + static_cast<int>(std::lround((layout.width - line.width) * alignX));
    const int lineY = margin_ + static_cast<int>(i) * layout.lineHeight;
    if (lineY >= h) break;
    for (const auto& piece : line.pieces) {
      const TextRun& run = runs[static_cast<std::size_t>(piece.run)];
      const int x = lineX + piece.x;
      if (margin_ > 0) fonts.Draw(piece.text, key.pixelSize, run.bold, margin_, Color::White(), outline, x, lineY);
      if (run.hasColor) {
        fonts.Draw(piece.text, key.pixelSize, run.bold, 0, run.color, colored, x, lineY);
      } else {
        fonts.Draw(piece.text, key.pixelSize, run.bold, 0, Color::White(), plain, x, lineY);
      }
    }
  }
  auto upload = [&](const TextBitmap& b) { return device.CreateTexture(w, h, pixels ? b.rgba.data() : nullptr); };
  if (!outline.empty()) outlineTexture_ = upload(outline);
  if (!plain.empty()) plainTexture_ = upload(plain);
  if (!colored.empty()) coloredTexture_ = upload(colored);
}

void Text::Draw(UiRenderer& renderer) {
  RenderDevice* device = renderer.device();
  if (device == nullptr) return;
  const float canvasScale = renderer.canvasScale() > 0.0f ? renderer.canvasScale() : 1.0f;
  // A label scaled up (a critical hit's number) is rasterised larger, in a few steps so a
  // scale tween re-renders it only a handful of times; scaled down it reuses its own size.
  const float relative = std::fabs(gameObject()->transform()->lossyScale().y) / canvasScale;
  float step = 1.0f;
  for (const float k : {1.25f, 1.5f, 2.0f, 2.5f, 3.0f, 4.0f}) {
    if (relative >= k * 0.97f) step = k;
  }
  const float scale = canvasScale * step;  // device pixels per local unit of the raster
  RectTransform* rt = rectTransform();
  const UiRect r = rt->rect();
  Key key;
  key.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize_ * scale)));
  key.outlinePixels = outlineWidth_ > 0.0f ? std::max(1, static_cast<int>(std::lround(outlineWidth_ * scale))) : 0;
  // A rectangle with no width yet (before its layout) does not wrap the text into a column.
  const int widthPixels = static_cast<int>(std::floor(r.width * scale));
  key.wrapPixels = wrap_ == Wrap::Wrap && widthPixels >= 1 ? widthPixels : 0;
  key.align = static_cast<int>(alignment_);
  key.lineSpacing = lineSpacing_;
  key.bold = bold_;
  key.rich = richText_;
  const bool sameDevice = hasBuilt_ && device == device_ && deviceGeneration_ == UiSystem::deviceGeneration();
  // The text is compared in place: an unchanged label copies nothing.
  const bool same = sameDevice && built_.text == text_ && key.pixelSize == built_.pixelSize &&
                    key.outlinePixels == built_.outlinePixels && key.wrapPixels == built_.wrapPixels &&
                    key.align == built_.align && key.lineSpacing == built_.lineSpacing && key.bold == built_.bold &&
                    key.rich == built_.rich;
  if (!same) {
    if (device != device_ || deviceGeneration_ != UiSystem::deviceGeneration()) {
      // Textures of another device are not ours to release any more.
      outlineTexture_ = plainTexture_ = coloredTexture_ = {};
      hasBuilt_ = false;
      device_ = nullptr;
    }
    key.text = text_;
    Rebuild(key, *device);
  }
  if (bitmapWidth_ <= 0) return;
  // Place the block in the rectangle by the alignment; the outline margin hangs outside.
  const float w = static_cast<float>(bitmapWidth_) / scale;
  const float h = static_cast<float>(bitmapHeight_) / scale;
  const float m = static_cast<float>(margin_) / scale;
  const float innerW = w - 2 * m;
  const float innerH = h - 2 * m;
  const float x = r.x + (r.width - innerW) * AnchorX(alignment_) - m;
  const float y = r.y + (r.height - innerH) * AnchorY(alignment_) - m;
  // Snap to whole raster pixels so glyphs stay crisp.
  const UiRect quad{std::round(x * scale) / scale, std::round(y * scale) / scale, w, h};
  const Transform& t = *gameObject()->transform();
  const Color c = drawColor();
  if (outlineTexture_) {
    renderer.DrawQuad(t, quad, {outlineColor_.r, outlineColor_.g, outlineColor_.b, outlineColor_.a * c.a},
                      outlineTexture_);
  }
  if (plainTexture_) renderer.DrawQuad(t, quad, c, plainTexture_);
  if (coloredTexture_) {
    const Color tint = this->tint();
    renderer.DrawQuad(t, quad, {tint.r, tint.g, tint.b, c.a}, coloredTexture_);
  }
}
