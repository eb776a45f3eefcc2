#pragma once

#include <string>
#include <vector>

#include "engine/scene/Ref.h"

class AcceptPanel;
class Button;
class RectTransform;
class SettingsUI;
class Text;
class UIMenu;

// Builds the main menu's canvas: the coins and the gear on the top bar, the map and inventory
// pages, the page buttons and Start at the bottom, the resume prompt, the settings panel and
// the confirmation dialog. The inventory page ("InventoryPage") is left empty for the
// inventory screen's own builder. The middle of the screen stays clear for the world behind.
class MenuScreen {
 public:
  static UIMenu* Build();

  static constexpr const char* kInventoryPage = "InventoryPage";
  static constexpr const char* kMapPage = "MapPage";

  // A label showing a string-table entry of "UI" in the selected language.
  static Text* Label(const std::string& name, RectTransform& parent, const std::string& entry, float size);
  static Button* LabelledButton(const std::string& name, RectTransform& parent, const std::string& entry, bool primary);

 private:
  static void BuildTopBar(UIMenu& menu, RectTransform& root);
  static void BuildPages(UIMenu& menu, RectTransform& root);
  static void BuildLocationPicture(RectTransform& card);
  static void BuildMapCard(UIMenu& menu, RectTransform& page);
  static void BuildBottomBar(UIMenu& menu, RectTransform& root);
  static void BuildResume(UIMenu& menu, RectTransform& root);
  static SettingsUI* BuildSettings(RectTransform& root);
  static AcceptPanel* BuildDialog(RectTransform& root);
  // The language label and one button a language (LanguageChoice::Codes' order) on a row.
  static std::vector<Ref<Button>> BuildLanguageRow(RectTransform& card, float top);
};
