#include "game/ui/Pause.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/HoldvaneGameManager.h"
#include "game/battle/Player.h"
#include "game/battle/Wall.h"
#include "game/foundation/Log.h"
#include "game/foundation/Refs.h"

bool Pause::Shown() const { return gameObject()->activeSelf(); }

void Pause::OnCreate() {
  if (Button* b = LeaveBtn.Get()) b->onClick.AddListener([this] { Leave(); }, this);
  if (Button* b = ResumeBtn.Get()) b->onClick.AddListener([this] { Hide(); }, this);
}

void Pause::Show() {
  Log::Info(std::string("Pause Show ") + (Shown() ? "True" : "False"));
  if (Shown()) {
    Hide();
    return;
  }
  Open();
  if (Random::Value() < 0.5f) {
    if (HoldvaneGameManager* gm = Refs::HoldvaneGM.Get()) gm->ShowADD();
  }
}

void Pause::Open() { gameObject()->SetActive(true); }

void Pause::Hide() { gameObject()->SetActive(false); }

void Pause::Leave() {
  if (HoldvaneGameManager* gm = Refs::HoldvaneGM.Get()) {
    if (::Wall* wall = gm->GetWall()) wall->FallingWalls();
  }
  Player::Kill(false);
  Hide();
}

void Pause::OnEnable() {
  // The hold keeps the battle still even when something that closes behind the panel (an
  // advertisement that was up when it opened) puts the time scale back.
  Time::Hold(this);
  Time::timeScale = 0.0f;
  if (RectTransform* card = Card.Get()) {
    // Real time: the game's clock stands still behind the panel.
    card->transform()->SetLocalScale({0.85f, 0.85f, 1.0f});
    Tweens::Scale(card->transform(), 1.0f, 0.2f).SetEase(Ease::OutBack).SetUpdate(true);
  }
}

void Pause::OnDisable() {
  Time::Release(this);
  Time::timeScale = 1.0f;
}
