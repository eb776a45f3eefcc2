#pragma once

#include "engine/scene/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

class Graphic;
class ToggleGroup;

// An on/off switch. A click flips it (while interactable); its graphic (a check mark)
// shows while it is on. In an active group, turning one on turns the others off, and
// without allowSwitchOff the one that is on cannot be turned off by itself.
class Toggle : public Selectable {
 public:
  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool value) { Set(value, true); }
  void SetIsOnWithoutNotify(bool value) { Set(value, false); }

  ToggleGroup* group() const { return group_.Get(); }
  void SetGroup(ToggleGroup* group);
  Graphic* graphic() const { return graphic_.Get(); }
  void SetGraphic(Graphic* graphic);

  unsigned HandledPointerEvents() const override { return Selectable::HandledPointerEvents() | kClick; }
  void OnPointerClick(const PointerEventData& e) override;

 protected:
  void OnEnable() override;
  void OnDestroy() override;

 private:
  friend class ToggleGroup;
  void Set(bool value, bool notify);
  void ShowGraphic();

  bool isOn_ = false;
  Ref<ToggleGroup> group_;
  Ref<Graphic> graphic_;
};
