#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

// A closed range a value is drawn from uniformly.
struct ValueRange {
  float min = 0.0f;
  float max = 0.0f;
};

// One key of a colour-over-life gradient: time 0 is birth, 1 is death.
struct ColorKey {
  float time = 0.0f;
  Color color;
};

// A simple particle effect (blood, sparks, smoke, fire): a burst when played and/or a
// steady rate while playing; each particle flies from the emitter in a cone, under gravity
// and drag, turning, with its size and colour changing over its life. Particles run on
// game time and draw as sprites. Its random draws come from its own generator (seeded from
// the run's seed), so effects never change the game's random sequence.
class ParticleEmitter : public Renderer {
 public:
  ParticleEmitter();

  // Emission.
  int burstCount = 10;        // particles emitted at once by Play
  float rateOverTime = 0.0f;  // particles a second while playing
  float duration = 1.0f;      // seconds a play lasts
  bool looping = false;       // start again when the duration ends (burst included)
  bool playOnEnable = true;
  int maxParticles = 1000;

  // Each particle.
  ValueRange lifetime = {0.5f, 1.0f};      // seconds
  ValueRange speed = {1.0f, 2.0f};         // world units a second
  float direction = 90.0f;                 // degrees from the object's x axis (90: along its y axis)
  float spread = 30.0f;                    // full angle of the cone, degrees
  float emitRadius = 0.0f;                 // start within this circle (world units)
  float gravity = 0.0f;                    // world units a second², downwards
  float drag = 0.0f;                       // share of the speed lost a second
  ValueRange startSize = {0.1f, 0.1f};     // world units
  ValueRange sizeOverLife = {1.0f, 1.0f};  // multiplier at birth (min) and at death (max)
  Color startColor = Color::White();
  // Multiplies startColor over the life; empty: no change.
  std::vector<ColorKey> colorOverLife;
  ValueRange startRotation = {0.0f, 0.0f};  // degrees
  float startRotationMultiplier = 1.0f;
  ValueRange angularVelocity = {0.0f, 0.0f};  // degrees a second
  // True: particles stay where they were emitted; false: they move with the emitter.
  bool worldSpace = true;
  // The particle's picture; null: a round dot.
  std::shared_ptr<Sprite> sprite;

  void Play();
  // Stops emitting; living particles finish their lives unless clear.
  void Stop(bool clear = false);
  void Emit(int count);
  void Clear() { particles_.clear(); }
  bool isPlaying() const { return playing_; }
  // Playing or any particle still alive.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Advances the effect by the given seconds (the engine does it each frame with game time).
  void Simulate(float seconds);
  Color ColorAt(float lifeFraction) const;

  void Draw(RenderContext& context) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct Particle {
    Vector2 position;  // world, or local to the emitter
    Vector2 velocity;
    float age = 0.0f;
    float life = 1.0f;
    float size = 0.1f;
    float rotation = 0.0f;  // degrees
    float spin = 0.0f;      // degrees a second
  };
  float Draw01();
  float Between(ValueRange r);

  std::vector<Particle> particles_;
  bool playing_ = false;
  float playTime_ = 0.0f;
  float emitDebt_ = 0.0f;
  std::uint64_t rng_;
};
