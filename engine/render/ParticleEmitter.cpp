/*
 * Emits, moves and draws a pool of particles. Each Update runs Simulate, which ages and moves the
 * living particles, removes the expired ones and then emits by rate and burst; Draw turns what is
 * left into textured quads. Random values come from the emitter's own state, so its draws take
 * nothing from the shared generator's sequence.
 */
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderContext.h"
#include "engine/scene/Transform.h"

namespace {
std::uint64_t emitterCount = 0;

// Made on first use and then shared by the emitters that have no sprite.
const std::shared_ptr<Sprite>& DefaultDot() {
  static const std::shared_ptr<Sprite> dot = Sprite::Circle(1.0f);
  return dot;
}
}  // namespace

ParticleEmitter::ParticleEmitter() {
  // The counter gives emitters different sequences under one game seed. A replay matches only if
  // emitters are created in the same order.
  rng_ = (Random::CurrentSeed() ^ 0x9E3779B97F4A7C15ull) + 0xBF58476D1CE4E5B9ull * ++emitterCount;
  // A xorshift state of 0 would stay 0 for ever.
  if (rng_ == 0) rng_ = 1;
}

float ParticleEmitter::Draw01() {
  // xorshift64*
  rng_ ^= rng_ >> 12;
  rng_ ^= rng_ << 25;
  rng_ ^= rng_ >> 27;
  const std::uint64_t v = rng_ * 0x2545F4914F6CDD1Dull;
  // The top 24 bits fit a float exactly, so the result can be 0 but never reaches 1.
  return static_cast<float>(v >> 40) / static_cast<float>(1u << 24);
}

float ParticleEmitter::Between(ValueRange r) { return r.min + (r.max - r.min) * Draw01(); }

void ParticleEmitter::OnEnable() {
  if (playOnEnable) Play();
}

void ParticleEmitter::OnDisable() { Stop(true); }

void ParticleEmitter::Update() { Simulate(Time::deltaTime); }

// Restarts the clock and drops the leftover fraction of a particle; particles still alive from an
// earlier run remain.
void ParticleEmitter::Play() {
  playing_ = true;
  playTime_ = 0.0f;
  emitDebt_ = 0.0f;
  Emit(burstCount);
}

void ParticleEmitter::Stop(bool clear) {
  playing_ = false;
  if (clear) particles_.clear();
}

void ParticleEmitter::Emit(int count) {
  if (count <= 0) return;
  const Transform* t = transform();
  const Vector3 origin3 = t != nullptr ? t->position() : Vector3{};
  // In local space the object's rotation is left out here because Draw applies it; adding it twice
  // would turn the effect too far.
  const float baseAngle = (worldSpace && t != nullptr ? t->rotation() : 0.0f) + direction;
  // Particles beyond maxParticles are dropped, not postponed.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    Particle p;
    // The spread is centred on the base angle: 90 with a spread of 40 gives 70 to 110 degrees.
    const float angle = (baseAngle + (Draw01() - 0.5f) * spread) * Mathf::kDeg2Rad;
    const float v = Between(speed);
    p.velocity = {std::cos(angle) * v, std::sin(angle) * v};
    Vector2 offset;
    if (emitRadius > 0.0f) {
      const float a = Draw01() * 2.0f * Mathf::kPi;
      // The square root spreads the points evenly over the disc; a plain draw would crowd them at
      // the centre.
      const float r = emitRadius * std::sqrt(Draw01());
      offset = {std::cos(a) * r, std::sin(a) * r};
    }
    p.position = worldSpace ? Vector2{origin3.x, origin3.y} + offset : offset;
    // The minimum keeps age / life in Draw from dividing by zero.
    p.life = std::max(1e-3f, Between(lifetime));
    p.size = Between(startSize);
    p.rotation = Between(startRotation) * startRotationMultiplier;
    p.spin = Between(angularVelocity);
    particles_.push_back(p);
  }
}

void ParticleEmitter::Simulate(float seconds) {
  // Written as a negation so that NaN is refused too.
  if (!(seconds > 0.0f)) return;
  for (Particle& p : particles_) {
    p.age += seconds;
    p.velocity.y -= gravity * seconds;
    // The floor stops a long step from reversing the motion: a drag of 5 over 0.3 s would give a
    // factor of -0.5.
    if (drag > 0.0f) p.velocity *= std::max(0.0f, 1.0f - drag * seconds);
    p.position += p.velocity * seconds;
    p.rotation += p.spin * seconds;
  }
  // Runs before emission, so expired particles make room under maxParticles and new ones are not
  // aged in the step that creates them.
  particles_.erase(
      std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.life; }),
      particles_.end());
  if (!playing_) return;
  const float before = playTime_;
  playTime_ += seconds;
  if (rateOverTime > 0.0f) {
    // Counts only the part of the step inside the duration: from 0.95 to 1.05 with a duration of 1
    // that is 0.05 s.
    const float emitting = std::min(playTime_, duration) - std::min(before, duration);
    emitDebt_ += emitting * rateOverTime;
    const int n = static_cast<int>(emitDebt_);
    // The fraction is carried over. At 10 per second and 60 frames per second each frame adds
    // about 0.17, so a particle appears roughly every sixth frame.
    emitDebt_ -= static_cast<float>(n);
    Emit(n);
  }
  if (playTime_ >= duration) {
    if (looping && duration > 0.0f) {
      // The overshoot is kept so that loops do not drift: 1.05 becomes 0.05 for a duration of 1.
      playTime_ = std::fmod(playTime_, duration);
      Emit(burstCount);
    } else {
      // Only emission ends; Simulate goes on moving the living particles.
      playing_ = false;
    }
  }
}

// The keys must be in ascending time order. The first and last colours hold outside their range,
// and the result multiplies startColor: halfway between two keys gives half of each.
Color ParticleEmitter::ColorAt(float f) const {
  Color c = startColor;
  if (colorOverLife.empty()) return c;
  Color k = colorOverLife.front().color;
  if (f >= colorOverLife.back().time) {
    k = colorOverLife.back().color;
  } else {
    for (std::size_t i = 1; i < colorOverLife.size(); ++i) {
      const ColorKey& a = colorOverLife[i - 1];
      const ColorKey& b = colorOverLife[i];
      if (f <= b.time) {
        const float span = b.time - a.time;
        k = f <= a.time ? a.color : Color::Lerp(a.color, b.color, span > 0.0f ? (f - a.time) / span : 1.0f);
        break;
      }
    }
  }
  return {c.r * k.r, c.g * k.g, c.b * k.b, c.a * k.a};
}

void ParticleEmitter::Draw(RenderContext& context) {
  if (particles_.empty()) return;
  const Sprite& picture = sprite ? *sprite : *DefaultDot();
  const float ppu = context.PixelsPerUnit();
  // One texture for the whole effect, at the largest size a particle reaches.
  const float largest = std::max(std::fabs(startSize.min), std::fabs(startSize.max)) *
                        std::max(std::fabs(sizeOverLife.min), std::fabs(sizeOverLife.max));
  const Vector2 natural = picture.size();
  // A particle's size is its width; the height follows from the picture's shape.
  const float aspect = natural.y / natural.x;
  const int px = std::max(1, static_cast<int>(std::ceil(largest * ppu)));
  const TextureHandle texture =
      context.sprites().Get(picture, px, std::max(1, static_cast<int>(std::ceil(largest * aspect * ppu))));
  if (!texture) return;
  const Transform* t = transform();
  // The corners below start at the lower left, which takes v = 1 because v grows downwards in the
  // picture.
  const Vector2 uv[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
  for (const Particle& p : particles_) {
    const float f = p.age / p.life;
    const Color c = ColorAt(f);
    if (c.a <= 0.0f) continue;
    const float s = p.size * (sizeOverLife.min + (sizeOverLife.max - sizeOverLife.min) * f);
    if (s <= 0.0f) continue;
    Vector2 centre = p.position;
    float rotation = p.rotation;
    // Local particles are stored relative to the object, so they move and turn with it even after
    // they are emitted.
    if (!worldSpace && t != nullptr) {
      const Vector3 w = t->TransformPoint({p.position.x, p.position.y, 0.0f});
      centre = {w.x, w.y};
      rotation += t->rotation();
    }
    const float a = rotation * Mathf::kDeg2Rad;
    const Vector2 ax = Vector2{std::cos(a), std::sin(a)} * (s * 0.5f);
    const Vector2 ay = Vector2{-std::sin(a), std::cos(a)} * (s * aspect * 0.5f);
    const Vector2 corners[4] = {context.WorldToScreen(centre - ax - ay), context.WorldToScreen(centre + ax - ay),
                                context.WorldToScreen(centre + ax + ay), context.WorldToScreen(centre - ax + ay)};
    context.DrawQuad(texture, corners, uv, c);
  }
}
