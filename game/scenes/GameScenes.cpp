#include "game/scenes/GameScenes.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/scenes/UIGalleryScene.h"

void RegisterGameScenes() {
  // Until the real scenes exist the game opens an empty one.
  SceneManager::RegisterScene("Empty", [] { GameObject::Create("Main Camera"); });
  SceneManager::RegisterScene(UIGalleryScene::kName, UIGalleryScene::Build);
}

std::string FirstSceneName() { return "Empty"; }
