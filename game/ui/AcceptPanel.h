#pragma once

#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UiEvent.h"
#include "game/foundation/UpdaeTimer.h"

class Button;
class Text;

// The confirmation dialog: a question, "yes" locked behind a five-second countdown, "no" at
// once. Its object is the dialog: active while shown.
class AcceptPanel : public Component {
 public:
  static constexpr int kCountdown = 5;

  Ref<Button> Yeas;
  Ref<Button> No;
  std::function<void()> AcceptResult;  // run once on confirmation
  Ref<Text> Label;
  Ref<Text> AcceptTimer;
  int time = kCountdown;

  // Shows the dialog with the question and the action to run on confirmation.
  void Show(std::function<void()> accept, const std::string& text);
  void ResultYeas();
  void Hide();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  // Restarted each time the dialog opens, so the count runs from the opening.
  UpdaeTimer timer_{1.0f};
  UiEvent<>::ListenerId yeasListener_ = 0;
  UiEvent<>::ListenerId noListener_ = 0;
};
