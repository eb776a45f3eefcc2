/*
 * Runs one effect from a single clock: switching it on rewinds the clock and draws the pulses at
 * their start, the next Update starts the emitters without advancing time, and later Updates add
 * the frame time and redraw.
 */
#include "game/battle/EffectPlayer.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

ParticleEmitter* EffectPlayer::AddEmitter(const char* name, int sortingOrder) {
  GameObject* o = GameObject::Create(name, gameObject());
  auto* e = o->AddComponent<ParticleEmitter>();
  e->playOnEnable = false;
  e->sortingOrder = sortingOrder;
  emitters.push_back(e);
  return e;
}

void EffectPlayer::OnEnable() {
  pending_ = true;
  age_ = 0.0f;
  Show(0.0f);
}

void EffectPlayer::Update() {
  if (pending_) {
    pending_ = false;
    for (const auto& ref : emitters) {
      if (ParticleEmitter* e = ref.Get()) e->Play();
    }
  } else {
    age_ += Time::deltaTime;
  }
  Show(age_);
}

void EffectPlayer::Show(float t) {
  for (const Pulse& p : pulses) {
    SpriteRenderer* s = p.sprite.Get();
    if (s == nullptr) continue;
    // Zero seconds jumps to the end values and avoids dividing by zero. At t 0.1 of 0.2 seconds f
    // is 0.5, so a scale of 0.5 to 1.0 gives 0.75.
    const float f = p.seconds > 0.0f ? std::clamp(t / p.seconds, 0.0f, 1.0f) : 1.0f;
    const float k = p.scale.x + (p.scale.y - p.scale.x) * f;
    s->transform()->SetLocalScale({k, k, 1.0f});
    Color c = p.colour;
    c.a *= p.alpha.x + (p.alpha.y - p.alpha.x) * f;
    s->color = c;
  }
}
