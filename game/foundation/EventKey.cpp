/*
 * Gives event channels their text through the shared EnumName lookup.
 */
#include "game/foundation/EventKey.h"

std::string ToString(EventKey key) { return EnumName(key); }
