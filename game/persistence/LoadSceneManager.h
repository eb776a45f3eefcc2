#pragma once

#include <string>

#include "engine/loc/LocOperation.h"
#include "engine/loc/Locale.h"
#include "engine/loc/Localization.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/persistence/VersionData.h"

class RectTransform;
class Text;

// The start-up of the loading scene "Load": picks the interface language from the device,
// waits for the localisation service (at most kLocalisationWaitSeconds of real time), caps
// the frame rate, warms the caches of localised texts and sound clips one entry a frame,
// reads the save file, rebuilds stored items after a data-version increase, and opens the
// battle on the very first start or the main menu otherwise.
class LoadSceneManager : public Component {
 public:
  Ref<::Text> Text;         // hidden as soon as the start-up begins
  Ref<::Text> LoadingText;  // the loading word of the chosen language
  // The filled part of the progress bar: its right anchor follows Progress().
  Ref<RectTransform> ProgressFill;
  ::VersionData VersionData;
  LocOperation<Locale> m_InitializeOperation;
  bool _IsReady = false;

  static constexpr double kLocalisationWaitSeconds = 5.0;
  static constexpr int kTargetFrameRate = 30;
  // Where the operation that settles the language comes from (tests put in one that never
  // completes).
  static inline LocOperation<Locale> (*InitializeOperation)() = &Localization::InitializationOperation;

  // The language code and the loading word for a device language: "en" and "Loading",
  // "ru" and "Загрузка", else "en" and nothing.
  static std::string LanguageCodeFor(const std::string& deviceLanguage);
  static std::string LoadingWordFor(const std::string& deviceLanguage);

  // Opens the main menu.
  void GetLoad();
  // The part of the bar already filled when the scene comes up: the browser's page fills it
  // while the program downloads and starts, so its bar and this one are one (0 elsewhere).
  static inline float HeadStart = 0.0f;
  // HeadStart before the preload, 1 once every entry is warm.
  float Progress() const {
    const float done = total_ > 0 ? static_cast<float>(done_) / static_cast<float>(total_) : 0.0f;
    return HeadStart + (1.0f - HeadStart) * done;
  }

  static void ResetState() { InitializeOperation = &Localization::InitializationOperation; }

 protected:
  void OnStart() override;

 private:
  Routine StartUp();
  Routine PreloadLocalisation();
  // One entry warmed: the count and the bar move on, then the routine waits a frame.
  void Advance();
  static void RegenerateItems(int version);

  int done_ = 0;
  int total_ = 0;
};
