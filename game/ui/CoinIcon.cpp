/*
 * Builds the coin as an untinted picture in a square box, keeping the art's proportions and
 * letting presses through to whatever it sits on.
 */
#include "game/ui/CoinIcon.h"

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"

Image* CoinIcon::Create(const std::string& name, RectTransform* parent, Vector2 anchor, Vector2 position, float size) {
  Image* coin = Ui::CreateImage(name, parent, Color::White());
  coin->SetSprite(Sprite::Load(kArt));
  coin->SetPreserveAspect(true);
  coin->SetRaycastTarget(false);
  coin->rectTransform()->Place(anchor, position, {size, size});
  return coin;
}
