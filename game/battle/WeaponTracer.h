#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/battle/TraceSetting.h"

class TexturedStrip;
class Transform;

// The scene's shot tracers: on request it stretches a textured strip from the muzzle to
// where the shot ended and steps it through its sprite sheet's frames, then removes it.
// The look of each kind comes from its setting; the first setting of a kind wins.
class WeaponTracer : public Component {
 public:
  std::vector<TraceSetting> _settings;
  std::map<TraceType, TraceSetting> _settDic;
  Ref<GameObject> effectparent;  // where the strips are placed; none: the scene's root

  static inline Ref<WeaponTracer> I;
  static constexpr std::string_view separatorRow = TraceSetting::kSeparatorRow;
  static constexpr std::string_view separatorCell = TraceSetting::kSeparatorCell;
  static constexpr int kSortingOrder = 10000;

  // Shows one tracer of the kind; a kind without a usable setting is skipped (one warning
  // a kind) and the caller goes on.
  void CreateWeaponTracer(Vector3 fromPosition, Vector3 targetPosition, TraceType type);
  // Every setting's numbers back to the defaults (kind and texture kept).
  void SetDefault();
  // One row a setting, each followed by a line break.
  std::string Save() const;
  // Replaces the settings with the rows of the text; rows that cannot be used are left out
  // with a warning each. The lookup by kind is not rebuilt (Rebuild does that).
  void Load(std::string_view data);
  void Clear() { _settings.clear(); }
  // The lookup by kind from the settings: unusable ones and later duplicates are left out
  // with a warning each.
  void Rebuild();

  // Reads the settings and their textures from a data file of the assets ("Settings/Tracers"):
  // "settings" is a list of {"row": <one text row>, "texture": <sprite sheet path>}.
  void LoadData(const std::string& dataPath);

  // A tracer object with the settings of the data file, placing its strips under effects.
  static WeaponTracer* Create(GameObject* effects, const std::string& dataPath = "Settings/Tracers");

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  std::set<TraceType> warned_;
  bool created_ = false;
};

// One tracer on screen: advances its strip's frame on the setting's clock, then removes it.
class TracerFrames : public Component {
 public:
  Ref<TexturedStrip> strip;
  float frameRate = 0.016f;  // seconds a frame
  int lifeFrames = 4;
  int frameWidth = 16;    // texture pixels
  int frameHeight = 256;  // texture pixels
  int frame = 0;
  float timer = 0.016f;

 protected:
  void Update() override;
};
