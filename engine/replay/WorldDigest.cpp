/*
 * Samples a list of named callbacks into one row of 32-bit numbers. Values carry no names and
 * match PartNames only by index, so parts must be registered before the names are taken.
 */
#include "engine/replay/WorldDigest.h"

#include <utility>

#include "engine/core/DigestHash.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsDigest.h"

namespace {
struct NamedPart {
  std::string name;
  WorldDigest::Part part;
};

std::vector<NamedPart> EngineParts() {
  return {
      {"game time", [] { return DigestHash().Add(Time::timeAsDouble).Add(Time::fixedTimeAsDouble).Value(); }},
      {"body positions", [] { return PhysicsDigest(); }},
  };
}

std::vector<NamedPart>& Parts() {
  static std::vector<NamedPart> parts = EngineParts();
  return parts;
}
}  // namespace

void WorldDigest::AddPart(const std::string& name, Part part) {
  for (NamedPart& p : Parts()) {
    if (p.name == name) {
      // Replacing in place keeps the part's index, so the order of the values does not shift.
      p.part = std::move(part);
      return;
    }
  }
  Parts().push_back({name, std::move(part)});
}

void WorldDigest::Reset() { Parts() = EngineParts(); }

std::vector<std::string> WorldDigest::PartNames() {
  std::vector<std::string> names;
  for (const NamedPart& p : Parts()) names.push_back(p.name);
  return names;
}

std::vector<std::uint32_t> WorldDigest::Take() {
  std::vector<std::uint32_t> values;
  values.reserve(Parts().size());
  // An empty callback gives 0 instead of throwing, which keeps later values at their index.
  for (const NamedPart& p : Parts()) values.push_back(p.part ? p.part() : 0u);
  return values;
}
