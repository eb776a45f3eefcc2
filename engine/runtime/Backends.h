#pragma once

#include <memory>
#include <string>

class AudioSystem;
class EngineSystem;
class RenderDevice;
struct WindowSettings;

// The one place that picks each service's backend: the sdl/ one for a real device, the
// null/ one headless or when the device is missing, the browser page's hooks on the web.
class Backends {
 public:
  // Language and data folder: from SDL when platformDevices (an override given wins), else
  // the language given ("en" when none) and the data folder given (none when empty). False
  // with a one-line reason when the data folder cannot be used.
  static bool OpenDevices(bool platformDevices, const std::string& language, const std::string& dataFolder,
                          std::string& error);
  // The sound card, or the null device when headless or when no card opens (then it says
  // so in one information line).
  static std::unique_ptr<AudioSystem> CreateAudio(bool headless);
  // A render device drawing into the open window: the accelerated renderer when there is
  // one (and allowed), the software renderer otherwise. Null with a reason.
  static std::unique_ptr<RenderDevice> CreateWindowRenderDevice(std::string& error);
  // The render system: the window's renderer when a window is open; headless, SDL's software
  // renderer into an off-screen picture when a screenshot is wanted, else the null device.
  // Null with a reason when the off-screen target cannot be made; a window without a renderer
  // falls back to the null device with a warning.
  static std::unique_ptr<EngineSystem> CreateRender(bool windowOpen, bool offscreen, int width, int height,
                                                    std::string& error);
  // The browser page's side of the window loop (nothing elsewhere).
  static void HookPage(WindowSettings& window);
};
