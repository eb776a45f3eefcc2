#pragma once

class WeaponData;

// A named set of equipment ("-= НАБОР ЭКИПИРОВКИ =-"): designer data that no game rule reads.
class EquipmentPreset {
 public:
  const WeaponData* weapon = nullptr;
};
