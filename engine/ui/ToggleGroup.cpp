/*
 * Keeps a list of toggles and switches the others off when one goes on. References to destroyed
 * toggles read as null, so the loops skip them until an unregister sweeps them out. Registration
 * order decides which toggle counts as first.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"

void ToggleGroup::RegisterToggle(Toggle* toggle) {
  for (const auto& r : toggles_) {
    if (r.Get() == toggle) return;
  }
  toggles_.emplace_back(toggle);
}

// Also drops entries whose toggle has been destroyed.
void ToggleGroup::UnregisterToggle(Toggle* toggle) {
  std::erase_if(toggles_, [toggle](const Ref<Toggle>& r) { return !r || r.Get() == toggle; });
}

int ToggleGroup::toggleCount() const {
  int n = 0;
  for (const auto& r : toggles_) n += r ? 1 : 0;
  return n;
}

bool ToggleGroup::AnyTogglesOn() const { return FirstActiveToggle() != nullptr; }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> result;
  for (const auto& r : toggles_) {
    if (Toggle* t = r.Get(); t != nullptr && t->isOn()) result.push_back(t);
  }
  return result;
}

Toggle* ToggleGroup::FirstActiveToggle() const {
  for (const auto& r : toggles_) {
    if (Toggle* t = r.Get(); t != nullptr && t->isOn()) return t;
  }
  return nullptr;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
  const auto copy = toggles_;  // listeners may change the group
  for (const auto& r : copy) {
    Toggle* t = r.Get();
    if (t == nullptr || t == toggle || !t->isOn()) continue;
    // Written directly, not through SetIsOn, and followed by the graphic, so a listener already
    // sees the finished state. isOn is read afresh for each toggle because an earlier listener may
    // have changed it.
    t->isOn_ = false;
    t->ShowGraphic();
    if (notify) t->onValueChanged.Invoke(false);
  }
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  const auto copy = toggles_;
  for (const auto& r : copy) {
    Toggle* t = r.Get();
    if (t == nullptr || !t->isOn()) continue;
    t->isOn_ = false;
    t->ShowGraphic();
    if (notify) t->onValueChanged.Invoke(false);
  }
}

void ToggleGroup::OnStart() {
  // More than one toggle on (set up before the group was active): the first one wins.
  const auto on = ActiveToggles();
  if (on.size() > 1) NotifyToggleOn(on.front(), true);
}
