#pragma once

// The page the browser build runs in (compiled only for WebAssembly). The files under the
// data folder live in memory and are copied to the page's persistent storage after every
// change and when the page is hidden; the page's visibility drives AppLifecycle.
class BrowserPage {
 public:
  // Hooks the page's events and the storage copy; once, before the data folder is used.
  static void Install();
  // Copies the in-memory data folder to the persistent storage (in the background).
  static void SyncStorage();
  // Tells the page a frame has been drawn, the seconds the program worked on it, and the
  // active scene's name when it changed.
  static void FrameShown(double workSeconds);
  // Tells the page the program has ended (its frames stopped).
  static void Ended();
};
