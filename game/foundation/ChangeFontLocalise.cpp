/*
 * Caches the label's Text when created, for text() to return.
 */
#include "game/foundation/ChangeFontLocalise.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

void ChangeFontLocalise::OnCreate() { _text = GetComponent<Text>(); }
