#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "game/ui/CoinIcon.h"
#include "tests/game/battle/BattleFixture.h"

namespace {

// The look shared by the battle's and the menu's screens, checked on the real scenes.
class PanelLookTest : public BattleFixture {
 protected:
  // Every image of the loaded scenes, shown or not.
  static std::vector<Image*> AllImages() {
    std::vector<Image*> out;
    for (const auto& scene : SceneManager::LoadedScenes()) {
      for (const auto& root : scene->roots) {
        const auto part = root->GetComponentsInChildren<Image>(true);
        out.insert(out.end(), part.begin(), part.end());
      }
    }
    return out;
  }
  static std::string ParentName(const Image* image) {
    const Transform* parent = image->transform()->parent();
    return parent != nullptr ? std::string(parent->gameObject()->name()) : "";
  }
};

// One coin everywhere: the HUD, the result, the menu's top bar and the upgrade price all show
// the same picture.
TEST_F(PanelLookTest, EveryCoinIsTheOneCoinIcon) {
  struct Case {
    const char* scene;
    std::vector<std::string> holders;  // the parents of the coins the scene shows
  };
  for (const Case& c : {Case{"Holdvane", {"Gold", "Coins"}}, Case{"Menu", {"Coins", "Upgrade"}}}) {
    SCOPED_TRACE(c.scene);
    ASSERT_TRUE(SceneManager::LoadSceneNow(c.scene));
    game.StepFrames(2);
    std::vector<std::string> holders;
    for (Image* image : AllImages()) {
      const std::string name(image->gameObject()->name());
      if (name != "Coin" && name != "CoinIcon") continue;
      holders.push_back(ParentName(image));
      ASSERT_NE(image->art(), nullptr) << ParentName(image);
      EXPECT_EQ(image->art()->name(), CoinIcon::kArt) << ParentName(image);
      EXPECT_FALSE(image->art()->isFallback()) << ParentName(image);
    }
    EXPECT_EQ(holders, c.holders);
  }
}

// The cards over the field or the menu hide what is behind them, like the pause, settings and
// dialog cards; the inventory page covers the menu's shooter behind it.
TEST_F(PanelLookTest, TheCardsOverTheFieldAreOpaque) {
  struct Case {
    const char* scene;
    const char* parent;
    const char* card;
  };
  const std::vector<Case> cases = {
      {"Holdvane", "UIEventPanel", "AwakePanel"},  // the revive offer
      {"Holdvane", "UIEventPanel", "Result"},
      {"Holdvane", "UIEventPanel", "LevelUP"},  // the perk choice
      {"Holdvane", "Pause", "Card"},
      {"Menu", "Resume", "Card"},
      {"Menu", "Settings", "Card"},
      {"Menu", "AcceptPanel", "Card"},
      {"Menu", "Inventory", "Backdrop"},
  };
  std::string loaded;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + c.parent + "/" + c.card);
    if (loaded != c.scene) {
      ASSERT_TRUE(SceneManager::LoadSceneNow(c.scene));
      game.StepFrames(2);
      loaded = c.scene;
    }
    int found = 0;
    for (Image* image : AllImages()) {
      if (image->gameObject()->name() != c.card) continue;
      if (ParentName(image) != c.parent) continue;
      ++found;
      EXPECT_GE(image->color().a, 0.98f);
    }
    EXPECT_EQ(found, 1);
  }
}

}  // namespace
