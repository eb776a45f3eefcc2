#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UiEvent.h"

class Slider;
class Text;

// The master-volume slider of the settings: 0 to 1, the percentage beside it, the mixer's
// "Volume" in decibels following it. The volume is stored when the slider is hidden.
class SoundSlider : public Component {
 public:
  Ref<::Slider> Slider;
  Ref<Text> Volume;

  // "50.0%" for 0.5.
  static std::string Percent(float volume);
  void OnSliderChange(float value);

 protected:
  void OnStart() override;
  void OnDisable() override;

 private:
  UiEvent<float>::ListenerId listener_ = 0;
};
