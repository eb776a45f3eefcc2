/*
 * Binds each scene name to the function that builds the scene, and names the one to open first.
 */
#include "game/scenes/GameScenes.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/scenes/HoldvaneScene.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/TestScene.h"

void RegisterGameScenes() {
  // "Empty" stays for runs that want nothing in the way.
  SceneManager::RegisterScene("Empty", [] { GameObject::Create("Main Camera"); });
  SceneManager::RegisterScene("Load", LoadingScene::Build);
  SceneManager::RegisterScene("Holdvane", HoldvaneScene::Build);
  SceneManager::RegisterScene("Menu", MenuScene::Build);
  SceneManager::RegisterScene("TestScene", TestScene::Build);
}

// Must equal a name registered above, letter for letter, or the start scene has no builder.
std::string FirstSceneName() { return "Load"; }
