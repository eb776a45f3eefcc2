#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/foundation/UIEvents.h"

class GameObject;

// The battle's event panels (revive offer, result, perk choice) over a dimmed world. It
// sits on its own canvas above the HUD and stays active; the holder and the three panels
// start inactive and are shown and hidden on the bus (ShowEventPanel / HideEventPanel). A
// kind outside the three shows or hides the holder alone. (The HUD hides its own canvases
// meanwhile and starts the next stage when the perk choice closes.)
class UIEventPanel : public Component {
 public:
  Ref<GameObject> holder;  // the dim backdrop and the three panels
  // In the order of the UIEvents values 0, 1, 2.
  Ref<GameObject> AwakePanel;
  Ref<GameObject> Result;
  Ref<GameObject> LevelUP;

  // Builds the holder with its three panels on a canvas of its own above the HUD.
  static UIEventPanel* Build();

  void ShowEventPanel(UIEvents kind);
  void HideEventPanel(UIEvents kind);
  // Escape (or the phone's back) over a panel: leaves the result, as its button would; the
  // revive offer is answered only by its buttons and the perk choice has to be made. Says
  // whether it closed one.
  bool CloseTop();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  GameObject* PanelOf(UIEvents kind) const;
};
