/*
 * Runs the battle's HUD: events from the battle and its panels change the labels, bars, damage
 * numbers and NEXT button, while Update polls for pausing, hints and the boss bar. OnCreate must
 * come before OnEnable, which reads the hintWatch_ it sets, and OnDisable undoes OnEnable's
 * subscriptions. The count eventPanels_ is shared: while it is above zero, pausing is refused and
 * the hints stay hidden. PostUpdate adjusts the camera and then places the wall's bar. Leaving a
 * stage saves first, then reloads the scene from a routine on the kept host.
 */
#include "game/ui/UI.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Console.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/loc/TextFormat.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/BattleRefs.h"
#include "game/battle/Enemy.h"
#include "game/battle/EnemyHelth.h"
#include "game/battle/EnemySpawner.h"
#include "game/battle/HoldvaneGameManager.h"
#include "game/battle/Player.h"
#include "game/battle/PlayerAIM.h"
#include "game/battle/PlayerStats.h"
#include "game/foundation/DontDestroy.h"
#include "game/foundation/EventKey.h"
#include "game/foundation/GameEvents.h"
#include "game/foundation/LocalisationExt.h"
#include "game/foundation/Log.h"
#include "game/foundation/MyEventSystem.h"
#include "game/foundation/SoundManager.h"
#include "game/items/PlayerAmmo.h"
#include "game/items/PlayerEquipment.h"
#include "game/persistence/SaveSystem.h"
#include "game/ui/Pause.h"
#include "game/ui/ProgressBar.h"

namespace {
constexpr float kWallBarAbove = 0.22f;  // world units between the barricade's top and the bar
constexpr float kWallTop = 0.84f;       // the barricade's height above its foot, world units

// A world point in the canvases' space: screen pixels with y upwards.
Vector2 ToCanvas(const Camera& camera, Vector2 world) {
  const Vector3 s = camera.WorldToScreenPoint({world.x, world.y, 0.0f});
  // WorldToScreenPoint counts y from the top edge, the canvases from the bottom: on a screen 1080
  // high, 200 becomes 880.
  return {s.x, static_cast<float>(camera.pixelHeight()) - s.y};
}
}  // namespace

// Gives the size a damage number grows to: 2 for a critical hit, otherwise 1 to 1.5 by its place
// between the bounds. With bounds 10 and 30, a hit of 20 gives t = 0.5 and a scale of 1.25. Hits
// outside the bounds are clamped to the nearer end.
float UI::DamageScale(int n, bool crit, int minDamage, int maxDamage) {
  if (crit) return 2.0f;
  // Equal bounds leave no range to place the hit in: every normal hit reads the same.
  if (maxDamage == minDamage) return 1.0f;
  const float t = std::clamp(static_cast<float>(n - minDamage) / static_cast<float>(maxDamage - minDamage), 0.0f, 1.0f);
  return 1.0f + 0.5f * t;
}

// Rounds down, so a critical hit of 12.9 reads "12!".
std::string UI::DamageText(float damage, bool crit) {
  const int n = static_cast<int>(std::floor(damage));
  return std::to_string(n) + (crit ? "!" : "");
}

void UI::INLocationInit() {
  if (animator.Get() == nullptr) animator = gameObject()->GetComponent<Animator>();
}

void UI::OnCreate() {
  Transform* root = transform();
  DamageInfoPool = Pool<Text>(DamageInfo, root, 0);
  // Set without notifying, so that showing the stored choice does not pass for the player changing
  // it.
  if (Toggle* t = AutoAim.Get()) t->SetIsOnWithoutNotify(HoldvaneGameManager::AutoShooting);
  // Added here and not in OnEnable, because OnDisable does not remove it: a HUD switched off and
  // on would otherwise react twice to one press.
  if (Button* b = NEXT.Get()) b->onClick.AddListener([this] { NextLvlBtn(); }, this);
  // A new player learns to shoot first: the hint shows until the first shot.
  if (GameObject* hint = Hint.Get()) {
    hintWatch_ = !HintLearned && SaveSystem::GetMaxStage() <= 1;
    hint->SetActive(hintWatch_);
  }
}

void UI::OnEnable() {
  BattleEvents::OnEnemyTakeDamage.Add(this, [this](const HitEventArgs& ev) { OnEnemyTakeDamage(ev); });
  MyEventSystem::StartListening(EventKey::ShowEventPanel, this, &UI::OnShowEventPanel);
  MyEventSystem::StartListening(EventKey::HideEventPanel, this, &UI::OnHideEventPanel);
  MyEventSystem::StartListening(EventKey::StageComplete, this, &UI::OnStageComplete);
  MyEventSystem::StartListening(EventKey::AttackWall, this, &UI::OnAttackWall);
  if (Button* b = PauseBtn.Get()) b->onClick.AddListener([this] { OnPauseButton(); }, this);
  if (Toggle* t = AutoAim.Get()) t->onValueChanged.AddListener([this](bool on) { OnAutoAim(on); }, this);
  // A battle left for another window, or hidden, waits in the pause panel.
  auto away = [this] {
    if (Pause* p = PausePanel.Get(); p != nullptr && !p->Shown() && CanPause()) p->Open();
  };
  // Hiding the window and losing focus can both arrive for one switch away. Whichever comes second
  // finds the pause panel shown and does nothing.
  lifecycle_ = AppLifecycle::Subscribe([away](bool hidden) {
    if (hidden) away();
  });
  focus_ = AppLifecycle::SubscribeFocusLost(away);
  // Shots matter to the HUD only while the first-run hint is waiting for one, so nothing is
  // subscribed otherwise.
  if (hintWatch_) {
    if (Player* p = Player::I(); p != nullptr && p->_playerAIM.Get() != nullptr) {
      p->_playerAIM->OnShoot.Add(this, [this](const PlayerAIM::OnShootEventArgs&) { OnFired(); });
    }
  }
  // Events fired while the HUD was disabled were missed, so the labels are read afresh.
  UIDisplayed();
}

void UI::OnDisable() {
  BattleEvents::OnEnemyTakeDamage.Remove(this);
  MyEventSystem::StopListening(EventKey::ShowEventPanel, this, &UI::OnShowEventPanel);
  MyEventSystem::StopListening(EventKey::HideEventPanel, this, &UI::OnHideEventPanel);
  MyEventSystem::StopListening(EventKey::StageComplete, this, &UI::OnStageComplete);
  MyEventSystem::StopListening(EventKey::AttackWall, this, &UI::OnAttackWall);
  if (Button* b = PauseBtn.Get()) b->onClick.RemoveAllListeners();
  if (Toggle* t = AutoAim.Get()) t->onValueChanged.RemoveAllListeners();
  AppLifecycle::Unsubscribe(lifecycle_);
  AppLifecycle::UnsubscribeFocusLost(focus_);
  lifecycle_ = focus_ = 0;
  if (Player* p = Player::I(); p != nullptr && p->_playerAIM.Get() != nullptr) p->_playerAIM->OnShoot.Remove(this);
}

void UI::UIDisplayed() {
  HoldvaneGameManager* gm = BattleRefs::HoldvaneGM.Get();
  // Without a manager the gold is blanked instead of keeping an old number, and the remaining
  // labels are left alone.
  if (Text* t = goldText.Get()) t->SetText(gm != nullptr ? std::to_string(gm->GetGold()) : std::string());
  if (gm == nullptr) return;
  if (Text* t = enemyAmount.Get()) t->SetText(std::to_string(std::max(0, EnemySpawner::DisplayedEnemyCount)));
  // The stage being played: once it is complete the manager already counts the next one,
  // which starts only with NEXT.
  CurrentStage = gm->StageCompleted() ? gm->CurrentStage - 1 : gm->CurrentStage;
  RefreshWallLabel();
  if (Text* t = stringEvent.Get()) {
    t->SetText(TextFormat::Format(LocalisationExt::GetLocalizedString("StageLabel", "UI"), {CurrentStage}));
  }
  EnemySpawner* spawner = gm->enemySpawner.Get();
  // UIDisplayed runs again when the stage completes and whenever the HUD is enabled. The flag
  // keeps the banner to one showing for this object.
  if (!bannerShown_ && spawner != nullptr && spawner->bossStage) {
    bannerShown_ = true;
    StartRoutine(ShowBossBanner());
  }
}

void UI::RefreshWallLabel() {
  HoldvaneGameManager* gm = BattleRefs::HoldvaneGM.Get();
  ::Wall* wall = gm != nullptr ? gm->GetWall() : nullptr;
  if (Text* t = BarriHPAmount.Get(); t != nullptr && wall != nullptr) t->SetText(std::to_string(wall->GetHp()));
}

void UI::SetWallBar(float fraction) {
  if (ProgressBar* bar = Bar.Get()) bar->value = fraction;
  RefreshWallLabel();
}

// The damage passed in is ignored. The bar takes the wall's own percentage, so the wall must have
// lost the health before the event is fired, and a missed event is made good by the next one.
void UI::OnAttackWall(int /*damage*/) {
  HoldvaneGameManager* gm = BattleRefs::HoldvaneGM.Get();
  ::Wall* wall = gm != nullptr ? gm->GetWall() : nullptr;
  if (wall == nullptr) return;
  const float fraction = wall->GetPercentHP();
  Log::Info(std::to_string(fraction));
  SetWallBar(fraction);
}

void UI::DefBarSetHP(float fraction) { StartRoutine(BarReset(fraction)); }

// Refills the bar in two steps: it jumps to 0.9, then a tenth of a second later to the real
// fraction. During the first step the decline glow borrows the fill colour, so a drop to 0.9 does
// not look like damage.
Routine UI::BarReset(float fraction) {
  ProgressBar* bar = Bar.Get();
  if (bar == nullptr) co_return;
  const Color decline = bar->colorGlowDecline;
  bar->colorGlowDecline = bar->colorGlowFill;
  SetWallBar(0.9f);
  co_await WaitSeconds(0.1);
  // Fetched again because the bar may have been destroyed during the wait. The old colour returns
  // before the final value is set.
  if (ProgressBar* live = Bar.Get()) live->colorGlowDecline = decline;
  SetWallBar(fraction);
}

void UI::OnEnemyTakeDamage(const HitEventArgs& ev) {
  if (!ev.isNeedShowInfo) return;
  Camera* camera = Camera::main();
  Text* label = DamageInfoPool.GetFromPool();
  if (label == nullptr || camera == nullptr) {
    // The label has already been taken from the pool, so it must go back when there is no camera
    // to place it with.
    if (label != nullptr) DamageInfoPool.Return(label);
    return;
  }
  const int n = static_cast<int>(std::floor(ev.Damage));
  Transform* t = label->transform();
  const Vector2 at = ToCanvas(*camera, ev.Pos);
  t->SetPosition({at.x, at.y, 0.0f});
  const float r = Random::Range(-0.5f, 0.5f);
  Vector2 d{ev.Pos.x + r, ev.Pos.y + 1.0f};
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  // A vector of almost no length cannot be normalised; the zero direction then leaves the label at
  // the height of the hit.
  d = length > 0.00001f ? Vector2{d.x / length, d.y / length} : Vector2{0.0f, 0.0f};
  const float rise = ev.IsCrit ? 2.0f : 1.5f;
  // Only the height of the target point is kept, since the tween moves y alone.
  const float h = ToCanvas(*camera, {ev.Pos.x + rise * d.x, ev.Pos.y + rise * d.y}).y;
  label->SetColor(ev.IsCrit ? Color(1.0f, 0.0f, 0.0f, 1.0f) : Color(1.0f, 1.0f, 1.0f, 1.0f));
  t->SetLocalScale({1.0f, 1.0f, 1.0f});
  const float scale = DamageScale(n, ev.IsCrit, PlayerStats::MinDamage, PlayerStats::MaxDamage);
  Tweens::Scale(t, scale, 0.2f).SetEase(Ease::Linear);
  const bool crit = ev.IsCrit;
  const Ref<Text> ref(label);
  // Growth and climb both last 0.2 seconds, and the fade is chained to the climb. The label is
  // held through a Ref because it may be destroyed before the tween ends.
  Tweens::MoveY(t, h, 0.2f).SetEase(Ease::InSine).OnComplete([this, ref, crit] { Fade(ref.Get(), crit); });
  label->SetText(DamageText(ev.Damage, ev.IsCrit));
}

void UI::Fade(Text* label, bool crit) {
  if (label == nullptr) return;
  const float seconds = crit ? 1.2f : 0.6f;
  const Color c = label->color();
  Tweens::ColorTo(label, c.WithAlpha(0.0f), seconds);
  const Ref<Text> ref(label);
  Tweens::Scale(label->transform(), 0.0f, seconds).OnComplete([this, ref] {
    Text* done = ref.Get();
    if (done == nullptr) return;
    // Colour and scale are restored before the return, so a reused label does not start out
    // transparent and at size zero.
    done->SetColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
    done->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    DamageInfoPool.Return(done);
  });
}

void UI::OnAutoAim(bool on) { HoldvaneGameManager::AutoShooting = on; }

void UI::DestroyAllEnemies() {
  MyEventSystem::TriggerEvent(EventKey::DestroyAllEnemies);
  SoundManager::PlaySound(Sound::Exsplosion, 1.0f, true);
}

void UI::LoadScene(const std::string& name) { SceneManager::LoadScene(name); }

void UI::NextLvlBtn() {
  // A second press, or a press after the automatic advance, would reload "LoadNext" itself.
  if (ChangingStage()) return;
  // Checked before anything is saved or hidden, so without a host the NEXT button stays as it was.
  DontDestroy* host = DontDestroy::I();
  if (host == nullptr) {
    Console::Warning("No DontDestroy object to reload the battle on; the stage does not change");
    return;
  }
  // The manager belongs to the battle about to be unloaded, so its progress has to be written
  // first.
  if (HoldvaneGameManager* gm = BattleRefs::HoldvaneGM.Get()) gm->SaveBeforeReload();
  Next(false);
  // Taken before LoadNext makes its temporary scene the active one. The same scene is loaded
  // again, for the next stage.
  NextSc = SceneManager::ActiveSceneName();
  // Started on the kept host because a routine on this object would end with the scene it unloads.
  host->StartRoutine(LoadNext());
}

// Reloads the battle by way of an empty scene. That scene becomes active so the old one can be
// unloaded completely, and the wait for the unload keeps two battles from existing side by side.
Routine UI::LoadNext() {
  if (NextSc.empty()) NextSc = SceneManager::ActiveSceneName();
  const std::string nextScene = NextSc;
  const Scene previous = SceneManager::GetActiveScene();
  SceneManager::SetActiveScene(SceneManager::CreateScene("LoadNext"));
  AsyncOperation operation = SceneManager::UnloadSceneAsync(previous);
  while (!operation.isDone()) co_await NextFrame();
  SceneManager::LoadScene(nextScene);
  NextSc.clear();
}

// The common condition for opening the pause panel, asked by the button, Escape, the turn to
// portrait and the loss of focus. It needs a running battle, no event panel and a living player.
bool UI::CanPause() const {
  const HoldvaneGameManager* gm = BattleRefs::HoldvaneGM.Get();
  if (gm == nullptr || gm->GameOver || gm->RunEnded() || ChangingStage() || eventPanels_ > 0) return false;
  const Player* player = Player::I();
  return player != nullptr && player->isAlive;
}

void UI::OnPauseButton() {
  Pause* p = PausePanel.Get();
  if (p == nullptr) return;
  // Once the player is dead the run is ending: leaving it again would end it twice.
  if (!p->Shown() && !CanPause()) return;
  p->Show();
}

void UI::Update() {
  // Turned upright the battle pauses as the pause button would, with no advertisement: the
  // player turns back to the pause panel and resumes when ready.
  const bool upright = Screen::portrait();
  // Only the change to upright opens the panel, so a player who resumes while still upright is not
  // paused again on the next frame. A turn made while pausing is refused is not retried later.
  if (upright && !upright_) {
    Pause* p = PausePanel.Get();
    if (p != nullptr && !p->Shown() && CanPause()) p->Open();
  }
  upright_ = upright;
  // Escape deals with the topmost thing first: it closes the pause panel, else the event panel,
  // else it pauses. While an event panel is open it never falls through to pausing, even if no
  // CloseTopPanel is installed.
  if (Input::GetKeyDown(KeyCode::Escape)) {
    Pause* p = PausePanel.Get();
    if (p != nullptr && p->Shown()) {
      p->Hide();
    } else if (eventPanels_ > 0) {
      if (CloseTopPanel) CloseTopPanel();
    } else if (p != nullptr && CanPause()) {
      p->Open();
    }
  }
  RefreshHint();
  RefreshBossBar();
  RefreshTeachingHints();
  // Below a third the wall's bar pulses red (on real time: it goes on while paused).
  if (Image* fill = WallBarFill.Get()) {
    const ProgressBar* bar = Bar.Get();
    const bool low = bar != nullptr && bar->value < 1.0f / 3.0f;
    if (low) {
      // The sine is shifted into 0 to 1 to serve as a blend factor. At 7 radians a second one
      // pulse takes about 0.9 seconds.
      const float wave = 0.5f + 0.5f * std::sin(Time::realtimeSinceStartup * 7.0f);
      fill->SetColor(Color::Lerp(kWallLow, Color(1.0f, 0.8f, 0.8f, 1.0f), wave));
    } else {
      fill->SetColor(kWallFill);
    }
  }
}

// Share of health left for the boss bar: 50 of 200 gives 0.25. A full health of zero or less gives
// 0 instead of dividing by it.
float UI::BossFraction(int hp, int fullHP) {
  if (fullHP <= 0) return 0.0f;
  return std::clamp(static_cast<float>(hp) / static_cast<float>(fullHP), 0.0f, 1.0f);
}

// Follows one boss at a time: it searches the wave until one is found, tracks its health, and
// after its fall leaves the empty bar up for 1.2 seconds of real time. A negative bossGoneAt_
// means no fall is being timed.
void UI::RefreshBossBar() {
  ProgressBar* bar = BossBar.Get();
  if (bar == nullptr) return;
  GameObject* card = bar->gameObject();
  if (bossGoneAt_ < 0.0f && !bossHealth_.IsAlive()) {
    // A boss in the wave: the bar fills for it. (Its Enemy goes when it falls; its health
    // stays with the corpse.)
    bossHealth_ = nullptr;
    if (HoldvaneGameManager* gm = BattleRefs::HoldvaneGM.Get()) {
      for (const Ref<Enemy>& e : gm->Enemies) {
        Enemy* enemy = e.Get();
        EnemyHelth* h = enemy != nullptr ? enemy->helth.Get() : nullptr;
        // A fallen boss whose corpse is still in the list is passed over, so it cannot be picked
        // up again.
        if (enemy != nullptr && enemy->Boss && h != nullptr && !h->isDeath && enemy->HP > 0) {
          bossHealth_ = h;
          // The HP read on finding the boss becomes the full length of the bar: with 800 here, 600
          // left fills it to 0.75.
          bossFullHP_ = enemy->HP;
          bar->value = 1.0f;
          break;
        }
      }
    }
  }
  const EnemyHelth* h = bossHealth_.Get();
  // Once a fall is being timed, tracking continues even if the corpse is removed before the 1.2
  // seconds are over.
  const bool tracking = h != nullptr || bossGoneAt_ >= 0.0f;
  const bool fallen = h == nullptr || h->isDeath;
  if (tracking) bar->value = fallen ? 0.0f : BossFraction(h->hp, bossFullHP_);
  // Stamped once, on the first frame the boss is seen dead; stamping it again would keep pushing
  // the end away.
  if (tracking && fallen && bossGoneAt_ < 0.0f) bossGoneAt_ = Time::realtimeSinceStartup;
  if (bossGoneAt_ >= 0.0f && Time::realtimeSinceStartup - bossGoneAt_ > 1.2f) {
    // Clearing both fields reopens the search, so a further boss in the same wave gets the bar as
    // well.
    bossHealth_ = nullptr;
    bossGoneAt_ = -1.0f;
  }
  // The bar takes the banner's place once the banner has gone.
  const Text* banner = BossBanner.Get();
  const bool bannerUp = banner != nullptr && banner->gameObject()->activeSelf();
  const bool show = (bossHealth_.IsAlive() || bossGoneAt_ >= 0.0f) && !bannerUp;
  if (card->activeSelf() != show) card->SetActive(show);
}

// Returns the camera height that keeps the ground line above the bottom controls. On a screen 1000
// pixels high with orthographic size 5, a unit is 100 pixels; controls up to 180 plus a margin of
// 20 need 2 units, so ground at 0 wants the camera at 3. The lower of this and framedY wins: the
// camera may sink, which raises the ground on screen, but not rise above its framing.
float UI::ClearGroundCameraY(float groundTop, float controlsTop, float margin, float screenHeight,
                             float orthographicSize, float framedY) {
  // Written as negated comparisons so that NaN is turned away along with zero and negative sizes.
  if (!(screenHeight > 0.0f) || !(orthographicSize > 0.0f)) return framedY;
  const float pixelsPerUnit = screenHeight / (2.0f * orthographicSize);
  // The ground line sits (controlsTop + margin) pixels above the bottom edge.
  const float wanted = groundTop + orthographicSize - (controlsTop + margin) / pixelsPerUnit;
  return std::min(framedY, wanted);
}

void UI::KeepGroundClearOfControls() {
  HoldvaneGameManager* gm = BattleRefs::HoldvaneGM.Get();
  CameraRig* rig = gm != nullptr ? gm->virtualCamera.Get() : nullptr;
  Camera* camera = Camera::main();
  if (rig == nullptr || camera == nullptr) return;
  Transform* t = rig->transform();
  // The height is remembered before the first correction. Measuring from the corrected height
  // instead would keep the camera low after the controls had shrunk or gone.
  if (!framed_) {
    framedY_ = t->position().y;
    framed_ = true;
  }
  // The highest top edge of the bottom controls, in pixels from the bottom.
  float top = 0.0f;
  auto raise = [&top](const RectTransform* rt) {
    // Controls that are hidden take no room, so they do not push the camera down.
    if (rt == nullptr || !rt->gameObject()->activeInHierarchy()) return;
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    for (const Vector3& c : corners) top = std::max(top, c.y);
  };
  raise(ReloadCorner.Get());
  if (Toggle* toggle = AutoAim.Get()) raise(toggle->GetComponent<RectTransform>());
  const float y = ClearGroundCameraY(gm->GroundTop, top, kGroundAboveControls,
                                     static_cast<float>(camera->pixelHeight()), rig->lens.orthographicSize, framedY_);
  const Vector3 at = t->position();
  // Tiny differences are ignored, so rounding does not move the rig every frame. Its x and z are
  // left as they are.
  if (std::fabs(at.y - y) > 1e-4f) t->SetPosition({at.x, y, at.z});
}

void UI::PostUpdate() {
  // The rig is moved before the bar is placed, because the bar's position is projected through the
  // camera.
  KeepGroundClearOfControls();
  // The wall's bar rides above the barricade at every aspect and lens size.
  RectTransform* root = WallBarRoot.Get();
  Camera* camera = Camera::main();
  HoldvaneGameManager* gm = BattleRefs::HoldvaneGM.Get();
  ::Wall* wall = gm != nullptr ? gm->GetWall() : nullptr;
  if (root == nullptr || camera == nullptr || wall == nullptr) return;
  const Vector3 foot = wall->transform()->position();
  const Vector2 at = ToCanvas(*camera, {foot.x, foot.y + kWallTop + kWallBarAbove});
  // Whole pixels keep the bar's edges sharp.
  root->transform()->SetPosition({std::round(at.x), std::round(at.y), 0.0f});
}

// The banner pops up from 0.4 to full size, stays until 2 seconds after it appeared and fades for
// half a second. Its object is then switched off, which is what RefreshBossBar waits for before
// showing the bar.
Routine UI::ShowBossBanner() {
  Text* banner = BossBanner.Get();
  if (banner == nullptr) co_return;
  banner->SetText(LocalisationExt::GetLocalizedString("BossStage", "UI"));
  GameObject* o = banner->gameObject();
  o->SetActive(true);
  banner->SetAlpha(1.0f);
  o->transform()->SetLocalScale({0.4f, 0.4f, 1.0f});
  Tweens::Scale(o->transform(), 1.0f, 0.35f).SetEase(Ease::OutBack);
  co_await WaitSeconds(2.0);
  if (Text* live = BossBanner.Get()) {
    const Ref<GameObject> ref(live->gameObject());
    Tweens::Fade(live, 0.0f, 0.5f).OnComplete([ref] {
      if (GameObject* done = ref.Get()) done->SetActive(false);
    });
  }
}

// The listener stays attached until OnDisable, so later shots arrive here too and leave at the
// first check. Clearing hintWatch_ also stops RefreshHint from bringing the hint back.
void UI::OnFired() {
  if (!hintWatch_) return;
  hintWatch_ = false;
  HintLearned = true;
  if (GameObject* hint = Hint.Get()) {
    hint->SetActive(false);
  }
}

void UI::ShowEventPanel(UIEvents kind) { OnShowEventPanel(kind); }
void UI::HideEventPanel(UIEvents kind) { OnHideEventPanel(kind); }

void UI::OnStageComplete() {
  Next(true);
  UIDisplayed();
}

void UI::OnShowEventPanel(UIEvents panel) {
  // A count and not a flag, since one panel can open over another: after two shows and one hide,
  // pausing is still refused. It is raised before SetPanelsShown, whose RefreshHint reads it.
  eventPanels_ += 1;
  if (Pause* p = PausePanel.Get(); p != nullptr && p->Shown()) p->Hide();
  SetPanelsShown(false);
  if (Animator* a = animator.Get()) a->SetTrigger("Show");
  if (panel == UIEvents::Result) Next(false);
}

void UI::OnHideEventPanel(UIEvents panel) {
  // Stops at zero, so a hide without a matching show cannot cancel out the next panel.
  eventPanels_ = std::max(0, eventPanels_ - 1);
  SetPanelsShown(true);
  if (Animator* a = animator.Get()) a->SetTrigger("Hide");
  // Closing the level-up panel moves on to the next stage just as pressing NEXT does.
  if (panel == UIEvents::LevelUp) NextLvlBtn();
}

void UI::SetPanelsShown(bool shown) {
  // Only the canvases are disabled; their objects stay active and go on updating.
  if (Canvas* c = MainPanel.Get()) c->SetEnabled(shown);
  if (Canvas* c = TopPanel.Get()) c->SetEnabled(shown);
  RefreshHint();
}

void UI::RefreshHint() {
  // The first-run hint goes with the HUD while a panel or the pause card is up: it would
  // show through the card or stick out beside it.
  GameObject* hint = Hint.Get();
  if (hint == nullptr) return;
  const Pause* pause = PausePanel.Get();
  const bool shown = hintWatch_ && eventPanels_ == 0 && (pause == nullptr || !pause->Shown());
  if (hint->activeSelf() != shown) hint->SetActive(shown);
}

// Shows two hints, each once per player. Each timer has three states: negative while the hint has
// not come up, a deadline in real time while it runs, and zero when it is over. A pause or a panel
// hides a running hint without stopping its clock.
void UI::RefreshTeachingHints() {
  const float now = Time::realtimeSinceStartup;
  const Pause* pause = PausePanel.Get();
  const bool calm = eventPanels_ == 0 && (pause == nullptr || !pause->Shown());
  // Special rounds: once their toggles show; gone when one is loaded or after a while.
  if (GameObject* hint = AmmoHint.Get()) {
    const GameObject* row = AmmoRow.Get();
    const bool rowUp = row != nullptr && row->activeInHierarchy();
    // One teaching hint at a time: this one waits while the reload hint shows.
    const bool other = reloadHintUntil_ > 0.0f;
    if (ammoHintUntil_ < 0.0f && rowUp && calm && !other && !Prefs::HasKey(kAmmoHintKey)) {
      ammoHintUntil_ = now + kTeachSeconds;
      // Marked as taught the moment it comes up, not when it ends, so leaving midway does not
      // bring it back.
      Prefs::SetInt(kAmmoHintKey, 1);
    }
    const auto& ammo = PlayerEquipment::CurrentAmmo;
    const bool loaded = ammo && ammo->ItemType != ItemType::StandartAmmo;
    // Zero is final: only a negative timer can start the hint, so it does not return when the row
    // shows again.
    if (ammoHintUntil_ >= 0.0f && (now > ammoHintUntil_ || loaded || !rowUp)) ammoHintUntil_ = 0.0f;
    const bool show = (ammoHintUntil_ > 0.0f && calm);
    if (hint->activeSelf() != show) hint->SetActive(show);
  }
  // The first empty magazine while aiming by hand: the reload button reloads at any time.
  if (GameObject* hint = ReloadHint.Get()) {
    const bool empty = PlayerStats::CurrentBulletCount <= 0 && !HoldvaneGameManager::AutoShooting;
    // The ammunition hint is handled first, so it wins if both fall due in the same frame and this
    // one waits for it to end.
    const bool other = ammoHintUntil_ > 0.0f;
    if (reloadHintUntil_ < 0.0f && empty && calm && !other && !Prefs::HasKey(kReloadHintKey)) {
      reloadHintUntil_ = now + kTeachSeconds;
      Prefs::SetInt(kReloadHintKey, 1);
    }
    // Reloading does not end this hint early; only the deadline does.
    if (reloadHintUntil_ > 0.0f && now > reloadHintUntil_) reloadHintUntil_ = 0.0f;
    const bool show = (reloadHintUntil_ > 0.0f && calm);
    if (hint->activeSelf() != show) hint->SetActive(show);
  }
}

// Switches the whole button object, so a hidden NEXT cannot be pressed. In this class only
// OnStageComplete shows it; leaving the stage and the result panel hide it.
void UI::Next(bool shown) {
  if (Button* b = NEXT.Get()) b->gameObject()->SetActive(shown);
}
