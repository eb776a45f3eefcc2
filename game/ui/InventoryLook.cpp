/*
 * Small builders that give inventory elements one look, each returning or adjusting an element
 * under the caller's parent.
 */
#include "game/ui/InventoryLook.h"

#include "engine/loc/LocalizedLabel.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"

Text* InventoryLook::LocText(const std::string& name, RectTransform* parent, const std::string& entry, float size,
                             Color color, TextAnchor anchor, const std::string& table) {
  // Created empty, because the attached LocalizedLabel supplies the string. Note the swapped
  // order: SetReference takes the table first, then the entry.
  Text* text = Ui::CreateText(name, parent, "", size, color, anchor);
  text->gameObject()->AddComponent<LocalizedLabel>()->SetReference(table, entry);
  return text;
}

Image* InventoryLook::Icon(const std::string& name, RectTransform* parent, const std::string& art, Vector2 anchor,
                           Vector2 position, Vector2 size) {
  Image* image = Ui::CreateImage(name, parent, Color::White());
  image->SetSprite(Sprite::Load(art));
  image->SetPreserveAspect(true);
  image->SetRaycastTarget(false);
  image->rectTransform()->Place(anchor, position, size);
  return image;
}

void InventoryLook::PlaceTopLeft(RectTransform* rect, float x, float y, Vector2 size) {
  // Positions grow upwards, so y is negated: a y of 104 becomes -104, below the top edge.
  rect->Place({0.0f, 1.0f}, {x, -y}, size);
}
