/*
 * Runs the main menu: ties its buttons to scene loads, page slides, the settings and the resume
 * prompt, and fills in the coins, the best stage and the next weapon goal. OnCreate only attaches
 * the handlers; INMenuInit then finds the animator that ScrollTo drives and reads the saved best
 * stage on which the goal line rests. UIDisplayMenu stands apart and refreshes just the coins. A
 * missing label or button is skipped quietly, while a missing animator is logged when a page is
 * asked for.
 */
#include "game/ui/UIMenu.h"

#include "engine/anim/Animator.h"
#include "engine/core/Console.h"
#include "engine/loc/LocalizedLabel.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTheme.h"
#include "game/foundation/LocalisationExt.h"
#include "game/items/DropUnlocks.h"
#include "game/items/EnumExtentions.h"
#include "game/items/Inventory.h"
#include "game/persistence/SaveSystem.h"
#include "game/ui/SettingsUI.h"

namespace {
// The first button named so below the object, depth first.
Button* ChildButton(GameObject* object, const char* name) {
  if (object == nullptr) return nullptr;
  Transform* t = object->transform();
  for (int i = 0; i < t->childCount(); ++i) {
    GameObject* child = t->GetChild(i)->gameObject();
    // A match without a Button does not end the search: it goes on below that child and then among
    // its later siblings. Each child's whole subtree is finished before the next child, which
    // decides between two buttons of the same name.
    if (child->name() == name) {
      if (Button* b = child->GetComponent<Button>()) return b;
    }
    if (Button* b = ChildButton(child, name)) return b;
  }
  return nullptr;
}
}  // namespace

void UIMenu::OnCreate() {
  if (Button* b = Start.Get()) b->onClick.AddListener([this] { LoadScene("Holdvane"); }, this);
  if (Button* b = InventoryPanelBtn.Get()) b->onClick.AddListener([this] { ScrollTo("Inventory"); }, this);
  if (Button* b = MapBtn.Get()) b->onClick.AddListener([this] { ScrollTo("Map"); }, this);
  if (Button* b = SettingsBtn.Get()) {
    b->onClick.AddListener(
        [this] {
          if (SettingsUI* settings = SettimgsUI.Get()) settings->Show();
        },
        this);
  }
  if (Button* b = ChildButton(resume.Get(), "Accept")) {
    b->onClick.AddListener(
        [this] {
          if (GameObject* prompt = resume.Get()) prompt->SetActive(false);
          LoadScene("Holdvane");
        },
        this);
  }
  if (Button* b = ChildButton(resume.Get(), "Cencel")) {
    b->onClick.AddListener(
        [this] {
          // Deleting the temporary save is what abandons the run; the "Accept" handler leaves the
          // key in place.
          Prefs::DeleteKey(SaveSystem::TempSaveKey);
          if (GameObject* prompt = resume.Get()) prompt->SetActive(false);
        },
        this);
  }
}

void UIMenu::INMenuInit() {
  animator = gameObject()->GetComponent<Animator>();
  // Has to be read before the next two calls, because both the best-stage label and the goal line
  // show what follows from MaxStageValue.
  MaxStageValue = SaveSystem::GetMaxStage();
  if (LocalizedLabel* label = bestStageLabel.Get()) label->RefreshString();
  ShowNextGoal();
}

std::string UIMenu::NextGoalText(int best) {
  const ItemType next = DropUnlocks::NextWeapon(best);
  if (next == ItemType::None) return LocalisationExt::GetLocalizedString("MenuNextGoalAll", "UI");
  std::string text = LocalisationExt::GetLocalizedString("MenuNextGoal", "UI");
  const auto put = [&text](const std::string& mark, const std::string& value) {
    // Replaces the first occurrence only and leaves a text without the mark as it is, so a
    // translation may put the marks in either order or drop one. With a stage of 12, "{1}" becomes
    // "12".
    if (auto at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), value);
  };
  put("{0}", LocalisationExt::GetLoclisedStringName(next));
  put("{1}", std::to_string(DropUnlocks::StageFor(next)));
  return text;
}

void UIMenu::ShowNextGoal() {
  if (Text* t = nextGoal.Get()) t->SetText(NextGoalText(MaxStageValue));
  if (Image* icon = nextGoalIcon.Get()) {
    const ItemType next = DropUnlocks::NextWeapon(MaxStageValue);
    std::shared_ptr<Sprite> art = next != ItemType::None ? EnumExtentions::GetSprite(next) : nullptr;
    // The colour is chosen while art still holds the sprite; after the move below the test would
    // see null and hide every icon. With no art, or no weapon left to unlock, the image turns
    // clear.
    icon->SetColor(art != nullptr ? Color::White() : Color::Clear());
    icon->SetSprite(std::move(art));
  }
}

void UIMenu::UIDisplayMenu() {
  if (Text* gold = goldText.Get()) {
    const std::string coins = std::to_string(Inventory::GetAllCoins());
    // Repeated calls with unchanged coins leave the label untouched.
    if (gold->text() != coins) gold->SetText(coins);
  }
}

void UIMenu::LoadScene(const std::string& name) { SceneManager::LoadScene(name); }

void UIMenu::ScrollTo(const std::string& trigger) {
  Animator* a = animator.Get();
  if (a == nullptr) {
    Console::Error("UIMenu ScrollTo " + trigger + ": the menu has no animator");
    return;
  }
  // Only the page asked for last counts: a trigger left from a press that moved nothing
  // must not slide the pages later.
  a->ResetTrigger(trigger == "Inventory" ? "Map" : "Inventory");
  if (!a->SetTrigger(trigger)) {
    Console::Error("UIMenu ScrollTo " + trigger + ": the menu's animator has no such page");
    return;
  }
  // Reached only when the animator took the trigger, so a failed request leaves the lit button as
  // it was.
  MarkPage(trigger);
}

void UIMenu::MarkPage(const std::string& page) {
  const UiTheme& theme = UiTheme::Current();
  // Sets both states, so one MarkPage call lights one button and returns the other to the plain
  // theme colours; a name that is neither page leaves both plain. A button without a "Text" child
  // or an Image has just that part skipped.
  const auto light = [&theme](Button* button, bool lit) {
    if (button == nullptr) return;
    Transform* caption = button->transform()->Find("Text");
    Text* text = caption != nullptr ? caption->gameObject()->GetComponent<Text>() : nullptr;
    if (text != nullptr) text->SetColor(lit ? theme.accent : theme.text);
    if (Image* image = button->GetComponent<Image>())
      image->SetBorder(theme.borderWidth, lit ? theme.accent : theme.panelBorder);
  };
  light(InventoryPanelBtn.Get(), page == "Inventory");
  light(MapBtn.Get(), page == "Map");
}

void UIMenu::Resime() {
  if (GameObject* prompt = resume.Get()) prompt->SetActive(true);
}
