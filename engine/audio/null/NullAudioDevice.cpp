/*
 * Stands in for a sound card by driving the renderer from the frame clock through Skip, or from
 * direct Render calls.
 */
#include "engine/audio/null/NullAudioDevice.h"

#include "engine/audio/AudioRenderer.h"

bool NullAudioDevice::Open(AudioRenderer* renderer, std::string& /*error*/) {
  renderer_ = renderer;
  pendingFrames_ = 0.0;
  return true;
}

void NullAudioDevice::OnFrame(double realSeconds) {
  // Written as a negated test so that NaN is turned away too.
  if (!followFrameClock_ || renderer_ == nullptr || !(realSeconds > 0.0)) return;
  pendingFrames_ += realSeconds * kSampleRate;
  const auto whole = static_cast<int>(pendingFrames_);
  // Carries the fraction over: 333.4 frames skip 333 and leave 0.4 for the next call, so no time
  // is lost.
  pendingFrames_ -= whole;
  if (whole > 0) renderer_->Skip(whole);
}

std::vector<float> NullAudioDevice::Render(int frames) {
  std::vector<float> out(static_cast<std::size_t>(frames > 0 ? frames : 0) * static_cast<std::size_t>(channels_), 0.0f);
  if (renderer_ != nullptr && frames > 0) renderer_->Render(out.data(), frames, channels_);
  return out;
}
