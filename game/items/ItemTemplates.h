#pragma once

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "game/kinds/ItemType.h"

class ScriptableItem;

// The item templates, one per kind, read from the resource "Items/<kind name>" on first
// request and kept for the process. A missing or broken template is logged once and reads
// as null from then on, except the first start's pistol and its endless standard rounds:
// their built-in copies stand in, so the game always has a gun that fires.
class ItemTemplates {
 public:
  static const ScriptableItem* Load(ItemType type);
  // The built-in template of the kind (the pistol, the standard rounds), null for the others.
  static std::unique_ptr<ScriptableItem> BuiltIn(ItemType type);

  // Builds a template from its JSON text; null with a reason when the text is not one.
  static std::unique_ptr<ScriptableItem> Parse(const std::string& text, std::string& error);
  static std::unique_ptr<ScriptableItem> FromJson(const nlohmann::json& data, std::string& error);

  // Tests: put a template in place of the file's, or forget every template.
  static void Install(ItemType type, std::unique_ptr<ScriptableItem> item);
  static void Clear();

 private:
  static inline std::map<ItemType, std::unique_ptr<ScriptableItem>> cache_;
};
