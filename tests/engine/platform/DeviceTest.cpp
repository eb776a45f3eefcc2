/*
 * Checks language codes, the safe area and the data folder, all held behind static Device and
 * Screen calls. The tests that change this state reset it before and after.
 */
#include <gtest/gtest.h>

#include "engine/platform/Device.h"
#include "engine/platform/Screen.h"
#include "tests/engine/resources/TempFolder.h"

TEST(Device, LanguageCodesFromLocaleForms) {
  // The region and encoding are dropped and case is lowered; "C", "POSIX" and an empty locale fall
  // back to "en".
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
  // The left edge stays at 100, so the width becomes 1280 - 100 = 1180 and the height is cut from
  // 1080 to 720.
  EXPECT_EQ(Device::SafeArea(), (ScreenArea{100, 0, 1180, 720}));
  Screen::Reset();
  Device::Reset();
}

TEST(Device, DataFolderThatCannotBeUsedKeepsThePreviousOne) {
  Device::Reset();
  TempFolder folder;
  std::string error;
  ASSERT_TRUE(Device::OpenDataFolder(folder.File("data"), error)) << error;
  EXPECT_EQ(Device::PersistentDataPath(), folder.File("data"));
  // On Linux no folder can be created under /proc, so opening fails whatever the user's rights.
  EXPECT_FALSE(Device::OpenDataFolder("/proc/holdvane-cannot-exist", error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Device::PersistentDataPath(), folder.File("data"));
  Device::Reset();
}
