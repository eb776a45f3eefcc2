#pragma once

#include "engine/routine/Routine.h"

// Shared waits of standard lengths, so routines waiting a fixed time allocate nothing.
struct Waits {
  static inline const WaitSeconds Wait01{0.1};
  static inline const WaitSeconds Wait1{1.0};
  static inline const WaitSeconds Wait2{2.0};
  static inline const WaitSeconds Wait3{3.0};
  static inline const WaitSeconds Wait4{4.0};
  static inline const WaitSeconds Wait5{5.0};
  static inline const WaitSeconds Wait03{0.3};
  static inline const WaitSeconds Wait06{0.6};
};
