#pragma once

#include <cstdint>

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

class RectTransform;

// A screen-space interface surface. A root canvas covers the screen and scales its
// content from the reference resolution (1920x1080 by default) so that the reference
// height always fills the screen's height: every landscape aspect from 4:3 to 21:9 gets
// the same vertical layout and more or less room at the sides. Root canvases draw above
// the world in ascending sorting order (equal orders in creation order). A canvas nested
// inside another draws with its parent; disabling any canvas hides its content and stops
// it reacting to the pointer.
class Canvas : public Component {
 public:
  static constexpr float kReferenceWidth = 1920.0f;
  static constexpr float kReferenceHeight = 1080.0f;

  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  Vector2 referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vector2 r) { referenceResolution_ = r; }
  // 0 matches the width, 1 (the default) matches the height; values between blend.
  float matchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float m) { match_ = m; }

  // Device pixels per reference pixel (the root canvas's value for nested canvases).
  float scaleFactor() const;
  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  RectTransform* rectTransform() const;
  std::uint64_t creationIndex() const { return creationIndex_; }

  // Engine-internal: fits a root canvas to a screen of the given size in pixels.
  void FitToScreen(int screenWidth, int screenHeight);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  int sortingOrder_ = 0;
  Vector2 referenceResolution_{kReferenceWidth, kReferenceHeight};
  float match_ = 1.0f;
  float scale_ = 1.0f;
  std::uint64_t creationIndex_ = 0;
};
