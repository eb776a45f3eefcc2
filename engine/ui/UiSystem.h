#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiPointer.h"

class Canvas;
class Component;
class GameObject;
class Graphic;
class RenderDevice;
class SpriteCache;

// The interface's frame work. At input time it lays out every canvas for the screen size
// (only when something that shapes the layout changed since the last pass, see
// MarkLayoutDirty) and routes the pointer: the topmost raycast-target graphic under it (highest sorting
// order first, later siblings over earlier ones) picks the element; down, up, click,
// drag and wheel go to the first component of that element or its ancestors that handles
// them. Objects that are inactive, disabled canvases and clipped-away parts never react.
// At render time it lays out again (always) and draws the canvases above the world.
//
// Coordinates: an element's Transform lives in canvas world space, screen pixels from the
// lower-left corner with y up (so z rotations turn the usual way). Pointer and camera
// screen points are from the top-left with y down: convert with ScreenToCanvasWorld, e.g.
// label->transform()->SetPosition(UiSystem::ScreenToCanvasWorld(camera->WorldToScreenPoint(p))).
class UiSystem : public EngineSystem {
 public:
  // Comes after the input system in the engine's systems, so the pointer it reads is
  // this frame's. Registers the interface's overlay with the renderer.
  UiSystem();
  ~UiSystem() override;

  void OnInput() override;
  void OnReset() override;
  // Back to a new process: no pointer source, no canvases, no device, the default size
  // and no pointer state.
  static void ResetState();

  // Screen size in pixels; taken from the screen every frame and from the device when
  // drawing, tests set it.
  static void SetScreenSize(int width, int height);
  static int screenWidth();
  static int screenHeight();

  // Where the pointer comes from each frame: the platform's pointer (Input) unless a
  // source is set (tests); an empty function restores the platform's.
  static void SetPointerSource(std::function<UiPointer()> source);
  // Lays out and routes one frame of one pointer's state (OnInput calls it with the source's
  // state, or routes every platform pointer: the mouse and each finger).
  static void ProcessPointer(const UiPointer& pointer);
  // Whether any pointer, as last processed, is over an interface element that takes hits.
  static bool IsPointerOverUi();
  // Whether a press that began on the interface is still held (by any pointer).
  static bool IsPointerCaptured();
  // The pointer the world may take: the first (mouse, then fingers in the order they touched)
  // whose press began off the interface and that is held, or went down this frame, and is
  // not over it now. False when there is none; screenPixels is then unchanged.
  static bool FieldPointer(Vector2& screenPixels);
  static bool IsScreenPointOverUi(Vector2 screenPixels);
  // The topmost graphic that takes hits at a screen point (pixels from the top-left), or null.
  static Graphic* RaycastScreen(Vector2 screenPixels);

  // Screen pixels (top-left, y down) to canvas world space (bottom-left, y up) and back.
  static Vector2 ScreenToCanvasWorld(Vector2 screenPixels);
  static Vector2 ScreenToCanvasWorld(Vector3 screenPoint) { return ScreenToCanvasWorld(screenPoint.xy()); }
  static Vector2 CanvasWorldToScreen(Vector2 world);

  // When the layout is out of date: fits root canvases to the screen and runs fitters and
  // layout groups.
  static void UpdateLayout();
  // The layout is out of date: the next UpdateLayout runs a whole pass. The interface's own
  // setters call it (a rectangle that others depend on, a text or sprite whose size a group
  // or fitter measures, a canvas's scaling, a component enabled or an element shown, hidden,
  // moved under another parent or among its siblings, a move of an element that a layout
  // group, safe area or the screen places), and so does a change of the screen's size,
  // density or safe area. Code that changes a layout component's public fields on a built element calls
  // it too. A pass that changes anything leaves it set, so passes go on until the layout is
  // settled, as when every frame laid out.
  static void MarkLayoutDirty();
  static bool layoutDirty();
  // Whole layout passes run since the last reset (tests).
  static std::uint64_t layoutPasses();
  // Lays out, then draws every enabled root canvas in sorting order onto the device.
  static void Draw(RenderDevice& device, SpriteCache* sprites = nullptr);
  // Quads drawn by the last Draw (for tests and benchmarks).
  static int LastDrawnQuads();
  // The device the interface last drew on. Its owner calls ForgetDevice before destroying
  // it: the interface's textures on it are released and never touched again.
  static RenderDevice* device();
  static std::uint64_t deviceGeneration();
  static void ForgetDevice();

  // Canvas book-keeping (called by Canvas).
  static void RegisterCanvas(Canvas* canvas);
  static void UnregisterCanvas(Canvas* canvas);
  static void FitCanvas(Canvas* canvas);
  // Enabled root canvases on active objects, lowest sorting order first.
  static std::vector<Canvas*> RootCanvases();
};
