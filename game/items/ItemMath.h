#pragma once

#include <climits>
#include <cmath>

// Number conversions of the item rules. "Rounded" means to the nearest integer with halves
// going to the even neighbour; results beyond the int range saturate instead of wrapping.
struct ItemMath {
  static int RoundToEven(float value) {
    const double r = std::nearbyint(static_cast<double>(value));  // default mode: halves to even
    return Saturate(r);
  }
  // Truncation toward zero, as plain float-to-int conversions do.
  static int Truncate(float value) { return Saturate(std::trunc(static_cast<double>(value))); }
  // a + b without overflow.
  static int AddSaturating(int a, int b) {
    const long long s = static_cast<long long>(a) + b;
    if (s > INT_MAX) return INT_MAX;
    if (s < INT_MIN) return INT_MIN;
    return static_cast<int>(s);
  }

 private:
  static int Saturate(double r) {
    if (std::isnan(r)) return 0;
    if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(r);
  }
};
