#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiNode.h"
#include "engine/ui/UiRect.h"

// The rectangle of an interface element, laid out inside its parent's rectangle.
// Anchors (fractions of the parent's rectangle) give a reference point or area; the pivot
// is the point of this rectangle (fractions of its size) that sits at the anchored
// position. Units are reference pixels of the canvas, y upwards.
//
// The object's Transform follows the rectangle: its local position is the pivot relative
// to the parent's pivot. Moving the Transform directly (a tween in world space, a screen
// point) moves the anchored position by the same amount, so both views stay in step.
// Moved to another parent, an element keeps its anchors, size and anchored position.
class RectTransform : public Component {
 public:
  enum class Axis { Horizontal, Vertical };

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 anchoredPosition() const;
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  void SetAnchoredPositionX(float x) { SetAnchoredPosition({x, anchoredPosition().y}); }
  void SetAnchoredPositionY(float y) { SetAnchoredPosition({anchoredPosition().x, y}); }
  void SetSizeDelta(Vector2 v);

  // Lower-left and upper-right corners relative to the anchor corners.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);

  // The rectangle in local space, relative to the pivot.
  UiRect rect() const;
  float width() const { return rect().width; }
  float height() const { return rect().height; }
  // Keeps the anchors and sets the size along one axis.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Shorthands used by layouts and builders.
  void Stretch(float inset = 0.0f);                            // fill the parent, inset on every side
  void Place(Vector2 anchor, Vector2 position, Vector2 size);  // anchor = pivot = the given point

  // Corners in the canvas's world space (screen pixels, y up): lower-left, upper-left,
  // upper-right, lower-right.
  void GetWorldCorners(Vector3 corners[4]) const;
  // Whether a world-space point (screen pixels, y up) is inside the rectangle.
  bool ContainsWorldPoint(Vector2 world) const;

  // The parent's rectangle (a root canvas's is the screen in reference pixels).
  UiRect ParentRect() const;
  RectTransform* parentRect() const;

  // The element's interface components and its child elements (cached; engine-internal).
  const UiNode& node() const;
  const UiChildren& childElements() const;

  // Engine-internal: picks up a direct move of the Transform, then writes the pivot's
  // local position for the current parent rectangle. Called by setters and every frame.
  void ApplyLayout();
  // Engine-internal, for root canvases: the rectangle this element has when it has no
  // parent rectangle.
  void SetRootRect(Vector2 size);
  bool isRoot() const { return isRoot_; }
  // Engine-internal: whether the element's preferred size (its text's, its sprite's) can
  // shape a layout: a size fitter on it or a layout group on its parent.
  bool PreferredSizeCounts() const;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTransformChanged(bool hierarchy) override;

 private:
  void SyncFromTransform() const;
  // After a setter changed the rectangle: the pivot moves, and the layout is out of date
  // unless nothing else depends on this rectangle (a leaf such as a progress bar's fill).
  void Changed();
  bool ShapesOthers() const;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  mutable Vector2 anchoredPosition_;
  Vector2 sizeDelta_{100.0f, 100.0f};
  Vector2 rootSize_{0.0f, 0.0f};
  mutable Vector2 writtenLocal_;                       // the local position last written by the layout
  mutable const GameObject* writtenParent_ = nullptr;  // the parent it was written for
  mutable bool written_ = false;
  bool isRoot_ = false;
  bool applying_ = false;  // ApplyLayout is writing the Transform
  mutable UiNode node_;
  mutable UiChildren children_;
  mutable const GameObject* parentObject_ = nullptr;
  mutable Ref<RectTransform> parentRect_;
  mutable bool parentCached_ = false;
};
