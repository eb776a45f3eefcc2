/*
 * Holds each game object's local position, rotation and scale, and derives a cached world matrix
 * from them on demand. Setters write local values and mark the subtree dirty; world getters go
 * through World() first, and Refresh rebuilds the cache from the parent's. The matrix is
 * two-dimensional, with z carried along as a plain offset. SetParent and the sibling methods also
 * move the owning pointers between child lists and scene roots.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Console.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

void Transform::MarkDirty() {
  ++version_;
  // Holds because refreshing a node refreshes its ancestors first, so a clean node never sits
  // under a dirty one.
  if (dirty_) return;  // a dirty node's descendants are dirty already
  dirty_ = true;
  for (const auto& child : owner_->children_) child->transform_.MarkDirty();
}

void Transform::SetLocalPosition(Vector3 p) {
  localPosition_ = p;
  MarkDirty();
  // False marks a plain move; SetParent and SetSiblingIndex pass true for a change in the
  // hierarchy.
  if (owner_->watchTransform_) owner_->TransformChanged(false);
}

void Transform::SetLocalRotation(float degrees) {
  localRotation_ = degrees;
  MarkDirty();
}

void Transform::SetLocalScale(Vector3 s) {
  localScale_ = s;
  MarkDirty();
}

void Transform::Refresh() const {
  const float radians = localRotation_ * Mathf::kDeg2Rad;
  const float cs = std::cos(radians);
  const float sn = std::sin(radians);
  Affine local;
  // Scale applies before rotation. With 90 degrees and scale (2, 3), a = 0, b = 2, c = -3 and d =
  // 0, so the local point (1, 0) lands at (0, 2).
  local.a = cs * localScale_.x;
  local.b = sn * localScale_.x;
  local.c = -sn * localScale_.y;
  local.d = cs * localScale_.y;
  local.tx = localPosition_.x;
  local.ty = localPosition_.y;
  local.tz = localPosition_.z;
  const GameObject* parentObject = owner_->parent_;
  if (parentObject == nullptr) {
    world_ = local;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  } else {
    const Transform& pt = parentObject->transform_;
    // This call must come before the reads of worldRotation_ and worldScale_ below, as it brings
    // the parent's whole cache up to date.
    const Affine& p = pt.World();
    world_.a = p.a * local.a + p.c * local.b;
    world_.b = p.b * local.a + p.d * local.b;
    world_.c = p.a * local.c + p.c * local.d;
    world_.d = p.b * local.c + p.d * local.d;
    // Under a parent at x = 10 with scale 2 and no rotation, a child at local x = 3 gets 2 * 3 +
    // 10 = 16.
    world_.tx = p.a * local.tx + p.c * local.ty + p.tx;
    world_.ty = p.b * local.tx + p.d * local.ty + p.ty;
    world_.tz = p.tz + local.tz;
    worldRotation_ = pt.worldRotation_ + localRotation_;
    // Multiplied per axis, so the skew of a rotated child under an unevenly scaled parent shows in
    // the matrix but not here.
    worldScale_ = Vector3::Scale(pt.worldScale_, localScale_);
  }
  dirty_ = false;
}

Vector3 Transform::position() const {
  const Affine& w = World();
  return {w.tx, w.ty, w.tz};
}

void Transform::SetPosition(Vector3 p) {
  const GameObject* parentObject = owner_->parent_;
  if (parentObject == nullptr) {
    SetLocalPosition(p);
  } else {
    SetLocalPosition(parentObject->transform_.InverseTransformPoint(p));
  }
}

float Transform::rotation() const {
  World();
  return worldRotation_;
}

void Transform::SetRotation(float degrees) {
  const GameObject* parentObject = owner_->parent_;
  // For a world angle of 90 under a parent at 30, the local angle becomes 60.
  SetLocalRotation(parentObject == nullptr ? degrees : degrees - parentObject->transform_.rotation());
}

Vector3 Transform::lossyScale() const {
  World();
  return worldScale_;
}

Vector2 Transform::right() const {
  const float r = rotation() * Mathf::kDeg2Rad;
  return {std::cos(r), std::sin(r)};
}

Vector2 Transform::up() const {
  const float r = rotation() * Mathf::kDeg2Rad;
  return {-std::sin(r), std::cos(r)};
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  const Affine& w = World();
  return {w.a * local.x + w.c * local.y + w.tx, w.b * local.x + w.d * local.y + w.ty, w.tz + local.z};
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  const Affine& w = World();
  const float det = w.a * w.d - w.b * w.c;
  // A zero x or y scale flattens the plane and has no inverse, so x and y fall back to 0 while z
  // is still converted.
  if (std::fabs(det) < 1e-12f) return {0.0f, 0.0f, world.z - w.tz};
  const float x = world.x - w.tx;
  const float y = world.y - w.ty;
  return {(w.d * x - w.c * y) / det, (-w.b * x + w.a * y) / det, world.z - w.tz};
}

// Applies rotation only, so the vector keeps its length whatever the scale.
Vector2 Transform::TransformDirection(Vector2 local) const {
  const float r = rotation() * Mathf::kDeg2Rad;
  const float cs = std::cos(r);
  const float sn = std::sin(r);
  return {cs * local.x - sn * local.y, sn * local.x + cs * local.y};
}

Transform* Transform::parent() const { return owner_->parent_ != nullptr ? &owner_->parent_->transform_ : nullptr; }

// A transform counts as its own child here, which also makes SetParent refuse to put an object
// under itself.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t != nullptr; t = t->parent()) {
    if (t == other) return true;
  }
  return false;
}

namespace {
// The list that owns the object: its parent's children or its scene's roots. A parentless object
// needs a scene, hence the early returns in the sibling index methods.
std::vector<std::unique_ptr<GameObject>>& SiblingList(GameObject* o) {
  if (o->parent() != nullptr) {
    return const_cast<std::vector<std::unique_ptr<GameObject>>&>(o->parent()->children());
  }
  return o->scene()->roots;
}
}  // namespace

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject* self = owner_;
  GameObject* target = newParent != nullptr ? newParent->owner_ : nullptr;
  if (target == self->parent_ || self->destroyed_) return;
  if (target != nullptr && target->destroyed_) {
    // A dying parent would take the child with it at the end of the frame, unannounced.
    Console::Warning("'" + self->name_ + "' cannot be moved under '" + target->name_ + "', which is being destroyed");
    return;
  }
  if (newParent != nullptr && newParent->IsChildOf(this)) return;  // would make a cycle
  if (target == nullptr && self->scene_ == nullptr) return;

  // Read while the old parent is still in place; after the move these would give the new world
  // values.
  const Vector3 worldPos = position();
  const float worldRot = rotation();
  const Vector3 worldScale = lossyScale();

  auto& from = SiblingList(self);
  auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == self; });
  if (it == from.end()) return;
  std::unique_ptr<GameObject> owned = std::move(*it);
  from.erase(it);
  if (target != nullptr) {
    target->children_.push_back(std::move(owned));
    self->parent_ = target;
    self->SetSceneRecursive(target->scene_);
  } else {
    self->parent_ = nullptr;
    self->scene_->roots.push_back(std::move(owned));
  }
  dirty_ = false;  // force MarkDirty to walk the subtree
  MarkDirty();
  if (worldPositionStays) {
    if (target == nullptr) {
      // Fields are written directly, not through the setters, so a watching object gets a single
      // notice at the end, once everything is settled.
      localPosition_ = worldPos;
      localRotation_ = worldRot;
      localScale_ = worldScale;
    } else {
      const Transform& pt = target->transform_;
      localPosition_ = pt.InverseTransformPoint(worldPos);
      localRotation_ = worldRot - pt.rotation();
      const Vector3 ps = pt.lossyScale();
      // A world scale of 6 under a parent scale of 2 becomes 3. A zero parent axis can't be
      // divided by, so the world value is kept.
      localScale_ = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                     ps.z != 0 ? worldScale.z / ps.z : worldScale.z};
    }
    dirty_ = false;
    MarkDirty();
  }
  // The new parent may be inactive, so the active state is worked out again for the new place.
  const bool parentActive = target == nullptr || target->activeInHierarchy_;
  self->RefreshActiveInHierarchy(parentActive);
  if (self->watchTransform_) self->TransformChanged(true);
}

int Transform::childCount() const { return static_cast<int>(owner_->children_.size()); }

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return &owner_->children_[static_cast<std::size_t>(index)]->transform_;
}

// Searches direct children only, in sibling order, and passes over those already destroyed but
// still in the list.
Transform* Transform::Find(std::string_view childName) const {
  for (const auto& child : owner_->children_) {
    if (!child->destroyed_ && child->name_ == childName) return &child->transform_;
  }
  return nullptr;
}

int Transform::GetSiblingIndex() const {
  if (owner_->scene_ == nullptr && owner_->parent_ == nullptr) return 0;
  auto& list = SiblingList(owner_);
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == owner_) return static_cast<int>(i);
  }
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  if (owner_->scene_ == nullptr && owner_->parent_ == nullptr) return;
  auto& list = SiblingList(owner_);
  const int current = GetSiblingIndex();
  const int last = static_cast<int>(list.size()) - 1;
  const int wanted = std::clamp(index, 0, last);
  if (wanted == current) return;
  auto owned = std::move(list[static_cast<std::size_t>(current)]);
  list.erase(list.begin() + current);
  // The index is the final position: moving A to 2 in [A, B, C] leaves [B, C], then inserts at 2
  // to give [B, C, A].
  list.insert(list.begin() + wanted, std::move(owned));
  if (owner_->watchTransform_) owner_->TransformChanged(true);
}

// Any index past the end is clamped to the last place.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
