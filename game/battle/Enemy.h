#pragma once

#include "engine/scene/Component.h"

// An enemy of the wave. (Stand-in until the battle is built: only what the foundation reads.)
class Enemy : public Component {};
