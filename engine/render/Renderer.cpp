#include "engine/render/Renderer.h"

#include <algorithm>

namespace {
// Never destroyed: renderers owned by static holders may outlive any static list.
std::vector<Renderer*>& Registry() {
  static auto* all = new std::vector<Renderer*>();
  return *all;
}
std::uint64_t nextRendererSequence = 1;
}  // namespace

Renderer::Renderer() : sequence_(nextRendererSequence++) { Registry().push_back(this); }

Renderer::~Renderer() {
  auto& all = Registry();
  // Renderers usually die young (pooled effects) or all together: search from the back.
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    if (*it == this) {
      all.erase(std::next(it).base());
      break;
    }
  }
}

const std::vector<Renderer*>& Renderer::All() { return Registry(); }

void Renderer::CollectVisible(std::vector<Renderer*>& out) {
  out.clear();
  for (Renderer* r : Registry()) {
    if (r->isActiveAndEnabled()) out.push_back(r);
  }
  // The registry is in creation order, so a stable sort keeps it within one order.
  std::stable_sort(out.begin(), out.end(),
                   [](const Renderer* a, const Renderer* b) { return a->sortingOrder < b->sortingOrder; });
}
