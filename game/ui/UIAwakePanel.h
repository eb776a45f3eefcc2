#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Button;
class GameObject;
class RectTransform;
class Text;

// How a revival is paid for; both lead to the advertisement.
enum class Payment : int { Adds = 0, Kristalls = 1 };

// The revive offer after the first death of a run: watch a rewarded advertisement to stand up
// again, or decline (the result follows). The advertisement button shows only while one is
// loaded; until then the offer waits with a spinner. A reward revives the player and closes
// the offer; a show that fails is a decline; one closed early leaves the offer open.
class UIAwakePanel : public Component {
 public:
  Ref<Button> watchButton;
  Ref<Button> declineButton;
  Ref<GameObject> waiting;  // the spinner and its caption while no advertisement is loaded
  Ref<RectTransform> spinner;

  // The panel under the holder; inactive.
  static UIAwakePanel* Build(RectTransform* holder);

  void AwakiningPlayer(const std::string& payment);
  void GetPayment(Payment payment);
  void ShowAdds();
  void Reward();
  void Reward(int obj);
  void ErorRevard();
  void CloseBtn();

  // Whether the advertisement button is offered now.
  bool Offering() const;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Refresh();
  bool pressed_ = false;  // a show was asked for and the advertisement it used is still loaded
};
