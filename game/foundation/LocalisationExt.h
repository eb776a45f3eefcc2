#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/core/Console.h"
#include "engine/loc/Localization.h"
#include "engine/loc/Variables.h"
#include "game/foundation/LocaliseItemStatKeys.h"
#include "game/foundation/LocalisedConstants.h"
#include "game/kinds/Features.h"
#include "game/kinds/ItemQuality.h"
#include "game/kinds/ItemType.h"
#include "game/kinds/Perk.h"

// Localised names and texts of the game's enumerations, by fixed naming rules, looked up
// in the string tables and kept in a process-wide cache by entry name. The cache is
// emptied when the selected language changes, so it never answers in the old language.
class LocalisationExt {
 public:
  static inline std::map<std::string, std::string> LocalisedStrings;

  // "UI": the kind's name + "Name".
  static std::string GetLoclisedStringName(ItemType type);
  // "Global": the value's name.
  static std::string GetLoclisedStringName(ItemQuality quality);
  static std::string GetLoclisedStringName(LocaliseItemStatKeys key);
  static std::string GetLoclisedStringName(LocalisedConstants constant);
  // "Perks": "Perk" + the kind's name + "Hint".
  static std::string GetPerkHint(Perk::PerkType type);
  // The feature's name in the table given (callers pass "Global").
  static std::string GeLocalizedtStringName(Features feature, const std::string& table);
  // The entry (not the text) of a kind's description: the kind's name + "Discriptions".
  static std::string GetDiscriptionsKey(ItemType type);

  // The text of an entry: from the cache, else looked up in the table and cached. A
  // missing entry logs "Failed to load localized string <entry> from table <table>" and
  // gives an empty text.
  static std::string GetLocalizedString(const std::string& entryName, const std::string& data);

  // Variables of the localisation service's groups.
  static std::optional<std::string> GetStringVariable(const std::string& sourceName, const std::string& variableName);
  static std::optional<std::string> GetGlobalStringValue(const std::string& variableName);
  static std::optional<std::string> GetValueFromNestedVariable(const std::string& sourceName,
                                                               const std::string& nastedvariableName,
                                                               const std::string& valueName);
  // The variable if it is a T; null when absent; a variable of another kind is reported.
  template <class T>
  static T* GetVariable(const std::string& sourceName, const std::string& variableName) {
    VariablesGroup* group = Localization::FindGroup(sourceName);
    if (group == nullptr) return nullptr;
    Variable* variable = group->Find(variableName);
    if (variable == nullptr) return nullptr;
    T* typed = dynamic_cast<T*>(variable);
    if (typed == nullptr) {
      Console::Error("Localisation variable " + sourceName + "." + variableName + " is of kind " +
                     variable->TypeName() + ", not the kind asked for");
    }
    return typed;
  }

  // Back to a new process: an empty cache that is not yet watching the language.
  static void ResetState() {
    LocalisedStrings.clear();
    watching_ = false;
  }

 private:
  static void WatchLocale();
  static inline bool watching_ = false;
};
