/*
 * Assembles the start-up screen and hands its changing parts to a LoadSceneManager. Build first
 * makes sure the persistent host exists, then sets up the camera and landscape. The manager is
 * created before the title and the progress bar because their builders store the label, the bar's
 * fill and the loading text in it. Both of those texts start empty, and the bar starts at
 * HeadStart.
 */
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
#include "game/battle/Landscape.h"
#include "game/foundation/DontDestroy.h"
#include "game/foundation/GM.h"
#include "game/foundation/GameCameraLink.h"
#include "game/foundation/SoundAssets.h"
#include "game/persistence/LoadSceneManager.h"
#include "game/persistence/VersionData.h"
#include "game/ui/TurnPhoneCard.h"

namespace {
using Landscape::kSkyTop;
// The battle scene passes the same number to StageBounds::GroundTop; change both together, or the
// two landscapes may no longer match.
constexpr float kGroundTop = -1.0f;

// With both anchors on the parent's centre, size is the real size and position the offset from
// that centre: the title, 180 high at 150, covers 60 to 240.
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
  // HoldvaneScene::BuildPersistent makes the same host when the battle is opened first, so a
  // component added here belongs there too.
  GameObject* host = GameObject::Create("DontDestroy");
  host->AddComponent<DontDestroy>();
  host->AddComponent<SoundAssets>();
  host->AddComponent<AdManager>();
  TurnPhoneCard::Build(host);
}

void LoadingScene::BuildBackdrop() {
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->transform()->SetPosition({0.0f, 0.2f, -10.0f});
  auto* camera = cameraObject->AddComponent<Camera>();
  // The battle's lens for this screen: the landscape shown here is the battle's own at the size
  // the battle draws it, so its textures are made behind the progress bar and the battle's
  // first frame finds them ready.
  camera->orthographicSize = GMBase::LensSizeForAspect(GameCameraLink::MainCameraAspect());
  camera->backgroundColor = kSkyTop;
  Landscape::Build(kGroundTop, Landscape::Battle());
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
  // The fill's width comes from its anchors alone, since its size delta is 0 across: with the
  // right anchor at 0.5 it would cover 380 of the track's 760.
  rt->SetAnchors({0.0f, 0.0f}, {LoadSceneManager::HeadStart, 1.0f});
  rt->SetPivot({0.0f, 0.5f});
  rt->SetAnchoredPosition({0.0f, 0.0f});
  // Stretched over the track's height of 28, the fill loses 8 and is 20 high, so the corner radius
  // of 10 rounds its ends fully, as 14 does for the track.
  rt->SetSizeDelta({0.0f, -8.0f});
  fill->SetCornerRadius(10.0f);
  manager.ProgressFill = rt;
  Text* loading = Ui::CreateText("LoadingText", canvas, "", theme.headerSize, theme.text);
  Centred(loading->rectTransform(), {0.0f, -200.0f}, {900.0f, 80.0f});
  manager.LoadingText = loading;
}
