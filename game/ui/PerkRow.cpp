/*
 * Shows the perks of a run as a centred row of square cells, one for each kind, and lets a tap
 * bring up a kind's hint. Show tallies the perks into shown_, destroys the old cells and builds
 * new ones in the same order, so cells_[i] belongs to shown_[i]; ShowHint relies on that pairing.
 * An owner that wants tappable cells sets hint and idleHint before calling Show, because cells get
 * their buttons only while they are being built.
 */
#include "game/ui/PerkRow.h"

#include <algorithm>

#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiTheme.h"
#include "game/battle/PerkInfo.h"

namespace {
constexpr float kGap = 14.0f;
}  // namespace

// Taking A, B, A gives {A, 2}, {B, 1}: a repeat raises the count and leaves the order alone.
std::vector<PerkRow::Entry> PerkRow::Tally(const std::vector<Perk>& perks) {
  std::vector<Entry> out;
  for (const Perk& perk : perks) {
    auto found = std::find_if(out.begin(), out.end(), [&](const Entry& e) { return e.kind == perk.perkTipe; });
    if (found != out.end()) {
      found->count += 1;
    } else {
      out.push_back({perk.perkTipe, 1});
    }
  }
  return out;
}

PerkRow* PerkRow::Build(RectTransform* parent, const char* name, Vector2 anchor, Vector2 position, Vector2 size,
                        const std::string& empty) {
  const UiTheme& theme = UiTheme::Current();
  RectTransform* row = Ui::CreateElement(name, parent);
  row->Place(anchor, position, size);
  auto* perks = row->gameObject()->AddComponent<PerkRow>();
  Text* none = Ui::CreateText("NoPerks", row, empty, theme.bodySize, theme.textSecondary);
  none->rectTransform()->Stretch();
  none->gameObject()->SetActive(false);
  perks->noPerks = none;
  return perks;
}

void PerkRow::Show(const std::vector<Perk>& perks) {
  const UiTheme& theme = UiTheme::Current();
  for (const Ref<GameObject>& cell : cells_) {
    if (GameObject* c = cell.Get()) ::Destroy(c);
  }
  cells_.clear();
  shown_ = Tally(perks);
  if (Text* t = noPerks.Get()) t->gameObject()->SetActive(shown_.empty());
  if (Text* t = hint.Get()) {
    t->SetText(idleHint);
    t->gameObject()->SetActive(!shown_.empty());
  }
  auto* row = gameObject()->GetComponent<RectTransform>();
  // Also keeps n above zero for the division below.
  if (row == nullptr || shown_.empty()) return;
  const Vector2 area = row->sizeDelta();
  const auto n = static_cast<float>(shown_.size());
  // Square cells as tall as the row, narrower when many kinds must share its width.
  const float side = std::min(area.y, (area.x - (n - 1.0f) * kGap) / n);
  // Centre of the leftmost cell, with the row centred on 0: three cells of 100 span 328, so x runs
  // -114, 0, 114.
  float x = -(n * side + (n - 1.0f) * kGap) * 0.5f + side * 0.5f;
  for (const Entry& entry : shown_) {
    Image* cell = Ui::CreateImage("Perk", row, theme.track);
    cell->SetCornerRadius(side * 0.2f);
    cell->SetBorder(theme.borderWidth, theme.panelBorder);
    cell->rectTransform()->Place({0.5f, 0.5f}, {x, 0.0f}, {side, side});
    Perk perk;
    perk.perkTipe = entry.kind;
    std::shared_ptr<Sprite> art = PerkInfo::GetSprite(perk);
    // Without art the icon is transparent rather than a white square. The test has to precede the
    // move below, which empties art.
    Image* icon = Ui::CreateImage("Icon", cell->rectTransform(), art != nullptr ? Color::White() : Color::Clear());
    icon->SetSprite(std::move(art));
    icon->SetPreserveAspect(true);
    icon->rectTransform()->Stretch(side * 0.14f);
    if (entry.count > 1) {
      Text* count = Ui::CreateText("Count", cell->rectTransform(), "×" + std::to_string(entry.count),
                                   std::max(20.0f, side * 0.34f), theme.text, TextAnchor::LowerRight);
      count->SetBold(true);
      count->SetOutline(3.0f, Color::FromHex(0x0b0e14));
      count->rectTransform()->Stretch(side * 0.06f);
    }
    if (hint) {
      auto* button = cell->gameObject()->AddComponent<Button>();
      // Copied for the listener, since entry refers into shown_, which the next Show replaces.
      const Perk::PerkType kind = entry.kind;
      button->onClick.AddListener([this, kind] { ShowHint(kind); }, this);
    }
    cells_.emplace_back(cell->gameObject());
    x += side + kGap;
  }
}

// Every cell's border is set again, so the cell tapped before loses its outline. A kind that is
// not in the row leaves all cells plain, yet its hint is still written.
void PerkRow::ShowHint(Perk::PerkType kind) {
  const UiTheme& theme = UiTheme::Current();
  // The tapped perk's cell is outlined.
  for (std::size_t i = 0; i < cells_.size() && i < shown_.size(); ++i) {
    GameObject* cell = cells_[i].Get();
    if (Image* image = cell != nullptr ? cell->GetComponent<Image>() : nullptr) {
      image->SetBorder(theme.borderWidth * (shown_[i].kind == kind ? 2.0f : 1.0f),
                       shown_[i].kind == kind ? theme.accent : theme.panelBorder);
    }
  }
  Text* t = hint.Get();
  if (t == nullptr) return;
  Perk perk;
  perk.perkTipe = kind;
  t->SetText(PerkInfo::GetHint(perk));
}
