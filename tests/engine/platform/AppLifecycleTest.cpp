/*
 * Drives the hidden and focus-lost notifications by hand and checks who hears them. Handlers are
 * registered through static calls that return an id, and that id is what later unsubscribes them.
 * The last test follows one hide through to its effects: preferences written to disk and the audio
 * device paused. The hidden state outlives a test, so each one finishes in the shown state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/io/FileAccess.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/prefs/Prefs.h"
#include "tests/engine/resources/TempFolder.h"

namespace {

// A sound card stand-in that remembers whether it was told to pause.
class PausingDevice : public AudioDevice {
 public:
  // The flag belongs to the test and must outlive the device, which lets the test read it after
  // the AudioSystem that owns the device is gone.
  explicit PausingDevice(bool* paused) : paused_(paused) {}
  bool Open(AudioRenderer* /*renderer*/, std::string& /*error*/) override { return true; }
  void Close() override {}
  int Channels() const override { return 2; }
  const char* Name() const override { return "pausing"; }
  void SetPaused(bool paused) override { *paused_ = paused; }

 private:
  bool* paused_;
};

TEST(AppLifecycle, HandlersHearEachChangeOnceAndMayUnsubscribeOthers) {
  std::vector<std::string> heard;
  int second = 0;
  const int first = AppLifecycle::Subscribe([&](bool hidden) {
    heard.push_back(hidden ? "first hidden" : "first shown");
    if (!hidden) AppLifecycle::Unsubscribe(second);  // the second is not called after this
  });
  // The id is assigned after the first handler was created; that handler captures the variable by
  // reference and so sees the final value.
  second = AppLifecycle::Subscribe([&](bool hidden) { heard.push_back(hidden ? "second hidden" : "second shown"); });
  AppLifecycle::SetHidden(true);
  AppLifecycle::SetHidden(true);  // a repeat is no change
  EXPECT_TRUE(AppLifecycle::Hidden());
  AppLifecycle::SetHidden(false);
  AppLifecycle::Unsubscribe(first);
  AppLifecycle::SetHidden(true);
  AppLifecycle::SetHidden(false);
  // "second shown" is missing because the handler was removed while that very change was being
  // delivered. The final hide and show add nothing, as both handlers are gone.
  EXPECT_EQ(heard, (std::vector<std::string>{"first hidden", "second hidden", "first shown"}));
}

TEST(AppLifecycle, ALostFocusReachesEveryHandlerUntilItUnsubscribes) {
  int a = 0;
  int b = 0;
  const int first = AppLifecycle::SubscribeFocusLost([&a] { ++a; });
  const int second = AppLifecycle::SubscribeFocusLost([&b] { ++b; });
  AppLifecycle::ReportFocusLost();
  AppLifecycle::UnsubscribeFocusLost(first);
  AppLifecycle::ReportFocusLost();
  AppLifecycle::UnsubscribeFocusLost(second);
  AppLifecycle::ReportFocusLost();
  EXPECT_EQ(a, 1);
  // Three reports are sent: the first reaches both handlers, the second only b, the third neither.
  EXPECT_EQ(b, 2);
  EXPECT_FALSE(AppLifecycle::Hidden()) << "losing the focus is not being hidden";
}

TEST(AppLifecycle, HidingSavesThePreferencesAndPausesTheSound) {
  TempFolder folder;
  Prefs::Open(folder.Path());
  Prefs::SetString("Language", "ru");
  bool paused = false;
  {
    AudioSystem audio(std::make_unique<PausingDevice>(&paused));
    AppLifecycle::SetHidden(true);  // a page sent to the background may never draw again
    EXPECT_TRUE(paused);
    std::string text, error;
    // Read while still hidden, so the file must have been written by the hide itself and not by a
    // later show or shutdown.
    ASSERT_TRUE(FileAccess::ReadText(FileAccess::Join(folder.Path(), Prefs::kFileName), text, error)) << error;
    EXPECT_NE(text.find("\"ru\""), std::string::npos) << text;
    AppLifecycle::SetHidden(false);
    EXPECT_FALSE(paused);
  }
  AppLifecycle::SetHidden(true);  // the system is gone: nothing hears it but the store
  AppLifecycle::SetHidden(false);
  EXPECT_FALSE(paused);
  // Moves the shared store off the temporary folder before the test ends.
  Prefs::OpenInMemory();
}

}  // namespace
