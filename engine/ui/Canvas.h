#pragma once

#include <cstdint>

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

class RectTransform;

// A screen-space interface surface. A root canvas covers the screen and scales its
// content from the reference resolution (1920x1080 by default) so that the reference
// height always fills the screen's height: every landscape aspect from 4:3 to 21:9 gets
// the same vertical layout and more or less room at the sides. On a small screen a reference
// pixel is never drawn smaller than minimumPointsPerPixel points (half a point by default:
// a 96-pixel button is at least 48 points, 28-pixel text 14), so a phone's canvas holds less
// than the reference: layouts anchor to the edges and reflow. Root canvases draw above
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
  void SetReferenceResolution(Vector2 r);
  // 0 matches the width, 1 (the default) matches the height; values between blend.
  float matchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float m);
  // Points (CSS pixels, window coordinates) a reference pixel takes at the least; 0 lets it
  // shrink with the screen.
  static constexpr float kPhoneMinimumPointsPerPixel = 0.5f;
  float minimumPointsPerPixel() const { return minimumPointsPerPixel_; }
  void SetMinimumPointsPerPixel(float points);
  // Reference pixels of height the canvas keeps however small the screen, within the scale
  // the reference fit gives (for cards that cannot reflow); 0, the default, keeps none.
  float minimumReferenceHeight() const { return minimumReferenceHeight_; }
  void SetMinimumReferenceHeight(float pixels);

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
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  int sortingOrder_ = 0;
  Vector2 referenceResolution_{kReferenceWidth, kReferenceHeight};
  float match_ = 1.0f;
  float minimumPointsPerPixel_ = kPhoneMinimumPointsPerPixel;
  float minimumReferenceHeight_ = 0.0f;
  float scale_ = 1.0f;
  std::uint64_t creationIndex_ = 0;
};
