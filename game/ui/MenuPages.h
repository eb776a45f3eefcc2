#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class RectTransform;

// The menu's two pages side by side, one screen wide each: at slide 0 the map page fills the
// screen, at 1 the inventory page (coming in from the left). The menu's animator drives the
// slide through the animated property "menuPage" on this object.
class MenuPages : public Component {
 public:
  static constexpr const char* kProperty = "menuPage";

  Ref<RectTransform> mapPage;
  Ref<RectTransform> inventoryPage;

  float slide() const { return slide_; }
  void SetSlide(float slide);
  // Makes "menuPage" known to the animators (once per process is enough; repeating is harmless).
  static void RegisterProperty();

 protected:
  void OnEnable() override { Place(); }
  void Update() override { Place(); }  // the screen may change width

 private:
  void Place();
  float slide_ = 0.0f;
};
