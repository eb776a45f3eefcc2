/*
 * Loads sounds through the shared cache and maps item qualities to colours taken mainly from the
 * scene catalogue.
 */
#include "game/foundation/EnumExtentionsBase.h"

#include "engine/scene/SceneManager.h"
#include "game/foundation/GameAssets.h"

std::shared_ptr<const AudioClip> EnumExtentionsBase::LoadSound(Sound key) {
  return CashEny<std::shared_ptr<const AudioClip>, Sound>::Load(key, "Audio/Sounds");
}

Color EnumExtentionsBase::GetColor(ItemQuality quality) {
  GameAssets* assets = GameAssets::Instance.Get();
  if (assets == nullptr) {
    SceneManager::LoadScene("Load");
    return Color(0, 0, 0, 0);
  }
  // Legendary is a fixed cyan, not a catalogue entry; common and unlisted values share the default
  // branch.
  switch (quality) {
    case ItemQuality::uncommon:
      return assets->uncomon;
    case ItemQuality::rare:
      return assets->rare;
    case ItemQuality::mythical:
      return assets->mythical;
    case ItemQuality::legendary:
      return Color(0, 1, 1, 1);
    default:
      return assets->common;
  }
}
