/*
 * Holds the current drawing size, pixel density and full-screen flags in one shared state for
 * other code to read. Setters drop unusable values, so the previous ones stay in force.
 */
#include "engine/platform/Screen.h"

#include "engine/core/ServiceState.h"

namespace {
struct ScreenState {
  int width = Screen::kDefaultWidth;
  int height = Screen::kDefaultHeight;
  bool fullScreen = false;
  bool fullScreenOffered = false;
  float density = 1.0f;
};
ServiceState<ScreenState> state("Screen");
}  // namespace

int Screen::width() { return state->width; }
int Screen::height() { return state->height; }
bool Screen::fullScreen() { return state->fullScreen; }
float Screen::density() { return state->density; }
// A square screen does not count as portrait.
bool Screen::portrait() { return state->height > state->width; }
bool Screen::fullScreenOffered() { return state->fullScreenOffered; }

void Screen::SetDensity(float pixelsPerPoint) {
  // NaN fails both comparisons and is ignored too, as is 1000 or more.
  if (pixelsPerPoint > 0.0f && pixelsPerPoint < 1000.0f) state->density = pixelsPerPoint;
}

void Screen::SetSize(int width, int height) {
  // One bad dimension rejects both, so width and height always change together.
  if (width <= 0 || height <= 0) return;
  state->width = width;
  state->height = height;
}

void Screen::SetFullScreenFlag(bool value) { state->fullScreen = value; }
void Screen::SetFullScreenOffered(bool value) { state->fullScreenOffered = value; }
void Screen::Reset() { state.Reset(); }
