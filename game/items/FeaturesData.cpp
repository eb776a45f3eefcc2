/*
 * Passes the question to the shared rule in FeatureExtentions.
 */
#include "game/items/FeaturesData.h"

#include "game/items/FeatureExtentions.h"

bool FeaturesData::isPassive() const { return FeatureExtentions::IsPassive(Type); }
