/*
 * Keeps the tree of objects, each owned by its parent's child list or its scene's root list, and
 * tells World when their components become active or inactive. A change of the active flag travels
 * down the tree, refreshing a cached state on each object it affects. Destruction is handed
 * straight to World.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/core/Console.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
  // Children first, then components: by now every hook has run and every handle is invalid.
  children_.clear();
  components_.clear();
}

// A new object has no components yet, so the parent's active state is copied without running
// hooks. A destroyed parent counts as none: the object becomes a root of the active scene.
GameObject* GameObject::Create(std::string name, Transform* parent) {
  std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
  GameObject* raw = owned.get();
  if (parent != nullptr && !parent->gameObject()->destroyed_) {
    GameObject* p = parent->gameObject();
    raw->parent_ = p;
    raw->scene_ = p->scene_;
    raw->activeInHierarchy_ = p->activeInHierarchy_;
    p->children_.push_back(std::move(owned));
  } else {
    SceneData* scene = SceneManager::ActiveSceneData();
    raw->scene_ = scene;
    scene->roots.push_back(std::move(owned));
  }
  return raw;
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Console::Error("A layer must be between 0 and 31, got " + std::to_string(layer));
    return;
  }
  if (layer_ == layer) return;
  layer_ = layer;
  // By index, since a hook may add a component and move the vector's storage; one added on the way
  // is reached too.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    if (!components_[i]->destroyed_) components_[i]->OnLayerChanged();
  }
}

void GameObject::TransformChanged(bool hierarchy) {
  for (std::size_t i = 0; i < components_.size(); ++i) {
    if (!components_[i]->destroyed_) components_[i]->OnTransformChanged(hierarchy);
  }
}

void GameObject::SetLayerRecursively(int layer) {
  SetLayer(layer);
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->SetLayerRecursively(layer);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->gameObject_ = this;
  components_.push_back(std::move(component));
  if (destroyed_) {
    // Added to an object that is going away: it is born destroyed, and refs to it read empty.
    c->destroyed_ = true;
    c->InvalidateHandle();
    return;
  }
  World::Register(c);
  if (World::InBatch()) return;  // the batch activates it when it ends
  if (activeInHierarchy_) World::Activate(c);
}

// Under an inactive parent only the object's own flag changes: the hierarchy state stays false and
// no hook runs.
void GameObject::SetActive(bool value) {
  if (activeSelf_ == value || destroyed_) return;
  activeSelf_ = value;
  const bool parentActive = parent_ == nullptr || parent_->activeInHierarchy_;
  RefreshActiveInHierarchy(parentActive);
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  // An unchanged state ends the descent here, as nothing below needs to change either.
  if (now == activeInHierarchy_ || destroyed_) return;
  activeInHierarchy_ = now;
  if (!now) ++activationEpoch_;
  // Snapshots: a hook may add or destroy components and children.
  std::vector<Component*> own;
  own.reserve(components_.size());
  for (const auto& c : components_) own.push_back(c.get());
  // Refs, not pointers: a child deleted by a hook reads null below instead of dangling.
  std::vector<Ref<GameObject>> kids;
  kids.reserve(children_.size());
  for (const auto& child : children_) kids.emplace_back(child.get());

  if (now) {
    for (Component* c : own) {
      // The flag is read again for each component, as an earlier hook may have switched the object
      // off; pending ones are left to their batch.
      if (!c->destroyed_ && !c->pending_ && activeInHierarchy_) World::Activate(c);
    }
  } else {
    for (Component* c : own) {
      if (!c->destroyed_ && !activeInHierarchy_) World::Deactivate(c);  // a hook may reactivate it
    }
  }
  for (const auto& kid : kids) {
    GameObject* k = kid.Get();
    // A child that a hook moved to another parent is skipped. The others get the current flag,
    // since a hook may have overturned the one computed above.
    if (k != nullptr && k->parent_ == this) k->RefreshActiveInHierarchy(activeInHierarchy_);
  }
}

void GameObject::SetSceneRecursive(SceneData* scene) {
  scene_ = scene;
  for (const auto& child : children_) child->SetSceneRecursive(scene);
}

namespace {
GameObject* FindIn(GameObject* o, std::string_view name) {
  // An inactive object rules out its whole branch, since nothing below it can be active.
  if (o->IsDestroyed() || !o->activeInHierarchy()) return nullptr;
  if (o->name() == name) return o;
  for (const auto& child : o->children()) {
    if (GameObject* found = FindIn(child.get(), name)) return found;
  }
  return nullptr;
}
}  // namespace

GameObject* GameObject::Find(std::string_view name) {
  for (const auto& scene : SceneManager::LoadedScenes()) {
    for (const auto& root : scene->roots) {
      if (GameObject* found = FindIn(root.get(), name)) return found;
    }
  }
  return nullptr;
}

void Destroy(GameObject* object) { World::RequestDestroy(object, 0.0); }
void Destroy(GameObject* object, float delaySeconds) { World::RequestDestroy(object, delaySeconds); }
void Destroy(Component* component) { World::RequestDestroy(component); }
void DestroyImmediate(GameObject* object) { World::DestroyNow(object); }
void DestroyImmediate(Component* component) { World::DestroyNow(component); }

GameObject* Instantiate(const std::function<GameObject*()>& build) {
  GameObject* made = nullptr;
  {
    // The batch closes with this block, so its hooks have run before the check below, and an
    // object destroyed by one of them comes back as null.
    CreationBatch batch;
    made = build();
  }
  return made != nullptr && !made->IsDestroyed() ? made : nullptr;
}

void KeepAcrossScenes(GameObject* object) {
  if (object == nullptr || object->IsDestroyed()) return;
  if (object->parent() != nullptr) {
    Console::Warning("KeepAcrossScenes only works for root objects: '" + object->name() + "' is a child");
    return;
  }
  SceneManager::MoveToScene(object, SceneManager::KeepScene());
}
