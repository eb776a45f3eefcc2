/*
 * Keeps its object across scene loads and passes real time to UpdateTimerTime.
 */
#include "game/foundation/DontDestroy.h"

#include "engine/core/Time.h"
#include "game/foundation/UpdateTimerTime.h"

void DontDestroy::AwakeSingleton() { KeepAcrossScenes(gameObject()); }

void DontDestroy::Update() { UpdateTimerTime::Update(Time::realtimeSinceStartup); }
