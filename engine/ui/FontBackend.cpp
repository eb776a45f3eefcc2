#include "engine/ui/FontBackend.h"

#include "engine/ui/UiSystem.h"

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

// Texts measure differently with another backend.
void FontBackend::Set(std::unique_ptr<FontBackend> backend) {
  Slot() = std::move(backend);
  UiSystem::MarkLayoutDirty();
}
