/*
 * Visits each pair once, since j starts after i: three colliders give 0-1, 0-2 and 1-2. Pairs with
 * a missing collider are skipped.
 */
#include "game/battle/IgnoreCollision.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

void IgnoreCollision::OnStart() {
  for (std::size_t i = 0; i < colliders.size(); ++i) {
    for (std::size_t j = i + 1; j < colliders.size(); ++j) {
      Collider2D* a = colliders[i].Get();
      Collider2D* b = colliders[j].Get();
      if (a != nullptr && b != nullptr) Physics2D::IgnoreCollision(a, b);
    }
  }
}
