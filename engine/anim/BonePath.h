#pragma once

#include <string_view>

class GameObject;

// Finds the bones that clips and poses name. A path with '/' walks direct children from
// the root ("Pelvis/Chest/Head"); a bare name is the first descendant with that name,
// depth-first in child order (inactive objects included); "" or "." is the root itself.
class BonePath {
 public:
  static GameObject* Find(GameObject* root, std::string_view path);
};
