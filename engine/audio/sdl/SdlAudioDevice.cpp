/*
 * Opens an SDL audio device whose callback pulls samples from the renderer. SDL calls Callback on
 * its own thread, so code that changes the renderer's state meanwhile has to hold Lock. Close
 * undoes whatever part of Open succeeded and can be called repeatedly.
 */
#include "engine/audio/sdl/SdlAudioDevice.h"

#include <SDL.h>

#include <cstring>

#include "engine/audio/AudioRenderer.h"

SdlAudioDevice::~SdlAudioDevice() { Close(); }

bool SdlAudioDevice::Open(AudioRenderer* renderer, std::string& error) {
  Close();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  subsystem_ = true;
  // Set before the device starts, so the first callback already finds it.
  renderer_ = renderer;
  SDL_AudioSpec want;
  SDL_zero(want);
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 512;  // about 11 ms a buffer
  want.callback = &SdlAudioDevice::Callback;
  want.userdata = this;
  SDL_AudioSpec have;
  // The 0 for allowed changes makes SDL convert to the requested format, which Callback relies on
  // for its 8 bytes per frame.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    error = SDL_GetError();
    Close();
    return false;
  }
  // SDL opens devices paused; this starts the callbacks.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudioDevice::Close() {
  // Closing the device ends the callbacks, so renderer_ is cleared after it.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
  renderer_ = nullptr;
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystem_ = false;
}

void SdlAudioDevice::Lock() {
  if (device_ != 0) SDL_LockAudioDevice(device_);
}

void SdlAudioDevice::Unlock() {
  if (device_ != 0) SDL_UnlockAudioDevice(device_);
}

void SdlAudioDevice::Callback(void* self, std::uint8_t* stream, int bytes) {
  auto* device = static_cast<SdlAudioDevice*>(self);
  const int frames = bytes / static_cast<int>(sizeof(float) * 2);
  if (device->renderer_ == nullptr) {
    std::memset(stream, 0, static_cast<std::size_t>(bytes));
    return;
  }
  // The buffer comes from SDL aligned for float samples.
  device->renderer_->Render(reinterpret_cast<float*>(stream), frames, 2);  // NOLINT
}

void SdlAudioDevice::SetPaused(bool paused) {
  if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}
