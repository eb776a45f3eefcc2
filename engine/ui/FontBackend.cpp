/*
 * Holds the process's one font backend; Set destroys the previous one, so references from an
 * earlier Get end there, and setting null makes the next Get build the default.
 */
#include "engine/ui/FontBackend.h"

namespace {
std::unique_ptr<FontBackend>& Slot() {
  static std::unique_ptr<FontBackend> backend;
  return backend;
}
}  // namespace

FontBackend& FontBackend::Get() {
  auto& slot = Slot();
  if (!slot) slot = CreateDefaultFontBackend();
  return *slot;
}

void FontBackend::Set(std::unique_ptr<FontBackend> backend) { Slot() = std::move(backend); }
