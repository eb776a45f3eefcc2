#pragma once

// Sits around every frame (Engine::Tick): a replay records or plays the frame's time step
// and input here. At most one is installed; main thread only.
class FrameTap {
 public:
  virtual ~FrameTap() = default;
  // Before the input step, with the frame's real seconds as the loop measured them; returns
  // the seconds the frame runs. It may queue input and change the screen; it must not touch
  // the scene.
  virtual double BeginFrame(double frameSeconds) = 0;
  // After the end of the frame (destroys and a scene load done): the world as it stands.
  virtual void EndFrame() = 0;

  static FrameTap* Current() { return current_; }
  // Installs a tap (null removes it); the caller keeps it alive while installed.
  static void Install(FrameTap* tap) { current_ = tap; }

 private:
  static inline FrameTap* current_ = nullptr;
};
