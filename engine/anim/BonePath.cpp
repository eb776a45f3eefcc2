/*
 * Resolves a bone path against the live object tree, by recursive search for a bare name or by a
 * step-by-step walk once the path holds a slash.
 */
#include "engine/anim/BonePath.h"

#include "engine/scene/GameObject.h"

namespace {
GameObject* FindDescendant(GameObject* node, std::string_view name) {
  for (const auto& child : node->children()) {
    // Skips the destroyed child's whole subtree too.
    if (child->IsDestroyed()) continue;
    if (child->name() == name) return child.get();
    if (GameObject* found = FindDescendant(child.get(), name)) return found;
  }
  return nullptr;
}
}  // namespace

GameObject* BonePath::Find(GameObject* root, std::string_view path) {
  if (root == nullptr) return nullptr;
  if (path.empty() || path == ".") return root;
  if (path.find('/') == std::string_view::npos) return FindDescendant(root, path);
  GameObject* node = root;
  while (!path.empty() && node != nullptr) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // Empty and "." parts stay on the current node, so "Pelvis//Chest/" leads to the same bone as
    // "Pelvis/Chest".
    if (part.empty() || part == ".") continue;
    Transform* child = node->transform()->Find(part);
    node = child != nullptr ? child->gameObject() : nullptr;
  }
  return node;
}
