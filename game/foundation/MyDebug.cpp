/*
 * Shows a message in the scene object named "DebugText", replacing the previous one, and does
 * nothing when no such label exists.
 */
#include "game/foundation/MyDebug.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

void MyDebug::MyLog(std::string_view message) {
  GameObject* object = GameObject::Find("DebugText");
  if (object == nullptr) return;
  Text* label = object->GetComponent<Text>();
  // The object's own text wins over one on a child.
  if (label == nullptr) label = object->GetComponentInChildren<Text>();
  if (label == nullptr) return;
  std::string text(1, '\n');
  text.append(message);
  label->SetText(std::move(text));
}
