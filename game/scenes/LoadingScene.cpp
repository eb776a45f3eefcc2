#include "game/scenes/LoadingScene.h"

#include "engine/math/Color.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiTheme.h"
#include "game/ads/AdManager.h"
#include "game/foundation/DontDestroy.h"
#include "game/foundation/SoundAssets.h"
#include "game/persistence/LoadSceneManager.h"
#include "game/persistence/VersionData.h"

namespace {
constexpr Color kSkyTop = Color::FromHex(0x18202e);
constexpr Color kSkyHorizon = Color::FromHex(0x33415a);
constexpr Color kHillsFar = Color::FromHex(0x26324a);
constexpr Color kHillsNear = Color::FromHex(0x2e3b55);
constexpr Color kGround = Color::FromHex(0x2a2622);
constexpr Color kGroundEdge = Color::FromHex(0x3a342d);
constexpr float kGroundTop = -1.0f;

GameObject* Place(const char* name, Vector2 at, GameObject* parent = nullptr) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform()->SetPosition({at.x, at.y, 0.0f});
  return o;
}

RectTransform* Centred(RectTransform* rt, Vector2 position, Vector2 size) {
  rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt->SetPivot({0.5f, 0.5f});
  rt->SetAnchoredPosition(position);
  rt->SetSizeDelta(size);
  return rt;
}
}  // namespace

void LoadingScene::Build() {
  BuildPersistent();
  BuildBackdrop();
  RectTransform* canvas = Ui::CreateCanvas("UI", 0);
  auto* manager = GameObject::Create("LoadSceneManager")->AddComponent<LoadSceneManager>();
  manager->VersionData = VersionData::Current();
  BuildTitle(canvas, *manager);
  BuildProgress(canvas, *manager);
}

void LoadingScene::BuildPersistent() {
  // A restart through this scene finds the host of the first start still alive.
  if (DontDestroy::I() != nullptr) return;
  GameObject* host = GameObject::Create("DontDestroy");
  host->AddComponent<DontDestroy>();
  host->AddComponent<SoundAssets>();
  host->AddComponent<AdManager>();
}

void LoadingScene::BuildBackdrop() {
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->transform()->SetPosition({0.0f, 0.2f, -10.0f});
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->orthographicSize = 1.7f;
  camera->backgroundColor = kSkyTop;
  GameObject* sky = GameObject::Create("Sky");
  constexpr int kBands = 10;
  for (int i = 0; i < kBands; ++i) {
    const float f = static_cast<float>(i) / (kBands - 1);
    GameObject* band = Place("Band", {0.0f, kGroundTop + 0.2f + 0.42f * static_cast<float>(i)}, sky);
    band->AddComponent<SpriteRenderer>(Sprite::Rect({12.0f, 0.44f}), Color::Lerp(kSkyHorizon, kSkyTop, f), -100 + i);
  }
  const float far[][3] = {{-3.6f, 1.6f, 0.9f}, {-1.2f, 2.2f, 0.7f}, {1.4f, 1.8f, 1.0f}, {3.8f, 2.4f, 0.8f}};
  for (const auto& h : far) {
    Place("Far", {h[0], kGroundTop}, sky)
        ->AddComponent<SpriteRenderer>(Sprite::Ellipse({h[1] * 2.0f, h[2] * 2.0f}), kHillsFar, -80);
  }
  const float near[][3] = {{-2.6f, 1.4f, 0.45f}, {0.2f, 1.9f, 0.55f}, {2.9f, 1.5f, 0.5f}};
  for (const auto& h : near) {
    Place("Near", {h[0], kGroundTop}, sky)
        ->AddComponent<SpriteRenderer>(Sprite::Ellipse({h[1] * 2.0f, h[2] * 2.0f}), kHillsNear, -70);
  }
  Place("Ground", {0.0f, kGroundTop - 1.5f}, sky)
      ->AddComponent<SpriteRenderer>(Sprite::Rect({14.0f, 3.0f}), kGround, -60);
  Place("Edge", {0.0f, kGroundTop - 0.025f}, sky)
      ->AddComponent<SpriteRenderer>(Sprite::Rect({14.0f, 0.05f}), kGroundEdge, -59);
}

void LoadingScene::BuildTitle(RectTransform* canvas, LoadSceneManager& manager) {
  const UiTheme& theme = UiTheme::Current();
  Text* title = Ui::CreateText("Title", canvas, "HOLDVANE", theme.titleSize * 1.6f, theme.text);
  Centred(title->rectTransform(), {0.0f, 150.0f}, {1400.0f, 180.0f});
  title->SetBold(true);
  title->SetOutline(4.0f, Color::FromHex(0x0b0e14));
  // The label of the scene as it was made; the start-up hides it at once.
  Text* text = Ui::CreateText("Text", canvas, "", theme.bodySize, theme.textSecondary);
  Centred(text->rectTransform(), {0.0f, 20.0f}, {900.0f, 60.0f});
  manager.Text = text;
}

void LoadingScene::BuildProgress(RectTransform* canvas, LoadSceneManager& manager) {
  const UiTheme& theme = UiTheme::Current();
  Image* track = Ui::CreateImage("Progress", canvas, theme.track.WithAlpha(0.85f));
  Centred(track->rectTransform(), {0.0f, -120.0f}, {760.0f, 28.0f});
  track->SetCornerRadius(14.0f);
  track->SetBorder(2.0f, theme.panelBorder);
  Image* fill = Ui::CreateImage("Fill", track->rectTransform(), theme.accent);
  RectTransform* rt = fill->rectTransform();
  rt->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
  rt->SetPivot({0.0f, 0.5f});
  rt->SetAnchoredPosition({0.0f, 0.0f});
  rt->SetSizeDelta({0.0f, -8.0f});
  fill->SetCornerRadius(10.0f);
  manager.ProgressFill = rt;
  Text* loading = Ui::CreateText("LoadingText", canvas, "", theme.headerSize, theme.text);
  Centred(loading->rectTransform(), {0.0f, -200.0f}, {900.0f, 80.0f});
  manager.LoadingText = loading;
}
