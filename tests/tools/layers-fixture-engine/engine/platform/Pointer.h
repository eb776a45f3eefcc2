#pragma once

#include "engine/render/Camera.h"
