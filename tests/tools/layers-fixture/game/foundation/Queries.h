#pragma once

#include "game/battle/Enemy.h"
