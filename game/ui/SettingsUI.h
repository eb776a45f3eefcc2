#pragma once

#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UiEvent.h"

class AcceptPanel;
class Button;

// The settings panel of the menu: the volume slider, the version label and the button that
// deletes all progress after the confirmation dialog. Its object is the panel.
class SettingsUI : public Component {
 public:
  Ref<Button> button;  // delete all progress
  Ref<::AcceptPanel> AcceptPanel;

  // What deleting all progress does once confirmed; the menu installs it.
  std::function<void()> DeleteAction;

  // Hides the panel if shown, shows it if hidden.
  void Show();
  void DeletaSaves();

 protected:
  void OnStart() override;
  void OnDisable() override;

 private:
  UiEvent<>::ListenerId listener_ = 0;
};
