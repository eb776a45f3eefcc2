#pragma once

#include <cstdint>
#include <string_view>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

class GameObject;

// Position, z rotation (degrees, counter-clockwise) and scale of a GameObject, local to its
// parent and in the world. World values are cached and recomputed when an ancestor moves.
class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* gameObject() const { return owner_; }

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p);
  float localRotation() const { return localRotation_; }  // degrees
  void SetLocalRotation(float degrees);
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s);

  Vector3 position() const;
  void SetPosition(Vector3 p);
  float rotation() const;  // world z rotation in degrees
  void SetRotation(float degrees);
  Vector3 lossyScale() const;

  void Translate(Vector3 delta) { SetPosition(position() + delta); }
  void Rotate(float degrees) { SetLocalRotation(localRotation_ + degrees); }

  // The object's local x and y axes in the world (unit length).
  Vector2 right() const;
  Vector2 up() const;

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector2 TransformDirection(Vector2 local) const;

  // Hierarchy. SetParent keeps the world pose unless told otherwise; null makes it a root
  // of its scene.
  Transform* parent() const;
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform* GetChild(int index) const;
  Transform* Find(std::string_view childName) const;  // direct child by name
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  bool IsChildOf(const Transform* other) const;

  // Engine-internal.
  void MarkDirty();
  // The world matrix in the xy plane: local (x, y) maps to (a x + c y + tx, b x + d y + ty).
  struct Frame2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  };
  Frame2D WorldFrame() const {
    const Affine& w = World();
    return {w.a, w.b, w.c, w.d, w.tx, w.ty};
  }
  std::uint64_t Version() const { return version_; }  // grows whenever the world pose changes

 private:
  struct Affine {
    float a = 1, b = 0, c = 0, d = 1;  // columns (a, b) and (c, d)
    float tx = 0, ty = 0, tz = 0;
  };
  void Refresh() const;
  const Affine& World() const {
    if (dirty_) Refresh();
    return world_;
  }

  GameObject* owner_;
  Vector3 localPosition_;
  float localRotation_ = 0.0f;
  Vector3 localScale_ = Vector3::One();
  mutable Affine world_;
  mutable float worldRotation_ = 0.0f;
  mutable Vector3 worldScale_ = Vector3::One();
  mutable bool dirty_ = true;
  std::uint64_t version_ = 0;
};
