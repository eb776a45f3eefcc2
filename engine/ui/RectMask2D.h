#pragma once

#include "engine/scene/Component.h"

// Clips the drawing and the pointer hits of everything below this element to its
// rectangle (axis-aligned on the screen). The element's own graphic is not clipped.
class RectMask2D : public Component {};
