#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class GameObject;
class Text;

// The full-screen card that asks for the phone to be turned while the screen is taller than
// wide: the game is played in landscape. It covers every scene and takes every touch; while
// it shows over a battle the battle's time stands still (the HUD opens its pause panel too,
// without an advertisement). Lives on the host kept across scenes.
class TurnPhoneCard : public Component {
 public:
  // Adds the card (hidden until the screen stands upright) to the kept host.
  static TurnPhoneCard* Build(GameObject* host);
  bool Shown() const;

 protected:
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Show(bool shown);
  Ref<GameObject> card_;
  Ref<Text> text_;
};
