/*
 * Builds entry names from enum names and resolves them to text through a shared cache. The helpers
 * that return a localised name or hint end in GetLocalizedString, which tries the cache, then asks
 * the localisation service and stores a successful answer. The first lookup also subscribes to
 * language changes, which empty the cache. The variable getters bypass the cache and read the
 * service's groups.
 */
#include "game/foundation/LocalisationExt.h"

#include "engine/loc/LocOperation.h"

std::string LocalisationExt::GetLoclisedStringName(ItemType type) {
  return GetLocalizedString(EnumName(type) + "Name", "UI");
}

std::string LocalisationExt::GetLoclisedStringName(ItemQuality quality) {
  return GetLocalizedString(EnumName(quality), "Global");
}

std::string LocalisationExt::GetLoclisedStringName(LocaliseItemStatKeys key) {
  // The Damage key, for example, asks for the entry "Damage" in "Global".
  return GetLocalizedString(EnumName(key), "Global");
}

std::string LocalisationExt::GetLoclisedStringName(LocalisedConstants constant) {
  return GetLocalizedString(EnumName(constant), "Global");
}

std::string LocalisationExt::GetPerkHint(Perk::PerkType type) {
  return GetLocalizedString("Perk" + EnumName(type) + "Hint", "Perks");
}

std::string LocalisationExt::GeLocalizedtStringName(Features feature, const std::string& table) {
  return GetLocalizedString(EnumName(feature), table);
}

std::string LocalisationExt::GetDiscriptionsKey(ItemType type) { return EnumName(type) + "Discriptions"; }

void LocalisationExt::WatchLocale() {
  // Every lookup comes through here, so without the flag each one would add another listener.
  if (watching_) return;
  watching_ = true;
  Localization::AddLocaleListener([](const Locale&) { LocalisedStrings.clear(); });
}

std::string LocalisationExt::GetLocalizedString(const std::string& entryName, const std::string& data) {
  WatchLocale();
  // The cache is keyed by entry name without the table, so entry names have to differ between
  // tables.
  if (auto cached = LocalisedStrings.find(entryName); cached != LocalisedStrings.end()) return cached->second;

  LocOperation<std::string> op = Localization::GetStringAsync(data, entryName);
  // Both names are captured by copy because the completion may run after this call has returned,
  // when the references could be dangling.
  op.OnCompleted([entryName, data](const LocOperation<std::string>& done) {
    if (done.status() != LocStatus::Succeeded) {
      Console::Error("Failed to load localized string " + entryName + " from table " + data);
      return;
    }
    // An entry already cached is left alone, so it does not matter whether this or the check
    // further down stores the text first.
    if (LocalisedStrings.find(entryName) == LocalisedStrings.end()) LocalisedStrings[entryName] = done.result();
  });
  // The service answers during the call. Should an answer ever come later, the caller gets
  // an empty text now and the completion above caches the text for the next request.
  if (!op.isDone()) return {};
  if (op.status() == LocStatus::Succeeded && LocalisedStrings.find(entryName) == LocalisedStrings.end()) {
    LocalisedStrings[entryName] = op.result();
  }
  // A failed lookup is not cached, so the next request for the entry asks the service again.
  return op.result();
}

std::optional<std::string> LocalisationExt::GetStringVariable(const std::string& sourceName,
                                                              const std::string& variableName) {
  // An absent group, an absent variable and one of another kind all end as nullopt; only the last
  // is logged, by GetVariable.
  if (auto* variable = GetVariable<StringVariable>(sourceName, variableName)) return variable->value;
  return std::nullopt;
}

std::optional<std::string> LocalisationExt::GetGlobalStringValue(const std::string& variableName) {
  return GetStringVariable("global", variableName);
}

std::optional<std::string> LocalisationExt::GetValueFromNestedVariable(const std::string& sourceName,
                                                                       const std::string& nastedvariableName,
                                                                       const std::string& valueName) {
  auto* nested = GetVariable<VariablesGroup>(sourceName, nastedvariableName);
  if (nested == nullptr) return std::nullopt;
  // The cast also takes a null from Find, so a missing value and one that is not a string both
  // give nullopt, here without a report.
  if (auto* text = dynamic_cast<StringVariable*>(nested->Find(valueName))) return text->value;
  return std::nullopt;
}
