#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UiEvent.h"

class GameObject;
class Text;

// The inventory's badge: how many items are new or hold a large stack. Pressing it (the
// button on its object) clears it.
class InventoryPBHelper : public Component {
 public:
  Ref<GameObject> Mark;
  Ref<::Text> Text;
  UiEvent<> OnClear;

  // The badge shows only for a count above 0.
  void Show(int count);
  // Hides the badge, empties its text and tells OnClear.
  void Clear();

 protected:
  void OnCreate() override;
};
