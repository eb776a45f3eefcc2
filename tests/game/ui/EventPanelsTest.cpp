/*
 * Drives the battle's event panels (revive offer, perk choice and result) and checks both what the
 * player sees and the state the battle is left in. Panels open and close through triggered events,
 * button presses or the player's death, and the game is then stepped so that timers and scene
 * changes run. Finishing the perk choice replaces the whole battle scene, so the fixture looks the
 * panels up again at each call. To see that replacement, a test keeps a Ref to the old manager and
 * expects it to read null a few frames later.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/ads/Ads.h"
#include "engine/ads/LocalAdProvider.h"
#include "engine/core/Console.h"
#include "engine/core/Random.h"
#include "engine/loc/Localization.h"
#include "engine/platform/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontBackend.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "game/ads/AdManager.h"
#include "game/battle/BattleRefs.h"
#include "game/battle/PlayerStats.h"
#include "game/foundation/GameAssets.h"
#include "game/items/ItemFabrica.h"
#include "game/ui/Pause.h"
#include "game/ui/PerkButton.h"
#include "game/ui/PerkPanel.h"
#include "game/ui/UI.h"
#include "game/ui/UIAwakePanel.h"
#include "game/ui/UIEventPanel.h"
#include "game/ui/UIResult.h"
#include "tests/game/battle/BattleFixture.h"

namespace {
// The accessors look through events() without a null check, so they may be called only while a
// battle scene with a UIEventPanel is loaded; SetUp asserts that for the first one.
class EventPanelsTest : public BattleFixture {
 protected:
  void SetUp() override {
    // A static flag that one test below turns on. It has to be off here, or a perk would be taken
    // without a press in the tests that wait for one.
    HoldvaneGameManager::AutoShooting = false;
    Build();
    game.StepFrames(1);
    ASSERT_NE(events(), nullptr);
  }
  // Searched for at each call and never stored, so it also finds the panel of a battle that was
  // loaded in the middle of a test.
  UIEventPanel* events() const { return World::FindObjectOfType<UIEventPanel>(); }
  // Counts the entries of that kind in the fixture's panels list, whose pairs start with the kind.
  // It tells what was recorded, not what is visible now.
  int Count(UIEvents panel) const {
    return static_cast<int>(
        std::count_if(panels.begin(), panels.end(), [panel](const auto& p) { return p.first == panel; }));
  }
  GameObject* holder() const { return events()->holder.Get(); }
  PerkPanel* perkPanel() const { return events()->LevelUP->GetComponent<PerkPanel>(); }
  UIAwakePanel* offer() const { return events()->AwakePanel->GetComponent<UIAwakePanel>(); }
  UIResult* result() const { return events()->Result->GetComponent<UIResult>(); }
  std::vector<PerkButton*> buttons() const { return events()->LevelUP->GetComponentsInChildren<PerkButton>(true); }
  static void Show(UIEvents kind) { MyEventSystem::TriggerEvent(EventKey::ShowEventPanel, kind); }
  static void Hide(UIEvents kind) { MyEventSystem::TriggerEvent(EventKey::HideEventPanel, kind); }
  // True only with both canvases enabled. A uI that is not a UI also gives false, so a "hidden"
  // check relies on the "shown" check made before it.
  bool HudShown() const {
    const UI* hud = dynamic_cast<const UI*>(gm()->uI.Get());
    return hud != nullptr && hud->MainPanel->enabled() && hud->TopPanel->enabled();
  }
  // The kinds the buttons offer, once all have stopped.
  std::vector<int> Offered() const {
    // A button that has no perk yet contributes -1, so the list has one entry per button whatever
    // their state.
    std::vector<int> kinds;
    for (PerkButton* b : buttons()) kinds.push_back(b->perk ? static_cast<int>(b->perk->perkTipe) : -1);
    return kinds;
  }
  bool Stopped() const {
    for (PerkButton* b : buttons()) {
      if (!b->perk) return false;
    }
    return true;
  }
  // A missing label and one hidden by itself or by a parent both read as empty, so a comparison
  // with text also proves that the label is visible.
  static std::string Label(Text* t) { return t != nullptr && t->gameObject()->activeInHierarchy() ? t->text() : ""; }
};

// The kinds run one after another in the same test. The level-up replaces the battle, so the cases
// after it run in the new one and every pointer is fetched again.
TEST_F(EventPanelsTest, EachKindShowsAndHidesItsPanelAndOnlyTheLevelUpReloadsTheBattle) {
  struct Case {
    UIEvents kind;
    bool reloads;
  };
  // Kind 7 has no panel of its own: the holder still opens and the HUD still hides, but none of
  // the three panels may be active.
  for (const Case c : {Case{UIEvents::Awake, false}, Case{UIEvents::LevelUp, true},
                       Case{static_cast<UIEvents>(7), false}, Case{UIEvents::Result, false}}) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    // The Ref reads null once the old manager is destroyed, which is how the reload shows at the
    // end of the pass.
    const Ref<HoldvaneGameManager> before(gm());
    // A plain pointer into the current scene. It is last used before the four frames in which the
    // scene may be replaced.
    const GameObject* expected = c.kind == UIEvents::Awake     ? events()->AwakePanel.Get()
                                 : c.kind == UIEvents::Result  ? events()->Result.Get()
                                 : c.kind == UIEvents::LevelUp ? events()->LevelUP.Get()
                                                               : nullptr;
    EXPECT_FALSE(holder()->activeSelf());
    EXPECT_TRUE(HudShown());
    Show(c.kind);
    EXPECT_TRUE(holder()->activeInHierarchy());
    EXPECT_FALSE(HudShown()) << "the HUD's canvases hide behind a panel";
    for (GameObject* p : {events()->AwakePanel.Get(), events()->Result.Get(), events()->LevelUP.Get()}) {
      EXPECT_EQ(p->activeInHierarchy(), p == expected) << p->name();
    }
    game.StepFrames(2);
    Hide(c.kind);
    EXPECT_FALSE(holder()->activeSelf());
    EXPECT_TRUE(HudShown());
    if (expected != nullptr) {
      // The closed holder already hides its children, so activeSelf is what proves that the panel
      // itself was switched off and will not reappear with the next kind.
      EXPECT_FALSE(expected->activeSelf());
    }
    // The reload is not immediate; these frames let the new scene come up before gm() is read
    // again.
    game.StepFrames(4);
    ASSERT_NE(gm(), nullptr);
    EXPECT_EQ(before.Get() == nullptr, c.reloads) << "a new battle scene for the next stage";
  }
}

TEST_F(EventPanelsTest, NoPerkHintLeavesANumberAloneOnALine) {
  // The card's hint as the label lays it out at the screen sizes players have (a phone's 390
  // pixels high up to 1440): the title, then what the perk does wrapped at the card's width.
  // "Mend the barricade by" over a lone "5" reads as a slip.
  Show(UIEvents::LevelUp);
  game.StepFrames(1);
  PerkButton* card = buttons()[0];
  // True for a line such as "5", "+5%" or "10 %", false as soon as one letter appears. An empty
  // line is not counted as a number.
  const auto numberOnly = [](const std::string& line) {
    return !line.empty() && line.find_first_not_of("0123456789+-%. ") == std::string::npos;
  };
  for (const char* locale : {"en", "ru"}) {
    Localization::SelectLocale(locale);
    // Walks the enum's own table, so a perk kind added there is checked without a change here.
    for (const auto& [kind, name] : EnumTraits<Perk::PerkType>::entries) {
      // Puts the perk on the card directly, with no need to wait for the draw to stop.
      card->Show(Perk{kind, 0});
      Text* text = card->Text.Get();
      const auto box = text->rectTransform()->rect();
      // Each factor is a screen height over the 1080 the layout is designed for: 390 / 1080 is
      // about 0.36.
      for (const float scale : {390.0f / 1080.0f, 720.0f / 1080.0f, 768.0f / 1080.0f, 1.0f, 1440.0f / 1080.0f}) {
        SCOPED_TRACE(fmt::format("{} {} at {:.2f}", locale, name, scale));
        // The text is laid out afresh in whole pixels for each size, since rounding moves the line
        // breaks: a font size of 30 at 0.36 becomes 11, not 10.8. Scaling one finished layout
        // would miss that.
        const TextLayoutResult layout =
            TextLayout::Build(RichText::Parse(text->text()), static_cast<int>(std::lround(text->fontSize() * scale)),
                              text->lineSpacing(), static_cast<int>(std::floor(box.width * scale)), FontBackend::Get());
        // The extra pixel makes up for the fraction cut off the box height.
        EXPECT_LE(layout.height, static_cast<int>(box.height * scale) + 1) << "the hint fits its box";
        for (const TextLine& line : layout.lines) {
          // A line is split into pieces where the styling changes. They are joined first, or a
          // coloured number in the middle of a sentence would look like a line of its own.
          std::string words;
          for (const auto& piece : line.pieces) words += piece.text;
          EXPECT_FALSE(numberOnly(words)) << "a line of its own: \"" << words << "\"";
        }
      }
    }
  }
  // The locale is selected globally, not per fixture, so English is put back after the Russian
  // pass.
  Localization::SelectLocale("en");
}

TEST_F(EventPanelsTest, PerkButtonsStopHalfASecondApartOnDistinctPerksAndOnlyThenArePressable) {
  const double opened = Now();
  Show(UIEvents::LevelUp);
  // -1 marks a button that has not stopped yet; the first frame that finds a perk on it records
  // the time.
  std::vector<double> stops(3, -1.0);
  ASSERT_EQ(buttons().size(), 3u);
  // Runs half a second past the last expected stop at 1.5 s, so a late stop is measured rather
  // than missed.
  while (Now() < opened + 2.0) {
    game.StepFrames(1);
    const auto all = buttons();
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (stops[i] < 0.0 && all[i]->perk) stops[i] = Now() - opened;
      // Checked on each frame and for each button: it can be pressed exactly when it holds a perk.
      EXPECT_EQ(all[i]->button->IsInteractable(), all[i]->perk.has_value()) << i;
      if (!all[i]->perk) {
        EXPECT_EQ(all[i]->Text->text(), "???");
      }
    }
    // An early press on a spinning button does nothing.
    if (stops[2] < 0.0) all[2]->button->Press();
  }
  // A stop is only noticed at the end of a frame, so it may appear up to one frame late; the tiny
  // addition absorbs rounding.
  const double frame = game.frameSeconds + 1e-6;
  // Expected stops are at 0.5, 1.0 and 1.5 seconds for buttons 0, 1 and 2.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(stops[static_cast<std::size_t>(i)], 0.5 * (i + 1), frame) << i;
  // Read before the press, because the choice closes the panel and the scene with its buttons is
  // replaced soon after.
  const std::vector<int> kinds = Offered();
  EXPECT_EQ(std::set<int>(kinds.begin(), kinds.end()).size(), 3u);
  EXPECT_TRUE(PlayerStats::GetPerks().empty()) << "no choice without a press or automatic shooting";
  EXPECT_TRUE(events()->LevelUP->activeInHierarchy());
  for (PerkButton* b : buttons()) {
    EXPECT_NE(b->Icon->art(), nullptr) << "the perk's icon";
    EXPECT_NE(b->Text->text(), "???");
  }
  // A press grants that perk, with Amount 0, and the next stage starts.
  const Ref<HoldvaneGameManager> before(gm());
  buttons()[1]->button->Press();
  ASSERT_EQ(PlayerStats::GetPerks().size(), 1u);
  EXPECT_EQ(static_cast<int>(PlayerStats::GetPerks()[0].perkTipe), kinds[1]);
  EXPECT_EQ(PlayerStats::GetPerks()[0].Amount, 0);
  EXPECT_FALSE(holder()->activeSelf());
  game.StepFrames(4);
  EXPECT_EQ(before.Get(), nullptr);
  EXPECT_NE(gm(), nullptr);
}

// Calls the draw directly, without the panel's timing, and checks its result as plain numbers.
TEST_F(EventPanelsTest, TheDrawIsAlwaysAPermutationSoEveryOfferIsDistinctAndEveryKindComesUp) {
  PerkPanel* panel = perkPanel();
  // Fixes the number of kinds, so that a correct draw is exactly the numbers 0 to 8 in some order.
  panel->perkCount = 9;
  std::set<int> offered;
  // With an even draw, one kind stays out of the first three places with chance 2/3 per round, so
  // missing it in 300 rounds has a chance of about 1 in 10^52. The test does not fail by bad luck.
  for (int round = 0; round < 300; ++round) {
    panel->GetRandomInt();
    std::vector<int> sorted = panel->resultArray;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    // Three buttons make one offer, so the first three places of the permutation are collected.
    offered.insert(panel->resultArray.begin(), panel->resultArray.begin() + 3);
  }
  EXPECT_EQ(offered.size(), 9u);
  // The source order must survive the draws; a draw that used it up or shuffled it in place would
  // fail here.
  EXPECT_EQ(panel->startArray, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(EventPanelsTest, UnderAutomaticShootingARandomPerkIsTakenTheMomentTheLastButtonStops) {
  HoldvaneGameManager::AutoShooting = true;
  const Ref<HoldvaneGameManager> before(gm());
  const double opened = Now();
  Show(UIEvents::LevelUp);
  std::vector<int> kinds;
  // Ends on the first frame that has a perk, or after 3 seconds, so a choice that never comes
  // fails the next check instead of hanging.
  while (PlayerStats::GetPerks().empty() && Now() < opened + 3.0) {
    // Looks before stepping: kinds is filled only if a frame ended with all three buttons stopped
    // and no perk taken yet.
    if (Stopped()) kinds = Offered();
    game.StepFrames(1);
  }
  ASSERT_EQ(PlayerStats::GetPerks().size(), 1u);
  // 1.5 s is the moment the third button stops, with one frame of tolerance.
  EXPECT_NEAR(Now() - opened, 1.5, game.frameSeconds + 1e-6);
  EXPECT_TRUE(kinds.empty()) << "no frame shows all three stopped before the choice";
  game.StepFrames(4);
  EXPECT_EQ(before.Get(), nullptr) << "the next stage started";
  ASSERT_NE(gm(), nullptr);
}

TEST_F(EventPanelsTest, ASeedReplaysTheOfferWhateverTheSharedGeneratorDrewMeanwhile) {
  // Runs one whole level-up from a fixed seed and returns its three kinds. The argument is how
  // many numbers are drawn from the shared generator between seeding and opening. The local name
  // hides the fixture's offer() inside this test.
  auto offer = [this](int sharedDraws) {
    Random::Seed(77);
    for (int i = 0; i < sharedDraws; ++i) Random::Next();
    Show(UIEvents::LevelUp);
    // Just past the last stop at 1.5 s, so all three perks are there to be read.
    const double end = Now() + 1.6;
    while (Now() < end) game.StepFrames(1);
    std::vector<int> kinds = Offered();
    Hide(UIEvents::LevelUp);
    // Hiding the level-up reloads the battle; the next call needs the new one in place.
    game.StepFrames(4);
    return kinds;
  };
  const std::vector<int> first = offer(0);
  // 13 draws and then 1 draw have to give what 0 draws gave, so the offer depends on the seed and
  // not on the shared generator's position.
  EXPECT_EQ(offer(13), first);
  EXPECT_EQ(offer(1), first);
}

TEST_F(EventPanelsTest, APerkTableOfFewerThanThreeKindsLogsOnceClosesTheHolderAndStartsTheNextStage) {
  ConsoleCapture capture;
  // Two sprites are one too few to fill three buttons, which puts the panel on its error path.
  GameAssets::Instance->perkSprites.resize(2);
  const Ref<HoldvaneGameManager> before(gm());
  Show(UIEvents::LevelUp);
  game.StepFrames(5);
  int errors = 0;
  for (const auto& line : capture.Lines()) {
    // Matches are counted, so a message repeated on each frame would fail. The text is compared
    // letter for letter, inner spaces included, and must be changed together with the message in
    // the game.
    errors += line.level == LogLevel::Error && line.text == "GameAssets.Instance.perkSprite   меньше 3" ? 1 : 0;
  }
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(before.Get(), nullptr) << "the next stage started";
  ASSERT_NE(gm(), nullptr);
  EXPECT_TRUE(PlayerStats::GetPerks().empty());
}

TEST_F(EventPanelsTest, TheResultShowsTheFirstSixItemsOnTheirColoursWithTheRestCounted) {
  // Neighbouring items differ in quality, so a slot drawn in the wrong order would show the wrong
  // colour.
  const ItemQuality qualities[] = {ItemQuality::common,   ItemQuality::uncommon, ItemQuality::rare,
                                   ItemQuality::mythical, ItemQuality::common,   ItemQuality::rare,
                                   ItemQuality::uncommon, ItemQuality::mythical};
  std::vector<std::shared_ptr<IItem>> items;
  // Even places are weapons and odd ones ammunition, so the result has to draw both sorts of item.
  for (int i = 0; i < 8; ++i) {
    std::shared_ptr<IItem> item =
        i % 2 == 0 ? std::shared_ptr<IItem>(ItemFabrica::Create<WeaponItem>(ItemType::Pistol, qualities[i], 1))
                   : std::shared_ptr<IItem>(ItemFabrica::Create<AmmoItem>(ItemType::ExplosiveAmmo, qualities[i], 1));
    items.push_back(item);
    gm()->AddTemporaryitem(item);
  }
  gm()->AddGold(23);
  Show(UIEvents::Result);
  game.StepFrames(1);
  std::vector<GameObject*> slots;
  for (const auto& child : result()->itemSlotContaner->gameObject()->children()) {
    // The container can hold other children or inactive slots, so name and visibility are both
    // tested.
    if (child->name() == "ItemSlot" && child->activeInHierarchy()) slots.push_back(child.get());
  }
  ASSERT_EQ(slots.size(), 6u);
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const Image* bg = nullptr;
    const Image* icon = nullptr;
    for (const auto& part : slots[i]->children()) {
      if (part->name() == "BG") bg = part->GetComponent<Image>();
      if (part->name() == "Image") icon = part->GetComponent<Image>();
    }
    ASSERT_TRUE(bg != nullptr && icon != nullptr);
    // Slot i must carry the colour of item i, which also proves that the order of pickup is kept.
    EXPECT_EQ(bg->color(), items[i]->GetColor()) << i;
    EXPECT_NE(icon->art(), nullptr) << i;
  }
  // Eight items less the six shown leave two.
  EXPECT_EQ(Label(result()->more.Get()), "+2");
  game.StepSeconds(1.5);  // the gold counts up
  for (Text* t : result()->Coins->GetComponentsInChildren<Text>()) {
    if (t->gameObject()->name() == "Amount") {
      EXPECT_EQ(t->text(), "23");
    }
  }
  EXPECT_EQ(result()->MaxStageValue, SaveSystem::GetMaxStage());
  EXPECT_EQ(Label(result()->bestStage.Get()), std::to_string(SaveSystem::GetMaxStage()));
  EXPECT_EQ(Label(result()->stageReached.Get()), std::to_string(gm()->CurrentStage));
  EXPECT_FALSE(result()->noLoot->gameObject()->activeInHierarchy());
}

TEST_F(EventPanelsTest, AResultWithoutItemsShowsNoSlotsAndItsCloseButtonGoesToTheMenu) {
  // The close button loads the scene by name, so a bare scene is registered unless one already
  // exists. Only the active scene's name is checked afterwards.
  if (!SceneManager::HasScene("Menu")) SceneManager::RegisterScene("Menu", [] { GameObject::Create("Menu stand-in"); });
  Show(UIEvents::Result);
  game.StepFrames(1);
  for (const auto& child : result()->itemSlotContaner->gameObject()->children()) {
    EXPECT_FALSE(child->name() == "ItemSlot" && child->activeInHierarchy());
  }
  EXPECT_TRUE(result()->noLoot->gameObject()->activeInHierarchy());
  EXPECT_EQ(Label(result()->more.Get()), "");
  result()->closeButton->Press();
  game.StepFrames(2);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
}

TEST_F(EventPanelsTest, TheReviveOffersTheAdvertisementOnlyOnceLoadedAndItsRewardRevives) {
  LocalAdProvider* ads = Ads::Local();
  ASSERT_NE(ads, nullptr);
  ads->Settings().rewardedSeconds = 1.0;
  // Four seconds of loading against at most three until the offer opens, so the offer is bound to
  // appear before the advertisement is ready. Both settings are made ahead of the request.
  ads->Settings().loadDelaySeconds = 4.0;  // still loading when the offer opens
  AdManager::I()->RequestRewardedAd();
  Player::Kill(true);
  ASSERT_TRUE(StepUntil([&] { return events()->AwakePanel->activeInHierarchy(); }, 3.0));
  EXPECT_FALSE(AdManager::RewardedLoaded);
  EXPECT_FALSE(offer()->watchButton->gameObject()->activeInHierarchy());
  EXPECT_TRUE(offer()->waiting->activeInHierarchy());
  offer()->ShowAdds();  // nothing there to show: not a decline either
  EXPECT_EQ(Count(UIEvents::Result), 0);
  ASSERT_TRUE(StepUntil([&] { return AdManager::RewardedLoaded; }, 3.0));
  // One frame for the panel to swap the waiting sign for the watch button.
  game.StepFrames(1);
  EXPECT_TRUE(offer()->watchButton->gameObject()->activeInHierarchy());
  EXPECT_FALSE(offer()->waiting->activeInHierarchy());
  offer()->watchButton->Press();
  ASSERT_NE(ads->Showing(), nullptr);
  // The advertisement runs for 1 second here, well inside the 3 allowed.
  ASSERT_TRUE(StepUntil([&] { return !events()->AwakePanel->activeInHierarchy(); }, 3.0));
  EXPECT_TRUE(player()->isAlive);
  EXPECT_FALSE(gm()->GameOver);
  EXPECT_FALSE(holder()->activeSelf());
  EXPECT_EQ(Count(UIEvents::Result), 0);
}

TEST_F(EventPanelsTest, AShowThatFailsAndTheDeclineButtonBothLeadToTheResult) {
  for (const bool fails : {true, false}) {
    SCOPED_TRACE(fails);
    // The first pass ends the run, so each pass gets a new battle and an empty event record.
    Build();
    panels.clear();
    game.StepFrames(1);
    Player::Kill(true);
    // The panel can be open while the advertisement is still loading, so the wait is also for
    // Offering() before the watch button is pressed.
    ASSERT_TRUE(StepUntil([&] { return events()->AwakePanel->activeInHierarchy() && offer()->Offering(); }, 5.0));
    if (fails) {
      Ads::Local()->ForceShowFailures(1);
      offer()->watchButton->Press();
    } else {
      offer()->declineButton->Press();
    }
    game.StepFrames(2);
    EXPECT_FALSE(events()->AwakePanel->activeInHierarchy());
    EXPECT_TRUE(events()->Result->activeInHierarchy());
    EXPECT_TRUE(gm()->RunEnded());
    // The dead player may already be gone from the scene, so a null player counts as not revived.
    EXPECT_TRUE(player() == nullptr || !player()->isAlive);
  }
}
}  // namespace

namespace {
// Sends key down and key up in frames of their own, so one press costs two frames and the game
// sees both changes.
void PressEscape(HeadlessGame& game) {
  for (const auto kind : {InputEvent::Kind::KeyDown, InputEvent::Kind::KeyUp}) {
    InputEvent e;
    e.kind = kind;
    e.key = KeyCode::Escape;
    Input::Queue(e);
    game.StepFrames(1);
  }
}

TEST_F(EventPanelsTest, EscapeLeavesTheReviveOfferAndThePerkChoiceOpenAndLeavesTheResult) {
  if (!SceneManager::HasScene("Menu")) SceneManager::RegisterScene("Menu", [] { GameObject::Create("Menu stand-in"); });
  Show(UIEvents::LevelUp);
  game.StepFrames(1);
  PressEscape(game);
  EXPECT_TRUE(events()->LevelUP->activeInHierarchy()) << "the perk has to be chosen";

  // The perk choice is still open from the first part; a new battle is built for the revive offer.
  Build();
  game.StepFrames(1);

  Player::Kill(true);
  ASSERT_TRUE(StepUntil([&] { return events()->AwakePanel->activeInHierarchy(); }, 5.0));
  // Escape (the phone's back comes as Escape) means "pause" elsewhere: it must not throw the
  // revive away, nor open the pause card over the offer.
  for (int i = 0; i < 3; ++i) PressEscape(game);
  // Time for any delayed reaction to the presses to show before the checks.
  game.StepSeconds(1.0);
  EXPECT_TRUE(events()->AwakePanel->activeInHierarchy()) << "only the offer's buttons answer it";
  EXPECT_FALSE(events()->Result->activeInHierarchy());
  if (auto* hud = dynamic_cast<UI*>(BattleRefs::HoldvaneGM->uI.Get())) {
    EXPECT_FALSE(hud->PausePanel->Shown());
  }
  offer()->declineButton->Press();
  game.StepFrames(2);
  EXPECT_FALSE(events()->AwakePanel->activeInHierarchy());
  EXPECT_TRUE(events()->Result->activeInHierarchy()) << "declined: the result follows";
  EXPECT_FALSE(player() != nullptr && player()->isAlive);

  PressEscape(game);
  game.StepFrames(1);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
}
}  // namespace
