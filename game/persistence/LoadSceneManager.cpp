/*
 * Runs the loading scene as one routine: it settles the language, warms the text and sound caches
 * while the bar fills, then reads the save. The order matters, because the cached texts belong to
 * the selected locale and because PreloadLocalisation itself ends by requesting the menu. The save
 * is therefore read after that request, and a first start requests the battle scene on top of it.
 * An older data version makes the stored items be rebuilt and drops the run in progress.
 */
#include "game/persistence/LoadSceneManager.h"

#include <fmt/format.h>

#include "engine/core/Console.h"
#include "engine/core/Time.h"
#include "engine/loc/Localization.h"
#include "engine/platform/Device.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/EnumExtentionsBase.h"
#include "game/foundation/LanguageChoice.h"
#include "game/foundation/LocalisationExt.h"
#include "game/foundation/Sound.h"
#include "game/foundation/Waits.h"
#include "game/kinds/Perk.h"
#include "game/persistence/SaveSystem.h"

std::string LoadSceneManager::LanguageCodeFor(const std::string& deviceLanguage) {
  return deviceLanguage == "ru" ? "ru" : "en";
}

std::string LoadSceneManager::LoadingWordFor(const std::string& deviceLanguage) {
  if (deviceLanguage == "en") return "Loading";
  if (deviceLanguage == "ru") return "Загрузка";
  return "";
}

void LoadSceneManager::OnStart() { StartRoutine(StartUp()); }

void LoadSceneManager::GetLoad() { SceneManager::LoadScene("Menu"); }

Routine LoadSceneManager::StartUp() {
  if (Text) Text->gameObject()->SetActive(false);
  // The language picked in the settings, else the device's.
  const std::string device = Device::Language();
  std::string code = LanguageChoice::StartLanguage(device);
  // A picked language passes its code, an unpicked one the raw device language. A device set to
  // "de" thus shows no loading word.
  if (LoadingText) LoadingText->SetText(LoadingWordFor(LanguageChoice::Picked() ? code : device));

  m_InitializeOperation = InitializeOperation();
  const double giveUpAt = Time::realtimeAsDouble + kLocalisationWaitSeconds;
  while (!m_InitializeOperation.isDone() && Time::realtimeAsDouble < giveUpAt) co_await NextFrame{};
  if (!m_InitializeOperation.isDone()) {
    Console::Warning(fmt::format(
        "LoadSceneManager: the localisation service has not settled the language after {} s; the game goes on in "
        "English",
        kLocalisationWaitSeconds));
    // Only the locale falls back; the loading word set above stays as it is.
    code = "en";
  }
  Localization::SelectLocale(code);

  co_await Waits::Wait1;
  Application::targetFrameRate = kTargetFrameRate;
  co_await PreloadLocalisation();

  SaveSystem::Load(false);
  // The menu has been requested by now, so a first start relies on this later request taking
  // effect.
  if (SaveSystem::FirstStart()) {
    SceneManager::LoadScene("Holdvane");
    co_return;
  }
  if (SaveSystem::Version < VersionData.Version) RegenerateItems(VersionData.Version);
  SaveSystem::Load(false);
  // Before the menu can offer it: a snapshot of a run the save has paid is not offered.
  SaveSystem::DiscardPaidSnapshot();
}

void LoadSceneManager::RegenerateItems(int version) {
  // The save was loaded once already, so the mark is cleared before loading again with true.
  SaveSystem::IsLoaded = false;
  SaveSystem::Load(true);
  // Set after the load and before Save, so that the stored version is the new one and the next
  // start does not rebuild again.
  SaveSystem::Version = version;
  Console::Info("Load regenerate = True");
  SaveSystem::Save();
  // A run in progress is abandoned after a data-version update.
  Prefs::DeleteKey(SaveSystem::TempSaveKey);
  Prefs::Save();
}

void LoadSceneManager::Advance() {
  ++done_;
  // Only the right edge moves; the anchor's height is kept.
  if (ProgressFill) ProgressFill->SetAnchorMax({Progress(), ProgressFill->anchorMax().y});
}

Routine LoadSceneManager::PreloadLocalisation() {
  // Texts cached for another locale must not survive, so this runs after SelectLocale.
  LocalisationExt::LocalisedStrings.clear();
  const auto qualities = EnumValues<ItemQuality>();
  const auto types = EnumValues<ItemType>();
  const auto stats = EnumValues<LocaliseItemStatKeys>();
  const auto constants = EnumValues<LocalisedConstants>();
  const auto perks = EnumValues<Perk::PerkType>();
  const auto sounds = EnumValues<Sound>();
  done_ = 0;
  // The sum must cover exactly the lists walked below, one Advance per entry; a list left out
  // would push Progress past 1.
  total_ = static_cast<int>(qualities.size() + types.size() + stats.size() + constants.size() + perks.size() +
                            sounds.size());
  for (ItemQuality v : qualities) {
    // The returned text is dropped here and in the loops below; the calls matter for the caches
    // they fill.
    LocalisationExt::GetLoclisedStringName(v);
    Advance();
    co_await NextFrame{};
  }
  for (ItemType v : types) {
    LocalisationExt::GetLoclisedStringName(v);
    Advance();
    co_await NextFrame{};
  }
  for (LocaliseItemStatKeys v : stats) {
    LocalisationExt::GetLoclisedStringName(v);
    Advance();
    co_await NextFrame{};
  }
  for (LocalisedConstants v : constants) {
    LocalisationExt::GetLoclisedStringName(v);
    Advance();
    co_await NextFrame{};
  }
  for (Perk::PerkType v : perks) {
    LocalisationExt::GetPerkHint(v);
    Advance();
    co_await NextFrame{};
  }
  for (Sound v : sounds) {
    EnumExtentionsBase::LoadSound(v);
    Advance();
    co_await NextFrame{};
  }
  co_await Waits::Wait1;
  GetLoad();
}
