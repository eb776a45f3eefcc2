#include "game/scenes/GameScenes.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

void RegisterGameScenes() {
  // Until the real scenes exist the game opens an empty one.
  SceneManager::RegisterScene("Empty", [] { GameObject::Create("Main Camera"); });
}

std::string FirstSceneName() { return "Empty"; }
