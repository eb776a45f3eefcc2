#pragma once

#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/kinds/Perk.h"

class GameObject;
class RectTransform;
class Text;

// A centred row of the perks a run took: each kind once, its icon with "×N", in the order the
// kinds were first taken. With a hint label, a tap on an icon writes that perk's hint there.
class PerkRow : public Component {
 public:
  struct Entry {
    Perk::PerkType kind = Perk::PerkType::Damage;
    int count = 0;
    bool operator==(const Entry&) const = default;
  };
  // The perks grouped by kind, in the order each kind was first taken.
  static std::vector<Entry> Tally(const std::vector<Perk>& perks);

  // An empty row of the given size under the parent; `empty` is shown when no perk was taken.
  static PerkRow* Build(RectTransform* parent, const char* name, Vector2 anchor, Vector2 position, Vector2 size,
                        const std::string& empty);

  Ref<Text> hint;        // optional: the tapped perk's hint
  std::string idleHint;  // in the hint label until a perk is tapped
  Ref<Text> noPerks;     // shown when the run took none

  // Fills the row anew.
  void Show(const std::vector<Perk>& perks);
  // As a tap on the kind's icon does: its hint in the hint label, its cell outlined.
  void ShowHint(Perk::PerkType kind);
  // The entries shown by the last Show.
  const std::vector<Entry>& Shown() const { return shown_; }

 private:
  std::vector<Entry> shown_;
  std::vector<Ref<GameObject>> cells_;
};
