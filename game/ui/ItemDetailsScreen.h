#pragma once

class Button;
class GameObject;
class ImageText;
class ItemPanel;
class RectTransform;
class StatUIView;
class UIStats;

// Builds the item details over the inventory page: a dimmed backdrop and a card with the
// picture, name, quality and stock at the left, the stats view at the right, the equip,
// fuse and upgrade buttons along the bottom and a close button in the corner. Hidden until
// an item is shown.
class ItemDetailsScreen {
 public:
  static ItemPanel* Build(RectTransform* page);

 private:
  static void BuildPicture(RectTransform* card, ItemPanel& panel);
  static UIStats* BuildStats(RectTransform* card);
  static void BuildButtons(RectTransform* card, ItemPanel& panel);
  static Button* BuildClose(RectTransform* card);
  static GameObject* BuildStatLine(RectTransform* parent);
  static GameObject* BuildFeatureLine(RectTransform* parent);
};
