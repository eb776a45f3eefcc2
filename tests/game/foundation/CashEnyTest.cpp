/*
 * Checks the process-wide asset cache, which keeps one table for each pair of asset type and key
 * type. The first test swaps in a counting loader, so it can tell a cached answer from a real
 * load; the second uses a registered builder and shows that a template and a component on it are
 * cached apart. Both start a HeadlessGame first, so that they begin with empty tables.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Console.h"
#include "engine/resources/Resources.h"
#include "game/foundation/CashEny.h"
#include "game/foundation/GameAsset.h"
#include "tests/support/HeadlessGame.h"

// An asset type whose loads the test can count, to see what reaches the store.
struct CountedAsset {
  std::string path;
  bool present = false;
};
template <>
struct CashEnyLoader<CountedAsset> {
  // Static and so kept between runs; the test sets it to zero before counting.
  static inline int loads = 0;
  static CountedAsset Load(const std::string& path) {
    ++loads;
    // One fixed path plays the missing resource, and every other path loads as present.
    return {path, path != "Folder/InfoCheker"};
  }
  // Tells the cache whether a load brought a usable asset; a false answer leads to the error
  // report and to another load next time.
  static bool Holds(const CountedAsset& asset) { return asset.present; }
};

namespace {
TEST(CashEnyTest, OneLoadPerKeyAndTypeWithThePathFromTheValueName) {
  HeadlessGame game;  // the table is process-wide: a fresh start empties it, also on a repeated run
  using Cache = CashEny<CountedAsset, GameAsset>;
  CashEnyLoader<CountedAsset>::loads = 0;
  const CountedAsset first = Cache::Load(GameAsset::Fire, "Folder");
  const CountedAsset second = Cache::Load(GameAsset::Fire, "Other");
  EXPECT_EQ(first.path, "Folder/Fire");
  EXPECT_EQ(second.path, "Folder/Fire") << "the cached asset answers, whatever folder is named";
  EXPECT_EQ(CashEnyLoader<CountedAsset>::loads, 1);

  // A missing resource is reported with the catalogue's wording, stored, and tried again
  // (the report of a retry within the second is held back).
  ConsoleCapture capture;
  EXPECT_FALSE(Cache::Load(GameAsset::InfoCheker, "Folder").present);
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_EQ(capture.Lines()[0].level, LogLevel::Error);
  EXPECT_EQ(capture.Lines()[0].text, "LoadPrefab => GameAssets/InfoCheker  is Null");
  // A failed load also leaves an entry, so finding the key in the table does not mean the asset is
  // there.
  EXPECT_EQ(Cache::CashDic.count(GameAsset::InfoCheker), 1u);
  EXPECT_FALSE(Cache::Load(GameAsset::InfoCheker, "Folder").present);
  // One load for Fire and two for the missing asset, since the failed entry is not served from the
  // table.
  EXPECT_EQ(CashEnyLoader<CountedAsset>::loads, 3);
  EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

TEST(CashEnyTest, ATemplateAndAComponentOnItAreTwoCaches) {
  HeadlessGame game;
  int builds = 0;
  // Counts how often the object is really built, as opposed to its template being looked up.
  Resources::RegisterBuilder("GameAsset/AudioSourcePrefab", [&builds](const TemplateContext& ctx) {
    ++builds;
    GameObject* root = GameObject::Create(ctx.name, ctx.parent);
    root->AddComponent<AudioSource>();
    return root;
  });
  const Template asObject = CashEny<Template, GameAsset>::Load(GameAsset::AudioSourcePrefab, "GameAsset");
  const auto asEmitter =
      CashEny<PrefabComponent<AudioSource>, GameAsset>::Load(GameAsset::AudioSourcePrefab, "GameAsset");
  ASSERT_TRUE(asObject);
  ASSERT_TRUE(asEmitter);
  using Templates = CashEny<Template, GameAsset>;
  using Emitters = CashEny<PrefabComponent<AudioSource>, GameAsset>;
  // The second lookup must give the same template as the first.
  EXPECT_TRUE(asObject == Templates::Load(GameAsset::AudioSourcePrefab, "GameAsset"));
  EXPECT_EQ(Templates::CashDic.count(GameAsset::AudioSourcePrefab), 1u);
  EXPECT_EQ(Emitters::CashDic.count(GameAsset::AudioSourcePrefab), 1u);

  game.LoadScene("S", [] {});
  AudioSource* emitter = asEmitter.Instantiate();
  ASSERT_NE(emitter, nullptr);
  EXPECT_EQ(emitter->gameObject()->name(), "AudioSourcePrefab");
  // The lookups above built nothing beyond this single object, which came from Instantiate.
  EXPECT_EQ(builds, 1);
}
}  // namespace
