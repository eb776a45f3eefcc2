#pragma once

// Access to an item's stats record of type T (copied in and out whole).
template <class T>
class IItemStats {
 public:
  virtual ~IItemStats() = default;
  virtual const T& GetStats() const = 0;
  virtual void SetStats(const T& stats) = 0;
};
