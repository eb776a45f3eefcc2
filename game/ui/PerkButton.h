#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/kinds/Perk.h"

class Button;
class Image;
class RectTransform;
class Sprite;
class Text;

// One card of the perk choice: spins through the perk icons showing "???" until the panel
// stops it on a perk, then shows that perk's icon and hint; a press grants the perk and
// closes the choice (the next stage starts).
class PerkButton : public Component {
 public:
  Ref<Image> Icon;
  Ref<::Text> Text;
  Ref<::Button> button;      // pressable only once stopped
  std::optional<Perk> perk;  // empty until the button has stopped
  RoutineHandle twist;

  // A tall card under the parent with its icon, hint and pressable button.
  static PerkButton* Build(RectTransform* parent, int index);

  // Starts the spin; `text` is not used.
  void Twist(std::vector<std::shared_ptr<Sprite>> s, const std::string& text, int length);
  Routine Twisterator(std::vector<std::shared_ptr<Sprite>> s, std::string text, int length);
  void StopTwist();
  // Stops on the perk: its icon and hint, pressable.
  void Show(Perk stopped);
  void Clicked();

 protected:
  void OnCreate() override;
};
