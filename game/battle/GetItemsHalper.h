#pragma once

#include "engine/scene/Component.h"

// Any object carrying this collects the pick-ups whose colliders touch it.
class GetItemsHalper : public Component {};
