#pragma once

#include <cstdint>

#include "engine/math/Color.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/foundation/UpdaeTimer.h"

class Image;

// A horizontal fill bar for a value in 0..1 that animates every change with two layers: a
// drop moves the front fill at once and lets the layer behind slide down after it; a rise
// moves the layer behind at once and grows the front fill to it. A glow flashes on rises or
// drops. Owners only write `value` (and may swap the glow colours); the bar reacts at its next
// paced update, at most ten times a second.
class ProgressBar : public Component {
 public:
  enum class InitialFilling : std::int32_t { Empty = 0, Full = 1 };

  Ref<Image> bar;             // the front fill, stretched across the bar
  Ref<Image> hiddenBar;       // the layer behind it; stretched to the bar's full width when created
  Ref<Image> glow;            // the flash; its object is inactive except during a flash
  float speedFilling = 0.3f;  // smoothing time of the front fill's rise, seconds
  float speedDecline = 0.8f;  // smoothing time of the rear layer's fall, seconds
  InitialFilling initFilling = InitialFilling::Empty;
  bool twoLayerFill = true;
  bool glowFill = false;
  bool glowDecline = false;
  float value = 1.0f;                                      // the value to show; clamped to 0..1 by the paced update
  Color colorGlowFill = Color(1.0f, 1.0f, 1.0f, 0.6f);     // its alpha is the flash's starting opacity
  Color colorGlowDecline = Color(1.0f, 0.3f, 0.3f, 0.6f);  // likewise, for drops
  float duration = 0.5f;                                   // smoothing time of the flash, seconds (0.1..1)

  float sizeX() const { return sizeX_; }
  float oldValue() const { return oldValue_; }          // what the rear layer shows
  float currentValue() const { return currentValue_; }  // what the front fill shows
  bool filling() const { return static_cast<bool>(smoothFilling_); }
  bool declining() const { return static_cast<bool>(smoothDecline_); }
  bool glowing() const { return static_cast<bool>(glowStart_); }

  // Draws one of the two fill images at v: a fill of sizeX * v aligned to the left edge.
  void UpdateView(Image* layer, float v) const;
  // Starts a flash in the colour (a running one restarts).
  void Glow(Color color);

  // One critically damped smoothing step of x towards target (velocity kept by the caller).
  static float SmoothDamp(float x, float target, float& velocity, float smoothTime, float deltaTime);
  // Equal within a millionth of the larger magnitude, or a few of the smallest floats.
  static bool Approximately(float a, float b);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void Update() override;

 private:
  void StopRoutineHandle(RoutineHandle& handle);
  Routine SmoothFilling();
  Routine SmoothDecline();
  Routine GlowRoutine();

  float sizeX_ = 0.0f;
  UpdaeTimer updaeTimer_{0.1f};
  float oldValue_ = 0.0f;
  float currentValue_ = 0.0f;
  RoutineHandle smoothFilling_;
  RoutineHandle smoothDecline_;
  RoutineHandle glowStart_;
};
