/*
 * Checks the transform hierarchy: how a child's world pose follows from its parents, what
 * reparenting preserves, and how sibling order and active state depend on the parent. Both tests
 * build small trees in an empty scene and read the results back through the transforms. The steps
 * build on one another, so the expected numbers depend on the poses and parents left by earlier
 * lines.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "tests/support/HeadlessGame.h"

namespace {
void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(TransformTest, ChildFollowsParentAndReparentingKeepsWorldPose) {
  HeadlessGame game;
  game.LoadScene("S", [] {});
  GameObject* parent = GameObject::Create("p");
  parent->transform()->SetPosition({2, 1});
  parent->transform()->SetLocalRotation(90);
  parent->transform()->SetLocalScale({2, 2, 1});
  GameObject* child = GameObject::Create("c", parent);
  child->transform()->SetLocalPosition({1, 0});
  // Scale comes first, then rotation, then translation: (1, 0) doubles to (2, 0), turns by 90
  // degrees to (0, 2) and moves by (2, 1) to (2, 3).
  ExpectNear(child->transform()->position(), {2, 3});
  EXPECT_NEAR(child->transform()->rotation(), 90, 1e-4f);
  ExpectNear(child->transform()->lossyScale(), {2, 2, 1});

  parent->transform()->SetPosition({0, 0});  // moving the parent moves the child
  ExpectNear(child->transform()->position(), {0, 2});

  child->transform()->SetParent(nullptr);
  ExpectNear(child->transform()->position(), {0, 2});
  EXPECT_NEAR(child->transform()->rotation(), 90, 1e-4f);
  // Without a parent, local and world values are the same, so the inherited scale of 2 is now
  // written into the child's own local scale.
  ExpectNear(child->transform()->localScale(), {2, 2, 1});

  GameObject* other = GameObject::Create("o");
  other->transform()->SetPosition({1, 1});
  other->transform()->SetLocalRotation(-90);
  child->transform()->SetParent(other->transform());
  ExpectNear(child->transform()->position(), {0, 2});
  // The new parent is turned by -90, so the child's local rotation has to become 180 to keep 90 in
  // the world.
  EXPECT_NEAR(child->transform()->rotation(), 90, 1e-4f);
  ExpectNear(child->transform()->InverseTransformPoint(child->transform()->TransformPoint({0.5f, 0.25f})),
             {0.5f, 0.25f});
  child->transform()->SetPosition({5, 5});
  ExpectNear(child->transform()->position(), {5, 5});
}

TEST(TransformTest, SiblingOrderAndActiveInHierarchyFollowParent) {
  HeadlessGame game;
  game.LoadScene("S", [] {});
  GameObject* parent = GameObject::Create("p");
  GameObject* a = GameObject::Create("a", parent);
  GameObject* b = GameObject::Create("b", parent);
  a->transform()->SetAsLastSibling();
  EXPECT_EQ(parent->transform()->GetChild(0)->gameObject(), b);
  EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
  // An index past the end is clamped: with two children, 5 puts b last, at index 1.
  b->transform()->SetSiblingIndex(5);
  EXPECT_EQ(parent->transform()->GetChild(1)->gameObject(), b);
  EXPECT_EQ(parent->transform()->Find("a")->gameObject(), a);

  GameObject* hidden = GameObject::Create("h");
  hidden->SetActive(false);
  a->transform()->SetParent(hidden->transform());
  EXPECT_TRUE(a->activeSelf());
  EXPECT_FALSE(a->activeInHierarchy());
  // The hidden object has no parent, so this passes null and makes a a root again.
  a->transform()->SetParent(hidden->transform()->parent());
  EXPECT_TRUE(a->activeInHierarchy());
  EXPECT_FALSE(parent->transform()->IsChildOf(a->transform()));
  // b is a child of parent, so this would make parent its own ancestor.
  parent->transform()->SetParent(b->transform());  // a cycle is refused
  EXPECT_EQ(parent->transform()->parent(), nullptr);
}
}  // namespace
