#pragma once

#include "engine/math/Vector3.h"

class GameObject;
struct TemplateContext;

// The walking active-ragdoll stick figure (template builder "Ragling", data Showcase/Ragling):
// hinged dynamic parts on the ragdoll layer, an invisible animated skeleton of the same bones
// beside them, and a RaglingController whose muscles tie each part to its bone.
class RaglingFigure {
 public:
  // Registers the builder; registering again is harmless.
  static void Register();
  static GameObject* Build(const TemplateContext& context);
  // A figure from its template (Showcase/Ragling), feet at the point; null when the template
  // is missing (reported by the resource store).
  static GameObject* Spawn(Vector3 feet);
};
