#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

// Base of a scene service that exists once. A second copy destroys its whole object at
// once, before any of that object's other creation code runs.
template <class T>
class Singleton : public Component {
 public:
  static T* I() { return i.Get(); }

 protected:
  // Run once by the copy that becomes the instance.
  virtual void AwakeSingleton() {}

  void OnCreate() override {
    if (i.IsAlive()) {
      DestroyImmediate(gameObject());
      return;
    }
    i = static_cast<T*>(this);
    AwakeSingleton();
  }

  static inline Ref<T> i;
};
