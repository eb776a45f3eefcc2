#pragma once

#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/foundation/LocaliseItemStatKeys.h"
#include "game/foundation/Pool.h"
#include "game/ui/ImageText.h"
#include "game/ui/StatUIView.h"

class GameObject;
class IItem;
class IStats;
class LocalizedLabel;
class RectTransform;
class Toggle;

// The stats view of the item details: one line per stat of the shown item (a short or a
// full list, switched by a toggle), a description for ammunition, and the feature lines:
// every unlocked feature, then the next locked one.
class UIStats : public Component {
 public:
  std::shared_ptr<IItem> _item;
  PoolPrefab<StatUIView> _slotPrefab;
  PoolPrefab<ImageText> _featurePrefab;
  Pool<StatUIView> _pool;
  Pool<ImageText> _featurepool;
  Ref<LocalizedLabel> _discription;
  Ref<GameObject> _discriptionRoot;
  Ref<RectTransform> _root;
  Ref<RectTransform> _featuresRoot;
  Ref<Toggle> _showStatsToggle;
  bool _allStats = false;

  void Show(std::shared_ptr<IItem> item);
  // Rebuilds every line for the item shown.
  void Init();
  // A line for the stat unless the value text is empty or exactly "0".
  void ShowStat(int index, LocaliseItemStatKeys key, const std::string& data);
  // The value when it is above 0; nothing otherwise.
  void ShowStat(int v, LocaliseItemStatKeys key, float value);
  void ShowFeatures(const IStats& stats);
  static std::string Set(LocaliseItemStatKeys keys);
  void Hide();

 protected:
  void OnCreate() override;

 private:
  void MakePools();
  void WeaponLines();
  void AmmoLines();
  bool poolsMade_ = false;
};
