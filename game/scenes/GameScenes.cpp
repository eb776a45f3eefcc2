#include "game/scenes/GameScenes.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/scenes/DemoLauncherScene.h"
#include "game/scenes/PhysicsDemoScene.h"
#include "game/scenes/RenderDemoScene.h"
#include "game/scenes/SoundBoardScene.h"
#include "game/scenes/UIGalleryScene.h"

void RegisterGameScenes() {
  // Until the real scenes exist the game opens the demo launcher; "Empty" stays for runs
  // that want nothing in the way.
  SceneManager::RegisterScene("Empty", [] { GameObject::Create("Main Camera"); });
  SceneManager::RegisterScene(DemoLauncherScene::kName, DemoLauncherScene::Build);
  SceneManager::RegisterScene(UIGalleryScene::kName, UIGalleryScene::Build);
  SceneManager::RegisterScene(PhysicsDemoScene::kName, PhysicsDemoScene::Build);
  SceneManager::RegisterScene(RenderDemoScene::kName, RenderDemoScene::Build);
  SceneManager::RegisterScene(SoundBoardScene::kName, SoundBoardScene::Build);
}

std::string FirstSceneName() { return DemoLauncherScene::kName; }
