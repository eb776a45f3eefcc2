#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class ParticleEmitter;
class SpriteRenderer;

// Plays a pooled effect each time its object is switched on: its emitters start on the first
// frame after (so a copy moved into place is not played where it was), and its pulses grow
// and fade their sprites once over their seconds.
class EffectPlayer : public Component {
 public:
  struct Pulse {
    Ref<SpriteRenderer> sprite;
    float seconds = 0.2f;
    Vector2 scale = {0.5f, 1.0f};  // at the start and the end
    Vector2 alpha = {1.0f, 0.0f};  // at the start and the end
    Color colour = Color::White();
  };
  std::vector<Pulse> pulses;
  std::vector<Ref<ParticleEmitter>> emitters;

  // A child object `name` with an emitter that waits for this player to start it, listed here.
  ParticleEmitter* AddEmitter(const char* name, int sortingOrder);

  // Seconds since the effect was last switched on.
  float age() const { return age_; }

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void Show(float t);
  bool pending_ = true;
  float age_ = 0.0f;
};
