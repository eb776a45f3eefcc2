#pragma once

#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"

enum class LoopType { Restart, Yoyo };

// A handle to a running tween, for setting it up in a chain
// (Tweens::Scale(t, 2, 0.2f).SetEase(Ease::Linear).OnComplete(...)) and killing it later.
// Every call on a finished or killed tween does nothing, so handles may be kept freely.
class Tween {
 public:
  Tween() = default;

  Tween& SetEase(Ease ease);
  // Runs once when the tween reaches its end (after all loops); not when it is killed
  // or when its target is destroyed.
  Tween& OnComplete(std::function<void()> callback);
  // true: advances on real time (runs while the game is paused); false: game time.
  Tween& SetUpdate(bool unscaledTime);
  // Seconds to wait before starting; the start value is read when it starts.
  Tween& SetDelay(float seconds);
  // loops < 0 repeats for ever.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Stops the tween where it is; with complete, jumps to the end and runs OnComplete.
  void Kill(bool complete = false);
  bool IsActive() const;
  std::uint64_t id() const { return id_; }

 private:
  friend class TweenSystem;
  explicit Tween(std::uint64_t id) : id_(id) {}
  std::uint64_t id_ = 0;
};
