/*
 * Places a rectangle relative to its parent's and keeps the result in the object's Transform.
 * Anchors, pivot, anchored position and size delta are the source: rect derives the size from them
 * and ApplyLayout the local position. Setters store new values and call Changed, which places the
 * element at once and marks the layout dirty if a pass could do more. SyncFromTransform compares
 * the Transform with the position last written, so outside moves end up in the anchored position.
 * Component and child lookups are cached and checked on use.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/UiSystem.h"

void RectTransform::OnCreate() {
  gameObject()->WatchTransform();
  // A setter may have placed the element already; written_ tells.
  if (!written_) ApplyLayout();
}

// Shown, hidden, added or removed: a parent's layout group counts its children again.
void RectTransform::OnEnable() { UiSystem::MarkLayoutDirty(); }
void RectTransform::OnDisable() { UiSystem::MarkLayoutDirty(); }

void RectTransform::OnTransformChanged(bool hierarchy) {
  // ApplyLayout's own write to the Transform arrives here too and must not count as an outside
  // move.
  if (applying_) return;
  if (hierarchy) {
    UiSystem::MarkLayoutDirty();
    return;
  }
  // A direct move stands (the anchored position follows it) unless a layout group, a safe
  // area or the screen (a root canvas) places the element: the next pass puts it back.
  const RectTransform* parent = parentRect();
  const LayoutGroup* layout = parent != nullptr ? parent->node().layout : nullptr;
  const SafeArea* safeArea = node().safeArea;
  if ((layout != nullptr && layout->enabled()) || (safeArea != nullptr && safeArea->enabled()) ||
      node().canvas != nullptr) {
    UiSystem::MarkLayoutDirty();
  }
}

bool RectTransform::PreferredSizeCounts() const {
  if (node().fitter != nullptr) return true;
  const RectTransform* parent = parentRect();
  // Without a parent rectangle the answer is a cautious yes; a disabled group counts as well.
  return parent == nullptr || parent->node().layout != nullptr;
}

// Whether a layout pass could do more with this rectangle than its setter did (place the
// element again): it is placed or sized by its parent's group or fitter, it places or sizes
// itself or children, or it has children whose rectangles follow it. Components count
// whether enabled or not, so nothing is missed.
bool RectTransform::ShapesOthers() const {
  const UiNode& own = node();
  if (own.layout != nullptr || own.fitter != nullptr || own.safeArea != nullptr || own.canvas != nullptr) return true;
  for (const RectTransform* child : childElements().rects) {
    if (child != nullptr) return true;
  }
  const RectTransform* parent = parentRect();
  if (parent == nullptr) return true;
  const UiNode& above = parent->node();
  return above.layout != nullptr || above.fitter != nullptr;
}

// The element is placed immediately, so its position can be read before the next pass; a leaf that
// no group or fitter is concerned with costs no pass.
void RectTransform::Changed() {
  ApplyLayout();
  if (ShapesOthers()) UiSystem::MarkLayoutDirty();
}

void RectTransform::SetRootRect(Vector2 size) {
  // Compared before the assignments below, so fitting to an unchanged screen size does not restart
  // the layout.
  if (rootSize_ != size || !isRoot_) UiSystem::MarkLayoutDirty();
  rootSize_ = size;
  isRoot_ = true;
}

// Looks only at the direct parent object, not further up. A root answers null even when it has a
// parent.
RectTransform* RectTransform::parentRect() const {
  if (isRoot_) return nullptr;
  const GameObject* parent = gameObject()->parent();
  if (parent == nullptr) return nullptr;
  // The cached rectangle holds only for the same parent object and while its reference is alive.
  if (parentCached_ && parentObject_ == parent) {
    if (RectTransform* cached = parentRect_.Get()) return cached;
  }
  RectTransform* found = parent->GetComponent<RectTransform>();
  parentObject_ = parent;
  parentRect_ = found;
  parentCached_ = found != nullptr;  // a parent without one is asked again next time
  return found;
}

// Sorts the object's components by role. The cache is rebuilt when the component count differs or
// a kept component has died; where a role has a single slot, the last component found takes it.
const UiNode& RectTransform::node() const {
  const auto& components = gameObject()->components();
  bool valid = node_.built && node_.componentCount == components.size();
  for (std::size_t i = 0; valid && i < node_.alive.size(); ++i) valid = static_cast<bool>(node_.alive[i]);
  if (valid) return node_;
  node_ = UiNode{};
  node_.componentCount = components.size();
  node_.built = true;
  for (const auto& c : components) {
    Component* comp = c.get();
    const Ref<Component> ref(comp);
    if (!ref) continue;  // being destroyed
    bool kept = false;
    if (auto* g = dynamic_cast<Graphic*>(comp)) {
      node_.graphics.push_back(g);
      kept = true;
    } else if (auto* cv = dynamic_cast<Canvas*>(comp)) {
      node_.canvas = cv;
      kept = true;
    } else if (auto* m = dynamic_cast<RectMask2D*>(comp)) {
      node_.mask = m;
      kept = true;
    } else if (auto* gr = dynamic_cast<CanvasGroup*>(comp)) {
      node_.group = gr;
      kept = true;
    } else if (auto* l = dynamic_cast<LayoutGroup*>(comp)) {
      node_.layout = l;
      kept = true;
    } else if (auto* f = dynamic_cast<ContentSizeFitter*>(comp)) {
      node_.fitter = f;
      kept = true;
    } else if (auto* sa = dynamic_cast<SafeArea*>(comp)) {
      node_.safeArea = sa;
      kept = true;
    } else if (auto* le = dynamic_cast<LayoutElement*>(comp)) {
      node_.layoutElement = le;
      kept = true;
    }
    // Tested outside the chain above because a component can be, say, a graphic and a pointer
    // handler at once. The two handler lists share their indices.
    if (auto* h = dynamic_cast<PointerHandler*>(comp)) {
      node_.handlerComponents.push_back(comp);
      node_.handlers.push_back(h);
      kept = true;
    }
    if (kept) node_.alive.push_back(ref);
  }
  return node_;
}

// The three lists run parallel to the object's children, with null for a child that has no
// RectTransform. Comparing objects position by position also catches reordering.
const UiChildren& RectTransform::childElements() const {
  const auto& children = gameObject()->children();
  bool valid = children_.built && children_.objects.size() == children.size();
  for (std::size_t i = 0; valid && i < children.size(); ++i) {
    if (children_.objects[i] != children[i].get()) {
      valid = false;
    } else if (children_.rects[i] != nullptr) {
      valid = static_cast<bool>(children_.alive[i]);
    } else {
      valid = children[i]->GetComponent<RectTransform>() == nullptr;  // it may have gained one
    }
  }
  if (valid) return children_;
  children_ = UiChildren{};
  children_.built = true;
  for (const auto& child : children) {
    RectTransform* rt = child->GetComponent<RectTransform>();
    children_.objects.push_back(child.get());
    children_.rects.push_back(rt);
    children_.alive.emplace_back(rt);
  }
  return children_;
}

UiRect RectTransform::ParentRect() const {
  if (const RectTransform* p = parentRect()) return p->rect();
  // No parent rectangle: the element is its own reference (a root canvas sets rootSize_).
  return {-rootSize_.x * 0.5f, -rootSize_.y * 0.5f, rootSize_.x, rootSize_.y};
}

// Folds direct moves of the Transform into the anchored position: if x was written as 10 and is
// now 15, the anchored x grows by 5. Before the first placement there is nothing to compare with.
void RectTransform::SyncFromTransform() const {
  if (!written_) return;
  if (gameObject()->parent() != writtenParent_) {
    // Moved to another parent: the element keeps its anchored position in the new one.
    written_ = false;
    return;
  }
  const Vector3 local = gameObject()->transform()->localPosition();
  if (local.x != writtenLocal_.x || local.y != writtenLocal_.y) {
    anchoredPosition_ += Vector2{local.x - writtenLocal_.x, local.y - writtenLocal_.y};
    writtenLocal_ = {local.x, local.y};
  }
}

Vector2 RectTransform::anchoredPosition() const {
  SyncFromTransform();
  return anchoredPosition_;
}

// The rectangle in the element's own space, with the pivot at the origin. With a parent 400 wide,
// anchors 0 to 1, size delta -20 and pivot 0.5, the width is 380 and x is -190.
UiRect RectTransform::rect() const {
  if (isRoot_) return {-rootSize_.x * 0.5f, -rootSize_.y * 0.5f, rootSize_.x, rootSize_.y};
  const UiRect parent = ParentRect();
  const float minX = parent.width * anchorMin_.x;
  const float maxX = parent.width * anchorMax_.x;
  const float minY = parent.height * anchorMin_.y;
  const float maxY = parent.height * anchorMax_.y;
  const float w = (maxX - minX) + sizeDelta_.x;
  const float h = (maxY - minY) + sizeDelta_.y;
  return {-pivot_.x * w, -pivot_.y * h, w, h};
}

void RectTransform::ApplyLayout() {
  if (isRoot_) return;  // a root canvas places itself on the screen
  // Must come before the position is computed, or a direct move would be overwritten and lost.
  SyncFromTransform();
  const UiRect parent = ParentRect();
  const Vector2 aMin{parent.x + parent.width * anchorMin_.x, parent.y + parent.height * anchorMin_.y};
  const Vector2 aMax{parent.x + parent.width * anchorMax_.x, parent.y + parent.height * anchorMax_.y};
  // The pivot picks a point between the anchors, and the anchored position is measured from it. In
  // a parent spanning -200 to 200, both anchors at 0.25 give -100; an anchored x of 10 then gives
  // local x -90.
  const Vector2 reference{aMin.x + (aMax.x - aMin.x) * pivot_.x, aMin.y + (aMax.y - aMin.y) * pivot_.y};
  const Vector2 local = reference + anchoredPosition_;
  Transform* t = gameObject()->transform();
  const Vector3 current = t->localPosition();
  // An element already in place causes no Transform write; depth is kept when there is one.
  if (current.x != local.x || current.y != local.y) {
    applying_ = true;
    t->SetLocalPosition({local.x, local.y, current.z});
    applying_ = false;
  }
  // Recorded even when nothing moved: this is the baseline for the next SyncFromTransform.
  writtenLocal_ = local;
  writtenParent_ = gameObject()->parent();
  written_ = true;
}

void RectTransform::SetAnchorMin(Vector2 v) {
  SyncFromTransform();
  // An equal value is skipped only while the placement stands; after a change of parent the sync
  // has cleared written_, so the element is placed again.
  if (anchorMin_ == v && written_) return;
  anchorMin_ = v;
  Changed();
}

void RectTransform::SetAnchorMax(Vector2 v) {
  SyncFromTransform();
  if (anchorMax_ == v && written_) return;
  anchorMax_ = v;
  Changed();
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  SyncFromTransform();
  if (anchorMin_ == min && anchorMax_ == max && written_) return;
  anchorMin_ = min;
  anchorMax_ = max;
  Changed();
}

// The anchored position stays, so the rectangle itself shifts: with point anchors and a width of
// 100, going from pivot x 0 to 1 moves it 100 to the left.
void RectTransform::SetPivot(Vector2 v) {
  SyncFromTransform();
  if (pivot_ == v && written_) return;
  pivot_ = v;
  Changed();
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
  // Without this sync first, the one in ApplyLayout would add a pending direct move on top of the
  // new value.
  SyncFromTransform();
  if (anchoredPosition_ == v && written_) return;
  anchoredPosition_ = v;
  Changed();
}

void RectTransform::SetSizeDelta(Vector2 v) {
  SyncFromTransform();
  if (sizeDelta_ == v && written_) return;
  sizeDelta_ = v;
  Changed();
}

Vector2 RectTransform::offsetMin() const {
  const Vector2 ap = anchoredPosition();
  return {ap.x - sizeDelta_.x * pivot_.x, ap.y - sizeDelta_.y * pivot_.y};
}

Vector2 RectTransform::offsetMax() const {
  const Vector2 ap = anchoredPosition();
  return {ap.x + sizeDelta_.x * (1.0f - pivot_.x), ap.y + sizeDelta_.y * (1.0f - pivot_.y)};
}

// Moves the lower left corner and leaves the upper right one. With size 100, pivot 0.5 and
// anchored x 0, going from -50 to -30 gives size 80 and anchored x 10, so the right edge stays at
// 50.
void RectTransform::SetOffsetMin(Vector2 v) {
  // Reading the old offset also syncs with the Transform, before either value is changed.
  const Vector2 offset = v - offsetMin();
  if (offset == Vector2{} && written_) {
    ApplyLayout();
    return;
  }
  sizeDelta_ -= offset;
  anchoredPosition_ += Vector2{offset.x * (1.0f - pivot_.x), offset.y * (1.0f - pivot_.y)};
  Changed();
}

void RectTransform::SetOffsetMax(Vector2 v) {
  const Vector2 offset = v - offsetMax();
  if (offset == Vector2{} && written_) {
    ApplyLayout();
    return;
  }
  sizeDelta_ += offset;
  // The pivot's share of the growth moves the anchored position, which holds the lower left corner
  // still.
  anchoredPosition_ += Vector2{offset.x * pivot_.x, offset.y * pivot_.y};
  Changed();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const UiRect parent = ParentRect();
  const Vector2 before = sizeDelta_;
  if (axis == Axis::Horizontal) {
    // Takes off what the anchors already span: for size 300 in a parent 400 wide with anchors 0.25
    // to 0.75, the delta is 300 - 200 = 100.
    sizeDelta_.x = size - parent.width * (anchorMax_.x - anchorMin_.x);
  } else {
    sizeDelta_.y = size - parent.height * (anchorMax_.y - anchorMin_.y);
  }
  if (sizeDelta_ == before && written_) {
    ApplyLayout();  // as before: the pivot follows the parent's rectangle
    return;
  }
  Changed();
}

// Fills the parent with the same margin on each side: an inset of 10 gives a size delta of -20, so
// a parent 400 wide leaves 380. All values are stored before the single Changed call.
void RectTransform::Stretch(float inset) {
  SyncFromTransform();
  if (anchorMin_ == Vector2{0.0f, 0.0f} && anchorMax_ == Vector2{1.0f, 1.0f} && pivot_ == Vector2{0.5f, 0.5f} &&
      anchoredPosition_ == Vector2{0.0f, 0.0f} && sizeDelta_ == Vector2{-2.0f * inset, -2.0f * inset} && written_) {
    ApplyLayout();  // the pivot follows the parent's rectangle
    return;
  }
  anchorMin_ = {0.0f, 0.0f};
  anchorMax_ = {1.0f, 1.0f};
  pivot_ = {0.5f, 0.5f};
  anchoredPosition_ = {0.0f, 0.0f};
  sizeDelta_ = {-2.0f * inset, -2.0f * inset};
  Changed();
}

// The pivot equals the anchor, so the position is measured between matching points: anchor (1, 1)
// with position (-10, -10) sets the upper right corner 10 inside the parent's.
void RectTransform::Place(Vector2 anchor, Vector2 position, Vector2 size) {
  SyncFromTransform();
  if (anchorMin_ == anchor && anchorMax_ == anchor && pivot_ == anchor && anchoredPosition_ == position &&
      sizeDelta_ == size && written_) {
    ApplyLayout();  // the pivot follows the parent's rectangle
    return;
  }
  anchorMin_ = anchor;
  anchorMax_ = anchor;
  pivot_ = anchor;
  anchoredPosition_ = position;
  sizeDelta_ = size;
  Changed();
}

// Corners run from the lower left through upper left and upper right to the lower right, in the
// element's own orientation.
void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
  const UiRect r = rect();
  const Transform* t = gameObject()->transform();
  corners[0] = t->TransformPoint({r.x, r.y, 0.0f});
  corners[1] = t->TransformPoint({r.x, r.yMax(), 0.0f});
  corners[2] = t->TransformPoint({r.xMax(), r.yMax(), 0.0f});
  corners[3] = t->TransformPoint({r.xMax(), r.y, 0.0f});
}

bool RectTransform::ContainsWorldPoint(Vector2 world) const {
  const Transform* t = gameObject()->transform();
  const Vector3 scale = t->lossyScale();
  // A scale of zero has no inverse, and a collapsed element cannot be hit.
  if (scale.x == 0.0f || scale.y == 0.0f) return false;
  // Testing in local space lets the plain rectangle check work for scaled and rotated elements.
  const Vector3 local = t->InverseTransformPoint({world.x, world.y, 0.0f});
  return rect().Contains({local.x, local.y});
}
