#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Toggle;

// Keeps at most one of its toggles on; with allowSwitchOff false (the default) one stays on
// once any has been turned on.
class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;

  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  Toggle* FirstActiveToggle() const;
  void SetAllTogglesOff(bool notify = true);
  int toggleCount() const;

  // Called by Toggle.
  void RegisterToggle(Toggle* toggle);
  void UnregisterToggle(Toggle* toggle);
  void NotifyToggleOn(Toggle* toggle, bool notify);

 protected:
  void OnStart() override;

 private:
  std::vector<Ref<Toggle>> toggles_;
};
