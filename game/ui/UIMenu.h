#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

class Animator;
class Button;
class Image;
class LocalizedLabel;
class SettingsUI;
class Text;

// The main menu's screen: the coins, the page buttons (the animator's "Inventory" and "Map"
// triggers slide to those pages), Start, the gear that toggles the settings, and the resume
// prompt with its "Accept" and "Cencel" children.
class UIMenu : public Component {
 public:
  Ref<Text> goldText;
  int MaxStageValue = 0;
  Ref<Animator> animator;
  Ref<GameObject> resume;
  Ref<Button> Start;
  Ref<Button> InventoryPanelBtn;
  Ref<Button> MapBtn;
  Ref<Button> SettingsBtn;
  Ref<SettingsUI> SettimgsUI;
  Ref<LocalizedLabel> bestStageLabel;  // shows MaxStageValue
  Ref<Text> nextGoal;                  // the next weapon kind the drops unlock, and from which best stage
  Ref<Image> nextGoalIcon;

  // The map card's goal line for a best stage: the next weapon kind that drops and the best
  // stage from which it does, or that every kind drops.
  static std::string NextGoalText(int best);

  void INMenuInit();
  // The coin label follows the inventory.
  void UIDisplayMenu();
  void LoadScene(const std::string& name);
  void ScrollTo(const std::string& trigger);
  // Lights the button of the page shown ("Inventory" or "Map").
  void MarkPage(const std::string& page);
  // Shows the resume prompt: "Accept" goes back into the run, "Cencel" abandons it.
  void Resime();

 private:
  void ShowNextGoal();

 protected:
  void OnCreate() override;
};
