#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UiEvent.h"

class AcceptPanel;
class Button;

// The settings panel of the menu: the volume slider, the language choice, the version label and
// the button that deletes all progress after the confirmation dialog. Its object is the panel.
class SettingsUI : public Component {
 public:
  Ref<Button> button;  // delete all progress
  Ref<::AcceptPanel> AcceptPanel;
  // One button a language, in LanguageChoice::Codes' order; the current one is highlighted.
  std::vector<Ref<Button>> LanguageButtons;

  // What deleting all progress does once confirmed; the menu installs it.
  std::function<void()> DeleteAction;

  // Hides the panel if shown, shows it if hidden.
  void Show();
  void DeletaSaves();
  // Switches the interface to the language and keeps the choice (LanguageChoice::Pick).
  void PickLanguage(const std::string& code);

 protected:
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void MarkLanguage();

  UiEvent<>::ListenerId listener_ = 0;
};
