/*
 * Gives SceneManager a name and a Build function for the launcher and the four demos, which must
 * happen before the launcher's cards or its Escape key can load one of them by name.
 */
#include "game/demos/DemoScenes.h"

#include "engine/scene/SceneManager.h"
#include "game/demos/DemoLauncherScene.h"
#include "game/demos/PhysicsDemoScene.h"
#include "game/demos/RenderDemoScene.h"
#include "game/demos/SoundBoardScene.h"
#include "game/demos/UIGalleryScene.h"

void RegisterDemoScenes() {
  SceneManager::RegisterScene(DemoLauncherScene::kName, DemoLauncherScene::Build);
  SceneManager::RegisterScene(UIGalleryScene::kName, UIGalleryScene::Build);
  SceneManager::RegisterScene(PhysicsDemoScene::kName, PhysicsDemoScene::Build);
  SceneManager::RegisterScene(RenderDemoScene::kName, RenderDemoScene::Build);
  SceneManager::RegisterScene(SoundBoardScene::kName, SoundBoardScene::Build);
}
