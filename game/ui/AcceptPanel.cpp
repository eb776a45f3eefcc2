/*
 * Asks for a confirmation whose yes button unlocks only after a countdown. Show opens the panel
 * and stores the action, OnEnable starts the count, Update runs it down, and ResultYeas runs the
 * action and closes.
 */
#include "game/ui/AcceptPanel.h"

#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

void AcceptPanel::Show(std::function<void()> accept, const std::string& text) {
  if (Text* label = Label.Get()) label->SetText(text);
  gameObject()->SetActive(true);
  // Yes is still locked by OnEnable at this point, so it cannot be pressed before the action is
  // stored.
  AcceptResult = std::move(accept);
}

void AcceptPanel::OnEnable() {
  // Counted from the opening: each number shows for a whole second, the first one too.
  time = kCountdown;
  timer_ = UpdaeTimer(1.0f);
  if (Button* yeas = Yeas.Get()) {
    yeasListener_ = yeas->onClick.AddListener([this] { ResultYeas(); }, this);
    yeas->SetInteractable(false);
  }
  if (Button* no = No.Get()) noListener_ = no->onClick.AddListener([this] { Hide(); }, this);
  if (Text* timer = AcceptTimer.Get()) {
    timer->SetText(std::to_string(time));
    timer->gameObject()->SetActive(true);
  }
}

void AcceptPanel::OnDisable() {
  if (Button* yeas = Yeas.Get()) yeas->onClick.RemoveListener(yeasListener_);
  if (Button* no = No.Get()) no->onClick.RemoveListener(noListener_);
  yeasListener_ = noListener_ = 0;
}

// Starting from 3, the label shows 3, 2, 1, and the third tick unlocks yes and hides the number
// instead of showing 0.
void AcceptPanel::Update() {
  if (time <= 0 || !timer_.ItsTime()) return;
  time -= 1;
  Text* timer = AcceptTimer.Get();
  if (time <= 0) {
    if (Button* yeas = Yeas.Get()) yeas->SetInteractable(true);
    if (timer != nullptr) timer->gameObject()->SetActive(false);
  } else if (timer != nullptr) {
    timer->SetText(std::to_string(time));
  }
}

void AcceptPanel::ResultYeas() {
  // The action may load another scene or destroy this dialog: take it before running it.
  std::function<void()> accept = std::move(AcceptResult);
  // A moved-from function has an unspecified state; clearing it ensures a second press cannot
  // repeat the action.
  AcceptResult = nullptr;
  // Tells after the action whether the panel still exists, since `this` may be gone by then.
  Ref<AcceptPanel> self = this;
  if (accept) accept();
  if (AcceptPanel* panel = self.Get()) panel->Hide();
}

void AcceptPanel::Hide() { gameObject()->SetActive(false); }
