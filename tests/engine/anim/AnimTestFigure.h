/*
 * Builds a small bone hierarchy and parses clips from JSON text, so that animation tests need no
 * asset files. Bones are named objects nested under the figure's root, each placed relative to its
 * parent.
 */
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/scene/GameObject.h"

// A stick figure with the bone names and proportions the shipped clips use.
inline GameObject* MakeStickFigure(const std::string& name = "Figure") {
  GameObject* root = GameObject::Create(name);
  GameObject* pelvis = GameObject::Create("Pelvis", root);
  pelvis->transform()->SetLocalPosition({0, 0.5f});
  GameObject* chest = GameObject::Create("Chest", pelvis);
  // Heights add up along the chain: the pelvis is at 0.5, the chest adds nothing, and the head
  // ends at 0.78.
  GameObject::Create("Head", chest)->transform()->SetLocalPosition({0, 0.28f});
  for (const char* side : {"Front", "Back"}) {
    GameObject* upperArm = GameObject::Create(std::string("UpperArm") + side, chest);
    upperArm->transform()->SetLocalPosition({0, 0.26f});
    GameObject::Create(std::string("LowerArm") + side, upperArm)->transform()->SetLocalPosition({0, -0.2f});
    GameObject* upperLeg = GameObject::Create(std::string("UpperLeg") + side, pelvis);
    GameObject::Create(std::string("LowerLeg") + side, upperLeg)->transform()->SetLocalPosition({0, -0.25f});
  }
  return root;
}

inline std::shared_ptr<AnimationClip> ClipFromJson(const char* text) {
  // Malformed text makes parse throw, which fails the calling test.
  return AnimationClip::FromJson(nlohmann::json::parse(text), "test");
}
