#include "engine/ui/FontBackend.h"

#include "engine/core/ServiceState.h"
#include "engine/ui/UiSystem.h"

namespace {
struct FontState {
  std::unique_ptr<FontBackend> backend;  // made on first use
};
ServiceState<FontState> state("Fonts");
}  // namespace

FontBackend& FontBackend::Get() {
  if (!state->backend) state->backend = CreateDefaultFontBackend();
  return *state->backend;
}

// Texts measure differently with another backend.
void FontBackend::Set(std::unique_ptr<FontBackend> backend) {
  state->backend = std::move(backend);
  UiSystem::MarkLayoutDirty();
}
