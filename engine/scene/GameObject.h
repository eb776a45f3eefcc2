#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

struct SceneData;

// A node of a scene: name, layer (0-31), tag, active flag, a Transform, the components and
// children it owns. Create objects with GameObject::Create; never delete them yourself.
class GameObject : public Object {
 public:
  // Makes an object in the active scene, or under the given parent.
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
  static GameObject* Create(std::string name, GameObject* parent) {
    return Create(std::move(name), parent != nullptr ? &parent->transform_ : nullptr);
  }

  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int layer() const { return layer_; }
  void SetLayer(int layer);
  void SetLayerRecursively(int layer);
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  Transform* transform() { return &transform_; }
  const Transform* transform() const { return &transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Deactivating calls OnDisable down the hierarchy and ends the routines of every object
  // that goes inactive; activating calls OnEnable (and OnCreate where it has not run yet).
  void SetActive(bool value);
  bool IsDestroyed() const { return destroyed_; }
  // Grows every time the object goes inactive in the hierarchy; routines started before stop.
  std::uint64_t ActivationEpoch() const { return activationEpoch_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    static_cast<Component*>(raw)->frameHooks_ = Component::FrameHooksOf<T>();
    Attach(std::move(component));
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (c->destroyed_) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> result;
    for (const auto& c : components_) {
      if (c->destroyed_) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) result.push_back(t);
    }
    return result;
  }
  // Searches this object, then its descendants depth-first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (const auto& child : children_) {
      if (child->destroyed_) continue;
      if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> result;
    CollectInChildren<T>(result, includeInactive);
    return result;
  }
  // Searches this object, then its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o != nullptr; o = o->parent_) {
      if (T* found = o->GetComponent<T>()) return found;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  GameObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  SceneData* scene() const { return scene_; }

  // First active object with the name in the loaded scenes (roots first, then depth-first).
  static GameObject* Find(std::string_view name);

  // Engine-internal: from now on the components hear of moves of this object
  // (Component::OnTransformChanged).
  void WatchTransform() { watchTransform_ = true; }

 private:
  friend class Transform;
  friend class World;
  friend class SceneManager;
  friend class Component;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_) {
      if (c->destroyed_) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    for (const auto& child : children_) {
      if (!child->destroyed_) child->CollectInChildren<T>(out, includeInactive);
    }
  }

  explicit GameObject(std::string name);
  void Attach(std::unique_ptr<Component> component);
  void RefreshActiveInHierarchy(bool parentActive);
  void SetSceneRecursive(SceneData* scene);
  void TransformChanged(bool hierarchy);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool watchTransform_ = false;
  std::uint64_t activationEpoch_ = 0;
  Transform transform_{this};
  GameObject* parent_ = nullptr;
  SceneData* scene_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<GameObject>> children_;
};

// Destruction. Destroy is carried out at the end of the frame; DestroyImmediate at once.
// Both call OnDisable (if it was enabled) then OnDestroy and end the routines.
void Destroy(GameObject* object);
void Destroy(GameObject* object, float delaySeconds);
void Destroy(Component* component);
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);

// Runs a builder as one creation batch: every component it creates gets OnCreate and
// OnEnable when the builder returns, before this returns, by execution order.
GameObject* Instantiate(const std::function<GameObject*()>& build);

// Keeps a root object (and its children) alive across scene loads.
void KeepAcrossScenes(GameObject* object);

template <class T>
T* Component::GetComponent() const {
  return gameObject_ != nullptr ? gameObject_->GetComponent<T>() : nullptr;
}
