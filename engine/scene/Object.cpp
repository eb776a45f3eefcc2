#include "engine/scene/Object.h"

#include <vector>

namespace {
struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};

struct HandleTable {
  std::vector<Slot> slots;
  std::vector<std::uint32_t> freeSlots;
  std::uint64_t nextInstanceId = 1;
};

HandleTable& Table() {
  static HandleTable* table = new HandleTable();  // never freed: handles may be read during static teardown
  return *table;
}
}  // namespace

Object::Object() {
  auto& table = Table();
  if (!table.freeSlots.empty()) {
    slot_ = table.freeSlots.back();
    table.freeSlots.pop_back();
  } else {
    slot_ = static_cast<std::uint32_t>(table.slots.size());
    table.slots.push_back({});
  }
  table.slots[slot_].object = this;
  generation_ = table.slots[slot_].generation;
  instanceId_ = table.nextInstanceId++;
}

Object::~Object() { InvalidateHandle(); }

void Object::InvalidateHandle() {
  auto& table = Table();
  Slot& slot = table.slots[slot_];
  if (slot.object == this && slot.generation == generation_) {
    slot.object = nullptr;
    // A slot whose generation would wrap round is retired: an old handle must never
    // resolve to a new object, and generation 0 means "empty".
    if (++slot.generation != 0) table.freeSlots.push_back(slot_);
  }
}

Object* Object::Resolve(std::uint32_t slot, std::uint32_t generation) {
  auto& table = Table();
  if (slot >= table.slots.size()) return nullptr;
  const Slot& s = table.slots[slot];
  return s.generation == generation ? s.object : nullptr;
}
