/*
 * Drives the battle's HUD headless and checks what the player would see: labels, bars, the pause
 * card, ammunition controls, hints and how the layout holds at different screen sizes. The fixture
 * tests build a battle, act through a button, a queued key, an event or a static field, step the
 * game, then read the widgets back. What the scene reads while it is built, such as a snapshot,
 * the locale or the screen size, has to be set before Build() or Start(). A rebuild or a stage
 * change brings a new HUD, so widgets are fetched again through hud() afterwards. The pure
 * calculations (damage text and scale, boss fraction, camera height) are checked from tables
 * without a battle.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "engine/ads/Ads.h"
#include "engine/ads/LocalAdProvider.h"
#include "engine/core/Time.h"
#include "engine/loc/Localization.h"
#include "engine/loc/TextFormat.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/AdManager.h"
#include "game/battle/BattleRefs.h"
#include "game/battle/Enemy.h"
#include "game/battle/EnemyHelth.h"
#include "game/battle/PlayerAIM.h"
#include "game/battle/PlayerStats.h"
#include "game/battle/RangeWeapon.h"
#include "game/foundation/DontDestroy.h"
#include "game/foundation/GM.h"
#include "game/foundation/LocalisationExt.h"
#include "game/items/PlayerAmmo.h"
#include "game/items/PlayerEquipment.h"
#include "game/ui/Pause.h"
#include "game/ui/ProgressBar.h"
#include "game/ui/SpriteTextButton.h"
#include "game/ui/TurnPhoneCard.h"
#include "game/ui/UI.h"
#include "game/ui/UIAmmoToggle.h"
#include "game/ui/UIBattleController.h"
#include "tests/game/battle/BattleFixture.h"

namespace {
// Adds to the battle fixture a quiet start, fresh access to the HUD and key input. Tests that need
// enemies, or need to look at the very first frame, call Build() directly, because Start() has
// already stepped two frames and switched the spawner off when it returns.
class BattleHudTest : public BattleFixture {
 protected:
  // The battle with no enemies coming, so nothing but the test touches the HUD.
  void Start() {
    Build();
    game.StepFrames(2);
    spawner()->gameObject()->SetActive(false);
  }
  // Looked up from the current manager on each call, so it stays right after a rebuild, where a
  // stored pointer would still name the old scene's HUD. It needs a live gm().
  UI* hud() const { return dynamic_cast<UI*>(gm()->uI.Get()); }
  Pause* pause() const { return hud()->PausePanel.Get(); }
  // Only queues the press: the game sees it in the next stepped frame, so a caller follows it with
  // StepFrames(1).
  static void Key(KeyCode key) {
    InputEvent e;
    e.kind = InputEvent::Kind::KeyDown;
    e.key = key;
    Input::Queue(e);
  }
  // Steps a frame itself, so the key is up before the test goes on. Without it between two
  // presses, the second Escape would arrive with the key still held down.
  void Release(KeyCode key) {
    InputEvent e;
    e.kind = InputEvent::Kind::KeyUp;
    e.key = key;
    Input::Queue(e);
    game.StepFrames(1);
  }
  // These settings are static and outlive the battle, so a hidden window, a frozen clock or a
  // phone-sized screen must not carry over into the next test.
  void TearDown() override {
    AppLifecycle::SetHidden(false);
    Time::timeScale = 1.0f;
    Screen::Reset();
  }
};

// A normal hit scales by 1 plus half its place in the damage range, capped at 1.5: 12 in 10..20 is
// 2/10 of the way, so 1 + 0.5 * 0.2 = 1.1, while 35 would give 2.25 and is cut to 1.5. A critical
// hit gets 2.0 and an exclamation mark whatever the range.
TEST(DamageNumber, TextAndScale) {
  struct Case {
    float damage;
    bool crit;
    int min, max;
    const char* text;
    float scale;
  };
  const Case cases[] = {
      {12.9f, false, 10, 20, "12", 1.1f},  // rounded down; 2/10 of the way to the maximum
      {10.0f, false, 10, 20, "10", 1.0f},  // at the minimum
      {5.0f, false, 10, 20, "5", 1.0f},    // below it
      {35.0f, false, 10, 20, "35", 1.5f},  // above the maximum: no more than 1.5
      {40.0f, true, 10, 20, "40!", 2.0f},  // critical
      {15.0f, false, 15, 15, "15", 1.0f},  // equal bounds: no division by zero
      {0.7f, false, 0, 0, "0", 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(UI::DamageText(c.damage, c.crit), c.text);
    // The scale is worked out from the whole number on the label, not from the raw damage: 12.9
    // counts as 12 and gives 1.1, not 1.145.
    const int n = static_cast<int>(c.damage);
    EXPECT_FLOAT_EQ(UI::DamageScale(n, c.crit, c.min, c.max), c.scale);
  }
}

// Follows two labels through their whole life. The steps add up to 0.2, 0.7, 0.9 and 1.5 seconds,
// which puts one reading on each side of the normal label's 0.8 s and of the critical one's 1.4 s.
TEST_F(BattleHudTest, DamageNumbersRiseInTheirColourAndGoBackToThePoolAfterTheirFade) {
  Start();
  UI* ui = hud();
  // The range decides the scale of a normal number, so it is fixed here to make 12 come out near
  // 1.1 whatever the player's weapon is.
  PlayerStats::MinDamage = 10;
  PlayerStats::MaxDamage = 20;
  // The last argument, false, is what asks for no number; the hits below leave it at its default.
  ui->OnEnemyTakeDamage(HitEventArgs({}, 12.0f, false, {0.5f, 0.0f}, false));
  EXPECT_EQ(ui->DamageInfoPool.CreatedCount(), 0) << "a hit that asks for no number takes no label";

  ui->OnEnemyTakeDamage(HitEventArgs({}, 12.9f, false, {0.5f, 0.0f}));
  ui->OnEnemyTakeDamage(HitEventArgs({}, 40.0f, true, {0.5f, 0.0f}));
  ASSERT_EQ(ui->DamageInfoPool.GetActive().size(), 2u) << "two hits in one frame take two labels";
  // Labels are pooled, not destroyed, so these pointers can still be read after the labels have
  // gone inactive. That is how the reset colour and scale are checked further down.
  Text* normal = ui->DamageInfoPool.GetActive()[0].Get();
  Text* crit = ui->DamageInfoPool.GetActive()[1].Get();
  EXPECT_EQ(normal->text(), "12");
  EXPECT_EQ(crit->text(), "40!");
  EXPECT_EQ(normal->color().g, 1.0f);
  EXPECT_EQ(crit->color().r, 1.0f);
  EXPECT_EQ(crit->color().g, 0.0f);
  const float startY = normal->transform()->position().y;
  game.StepSeconds(0.2);
  EXPECT_NEAR(normal->transform()->localScale().x, 1.13f, 0.04f) << "12 of 10..20";
  EXPECT_NEAR(crit->transform()->localScale().x, 2.0f, 0.05f);
  EXPECT_GT(normal->transform()->position().y, startY) << "the number rises";

  game.StepSeconds(0.5);
  EXPECT_TRUE(normal->gameObject()->activeSelf()) << "a normal number lives about 0.8 s";
  game.StepSeconds(0.2);
  EXPECT_FALSE(normal->gameObject()->activeSelf());
  EXPECT_TRUE(crit->gameObject()->activeSelf()) << "a critical one about 1.4 s";
  game.StepSeconds(0.6);
  EXPECT_FALSE(crit->gameObject()->activeSelf());
  EXPECT_EQ(normal->color().a, 1.0f) << "returned white and opaque at scale 1";
  EXPECT_EQ(normal->transform()->localScale().x, 1.0f);

  ui->OnEnemyTakeDamage(HitEventArgs({}, 11.0f, false, {0.5f, 0.0f}));
  EXPECT_EQ(ui->DamageInfoPool.CreatedCount(), 2) << "finished labels are reused";
}

// The number and the bar have to agree whether the wall changes through a hit event or through a
// direct call to DefBarSetHP.
TEST_F(BattleHudTest, TheWallsNumberFollowsTheBarOnEveryPath) {
  Start();
  UI* ui = hud();
  MyEventSystem::TriggerEvent(EventKey::AttackWall, 6);
  EXPECT_EQ(ui->BarriHPAmount->text(), std::to_string(wall()->GetHp()));
  EXPECT_FLOAT_EQ(ui->Bar->value, wall()->GetPercentHP());

  // A path that moves the bar without a hit (a repair, a revival) refreshes the number too.
  wall()->WallHP = 7;
  // WallHP was written directly, so no event has told the HUD about it. This call is the only
  // notice it gets, and the number must come from the wall itself.
  ui->DefBarSetHP(wall()->GetPercentHP());
  game.StepSeconds(0.3);
  EXPECT_EQ(ui->BarriHPAmount->text(), "7");

  // Below a third the bar's fill pulses red.
  game.StepSeconds(0.2);
  EXPECT_NE(ui->WallBarFill->color().g, UI::kWallFill.g);

  // Copied before the refill, because filling the bar replaces this colour for a while and the
  // test needs the original to compare with at the end.
  const Color decline = ui->Bar->colorGlowDecline;
  // The bar works in fractions, as the comparison with GetPercentHP() above shows, yet a caller
  // may also pass 100 for full. It must end as 1.0, not as a hundred bars.
  ui->DefBarSetHP(100.0f);
  EXPECT_FLOAT_EQ(ui->Bar->colorGlowDecline.g, ui->Bar->colorGlowFill.g) << "the dip glows in the fill colour";
  game.StepSeconds(6.0);
  EXPECT_FLOAT_EQ(ui->Bar->value, 1.0f) << "100 reads as a full bar";
  EXPECT_FLOAT_EQ(ui->Bar->currentValue(), 1.0f);
  EXPECT_FLOAT_EQ(ui->Bar->colorGlowDecline.r, decline.r) << "the drop colour is back";
  EXPECT_FLOAT_EQ(ui->Bar->colorGlowDecline.g, decline.g);
}

TEST_F(BattleHudTest, TheLabelsShowTheStageBeingPlayed) {
  // Stage 4 has no level-up: its end waits for NEXT. The counter of the last stage's remainder
  // must not show at the start, nor the next stage's number beside NEXT.
  Snapshot(4, 30, 30);
  // The counter is static and survives from stage to stage. Seeding it with 29, which differs from
  // the wave's 20, makes a label that reads it too early fail the first check.
  EnemySpawner::DisplayedEnemyCount = 29;
  Build();
  UI* ui = hud();
  const std::string stage4 = TextFormat::Format(LocalisationExt::GetLocalizedString("StageLabel", "UI"), {4});
  const std::string wave = std::to_string(spawner()->WaveSize(4));
  EXPECT_EQ(wave, "20");
  struct Check {
    const char* when;
    std::function<void()> step;
  };
  // The steps run in order on one battle, so the readings fall at 0, 0.5 and 1.5 seconds after the
  // build. The first steps nothing, so it sees the labels exactly as Build() leaves them.
  const Check checks[] = {
      {"as the scene opens", [] {}},
      {"before the wave is released", [this] { game.StepSeconds(0.5); }},
      {"once it is released", [this] { game.StepSeconds(1.0); }},
  };
  for (const Check& c : checks) {
    SCOPED_TRACE(c.when);
    c.step();
    EXPECT_EQ(ui->enemyAmount->text(), wave);
    EXPECT_EQ(ui->stringEvent->text(), stage4);
  }
  ASSERT_TRUE(KillUntilComplete(60.0));
  game.StepFrames(1);
  ASSERT_TRUE(ui->NEXT->gameObject()->activeSelf());
  // The manager has already moved on to 5 while the label must still say 4, so the label cannot
  // simply print CurrentStage at this point.
  EXPECT_EQ(gm()->CurrentStage, 5) << "the manager counts on";
  EXPECT_EQ(ui->stringEvent->text(), stage4) << "beside NEXT the label still names the stage just played";
  EXPECT_EQ(ui->enemyAmount->text(), "0");
}

TEST_F(BattleHudTest, NextIsHiddenWhenPressedAndIgnoredWhileTheStageChanges) {
  Snapshot(4, 30, 30);  // a stage without a level-up: NEXT is the way on
  Build();
  ASSERT_TRUE(KillUntilComplete(60.0));
  UI* ui = hud();
  Button* next = ui->NEXT.Get();
  ASSERT_TRUE(next->gameObject()->activeSelf());
  next->Press();
  EXPECT_FALSE(next->gameObject()->activeSelf());
  EXPECT_TRUE(UI::ChangingStage());
  // Called directly because the hidden button can no longer be pressed. If the call were not
  // ignored, the stage change would be started twice; the checks below want one arrival, at stage
  // 5.
  ui->NextLvlBtn();  // a second press, or the automatic advance
  ASSERT_TRUE(StepUntil([] { return !UI::ChangingStage(); }, 5.0));
  // From here on the scene is a new one, so the manager and the HUD are fetched again, and ui and
  // next are not touched any more.
  game.StepFrames(2);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Holdvane") << "never left on the empty transit scene";
  ASSERT_NE(gm(), nullptr);
  EXPECT_EQ(gm()->CurrentStage, 5);
  EXPECT_FALSE(hud()->NEXT->gameObject()->activeSelf());
}

// Opens and closes the card by each route in turn. The button and the lifecycle reports act at
// once, while a key needs a stepped frame before the card changes.
TEST_F(BattleHudTest, ThePausePanelFreezesTimeAndOpensByButtonKeyAndLostFocus) {
  Start();
  Pause* p = pause();
  hud()->PauseBtn->Press();
  EXPECT_TRUE(p->Shown());
  EXPECT_EQ(Time::timeScale, 0.0f);
  // Now() is game time. Stepping half a second of frames must leave it exactly equal, which is why
  // the comparison has no tolerance.
  const double frozen = Now();
  game.StepSeconds(0.5);
  EXPECT_EQ(Now(), frozen) << "no game time passes";
  hud()->PauseBtn->Press();
  EXPECT_FALSE(p->Shown());
  EXPECT_EQ(Time::timeScale, 1.0f);

  Key(KeyCode::Escape);
  game.StepFrames(1);
  EXPECT_TRUE(p->Shown()) << "Escape opens it";
  Release(KeyCode::Escape);
  Key(KeyCode::Escape);
  game.StepFrames(1);
  EXPECT_FALSE(p->Shown()) << "and closes it";
  Release(KeyCode::Escape);

  AppLifecycle::ReportFocusLost();
  EXPECT_TRUE(p->Shown()) << "the window lost focus";
  p->Hide();
  AppLifecycle::SetHidden(true);
  EXPECT_TRUE(p->Shown()) << "the window was minimised";
  // Coming back to the window must not resume the battle by itself; only Hide() does that here.
  AppLifecycle::SetHidden(false);
  EXPECT_TRUE(p->Shown()) << "it waits for the player";
  p->Hide();
  EXPECT_EQ(Time::timeScale, 1.0f);
}

// Both the card and the advertisement stop the battle, so closing one must not release the time
// the other still holds. The two cases differ only in which of them comes first.
TEST_F(BattleHudTest, PauseHoldsTimeWhateverClosesBehindIt) {
  // Auto-aim off, a stage-start interstitial up, Escape, the advertisement closed: the pause
  // card is still up, so the battle must stay still under it.
  struct Case {
    const char* name;
    bool pauseFirst;  // the card opened before the advertisement (its own half of openings)
  };
  const Case cases[] = {{"Escape while the advertisement is up", false}, {"the advertisement over the card", true}};
  Start();
  HoldvaneGameManager::AutoShooting = false;
  LocalAdProvider* ads = Ads::Local();
  ASSERT_NE(ads, nullptr);
  // With no reload delay the second case gets its advertisement soon after the first was closed,
  // within the five seconds the wait allows.
  ads->Settings().interstitialReloadSeconds = 0.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(StepUntil([] { return AdManager::FullscreenLoaded; }, 5.0));
    if (c.pauseFirst) pause()->Open();
    gm()->ShowADD();
    ASSERT_TRUE(StepUntil([ads] { return ads->Showing() != nullptr; }, 1.0));
    if (!c.pauseFirst) {
      Key(KeyCode::Escape);
      game.StepFrames(1);
      Release(KeyCode::Escape);
    }
    ASSERT_TRUE(pause()->Shown());
    ads->Close();
    // Read after the advertisement has closed, so any game time that passes from here on has
    // slipped by the pause card alone.
    const double frozen = Now();
    game.StepSeconds(2.0);
    EXPECT_TRUE(pause()->Shown());
    EXPECT_EQ(Now(), frozen) << "game time went on behind the pause card";
    // Resuming proves the hold is really released, and it also leaves a running battle for the
    // next case to start from.
    pause()->ResumeBtn->Press();
    game.StepSeconds(0.5);
    EXPECT_GT(Now(), frozen) << "Resume lets the battle go on";
  }
}

TEST_F(BattleHudTest, EscapeOverAnEventPanelClosesItInsteadOfPausing) {
  Start();
  int closed = 0;
  // Stands in for the panel's own close action: it counts the calls and returns true to say that
  // it dealt with the key, so Escape goes no further and the pause card stays shut.
  hud()->CloseTopPanel = [&closed] {
    ++closed;
    return true;
  };
  MyEventSystem::TriggerEvent(EventKey::ShowEventPanel, UIEvents::Awake);
  EXPECT_FALSE(hud()->MainPanel->enabled()) << "the HUD steps back behind the panel";
  Key(KeyCode::Escape);
  game.StepFrames(1);
  Release(KeyCode::Escape);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(pause()->Shown());
  // The stub closed nothing and no HideEventPanel has been sent, so the HUD still counts the panel
  // as open. Only after that event below does a lost focus open the card again.
  AppLifecycle::ReportFocusLost();
  EXPECT_FALSE(pause()->Shown()) << "the panel already holds the game";
  MyEventSystem::TriggerEvent(EventKey::HideEventPanel, UIEvents::Awake);
  EXPECT_TRUE(hud()->MainPanel->enabled());
  AppLifecycle::ReportFocusLost();
  EXPECT_TRUE(pause()->Shown());
  pause()->Hide();
}

TEST_F(BattleHudTest, LeavingTheRunGoesToTheResultAndADeadPlayerCannotPause) {
  Start();
  Pause* p = pause();
  hud()->PauseBtn->Press();
  ASSERT_TRUE(p->Shown());
  // Leaving takes effect inside the press: the card, the clock, the wall and the player's death
  // are all checked before another frame is stepped. Time has to run again here, or the delay
  // before the result would never pass.
  p->LeaveBtn->Press();
  EXPECT_FALSE(p->Shown());
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_EQ(fallingWalls, 1);
  EXPECT_FALSE(player()->isAlive);
  ASSERT_EQ(deaths.size(), 1u);
  EXPECT_FALSE(deaths[0]) << "no revive offer";

  // During the death delay the pause button, Escape and a lost focus do nothing.
  hud()->PauseBtn->Press();
  AppLifecycle::ReportFocusLost();
  Key(KeyCode::Escape);
  game.StepFrames(1);
  EXPECT_FALSE(p->Shown());
  Release(KeyCode::Escape);

  ASSERT_TRUE(StepUntil([this] { return !panels.empty(); }, 5.0));
  EXPECT_EQ(panels[0].first, UIEvents::Result);
  // An extra second after the result, so that a second ending set off by the ignored input above
  // would have time to show up in panels.
  game.StepSeconds(1.0);
  EXPECT_EQ(panels.size(), 1u) << "the run ended once";
}

TEST_F(BattleHudTest, TheReloadingCaptionStaysInsideTheDiscInEveryLanguage) {
  struct Case {
    const char* locale;
    const char* caption;
  };
  const Case cases[] = {{"en", "Reloading…"}, {"ru", "Перезарядка…"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    // The locale is chosen before Start(), so the battle is built in that language. Each pass of
    // the loop builds a new one.
    Localization::SelectLocale(c.locale);
    Start();
    game.StepSeconds(1.5);
    auto* controls = UIBattleController::I();
    ASSERT_NE(controls, nullptr);
    PlayerStats::ReloadTime = 2.0f;
    controls->Reload();
    Text* caption = controls->_reloadBtn->_txt.Get();
    EXPECT_EQ(caption->text(), c.caption);
    // The caption takes the disc's middle (180 across, 174 inside its border at the line's
    // top and bottom), the icon stepping aside, and is set small enough to stay inside it.
    const float disc = controls->_reloadBtn->gameObject()->GetComponent<RectTransform>()->rect().width;
    EXPECT_EQ(disc, 180.0f);
    const Vector2 size = caption->PreferredSize();
    // The limit of 156 is tighter than the 174 available, which leaves at least 9 on each side of
    // a centred caption. The longer Russian word is the one that tests it.
    EXPECT_LE(size.x, 156.0f);
    EXPECT_LE(size.y, 40.0f);
    EXPECT_GE(caption->fontSize(), 16.0f) << "still readable";
    EXPECT_EQ(caption->rectTransform()->anchoredPosition().y, 0.0f);
    EXPECT_FALSE(controls->_reloadBtn->_image->enabled());
    // The reload takes 2.0 seconds, so 2.5 is safely past its end, when the caption's smaller size
    // and the hidden icon must both be undone.
    game.StepSeconds(2.5);
    EXPECT_EQ(caption->fontSize(), 44.0f) << "the count is back at its size";
    EXPECT_TRUE(controls->_reloadBtn->_image->enabled()) << "and the icon above it";
  }
  // The selected locale is static, and other tests here compare with English texts such as "BOSS
  // STAGE!".
  Localization::SelectLocale("en");
}

TEST_F(BattleHudTest, WithOnlyTheStandardRoundsTheToggleRowStaysHidden) {
  Start();
  game.StepSeconds(1.5);
  auto* controls = UIBattleController::I();
  ASSERT_NE(controls, nullptr);
  EXPECT_FALSE(controls->_btnsRoot->gameObject()->activeSelf());
  EXPECT_EQ(controls->_reloadBtn->_txt->text(), std::to_string(PlayerStats::CurrentBulletCount));

  // Two seconds for the turn: the reading after 1.0 s must lie strictly between the ends, and 2.1
  // s is just past the finish. The bounds midway are wide on purpose, so the easing of the turn
  // may change without breaking the test.
  PlayerStats::ReloadTime = 2.0f;
  controls->Reload();
  EXPECT_EQ(controls->_reloadBtn->_txt->text(), "Reloading…");
  game.StepSeconds(1.0);
  const float midway = controls->_reloadBtnRotate->transform()->localRotation();
  EXPECT_LT(midway, -90.0f) << "turning";
  EXPECT_GT(midway, -359.0f) << "not done yet";
  game.StepSeconds(1.1);
  // The rotation is expected to rest at -360 and not wrap to 0, so code that reads it back must
  // accept a full turn as the resting value.
  EXPECT_NEAR(controls->_reloadBtnRotate->transform()->localRotation(), -360.0f, 0.01f) << "one full turn";
  EXPECT_EQ(controls->_reloadBtn->_txt->text(), std::to_string(PlayerStats::CurrentBulletCount));
}

// The disc is never blank: from the first frame of a stage it shows the rounds in the gun and
// their icon, whether the run is new or resumed at a later stage.
TEST_F(BattleHudTest, TheReloadDiscShowsTheRoundsFromTheFirstFrameOfAStage) {
  // Stage 0 is a new run and needs no snapshot; stage 3 is resumed from one, which has to be
  // written before Build() reads it.
  for (const int stage : {0, 3}) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    if (stage > 0) Snapshot(stage, 30, 40);
    Build();
    auto* controls = UIBattleController::I();
    ASSERT_NE(controls, nullptr);
    SpriteTextButton* disc = controls->_reloadBtn.Get();
    // Checks every single frame, because a disc that is blank for just one of them would be missed
    // by a look at the end. At 30 frames a second, 45 frames cover the first 1.5 seconds of the
    // stage.
    for (int frame = 1; frame <= 45; ++frame) {
      game.StepFrames(1);
      ASSERT_EQ(disc->_txt->text(), std::to_string(PlayerStats::CurrentBulletCount)) << "frame " << frame;
      ASSERT_GT(PlayerStats::CurrentBulletCount, 0) << "frame " << frame;
      ASSERT_NE(disc->_image->art(), nullptr) << "frame " << frame;
    }
  }
}

TEST_F(BattleHudTest, AmmunitionTogglesShowTheStockAndFallBackToTheStandardRounds) {
  Start();
  auto special = std::make_shared<PlayerAmmo>();
  special->ItemType = ItemType::ExplosiveAmmo;
  special->BulletsCount = 7;
  // Added after the battle has started, so the row of toggles has to pick it up while running.
  // With standard rounds alone the row would stay hidden.
  PlayerEquipment::SpecialAmmo.push_back(special);
  game.StepSeconds(1.5);
  auto* controls = UIBattleController::I();
  ASSERT_TRUE(controls->_btnsRoot->gameObject()->activeSelf());
  ASSERT_EQ(controls->_toggles.size(), 2u);
  UIAmmoToggle* standart = controls->_toggles[0].Get();
  UIAmmoToggle* explosive = controls->_toggles[1].Get();
  EXPECT_EQ(standart->_txt->text(), "∞");
  EXPECT_EQ(explosive->_txt->text(), "7");
  EXPECT_TRUE(standart->_toggle->isOn()) << "the ammunition in use";

  // Loading the special rounds, then running them dry: a reload switches back.
  explosive->_toggle->SetIsOn(true);
  EXPECT_EQ(PlayerEquipment::CurrentAmmo, special);
  game.StepSeconds(3.0);
  // Stock and magazine are both emptied: with rounds left in either, the special ammunition would
  // still be usable and a reload would have no reason to switch.
  special->BulletsCount = 0;
  PlayerStats::CurrentBulletCount = 0;
  game.StepFrames(1);
  EXPECT_FALSE(explosive->_toggle->interactable()) << "an exhausted supply cannot be chosen";
  EXPECT_TRUE(standart->_toggle->interactable()) << "the unlimited one always can";
  controls->Reload();
  EXPECT_TRUE(standart->_toggle->isOn());
  EXPECT_EQ(PlayerEquipment::CurrentAmmo->ItemType, ItemType::StandartAmmo);
  EXPECT_GT(PlayerStats::CurrentBulletCount, 0);

  // The special rounds in use while the standard toggle is already on: no toggle change
  // comes, so the switch is made at once.
  game.StepSeconds(3.0);
  special->BulletsCount = 0;
  // Puts the special rounds in use behind the toggles' back, so the standard toggle stays on.
  // Turning it on again would change nothing and send no event, and a reload that relied on that
  // event would leave the gun empty.
  PlayerEquipment::SetCurrent(special);
  PlayerStats::CurAmmoType = special->ItemType;
  PlayerStats::CurrentBulletCount = 0;
  ASSERT_TRUE(standart->_toggle->isOn());
  controls->Reload();
  EXPECT_EQ(PlayerEquipment::CurrentAmmo->ItemType, ItemType::StandartAmmo);
  EXPECT_GT(PlayerStats::CurrentBulletCount, 0);

  // Turning a toggle off loads nothing.
  const auto before = PlayerEquipment::CurrentAmmo;
  // Switching from one toggle to another also reports the one going off. If that report loaded its
  // ammunition, it could undo the choice just made.
  controls->ChangeAmmo(false, special, explosive);
  EXPECT_EQ(PlayerEquipment::CurrentAmmo, before);
}

// Runs a boss stage and an ordinary one through the same steps; in the ordinary one neither the
// banner nor the bar may appear.
TEST_F(BattleHudTest, ABossStageOpensWithABannerThenTheBossBar) {
  struct Case {
    int stage;
    bool banner;
  };
  for (const Case c : {Case{7, true}, Case{6, false}}) {
    SCOPED_TRACE(c.stage);
    Snapshot(c.stage, 30, 30);
    Build();
    game.StepSeconds(1.5);  // the wave is told its stage a second after the start
    Text* banner = hud()->BossBanner.Get();
    EXPECT_EQ(banner->gameObject()->activeSelf(), c.banner);
    if (c.banner) {
      EXPECT_EQ(banner->text(), "BOSS STAGE!");
      game.StepSeconds(3.0);
      EXPECT_FALSE(banner->gameObject()->activeSelf()) << "a short banner";
    }
    // Then the boss's own bar, in the banner's place, for as long as the boss stands.
    Enemy* boss = nullptr;
    // Looks for the boss frame by frame for up to 300 frames, about 10 seconds, and stops at the
    // first one found. In the ordinary stage the loop runs to its end and boss stays null, which
    // is what that case checks.
    for (int i = 0; i < 300 && boss == nullptr; ++i) {
      game.StepFrames(1);
      for (const Ref<Enemy>& e : BattleRefs::HoldvaneGM->Enemies) {
        if (e.IsAlive() && e->Boss) boss = e.Get();
      }
    }
    ProgressBar* bar = hud()->BossBar.Get();
    ASSERT_NE(bar, nullptr);
    if (!c.banner) {
      EXPECT_EQ(boss, nullptr);
      EXPECT_FALSE(bar->gameObject()->activeSelf());
      continue;
    }
    ASSERT_NE(boss, nullptr);
    game.StepFrames(1);
    EXPECT_TRUE(bar->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(bar->value, 1.0f);
    EnemyHelth* health = boss->helth.Get();
    // Whole-number halving can be off by one hit point, hence the tolerance of 0.01 below. The
    // second blow is larger than what is left, so the bar must stop at 0 and not go negative.
    health->Damage(boss->HP / 2);
    game.StepFrames(1);
    EXPECT_NEAR(bar->value, 0.5f, 0.01f);
    health->Damage(boss->HP);  // it falls
    game.StepFrames(1);
    EXPECT_FLOAT_EQ(bar->value, 0.0f);
    EXPECT_TRUE(bar->gameObject()->activeSelf()) << "the bar runs out before it goes";
    game.StepSeconds(1.5);
    EXPECT_FALSE(bar->gameObject()->activeSelf());
  }
}

// The fraction is kept within 0..1: 150 of 300 is 0.5, -20 gives 0 and 400 of 300 gives 1. A full
// value of 0 gives 0 and is never divided by.
TEST(BattleHud, TheBossBarShowsTheHitPointsLeft) {
  struct Case {
    int hp, full;
    float shown;
  };
  for (const Case c :
       {Case{300, 300, 1.0f}, Case{150, 300, 0.5f}, Case{-20, 300, 0.0f}, Case{400, 300, 1.0f}, Case{5, 0, 0.0f}}) {
    EXPECT_FLOAT_EQ(UI::BossFraction(c.hp, c.full), c.shown) << c.hp << " of " << c.full;
  }
}

TEST_F(BattleHudTest, TheFirstRunHintGoesWithTheFirstShot) {
  Start();
  GameObject* hint = hud()->Hint.Get();
  ASSERT_TRUE(hint->activeSelf()) << "a new player sees it";
  // Raises the gun's shot event directly, so the test needs neither a target nor a real bullet.
  // The hint goes at once, without a frame.
  BattleRefs::PlayerAIM->OnShoot.Invoke(PlayerAIM::OnShootEventArgs{});
  EXPECT_FALSE(hint->activeSelf());
  // The next stage of the same first run (the best stage is still unwritten).
  Build();
  game.StepFrames(1);
  // The rebuilt HUD has its own hint object, so the old pointer is no use here. That a shot was
  // fired must be remembered outside the HUD.
  EXPECT_FALSE(hud()->Hint->activeSelf()) << "a player who has fired is not taught again";
}
TEST_F(BattleHudTest, TheFirstRunHintStepsAsideForAnEventPanel) {
  Start();
  GameObject* hint = hud()->Hint.Get();
  ASSERT_TRUE(hint->activeSelf());
  MyEventSystem::TriggerEvent(EventKey::ShowEventPanel, UIEvents::LevelUp);
  EXPECT_FALSE(hint->activeSelf()) << "hidden behind the perk choice";
  MyEventSystem::TriggerEvent(EventKey::HideEventPanel, UIEvents::LevelUp);
  EXPECT_TRUE(hint->activeSelf()) << "back while nothing has been fired";
  BattleRefs::PlayerAIM->OnShoot.Invoke(PlayerAIM::OnShootEventArgs{});
  // The same show and hide pair that brought the hint back above must now leave it hidden, because
  // a shot came in between.
  MyEventSystem::TriggerEvent(EventKey::ShowEventPanel, UIEvents::Awake);
  MyEventSystem::TriggerEvent(EventKey::HideEventPanel, UIEvents::Awake);
  EXPECT_FALSE(hint->activeSelf()) << "a fired gun ends it for good";
}

TEST_F(BattleHudTest, TheFirstRunHintStepsAsideForThePauseCard) {
  Start();
  GameObject* hint = hud()->Hint.Get();
  hud()->PausePanel->Open();
  // The hint follows the pause card on the next frame, unlike the event panels, which hide it as
  // soon as their event is sent.
  game.StepFrames(1);
  EXPECT_FALSE(hint->activeSelf());
  hud()->PausePanel->Hide();
  game.StepFrames(1);
  EXPECT_TRUE(hint->activeSelf());
}
}  // namespace

namespace {
// The card sits on the DontDestroy object, not on the battle's HUD. The result is null when that
// object or the card is absent, so the tests assert it before use.
TurnPhoneCard* Card() {
  DontDestroy* host = DontDestroy::I();
  return host != nullptr ? host->gameObject()->GetComponent<TurnPhoneCard>() : nullptr;
}
float Lens() { return BattleRefs::HoldvaneGM.Get()->virtualCamera.Get()->lens.orthographicSize; }
}  // namespace

// Upright, a card asks for the phone to be turned and the battle stands still behind it with its
// pause panel open (no advertisement); turned back, the pause panel waits for the player and the
// framing is that of a start in landscape, also for a battle that started upright.
TEST_F(BattleHudTest, UprightTheCardHoldsTheBattleAndTurningBackFramesItAsALandscapeStart) {
  Screen::SetSize(844, 390);
  Start();
  ASSERT_NE(Card(), nullptr);
  EXPECT_FALSE(Card()->Shown());
  const float landscapeLens = Lens();
  // The lens depends on the aspect alone, here 844/390, about 2.16. It is kept to compare with the
  // framing after the phone has been upright and turned back.
  EXPECT_FLOAT_EQ(landscapeLens, GMBase::LensSizeForAspect(844.0 / 390.0));

  Screen::SetSize(390, 844);
  game.StepFrames(2);
  EXPECT_TRUE(Card()->Shown());
  EXPECT_TRUE(pause()->Shown()) << "the pause panel opens behind the card";
  const double frozen = Now();
  game.StepSeconds(1.0);
  EXPECT_EQ(Now(), frozen) << "no game time passes upright";
  // The point is halfway across the upright 390x844 screen, and something of the UI must cover it,
  // so that a touch there does not reach the battle.
  EXPECT_TRUE(UiSystem::IsScreenPointOverUi({195.0f, 600.0f})) << "the card takes every touch";

  Screen::SetSize(844, 390);
  game.StepFrames(2);
  EXPECT_FALSE(Card()->Shown());
  EXPECT_TRUE(pause()->Shown()) << "turned back, the battle waits for Resume";
  EXPECT_FLOAT_EQ(Lens(), landscapeLens);
  pause()->Hide();
  game.StepSeconds(0.5);
  EXPECT_GT(Now(), frozen);
}

TEST_F(BattleHudTest, ABattleStartedUprightGetsTheLandscapeFramingOnceTurned) {
  Screen::SetSize(390, 844);
  Start();
  ASSERT_NE(Card(), nullptr);
  EXPECT_TRUE(Card()->Shown());
  Screen::SetSize(844, 390);
  game.StepFrames(2);
  EXPECT_FALSE(Card()->Shown());
  EXPECT_FLOAT_EQ(Lens(), GMBase::LensSizeForAspect(844.0 / 390.0));
  EXPECT_TRUE(pause()->Shown());
  pause()->Hide();
  // The pause panel and the card each stop the battle. With the panel hidden, a hold that remains
  // could only be a leftover that keeps the battle frozen for good.
  EXPECT_FALSE(Time::IsHeld()) << "the card let go of the battle's time";
}

// On phones (844x390 and 740x360 CSS pixels at density 3) every control of the HUD a thumb
// presses is at least 44 CSS pixels on its shorter side.
TEST_F(BattleHudTest, OnAPhoneEveryControlIsAtLeast44CssPixels) {
  const std::pair<int, int> phones[] = {{844, 390}, {740, 360}};
  for (const auto& [w, h] : phones) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    // The screen is set in device pixels, so 844x390 becomes 2532x1170 at density 3. The sides
    // measured below are divided by the density to get back to CSS pixels, so 44 of them are 132
    // device pixels.
    Screen::SetSize(w * 3, h * 3);
    Screen::SetDensity(3.0f);
    Start();
    // The corners are read straight after a change of screen size, so the layout is brought up to
    // date first.
    UiSystem::UpdateLayout();
    int checked = 0;
    for (Selectable* s : FindObjectsOfType<Selectable>()) {
      if (!s->gameObject()->activeInHierarchy()) continue;
      Vector3 c[4];
      s->gameObject()->GetComponent<RectTransform>()->GetWorldCorners(c);
      // Corners 0 and 2 lie diagonally opposite, so their differences are the width and the
      // height, and the smaller one is what a thumb has to hit.
      const float side = std::min(c[2].x - c[0].x, c[2].y - c[0].y) / Screen::density();
      EXPECT_GE(side, 44.0f) << s->gameObject()->name();
      ++checked;
    }
    // Without this count the test would pass with nothing checked if no active control were found.
    EXPECT_GE(checked, 3) << "pause, auto-aim and reload at least";
  }
}

namespace {
// No enemy walks behind a button: at every aspect the ground line sits above the bottom controls.
TEST_F(BattleHudTest, TheGroundLineStaysAboveTheBottomControlsAtEveryAspect) {
  struct Case {
    int w, h;
  };
  for (const Case c : {Case{1280, 720}, Case{960, 720}, Case{1680, 720}, Case{844, 390}, Case{740, 360}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Screen::SetSize(c.w, c.h);
    Start();
    game.StepFrames(3);
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    const Vector3 ground = camera->WorldToScreenPoint({0.0f, BattleRefs::HoldvaneGM->GroundTop, 0.0f});
    // The screen point counts down from the top while the corners of the controls count up from
    // the bottom, so it is turned round before the two are compared.
    const float groundFromBottom = static_cast<float>(camera->pixelHeight()) - ground.y;
    Vector3 corners[4];
    hud()->ReloadCorner->GetWorldCorners(corners);
    float top = 0.0f;
    for (const Vector3& k : corners) top = std::max(top, k.y);
    EXPECT_GE(groundFromBottom, top) << "the reload disc reaches above the ground line";
    // The upper limit keeps the first check from being met by simply lifting the field: on a
    // 720-pixel screen the ground may lie less than 86.4 pixels above the controls.
    EXPECT_LT(groundFromBottom, top + 0.12f * static_cast<float>(c.h)) << "the field is not pushed far up";
  }
}

TEST(BattleHud, TheCameraLowersOnlyAsFarAsTheControlsAsk) {
  struct Case {
    float controlsTop, framed, want;
  };
  // Ground at -1, a lens of 1.7 on a 720-pixel screen (about 211.8 pixels a unit): at the
  // stage's framing of 0.2 the ground line is about 106 pixels above the bottom.
  for (const Case c :
       {Case{90.0f, 0.2f, 0.2f}, Case{100.0f, 0.2f, 0.19f}, Case{200.0f, 0.2f, -0.2822f}, Case{0.0f, -0.5f, -0.5f}}) {
    // The ground must clear the controls by 8 pixels. For 100 that is 108 / 211.8 = 0.51 units
    // above the lower edge, so the camera goes to -1 + 1.7 - 0.51 = 0.19. For 90 the 98 pixels
    // needed are already there and 0.2 stays. The last case shows that a camera framed lower is
    // never raised.
    EXPECT_NEAR(UI::ClearGroundCameraY(-1.0f, c.controlsTop, 8.0f, 720.0f, 1.7f, c.framed), c.want, 1e-3f)
        << c.controlsTop;
  }
  // A height of 0 would make the pixels per unit 0 as well, so the stage's framing is returned
  // unchanged.
  EXPECT_FLOAT_EQ(UI::ClearGroundCameraY(-1.0f, 200.0f, 8.0f, 0.0f, 1.7f, 0.2f), 0.2f) << "no screen yet";
}

// Two hints a new player sees once per install, each for a few seconds: over the special
// rounds' toggles when they first show, beside the reload button at the first empty magazine
// while aiming by hand.
TEST_F(BattleHudTest, TheSpecialRoundsAndReloadHintsShowOncePerInstall) {
  // The reload hint is for aiming by hand, so automatic shooting is off before the battle starts.
  HoldvaneGameManager::AutoShooting = false;
  Start();
  GameObject* ammoHint = hud()->AmmoHint.Get();
  GameObject* reloadHint = hud()->ReloadHint.Get();
  ASSERT_NE(ammoHint, nullptr);
  ASSERT_NE(reloadHint, nullptr);
  EXPECT_FALSE(ammoHint->activeSelf()) << "standard rounds only";
  auto special = std::make_shared<PlayerAmmo>();
  special->ItemType = ItemType::ExplosiveAmmo;
  special->BulletsCount = 7;
  PlayerEquipment::SpecialAmmo.push_back(special);
  game.StepSeconds(1.5);
  EXPECT_TRUE(ammoHint->activeSelf());
  EXPECT_EQ(ammoHint->GetComponentInChildren<Text>()->text(), "Special rounds: tap one to load it ▼");
  game.StepSeconds(UI::kTeachSeconds);
  EXPECT_FALSE(ammoHint->activeSelf()) << "it goes after a while";

  EXPECT_FALSE(reloadHint->activeSelf());
  PlayerStats::CurrentBulletCount = 0;
  game.StepFrames(1);
  EXPECT_TRUE(reloadHint->activeSelf()) << "the first empty magazine, aiming by hand";
  // This hint appeared only a frame ago, so the wait is its full time and half a second more. The
  // other one was already up for part of the 1.5 seconds before its wait.
  game.StepSeconds(UI::kTeachSeconds + 0.5);
  EXPECT_FALSE(reloadHint->activeSelf());

  // The next stage: both were seen.
  Start();
  // Both causes are set up again, special rounds in stock and an empty magazine, so only the
  // record that the hints were seen can keep them hidden.
  PlayerEquipment::SpecialAmmo.push_back(special);
  PlayerStats::CurrentBulletCount = 0;
  game.StepSeconds(1.5);
  EXPECT_FALSE(hud()->AmmoHint->activeSelf());
  EXPECT_FALSE(hud()->ReloadHint->activeSelf());
}
}  // namespace
