/*
 * Carries a slider move to the shared SoundManager::Volume, the percentage label and the sound
 * assets, in that order. OnStart() fills the slider and the label from that shared value, and
 * disabling puts it in the preferences.
 */
#include "game/ui/SoundSlider.h"

#include <fmt/format.h>

#include "engine/prefs/Prefs.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/foundation/SoundAssets.h"
#include "game/foundation/SoundManager.h"

std::string SoundSlider::Percent(float volume) { return fmt::format("{0:.1f}%", volume * 100.0f); }

void SoundSlider::OnStart() {
  if (::Slider* slider = Slider.Get()) {
    // Set silently: showing the current volume is not a change to apply.
    slider->SetValueWithoutNotify(SoundManager::Volume);
    listener_ = slider->onValueChanged.AddListener([this](float value) { OnSliderChange(value); }, this);
  }
  if (Text* volume = Volume.Get()) volume->SetText(Percent(SoundManager::Volume));
}

void SoundSlider::OnSliderChange(float value) {
  SoundManager::Volume = value;
  if (Text* volume = Volume.Get()) volume->SetText(Percent(value));
  if (SoundAssets* assets = SoundAssets::I()) assets->ApplyVolume(value);
}

void SoundSlider::OnDisable() { Prefs::SetFloat(SoundManager::SaveKey, SoundManager::Volume); }
