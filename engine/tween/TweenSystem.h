#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/EngineSystem.h"
#include "engine/tween/Tween.h"

class Object;

// Runs every tween once a frame after PostUpdate (step 6). A tween starts on the first
// update after it was made (reading its start value then) and advances by the frame's
// game time, or real time when set so. A tween whose linked object has been destroyed
// ends quietly, without its completion callback. Callbacks may start and kill tweens;
// tweens started from a callback begin on the next frame.
class TweenSystem : public EngineSystem {
 public:
  void OnPostUpdate() override;
  void OnReset() override { KillAll(); }

  // Starts a tween of `duration` seconds linked to an object (null: unlinked). capture
  // runs when it starts; apply gets the eased progress (0..1, overshooting for back eases).
  static Tween Start(const Object* link, std::uint64_t targetId, float duration, std::function<void()> capture,
                     std::function<void(float)> apply);
  static void Advance(float deltaSeconds, float unscaledDeltaSeconds);
  // Kills every tween made for the target (a game object's instance id); returns how many.
  static int KillTarget(std::uint64_t targetId, bool complete = false);
  static void KillAll();
  static int ActiveCount();

  struct Record;  // one tween's state (private to the system's source)

 private:
  friend class Tween;
  static Record* Find(std::uint64_t id);
  static void Finish(Record& r, bool complete);
  static void Step(Record& r, double dt);
};
