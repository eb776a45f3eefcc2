/*
 * Builds the opening menu in code: a camera, a canvas with the title and a row of gun pictures,
 * and a card for each demo whose button loads that scene. One small component outlives scene loads
 * and brings Escape back here, and another refits the canvas every frame so that a resized window
 * keeps the layout. Positions are in units of the reference layout, measured from an anchor on the
 * canvas.
 */
#include "game/demos/DemoLauncherScene.h"

#include <string>
#include <vector>

#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTheme.h"
#include "game/foundation/Singleton.h"

namespace {
const Color kSky = Color::FromHex(0x18202e);
const Color kAccent = Color::FromHex(0x2ec4b6);

// Kept across scenes: Escape in a demo goes back to the launcher.
class DemoReturn : public Singleton<DemoReturn> {
 protected:
  void AwakeSingleton() override { KeepAcrossScenes(gameObject()); }
  void Update() override {
    // The name test keeps Escape from reloading the launcher while it is already open. Since the
    // object outlives scene loads, Escape leaves any other active scene too, whether or not it is
    // a demo.
    if (Input::GetKeyDown(KeyCode::Escape) && SceneManager::ActiveSceneName() != DemoLauncherScene::kName) {
      SceneManager::LoadScene(DemoLauncherScene::kName);
    }
  }
};

// Keeps the whole 1920x1080 layout on screen: the canvas scales by the screen's shorter side
// relative to the reference (its width below 16:9, as at 4:3; its height otherwise), and the
// layout is anchored to the canvas's edges.
class FitShorterSide : public Component {
 protected:
  void OnStart() override { Fit(); }
  void Update() override { Fit(); }

 private:
  void Fit() {
    Canvas* canvas = gameObject()->GetComponent<Canvas>();
    const int w = UiSystem::screenWidth();
    const int h = UiSystem::screenHeight();
    // A zero height would make the ratio below a division by zero, so the canvas keeps its last
    // setting until the screen has a size.
    if (canvas == nullptr || w <= 0 || h <= 0) return;
    // At 1024x768 the ratio is 1.33, below 1.78, so the width decides: the scale is 1024/1920 =
    // 0.53 and the full width fits, with spare height. Matching the height there would give 0.71
    // and cut the sides off. Exactly 16:9 counts as not narrow.
    const bool narrow =
        static_cast<float>(w) / static_cast<float>(h) < Canvas::kReferenceWidth / Canvas::kReferenceHeight;
    canvas->SetMatchWidthOrHeight(narrow ? 0.0f : 1.0f);
  }
};

struct Demo {
  const char* scene;
  const char* title;
  const char* blurb;
};

// Both anchors sit on one point, so the size delta is the full size and the position is the offset
// from that point to the rectangle's centre. The title, 150 high at y = -150 from the top edge,
// covers 75 to 225 below it.
void Place(RectTransform* rt, Vector2 anchor, Vector2 position, Vector2 size) {
  rt->SetAnchors(anchor, anchor);
  rt->SetPivot({0.5f, 0.5f});
  rt->SetAnchoredPosition(position);
  rt->SetSizeDelta(size);
}
}  // namespace

void DemoLauncherScene::Build() {
  const UiTheme& theme = UiTheme::Current();
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->AddComponent<Camera>()->backgroundColor = kSky;
  // Build makes this object again on a return to the launcher, when the kept one already exists,
  // so it relies on Singleton to hold to one instance.
  GameObject::Create("Demo Return")->AddComponent<DemoReturn>();

  RectTransform* canvas = Ui::CreateCanvas("Launcher Canvas", 0);
  canvas->gameObject()->AddComponent<FitShorterSide>();
  Ui::CreateImage("Backdrop", canvas, kSky)->rectTransform()->Stretch();

  Text* title = Ui::CreateText("Title", canvas, "HOLDVANE", 120.0f, theme.text);
  title->SetBold(true);
  Place(title->rectTransform(), {0.5f, 1.0f}, {0.0f, -150.0f}, {1400.0f, 150.0f});
  Text* subtitle =
      Ui::CreateText("Subtitle", canvas, "Hold the barricade. The battle is being built; these are its parts, live.",
                     theme.bodySize, theme.textSecondary);
  Place(subtitle->rectTransform(), {0.5f, 1.0f}, {0.0f, -250.0f}, {1600.0f, 60.0f});

  // The guns of the game across the top, as a promise of what is coming.
  const std::vector<std::string> guns = {"Revolver", "Pistol", "Butcher",  "Rifle",   "Crusher",
                                         "Eagle",    "MK1",    "Saboteur", "BrainOut"};
  for (std::size_t i = 0; i < guns.size(); ++i) {
    Image* gun = Ui::CreateImage(guns[i], canvas, Color::White());
    gun->SetSprite(Sprite::Load("Art/Weapons/" + guns[i] + ".svg"));
    gun->SetPreserveAspect(true);
    // The 4 is the middle index of nine guns: x runs from -760 to 760, and pictures 170 wide at
    // steps of 190 leave gaps of 20. Change it together with the list or the row goes off centre.
    const float x = (static_cast<float>(i) - 4.0f) * 190.0f;
    Place(gun->rectTransform(), {0.5f, 1.0f}, {x, -370.0f}, {170.0f, 90.0f});
  }

  const std::vector<Demo> demos = {
      {"PhysicsDemo", "Ragdolls", "Twenty stick figures fall; click one to tear off a limb."},
      {"RenderDemo", "Effects", "Sprites, tracers, particles and camera shake."},
      {"UIGallery", "Interface", "Every widget of the game's screens."},
      {"SoundBoard", "Sounds", "The seventeen sounds of the battle."},
  };
  for (std::size_t i = 0; i < demos.size(); ++i) {
    const Demo& demo = demos[i];
    Image* card = Ui::CreatePanel(std::string(demo.title) + " Card", canvas);
    // The 1.5 centres four cards at -660, -220, 220 and 660, with gaps of 40 and outer edges at
    // 860 of the 960 available. A fifth card at this step would run off the sides.
    const float x = (static_cast<float>(i) - 1.5f) * 440.0f;
    Place(card->rectTransform(), {0.5f, 0.5f}, {x, -170.0f}, {400.0f, 380.0f});
    Text* name = Ui::CreateText("Name", card->rectTransform(), demo.title, theme.headerSize, kAccent);
    name->SetBold(true);
    Place(name->rectTransform(), {0.5f, 1.0f}, {0.0f, -60.0f}, {360.0f, 70.0f});
    Text* blurb = Ui::CreateText("Blurb", card->rectTransform(), demo.blurb, theme.smallSize, theme.textSecondary);
    Place(blurb->rectTransform(), {0.5f, 0.5f}, {0.0f, 10.0f}, {340.0f, 130.0f});
    Button* open = Ui::CreateButton("Open", card->rectTransform(), "Open", true);
    Place(open->GetComponent<RectTransform>(), {0.5f, 0.0f}, {0.0f, 75.0f}, {300.0f, 100.0f});
    // The listener runs long after this function has returned, so it captures its own copy of the
    // name, not a reference into the local list.
    const std::string scene = demo.scene;
    open->onClick.AddListener([scene] { SceneManager::LoadScene(scene); });
  }

  Text* hint =
      Ui::CreateText("Hint", canvas, "Esc returns here · F11 full screen", theme.smallSize, theme.textSecondary);
  Place(hint->rectTransform(), {0.5f, 0.0f}, {0.0f, 60.0f}, {1200.0f, 50.0f});
}
