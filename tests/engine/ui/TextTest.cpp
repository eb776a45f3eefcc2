/*
 * Checks the way from marked-up text to pixels: RichText splits tags into runs, TextLayout breaks
 * runs into lines using a font's measurements, and a Text label is rendered to textures that
 * UiSystem draws. The first stages are tested by direct calls, the label through a headless game
 * and a null render device that counts live textures. Widths depend on the font, so the layout
 * tests compare results with each other or use loose bounds instead of exact sizes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "engine/render/null/NullRenderDevice.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/FontBackend.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/resources/TempFolder.h"
#include "tests/support/HeadlessGame.h"

namespace {
TEST(RichTextTest, ParsesColourRuns) {
  const Color red{1, 0, 0, 1};
  const Color green = Color::FromHex(0x00ff00);
  struct Case {
    const char* text;
    std::vector<TextRun> runs;
  };
  // Colours nest: closing the inner tag brings green back for "c". A closing tag without an opener
  // and a colour of two digits are not valid tags, so they stay in the text.
  const Case cases[] = {
      {"plain", {{"plain", false, {}, false}}},
      {"Damage <color=#FF0000>12</color>!",
       {{"Damage ", false, {}, false}, {"12", true, red, false}, {"!", false, {}, false}}},
      {"<color=#00FF00>a<color=#FF0000>b</color>c</color>",
       {{"a", true, green, false}, {"b", true, red, false}, {"c", true, green, false}}},
      {"<b>x</b>y", {{"x", false, {}, true}, {"y", false, {}, false}}},
      {"<color=#FF000080>h</color>", {{"h", true, {1, 0, 0, 128.0f / 255.0f}, false}}},
      // Not tags: kept as they are.
      {"a < b > c", {{"a < b > c", false, {}, false}}},
      {"</color><color=#12>x", {{"</color><color=#12>x", false, {}, false}}},
      {"Привет ∞ <color=red>!</color>", {{"Привет ∞ ", false, {}, false}, {"!", true, red, false}}},
  };
  for (const auto& c : cases) EXPECT_EQ(RichText::Parse(c.text), c.runs) << c.text;
  EXPECT_EQ(RichText::Strip("10(<color=#00FF00>+2</color>)"), "10(+2)");
}

TEST(TextLayoutTest, WrapsAtSpacesAndBreaksLongWords) {
  FontBackend& fonts = FontBackend::Get();
  const auto runs = RichText::Parse("one two three four five six seven");
  const TextLayoutResult wide = TextLayout::Build(runs, 36, 1.0f, 0, fonts);
  ASSERT_EQ(wide.lines.size(), 1u);
  // Half of the measured one-line width, so the text has to wrap whatever font is in use. A wrap
  // of 0 means no limit.
  const int wrap = wide.width / 2;
  const TextLayoutResult narrow = TextLayout::Build(runs, 36, 1.0f, wrap, fonts);
  EXPECT_GE(narrow.lines.size(), 2u);
  for (const auto& line : narrow.lines) {
    EXPECT_LE(line.width, wrap);
    ASSERT_FALSE(line.pieces.empty());
    EXPECT_NE(line.pieces.front().text.front(), ' ') << "wrapped lines do not start with a blank";
  }
  EXPECT_GT(narrow.height, wide.height);
  // A single word has no space to break at, so a narrow limit must split it between letters.
  const TextLayoutResult broken = TextLayout::Build(RichText::Parse("Неуязвимость"), 36, 1.0f, 60, fonts);
  EXPECT_GE(broken.lines.size(), 3u);
  const TextLayoutResult lines = TextLayout::Build(RichText::Parse("a\nb\n\nc"), 36, 1.0f, 0, fonts);
  // The empty line between the two newlines counts: a, b, blank, c.
  EXPECT_EQ(lines.lines.size(), 4u);
  if (fonts.available()) {
    EXPECT_GT(fonts.MeasureWidth("∞", 36, false), 10);
    // The margin of 1 lets bold come out as wide as regular, or a pixel narrower.
    EXPECT_GT(fonts.MeasureWidth("Ж", 36, true), fonts.MeasureWidth("Ж", 36, false) - 1);
  }
}

// The typeface draws every script the game shows, and bold and outlined forms.
TEST(TextLayoutTest, GlyphsOfEveryScriptAreDrawn) {
  FontBackend& fonts = FontBackend::Get();
  if (!fonts.available()) GTEST_SKIP() << "DejaVu Sans is not installed";
  EXPECT_TRUE(fonts.Covers("Gold Урон Патроны: ∞ 40! x3 50.0%"));
  EXPECT_FALSE(fonts.Covers("漢字")) << "no CJK in this typeface";
  for (const char* s : {"Gold", "Урон", "∞", "40!"}) {
    for (int outline : {0, 3}) {
      TextBitmap bitmap;
      bitmap.Resize(200, 80);
      fonts.Draw(s, 48, outline > 0, outline, Color::White(), bitmap, 10, 10);
      int inked = 0;
      // Pixels are four bytes, so starting at 3 and stepping by 4 visits the alpha values. More
      // than 128 counts as inked, which leaves out faint edges.
      for (std::size_t i = 3; i < bitmap.rgba.size(); i += 4) inked += bitmap.rgba[i] > 128 ? 1 : 0;
      EXPECT_GT(inked, 60) << s << " outline " << outline;
    }
  }
}

TEST(TextTest, UnchangedLabelIsRenderedOnce) {
  HeadlessGame game;
  NullRenderDevice device(1920, 1080);
  Text* label = nullptr;
  game.LoadScene("Text", [&] {
    RectTransform* canvas = Ui::CreateCanvas("Canvas");
    label = Ui::CreateText("Label", canvas, "Gold <color=#F4C542>120</color>", 36.0f, Color::White());
  });
  // Five draws of an unchanged label must share one rendering.
  for (int i = 0; i < 5; ++i) UiSystem::Draw(device);
  EXPECT_EQ(label->renderCount(), 1);
  label->SetAlpha(0.5f);
  label->SetColor(Color::Red());
  UiSystem::Draw(device);
  EXPECT_EQ(label->renderCount(), 1) << "colour and alpha are vertex tints";
  label->SetText("Gold 121");
  UiSystem::Draw(device);
  EXPECT_EQ(label->renderCount(), 2);
  // Scaled up past a step it is drawn sharp at the larger size; shrinking reuses it.
  label->transform()->SetLocalScale({2.0f, 2.0f, 1.0f});
  UiSystem::Draw(device);
  EXPECT_EQ(label->renderCount(), 3);
  label->transform()->SetLocalScale({2.1f, 2.1f, 1.0f});
  UiSystem::Draw(device);
  label->transform()->SetLocalScale({0.3f, 0.3f, 1.0f});
  UiSystem::Draw(device);
  // One more than before, although two new scales were drawn: going from 2.0 to 2.1 and then down
  // to 0.3 costs a single rendering, and 0.1 below costs none.
  EXPECT_EQ(label->renderCount(), 4);
  label->transform()->SetLocalScale({0.1f, 0.1f, 1.0f});
  UiSystem::Draw(device);
  EXPECT_EQ(label->renderCount(), 4);
  // Taken after the label has settled, so the next text change must free as many textures as it
  // makes.
  const int live = device.LiveTextureCount();
  label->SetText("Gold 122");
  UiSystem::Draw(device);
  EXPECT_EQ(device.LiveTextureCount(), live) << "the old textures are released";
  DestroyImmediate(label->gameObject());
  EXPECT_LT(device.LiveTextureCount(), live);
  // The device is a local declared after the game and so is destroyed before it; the UI system has
  // to let go of it first.
  UiSystem::ForgetDevice();
}
}  // namespace

namespace {
TEST(TextLayoutTest, AnUnreadableFontFileIsPassedOverForTheNextFolder) {
  // Both files exist and can be opened, one with useless bytes and one with none, so the fault
  // shows only when the font is parsed.
  for (const char* content : {"not a typeface", ""}) {
    SCOPED_TRACE(std::string("a file holding \"") + content + "\"");
    TempFolder folder;
    for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
      // The stream is a temporary that closes at the end of this statement, so the file is
      // complete before a backend looks for it.
      std::ofstream(folder.File(name), std::ios::binary) << content;
    }
    const char* previous = std::getenv("HOLDVANE_FONT_DIR");
    // Copied because the pointer from getenv may no longer be valid once setenv changes the
    // variable.
    const std::string kept = previous != nullptr ? previous : "";
    setenv("HOLDVANE_FONT_DIR", folder.Path().c_str(), 1);
    ConsoleCapture capture;
    // Builds a new backend instead of using the shared one, so that the changed folder is
    // searched.
    std::unique_ptr<FontBackend> fonts = CreateDefaultFontBackend();
    // Restored before the checks, so a failure cannot leave the variable changed for later tests.
    // One that was not set is removed, not left empty.
    if (previous != nullptr)
      setenv("HOLDVANE_FONT_DIR", kept.c_str(), 1);
    else
      unsetenv("HOLDVANE_FONT_DIR");
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, folder.File("DejaVuSans.ttf") + " is not a readable font"));
    // The test folder holds no usable font, so the backend must have found its typeface in another
    // folder.
    EXPECT_TRUE(fonts->available());
    EXPECT_GT(fonts->MeasureWidth("Урон", 20, true), 0);
  }
}
}  // namespace
