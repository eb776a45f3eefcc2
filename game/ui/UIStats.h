#pragma once

#include <map>
#include <memory>
#include <optional>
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

  // How a changed stat counts up from its old value to its new one: the leading number of
  // each text, the new text's decimals and what follows its number ("/5", " +6", "%").
  struct CountUp {
    float from = 0.0f;
    float to = 0.0f;
    int decimals = 0;
    std::string suffix;
    // The text at value v: the number with the new text's decimals, then the suffix.
    std::string Text(float v) const;
  };
  // A count-up when both texts start with a number and the numbers differ by more than a
  // single step of the new one's last digit (a level going 4 to 5 just changes); none else.
  static std::optional<CountUp> CountBetween(const std::string& from, const std::string& to);
  static constexpr float kCountSeconds = 0.6f;

  void Show(std::shared_ptr<IItem> item);
  // The next Init counts the numbers that changed since the lines last shown up from their
  // old values and flashes their lines: the answer to a fuse or an upgrade.
  void CountUpNext() { countUpNext_ = true; }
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
  // Counts the line's value up from the text it showed before, or flashes it when it just changed.
  void Answer(StatUIView& line, const std::string& before, const std::string& now);
  bool poolsMade_ = false;
  bool countUpNext_ = false;
  std::map<LocaliseItemStatKeys, std::string> shown_;     // the value text of each line shown
  std::map<LocaliseItemStatKeys, std::string> previous_;  // the lines before a fuse or an upgrade
};
