/*
 * An on/off widget that shows its state by enabling a graphic and can belong to a group. Clicks
 * and setters meet in Set, which applies the group's rule, then updates the graphic, the group and
 * the listeners in that order.
 */
#include "engine/ui/Toggle.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.Get(); old != nullptr && old != group) old->UnregisterToggle(this);
  group_ = group;
  if (group != nullptr) {
    group->RegisterToggle(this);
    if (isOn_ && group->isActiveAndEnabled()) group->NotifyToggleOn(this, true);
  }
}

void Toggle::SetGraphic(Graphic* graphic) {
  graphic_ = graphic;
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic_.Get()) g->SetEnabled(isOn_);
}

void Toggle::Set(bool value, bool notify) {
  if (isOn_ == value) return;
  ToggleGroup* group = group_.Get();
  // With the group or this object inactive, the toggle switches freely and the group is not told.
  const bool grouped = group != nullptr && group->isActiveAndEnabled() && gameObject()->activeInHierarchy();
  if (grouped && !value && !group->allowSwitchOff) {
    // The one toggle that is on stays on; switching happens by turning another on.
    bool another = false;
    for (Toggle* t : group->ActiveToggles()) another = another || t != this;
    if (!another) return;
  }
  // Stored before the calls below, so whatever they run already reads the new state.
  isOn_ = value;
  ShowGraphic();
  if (grouped && value) group->NotifyToggleOn(this, notify);
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::OnPointerClick(const PointerEventData& /*e*/) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  ShowGraphic();
}

void Toggle::OnDestroy() {
  if (ToggleGroup* g = group_.Get()) g->UnregisterToggle(this);
}
