/*
 * Marks the layout dirty when an element's size overrides switch on or off.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/ui/UiSystem.h"

void LayoutElement::OnEnable() { UiSystem::MarkLayoutDirty(); }
void LayoutElement::OnDisable() { UiSystem::MarkLayoutDirty(); }
