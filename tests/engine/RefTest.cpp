#include <gtest/gtest.h>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "tests/support/HeadlessGame.h"

namespace {
class Probe : public Component {};
class Other : public Component {};

// As<U> is how code that only declares T reaches the target: it answers for the classes the
// target really is, and reads as empty for any other and once the target is gone.
TEST(RefTest, AsReachesTheTargetOnlyThroughWhatItIs) {
  HeadlessGame game;
  Probe* probe = nullptr;
  game.LoadScene("S", [&] { probe = GameObject::Create("p")->AddComponent<Probe>(); });
  const Ref<Probe> ref(probe);
  const Ref<GameObject> object(probe->gameObject());
  EXPECT_EQ(ref.As<Component>(), probe);
  EXPECT_EQ(ref.As<Probe>(), probe);
  EXPECT_EQ(ref.As<Other>(), nullptr);
  EXPECT_EQ(ref.As<GameObject>(), nullptr);
  EXPECT_EQ(object.As<GameObject>(), probe->gameObject());
  EXPECT_EQ(object.As<Component>(), nullptr);
  EXPECT_EQ(Ref<Probe>().As<Component>(), nullptr);
  DestroyImmediate(probe->gameObject());
  EXPECT_EQ(ref.As<Component>(), nullptr);
  EXPECT_FALSE(ref.IsAlive());
  EXPECT_FALSE(object);
}
}  // namespace
