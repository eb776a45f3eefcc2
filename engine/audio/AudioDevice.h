#pragma once

#include <string>

class AudioRenderer;

// An output for the voice mixer: a sound card, or the null device. The format is fixed:
// float samples at kSampleRate, Channels() interleaved.
class AudioDevice {
 public:
  static constexpr int kSampleRate = 48000;

  virtual ~AudioDevice() = default;
  // Starts pulling from the renderer; false with the reason in error when it cannot.
  virtual bool Open(AudioRenderer* renderer, std::string& error) = 0;
  virtual void Close() = 0;
  virtual int Channels() const = 0;
  virtual const char* Name() const = 0;
  // While locked the renderer is not running, so its voices may be changed.
  virtual void Lock() {}
  virtual void Unlock() {}
  // A paused device plays silence and stops pulling from the renderer, so its voices keep
  // their places until it plays again.
  virtual void SetPaused(bool /*paused*/) {}
  // Once per frame on the main thread with the frame's real seconds.
  virtual void OnFrame(double /*realSeconds*/) {}
};

// Holds a device's lock for a scope.
class AudioLock {
 public:
  explicit AudioLock(AudioDevice& device) : device_(device) { device_.Lock(); }
  ~AudioLock() { device_.Unlock(); }
  AudioLock(const AudioLock&) = delete;
  AudioLock& operator=(const AudioLock&) = delete;

 private:
  AudioDevice& device_;
};
