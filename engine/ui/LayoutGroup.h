#pragma once

#include <vector>

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/ui/TextAnchor.h"

class RectTransform;

// Arranges the active children of its element (those with a RectTransform and no
// LayoutElement asking to be ignored). Runs in the interface's layout passes, before the
// children lay out their own content. The fields are read by every pass: changing them on
// a built element needs UiSystem::MarkLayoutDirty.
class LayoutGroup : public Component {
 public:
  struct Padding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
  };
  Padding padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  virtual void ArrangeChildren() = 0;
  // The size the children need, padding included.
  virtual Vector2 PreferredSize() = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  std::vector<RectTransform*> LayoutChildren() const;
  RectTransform* rectTransform() const;
};
