/*
 * Holds the build's data version in static state: the first Current reads it from the file, unless
 * SetCurrent has supplied one before.
 */
#include "game/persistence/VersionData.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/io/DataReader.h"
#include "engine/resources/Resources.h"

const VersionData& VersionData::Current() {
  static VersionData data;
  if (!read_) {
    read_ = true;
    const nlohmann::json& json = Resources::LoadJson(kFile);
    static const nlohmann::json empty = nlohmann::json::object();
    DataReader reader(json.is_object() ? json : empty, kFile);
    current_ = reader.IntIn("Version", kDefault, 1, std::numeric_limits<int>::max(), DataReader::Need::Required);
  }
  // One object serves every caller, so a reference kept across SetCurrent shows the new number
  // after the next Current.
  data.Version = current_;
  return data;
}

void VersionData::SetCurrent(int version) {
  read_ = true;
  current_ = version;
}

void VersionData::ResetState() {
  read_ = false;
  current_ = kDefault;
}
