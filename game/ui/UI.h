#pragma once

#include <functional>
#include <string>

#include "engine/math/Color.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "game/battle/BattleHud.h"
#include "game/battle/HitEventArgs.h"
#include "game/foundation/Pool.h"
#include "game/foundation/UIEvents.h"

class Animator;
class Button;
class Canvas;
class Enemy;
class EnemyHelth;
class GameObject;
class Image;
class Pause;
class ProgressBar;
class RectTransform;
class Text;
class Toggle;

// The battle's heads-up display: the run's gold, the enemies left, the wall's hit points as a
// number and a bar (pulsing red below a third), the stage label, the pause button, the
// auto-aim toggle, NEXT once a stage is complete, floating damage numbers, a banner when a
// boss stage starts and the first-run hint. It starts the next stage by reloading the battle
// scene through "LoadNext". The event panels of the battle (revive offer, result, perk choice)
// open and close on the bus in their holder (UIEventPanel); the HUD hides its canvases
// meanwhile and starts the next stage when the perk choice closes.
class UI : public BattleHud {
 public:
  Ref<Animator> animator;  // optional; its triggers "Show" and "Hide" follow the event panels
  Ref<ProgressBar> Bar;    // the wall's hit points as a fraction 0..1
  Ref<Text> BarriHPAmount;
  Ref<Text> enemyAmount;
  Ref<Button> NEXT;
  Ref<Text> goldText;
  Ref<Pause> PausePanel;
  Ref<Button> PauseBtn;
  Ref<Canvas> MainPanel;  // the bottom controls; hidden while an event panel is shown
  Ref<Canvas> TopPanel;   // the top bar; likewise
  Ref<Toggle> AutoAim;
  Pool<Text> DamageInfoPool;
  PoolPrefab<Text> DamageInfo;  // the damage-number label the pool copies
  int MaxStageValue = 60;
  int CurrentStage = 0;
  Ref<Text> stringEvent;           // the localised stage label; may be absent
  Ref<GameObject> uIEventPanel;    // the holder of the three event panels
  Ref<RectTransform> WallBarRoot;  // follows the top of the barricade on screen
  Ref<Image> WallBarFill;          // the bar's front fill, which pulses when the wall is low
  Ref<Text> BossBanner;
  Ref<ProgressBar> BossBar;         // the live boss's hit points, under the banner
  Ref<RectTransform> ReloadCorner;  // the reload disc with the ammunition toggles, bottom right
  Ref<GameObject> Hint;             // the first-run hint; goes once the player has fired
  // Shown once per install, each for a few seconds: the first time special rounds are
  // carried, a hint over their toggles; the first empty magazine while aiming by hand, one
  // beside the reload button.
  Ref<GameObject> AmmoHint;
  Ref<GameObject> ReloadHint;
  Ref<GameObject> AmmoRow;  // the special rounds' toggles
  static constexpr const char* kAmmoHintKey = "HintSpecialAmmo";
  static constexpr const char* kReloadHintKey = "HintReload";
  static constexpr float kTeachSeconds = 6.0f;

  // Escape (or the phone's back) while an event panel is shown: the holder closes its top
  // panel where that means something (declining the revive, leaving the result) and says
  // whether it did. Unset, Escape does nothing over an event panel.
  std::function<bool()> CloseTopPanel;

  // The scene being reloaded by the running stage change; empty when none runs.
  static inline std::string NextSc;
  // The player has fired in this process: the first-run hint does not come back on the next
  // stage of the same first run (the best stage is written only when the run ends).
  static inline bool HintLearned = false;

  void INLocationInit() override;
  void UIDisplayed() override;
  void DefBarSetHP(float fraction) override;
  void NextLvlBtn() override;
  void OnEnemyTakeDamage(const HitEventArgs& ev);
  void OnAutoAim(bool on);
  // For buttons of the scene: every enemy dies with a boom; a scene replaces the battle.
  void DestroyAllEnemies();
  void LoadScene(const std::string& name);
  void ShowEventPanel(UIEvents kind);
  void HideEventPanel(UIEvents kind);
  // Whether the pause panel may open now: a battle is on, the player lives, no event panel is
  // shown and no stage change runs.
  bool CanPause() const;
  // The pause button: nothing once the player is dead.
  void OnPauseButton();

  // The scale of a normal hit's number of n between the weapon's minimum and maximum damage:
  // 1 at the minimum, 1.5 at or above the maximum, 1 when they are equal; 2 for a critical hit.
  static float DamageScale(int n, bool crit, int minDamage, int maxDamage);
  // "12", or "40!" for a critical hit.
  static std::string DamageText(float damage, bool crit);
  // Whether a stage change runs (NEXT and further requests are ignored meanwhile).
  static bool ChangingStage() { return !NextSc.empty(); }
  // The reload for the next stage; runs on the persistent DontDestroy object.
  static Routine LoadNext();

  static constexpr Color kWallFill = Color(0.482f, 0.847f, 0.561f, 1.0f);  // #7bd88f
  static constexpr Color kTeachBorder = Color(0.18f, 0.77f, 0.71f, 1.0f);  // the switch's teal
  static constexpr Color kWallLow = Color(1.0f, 0.42f, 0.42f, 1.0f);       // #ff6b6b
  static constexpr float kGroundAboveControls = 8.0f;  // pixels between the ground line and the controls
  static constexpr Color kBossFill = Color(0.902f, 0.224f, 0.275f, 1.0f);  // #e63946

  // The camera height that puts the ground line `margin` pixels above the bottom controls,
  // whose highest top edge is `controlsTop` pixels from the screen's bottom, for a screen
  // `screenHeight` pixels high showing `orthographicSize` world units above and below its
  // centre; never above `framedY`, the stage's own framing.
  static float ClearGroundCameraY(float groundTop, float controlsTop, float margin, float screenHeight,
                                  float orthographicSize, float framedY);
  // The boss bar's fill for hit points left of the boss's full ones: 0..1.
  static float BossFraction(int hp, int fullHP);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void PostUpdate() override;

 private:
  void OnStageComplete();
  // After the wall took the hit (it listens first).
  void OnAttackWall(int damage);
  void OnShowEventPanel(UIEvents panel);
  void OnHideEventPanel(UIEvents panel);
  void SetWallBar(float fraction);
  void RefreshWallLabel();
  Routine BarReset(float fraction);
  Routine ShowBossBanner();
  void Fade(Text* label, bool crit);
  void OnFired();
  // The two HUD canvases (with the pause button and the auto-aim toggle).
  void SetPanelsShown(bool shown);
  void RefreshHint();
  // The two one-time hints: when each comes, how long it stays.
  void RefreshTeachingHints();
  // Shows the boss bar while a boss of the wave lives, with its hit points; once it falls the
  // bar runs out and goes.
  void RefreshBossBar();
  // Lowers the camera from the stage's framing as far as it takes for no enemy to walk
  // behind the bottom controls, at every aspect and interface size.
  void KeepGroundClearOfControls();
  void Next(bool shown);

  int lifecycle_ = 0;
  int focus_ = 0;
  int eventPanels_ = 0;   // event panels shown
  bool upright_ = false;  // the screen stood upright last frame
  bool bannerShown_ = false;
  bool hintWatch_ = false;
  float ammoHintUntil_ = -1.0f;  // real time the shown hint goes; -1 while none is shown
  float reloadHintUntil_ = -1.0f;
  Ref<EnemyHelth> bossHealth_;  // the boss the bar shows
  int bossFullHP_ = 0;
  float bossGoneAt_ = -1.0f;
  float framedY_ = 0.0f;  // the rig's height as the stage framed it
  bool framed_ = false;   // real time the shown boss fell; the bar goes a moment later
};
