#pragma once

#include <cstdint>
#include <string>

#include "engine/math/Color.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

// A text label in DejaVu Sans: size in reference pixels, colour, alignment in its
// rectangle, wrapping at the rectangle's width, bold, an outline (for numbers drawn over
// the battle) and rich-text colour runs. The rendered string is kept as textures and
// rebuilt only when what it shows changes (text, size, style, wrap width, screen scale, or
// a scale-up of the label past one of a few steps),
// so an unchanged label costs one quad per layer each frame; colour and alpha changes
// (fades) never re-render.
class Text : public Graphic {
 public:
  enum class Wrap { Wrap, Overflow };

  ~Text() override;

  const std::string& text() const { return text_; }
  void SetText(std::string text);
  float fontSize() const { return fontSize_; }
  void SetFontSize(float size);
  bool bold() const { return bold_; }
  void SetBold(bool bold);
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a) { alignment_ = a; }
  Wrap horizontalOverflow() const { return wrap_; }
  void SetHorizontalOverflow(Wrap w);
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float s);
  bool richText() const { return richText_; }
  void SetRichText(bool v);
  // Outline width in reference pixels (0: none) and its colour.
  float outlineWidth() const { return outlineWidth_; }
  Color outlineColor() const { return outlineColor_; }
  void SetOutline(float width, Color color);

  // The size of the laid-out text in reference pixels: as wide as its longest line, as
  // tall as its lines wrapped at the rectangle's width when wrapping is on.
  Vector2 PreferredSize() override;
  void Draw(UiRenderer& renderer) override;
  // Times the label was rasterised (tests and benchmarks).
  int renderCount() const { return renderCount_; }

 protected:
  void OnDestroy() override;

 private:
  struct Key {
    std::string text;
    int pixelSize = 0;
    int outlinePixels = 0;
    int wrapPixels = 0;
    int align = 0;
    float lineSpacing = 1.0f;
    bool bold = false;
    bool rich = true;
  };
  void Rebuild(const Key& key, RenderDevice& device);
  void ReleaseTextures();

  std::string text_;
  float fontSize_ = 36.0f;
  bool bold_ = false;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  Wrap wrap_ = Wrap::Wrap;
  float lineSpacing_ = 1.0f;
  bool richText_ = true;
  float outlineWidth_ = 0.0f;
  Color outlineColor_{0.05f, 0.06f, 0.09f, 1.0f};

  // What is on the device now.
  Key built_;
  bool hasBuilt_ = false;
  RenderDevice* device_ = nullptr;
  std::uint64_t deviceGeneration_ = 0;
  TextureHandle outlineTexture_;
  TextureHandle plainTexture_;    // runs in the label's colour, drawn white and tinted
  TextureHandle coloredTexture_;  // rich-text runs in their own colours
  int bitmapWidth_ = 0;
  int bitmapHeight_ = 0;
  int margin_ = 0;  // outline pixels around the lines
  int renderCount_ = 0;

  // The last preferred size and what it was measured for.
  Vector2 preferred_;
  bool preferredValid_ = false;
  std::string preferredText_;
  int preferredPixelSize_ = 0;
  int preferredWrap_ = 0;
  bool preferredBold_ = false;
  bool preferredRich_ = true;
  float preferredLineSpacing_ = 1.0f;
  float preferredOutline_ = 0.0f;
};
