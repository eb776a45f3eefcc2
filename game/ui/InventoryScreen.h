#pragma once

struct TemplateContext;
class GameObject;
class InventoryPBHelper;
class RectTransform;
class Toggle;
class UIInventory;
class itemSlot;

// Builds the main menu's inventory page: the equipment view at the left, the weapon and
// ammunition tabs with their markers, the badge and the grid of slots, and the item details
// over them. The page is a rectangle the menu owns and slides.
class InventoryScreen {
 public:
  // Fills the page; the menu refreshes the returned screen once the scene has started.
  static UIInventory* Build(RectTransform* page);
  // The interface templates the page uses ("GameAsset/InfoCheker"); Build registers them.
  static void RegisterTemplates();

 private:
  static GameObject* BuildEquipment(RectTransform* page);
  static GameObject* BuildMain(RectTransform* page, UIInventory& screen);
  static Toggle* BuildTab(RectTransform* bar, const char* name, const char* entry, const char* art, float x,
                          GameObject*& checker);
  static InventoryPBHelper* BuildBadge(RectTransform* bar);
  static RectTransform* BuildGrid(RectTransform* main);
  static itemSlot* BuildSlot(RectTransform* parent, bool ammo);
  static GameObject* BuildInfoCheker(const TemplateContext& context);
};
