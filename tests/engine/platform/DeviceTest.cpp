/*
 * Checks the values Device gives the game about its platform: language code, safe area and data
 * folder. The safe area is worked out from a stored area or stored insets together with the
 * current Screen size and density, so it changes when the Screen does. Device and Screen hold
 * global state, which is why the tests that change it reset it around their checks.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/platform/Device.h"
#include "engine/platform/Screen.h"
#include "tests/engine/resources/TempFolder.h"

TEST(Device, LanguageCodesFromLocaleForms) {
  // Region and encoding are dropped and the case is lowered; "C", "POSIX" and an empty locale fall
  // back to English.
  const std::pair<const char*, const char*> cases[] = {
      {"ru", "ru"}, {"ru_RU.UTF-8", "ru"}, {"pt-BR", "pt"}, {"DE", "de"}, {"C", "en"}, {"POSIX", "en"}, {"", "en"},
  };
  for (const auto& [locale, code] : cases) EXPECT_EQ(Device::LanguageCode(locale), code) << locale;
}

TEST(Device, SafeAreaIsTheScreenUnlessSetAndStaysOnIt) {
  Device::Reset();
  Screen::SetSize(1920, 1080);
  EXPECT_EQ(Device::SafeArea(), (ScreenArea{0, 0, 1920, 1080}));
  Device::SetSafeArea({100, 0, 1720, 1080});
  EXPECT_EQ(Device::SafeArea(), (ScreenArea{100, 0, 1720, 1080}));
  Screen::SetSize(1280, 720);  // the window shrank: the area is cut to the screen
  // The right edge was at 100 + 1720 = 1820; cut to 1280 it leaves a width of 1180, and the left
  // edge stays.
  EXPECT_EQ(Device::SafeArea(), (ScreenArea{100, 0, 1180, 720}));
  Screen::Reset();
  Device::Reset();
}

TEST(Device, SafeAreaInsetsArePointsThatFollowTheScreen) {
  Device::Reset();
  Screen::SetSize(2532, 1170);
  Screen::SetDensity(3.0f);
  Device::SetSafeAreaInsets({47, 0, 47, 21});
  // At density 3, 47 points are 141 pixels on each side and 21 points are 63 pixels off the
  // height.
  EXPECT_EQ(Device::SafeArea(), (ScreenArea{141, 0, 2532 - 282, 1170 - 63}));
  Screen::SetSize(1688, 780);  // the page's density fell to 2 (a cap) and the canvas with it
  Screen::SetDensity(2.0f);
  EXPECT_EQ(Device::SafeArea(), (ScreenArea{94, 0, 1688 - 188, 780 - 42}));
  // Insets that would leave almost nothing are not a notch: the whole screen stays usable.
  Device::SetSafeAreaInsets({800, 0, 800, 0});
  // At density 2 the two sides would take 1600 pixels each, more than the 1688 there are.
  EXPECT_EQ(Device::SafeArea(), (ScreenArea{0, 0, 1688, 780}));
  // The negative and NaN values count as zero one by one, while the valid 10 points still take 20
  // pixels.
  Device::SetSafeAreaInsets({-5, std::numeric_limits<float>::quiet_NaN(), 10, 0});
  EXPECT_EQ(Device::SafeArea(), (ScreenArea{0, 0, 1688 - 20, 780}));
  Device::ClearSafeArea();
  EXPECT_EQ(Device::SafeArea(), (ScreenArea{0, 0, 1688, 780}));
  Screen::Reset();
  Device::Reset();
}

TEST(Device, InsetsFromText) {
  // Text is judged more strictly than SetSafeAreaInsets judges numbers: one bad value, a missing
  // one or anything trailing rejects the whole.
  const std::pair<const char*, bool> cases[] = {
      {"47,0,47,21", true}, {"0,0,0,0", true},   {"1.5,2,3,4", true}, {"47,0,47", false},   {"47,0,47,21,", false},
      {"a,b,c,d", false},   {"-1,0,0,0", false}, {"", false},         {"nan,0,0,0", false}, {"1,2,3,4x", false},
  };
  for (const auto& [text, ok] : cases) {
    ScreenInsets insets;
    EXPECT_EQ(Device::ParseInsets(text, insets), ok) << text;
  }
  ScreenInsets insets;
  ASSERT_TRUE(Device::ParseInsets("47,0,47,21", insets));
  EXPECT_EQ(insets, (ScreenInsets{47, 0, 47, 21}));
}

TEST(Device, DataFolderThatCannotBeUsedKeepsThePreviousOne) {
  Device::Reset();
  TempFolder folder;
  std::string error;
  ASSERT_TRUE(Device::OpenDataFolder(folder.File("data"), error)) << error;
  EXPECT_EQ(Device::PersistentDataPath(), folder.File("data"));
  // Ordinary folders cannot be created under /proc, even by root, so this fails whatever rights
  // the test runs with.
  EXPECT_FALSE(Device::OpenDataFolder("/proc/holdvane-cannot-exist", error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Device::PersistentDataPath(), folder.File("data"));
  Device::Reset();
}
