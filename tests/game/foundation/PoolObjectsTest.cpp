/*
 * Checks two object pools. PoolObjects is a scene component with static lists of copies per
 * template: Spawn switches an idle copy on, and stepping game time past its lifetime brings it
 * back. Pool<Row> is a plain object whose copies are returned by explicit calls. The PoolObjects
 * tests make templates first, then call Build, which creates the pool and lets it start, and then
 * spawn and step time.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Console.h"
#include "engine/resources/Resources.h"
#include "game/foundation/Pool.h"
#include "game/foundation/PoolObjects.h"
#include "tests/support/HeadlessGame.h"

namespace {
// Registers a builder under the path and loads it back as a template. A bare object is enough,
// since the tests look at activation, parent and position.
Template MakeTemplate(const std::string& path) {
  Resources::RegisterBuilder(path, [](const TemplateContext& ctx) { return GameObject::Create(ctx.name, ctx.parent); });
  return Resources::Load(path);
}

class PoolObjectsTest : public ::testing::Test {
 protected:
  void Build(std::vector<Template> prefabs, int initCount = 8) {
    // The templates and the count are set while the scene is built, because the pool makes its
    // copies when it starts, in the frame stepped below. Set later, they would come too late for
    // the copies made up front.
    game.LoadScene("Pool", [&] {
      pool = GameObject::Create("Pool")->AddComponent<PoolObjects>();
      pool->prefabs = std::move(prefabs);
      pool->initCount = initCount;
      effects = GameObject::Create("Effects");
    });
    game.StepFrames(1);  // the pool starts before the first frame's updates
  }
  static int ActiveCount(std::size_t index) {
    const auto& list = *PoolObjects::poolInstances.at(index);
    // The lists hold Ref entries that read as null once their object is destroyed, so the null
    // test must come before activeSelf.
    return static_cast<int>(std::count_if(
        list.begin(), list.end(), [](const Ref<GameObject>& r) { return r.Get() != nullptr && r->activeSelf(); }));
  }

  HeadlessGame game;
  PoolObjects* pool = nullptr;
  GameObject* effects = nullptr;
};

TEST_F(PoolObjectsTest, CopiesAreMadeUpFrontHandedOutAndReturnedAfterTheirLifetime) {
  const Template splash = MakeTemplate("PoolTest/Splash");
  Build({splash});
  ASSERT_EQ(PoolObjects::poolInstances.size(), 1u);
  EXPECT_EQ(PoolObjects::poolInstances[0]->size(), 8u);
  EXPECT_EQ(ActiveCount(0), 0);

  GameObject* copy = PoolObjects::Spawn(splash, effects->transform(), Vector3{1, 2, 0}, 90.0f, 0.4f);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->activeSelf());
  EXPECT_EQ(copy->transform()->parent(), effects->transform());
  EXPECT_FLOAT_EQ(copy->transform()->position().x, 1.0f);
  EXPECT_FLOAT_EQ(copy->transform()->rotation(), 90.0f);
  // 0.5 seconds is past the lifetime of 0.4, so the copy has been switched off, moved back under
  // the pool and reset to local position zero.
  game.StepSeconds(0.5);
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_EQ(copy->transform()->parent(), pool->transform());
  EXPECT_FLOAT_EQ(copy->transform()->localPosition().x, 0.0f);

  // Nine at once with eight copies: one more is made, and the list keeps it.
  for (int i = 0; i < 9; ++i) PoolObjects::Spawn(splash, Vector3{}, 0.0f, 1.0f);
  EXPECT_EQ(PoolObjects::poolInstances[0]->size(), 9u);
  EXPECT_EQ(ActiveCount(0), 9);
  game.StepSeconds(1.1);
  EXPECT_EQ(ActiveCount(0), 0);
}

// Where a copy stands when it is switched on (a particle effect bursts there).
class EnablePose : public Component {
 public:
  std::vector<Vector3> seen;

 protected:
  void OnEnable() override { seen.push_back(transform()->position()); }
};

TEST_F(PoolObjectsTest, ASpawnedCopyIsInPlaceBeforeItIsSwitchedOn) {
  Resources::RegisterBuilder("PoolTest/Burst", [](const TemplateContext& ctx) {
    GameObject* o = GameObject::Create(ctx.name, ctx.parent);
    o->AddComponent<EnablePose>();
    return o;
  });
  const Template burst = Resources::Load("PoolTest/Burst");
  const Template fresh = MakeTemplate("PoolTest/Fresh");
  // One copy up front forces all three paths below: place 0 takes the idle copy, place 1 needs a
  // new one, and after 0.3 seconds both are back, so place 2 gets the first copy again.
  Build({burst}, 1);
  // The idle copy made up front, then a new one while it is out; then the first one again.
  const Vector3 places[] = {{1, 2, 0}, {-3, 1, 0}, {2, -1, 0}};
  std::vector<GameObject*> copies;
  for (const Vector3& at : places) {
    copies.push_back(PoolObjects::Spawn(burst, effects->transform(), at, 0.0f, 0.2f));
    if (copies.size() == 2) game.StepSeconds(0.3);
  }
  ASSERT_EQ(copies[2], copies[0]);
  const auto& first = copies[0]->GetComponent<EnablePose>()->seen;
  // Without two entries, size() - 2 would wrap around, as the size is unsigned. The last two
  // entries are the spawns at x 1 and x 2; earlier ones come from building.
  ASSERT_GE(first.size(), 2u);  // (and once when it was built, before the pool put it away)
  EXPECT_FLOAT_EQ(first[first.size() - 2].x, 1.0f);
  EXPECT_FLOAT_EQ(first.back().x, 2.0f);
  const auto& made = copies[1]->GetComponent<EnablePose>()->seen;
  ASSERT_FALSE(made.empty());
  EXPECT_FLOAT_EQ(made.back().x, -3.0f);
  EXPECT_FLOAT_EQ(made.back().y, 1.0f);
  // A template the pool did not know is placed the same way.
  GameObject* stranger = PoolObjects::Spawn(fresh, effects->transform(), Vector3{0.5f, 0.5f, 0}, 30.0f, 0.2f);
  ASSERT_NE(stranger, nullptr);
  EXPECT_TRUE(stranger->activeSelf());
  EXPECT_FLOAT_EQ(stranger->transform()->position().x, 0.5f);
  EXPECT_FLOAT_EQ(stranger->transform()->rotation(), 30.0f);
}

TEST_F(PoolObjectsTest, AnUnknownTemplateJoinsThePoolAndIsReused) {
  const Template known = MakeTemplate("PoolTest/Known");
  const Template stranger = MakeTemplate("PoolTest/Stranger");
  Build({known}, 2);
  GameObject* first = PoolObjects::Spawn(stranger, Vector3{}, 0.0f, 0.2f);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->activeSelf());
  ASSERT_EQ(pool->prefabs.size(), 2u);
  // The new template and its list of copies are appended at the same index, 1, so the two
  // containers stay parallel.
  EXPECT_TRUE(pool->prefabs[1] == stranger);
  ASSERT_EQ(PoolObjects::poolInstances.size(), 2u);
  EXPECT_EQ(PoolObjects::poolInstances[1]->size(), 1u);
  game.StepSeconds(0.3);
  EXPECT_EQ(PoolObjects::Spawn(stranger, Vector3{}, 0.0f, 0.2f), first);
  EXPECT_EQ(PoolObjects::poolInstances[1]->size(), 1u);

  // The positional spawn uses idle copies only, and never registers.
  PoolObjects::Spawn(known, Vector3{3, 0, 0});
  PoolObjects::Spawn(known, Vector3{3, 0, 0});
  // Both copies are already out, so this third call adds nothing: the active count and the list
  // size stay at 2.
  PoolObjects::Spawn(known, Vector3{3, 0, 0});
  EXPECT_EQ(ActiveCount(0), 2);
  EXPECT_EQ(PoolObjects::poolInstances[0]->size(), 2u);
  PoolObjects::Spawn(MakeTemplate("PoolTest/Unregistered"), Vector3{});
  EXPECT_EQ(pool->prefabs.size(), 2u);
}

TEST_F(PoolObjectsTest, ACopyDestroyedWithItsParentLeavesItsListAndItsReturnIsSkipped) {
  const Template blood = MakeTemplate("PoolTest/Blood");
  Build({blood}, 2);
  // The copy hangs under the limb and so dies with it, while its return is still a second away.
  GameObject* limb = GameObject::Create("EnemyLimb");
  GameObject* splash = PoolObjects::Spawn(blood, limb->transform(), Vector3{}, 0.0f, 3.0f);
  Ref<GameObject> splashRef(splash);
  game.StepSeconds(2.0);
  Destroy(limb);
  // Destroy is deferred, so a frame has to pass before the copy is gone.
  game.StepFrames(1);
  EXPECT_FALSE(splashRef.IsAlive());
  EXPECT_EQ(PoolObjects::poolInstances[0]->size(), 1u);
  ConsoleCapture capture;
  // 2.0 + 1.5 seconds passes the 3-second lifetime, when the return would have run. The capture
  // starts just before it, so a complaint about the dead copy would be seen here.
  game.StepSeconds(1.5);
  EXPECT_TRUE(capture.Lines().empty());
  EXPECT_NE(PoolObjects::Spawn(blood, Vector3{}, 0.0f, 1.0f), nullptr);
}

TEST_F(PoolObjectsTest, NamedTemplatesFollowTheirParentUntilTheyReturn) {
  const Template hit = MakeTemplate("PoolTest/SplashHit_2");
  Build({hit}, 1);
  GameObject* enemy = GameObject::Create("Enemy");
  enemy->transform()->SetPosition({2, 0, 0});
  // The enum value finds its template by name, the last part of the path. This form keeps the copy
  // under the pool and moves it along with the given parent through an entry in updateData, so the
  // copy outlives a parent that is destroyed.
  GameObject* copy = PoolObjects::Spawn(Poolable::SplashHit_2, enemy->transform(), Vector3{2, 0, 0}, 0.5f);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform()->parent(), pool->transform());
  ASSERT_EQ(PoolObjects::updateData.size(), 1u);
  enemy->transform()->SetPosition({1, 1, 0});
  game.StepFrames(1);
  EXPECT_FLOAT_EQ(copy->transform()->position().x, 1.0f);
  EXPECT_FLOAT_EQ(copy->transform()->position().y, 1.0f);
  game.StepSeconds(0.6);
  EXPECT_TRUE(PoolObjects::updateData.empty());
  EXPECT_FALSE(copy->activeSelf());

  // A followed parent that dies is reported once; the entry goes with the return.
  ConsoleCapture capture;
  PoolObjects::Spawn(Poolable::SplashHit_2, enemy->transform(), Vector3{}, 0.5f);
  DestroyImmediate(enemy);
  // Five frames pass with a dead parent, yet a single error is expected, so the report must not
  // repeat per frame. The entry stays until the 0.5-second lifetime ends.
  game.StepFrames(5);
  EXPECT_EQ(capture.Count(LogLevel::Error), 1);
  game.StepSeconds(0.6);
  EXPECT_TRUE(PoolObjects::updateData.empty());

  capture.Clear();
  EXPECT_EQ(PoolObjects::Spawn(Poolable::SplashHitWave, Vector3{}, 1.0f), nullptr);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Префаб [SplashHitWave] не найден !"));
}

class Row : public Component {};

TEST(PoolTest, CopiesAreNumberedReusedAndReturned) {
  HeadlessGame game;
  game.LoadScene("S", [] { GameObject::Create("Root"); });
  Transform* root = GameObject::Find("Root")->transform();
  std::vector<std::pair<Log::Level, std::string>> said;
  // The sink captures the local list by reference, so it has to be reset before the list goes out
  // of scope.
  Log::SetSink([&](Log::Level level, const std::string& text) { said.emplace_back(level, text); });

  Pool<Row> pool(PoolPrefab<Row>("StatRow",
                                 [](Transform* parent) {
                                   GameObject* o = GameObject::Create("StatRow", parent);
                                   o->AddComponent<Row>();
                                   return o;
                                 }),
                 root, 0);
  EXPECT_EQ(pool.Name(), "Pool - StatRow");
  Row* first = pool.GetFromPool();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject()->name(), "StatRow: 1");
  EXPECT_TRUE(first->gameObject()->activeSelf());
  EXPECT_EQ(first->transform()->parent(), root);
  pool.Return(first);
  EXPECT_FALSE(first->gameObject()->activeSelf());
  EXPECT_TRUE(pool.GetActive().empty());
  EXPECT_EQ(pool.GetFromPool(), first);
  ASSERT_FALSE(said.empty());
  EXPECT_EQ(said.back(), std::make_pair(Log::Level::Warning, std::string("Pool - StatRow GetFromPool StatRow: 1")));

  // The first copy is out again, so a second one has to be made.
  Row* second = pool.GetFromPool({5, 0, 0}, 0.0f);
  EXPECT_EQ(second->gameObject()->name(), "StatRow: 2");
  EXPECT_FLOAT_EQ(second->transform()->position().x, 5.0f);
  // The copy is destroyed while handed out, so ReturnAll meets a dead entry at index 0 and reports
  // it on the console. The live one at index 1 is returned, which is where the "1)" in its log
  // line comes from.
  DestroyImmediate(first->gameObject());
  ConsoleCapture capture;
  said.clear();
  pool.ReturnAll();
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "obj == null"));
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].second, "1)/StatRow: 2 Return to pool Pool - StatRow");
  EXPECT_TRUE(pool.GetActive().empty());
  EXPECT_FALSE(second->gameObject()->activeSelf());
  EXPECT_EQ(pool.GetFromPool(), second) << "the destroyed copy is skipped, not handed out";

  capture.Clear();
  pool.Return(nullptr);
  EXPECT_EQ(capture.Lines().size(), 1u);
  EXPECT_EQ(capture.Lines()[0].text, "obj == null");
  Log::SetSink(nullptr);

  Pool<Row> preMade(PoolPrefab<Row>("Toggle",
                                    [](Transform* parent) {
                                      GameObject* o = GameObject::Create("Toggle", parent);
                                      o->AddComponent<Row>();
                                      return o;
                                    }),
                    root, 3);
  EXPECT_EQ(preMade.CreatedCount(), 3);
  EXPECT_EQ(preMade.IdleCount(), 3u);
  // Idle copies are handed out from the oldest, so number 1 comes first.
  EXPECT_EQ(preMade.GetFromPool()->gameObject()->name(), "Toggle: 1");
}
}  // namespace
