#pragma once

#include <string>

class FeaturesData;

// What both stats records share: the texts, the damage the next upgrade adds, and the
// bonus of one passive feature.
class IStats {
 public:
  virtual ~IStats() = default;
  std::string Name;     // never filled by the generators: empty means absent
  std::string Tooltip;  // never filled by the generators
  int UpgradeAdd = 0;
  virtual void SetBonus(const FeaturesData& features) = 0;

 protected:
  IStats() = default;
  IStats(const IStats&) = default;
  IStats& operator=(const IStats&) = default;
};
