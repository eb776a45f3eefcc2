#include "engine/scene/World.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "engine/core/Assert.h"
#include "engine/core/ServiceState.h"
#include "engine/core/Time.h"
#include "engine/routine/RoutineScheduler.h"

namespace {
// The components that run one frame hook, by execution order then creation order. A
// component switched off keeps its slot, empty, so switching it back on costs a search and
// moves nothing; a destroyed one leaves a dead slot. Before a pass, dead slots are squeezed
// out once they make up a quarter of the list, and the empty ones too once they make up
// three quarters. A pass under way reaches the components filled in behind its position and
// none filled in before it, as if it asked each in turn whether it runs.
class HookList {
 public:
  struct Key {
    int order;
    bool dead = false;  // the slot of a destroyed component: not part of the ordering
    std::uint64_t sequence;
    bool operator<(const Key& other) const {
      return order != other.order ? order < other.order : sequence < other.sequence;
    }
    bool Same(const Key& other) const { return order == other.order && sequence == other.sequence; }
  };

  // Puts the component in its slot, making the slot when it has none.
  void Fill(Component* c, Key key) {
    if (keys_.empty() || keys_.back() < key) {
      keys_.push_back(key);
      components_.push_back(c);
      return;
    }
    const std::size_t i = Find(key);
    if (i < keys_.size() && keys_[i].Same(key)) {
      // A key is one component's (its sequence number): another one here would be dropped
      // from the frame hooks for good.
      HV_ASSERT(components_[i] == nullptr || components_[i] == c, "two components share one hook slot");
      if (components_[i] == nullptr) {
        --(keys_[i].dead ? dead_ : parked_);
        keys_[i].dead = false;
      }
      components_[i] = c;
      return;
    }
    keys_.insert(keys_.begin() + static_cast<std::ptrdiff_t>(i), key);
    components_.insert(components_.begin() + static_cast<std::ptrdiff_t>(i), c);
    for (std::size_t& cursor : cursors_) {
      if (cursor >= i) ++cursor;
    }
  }

  // Empties the component's slot; `forGood` marks it dead.
  void Empty(Key key, bool forGood) {
    const std::size_t i = Find(key);
    if (i >= keys_.size() || !keys_[i].Same(key) || keys_[i].dead) return;
    if (components_[i] == nullptr) {
      if (!forGood) return;
      --parked_;
    }
    components_[i] = nullptr;
    keys_[i].dead = forGood;
    ++(forGood ? dead_ : parked_);
  }

  // Calls `call` on each component in the list, in order; the calls may fill and empty any slot.
  template <class Call>
  void Run(Call call) {
    if (cursors_.empty()) SqueezeIfSparse();
    const std::size_t depth = cursors_.size();
    cursors_.push_back(0);
    for (; cursors_[depth] < components_.size(); ++cursors_[depth]) {
      if (Component* c = components_[cursors_[depth]]) call(c);
    }
    cursors_.pop_back();
  }

  void Clear() {
    keys_.clear();
    components_.clear();
    dead_ = parked_ = 0;
  }

 private:
  std::size_t Find(Key key) const {
    // Short-lived components are usually the last ones made.
    if (!keys_.empty() && keys_.back().Same(key)) return keys_.size() - 1;
    return static_cast<std::size_t>(std::lower_bound(keys_.begin(), keys_.end(), key) - keys_.begin());
  }

  void SqueezeIfSparse() {
    const std::size_t size = keys_.size();
    const bool parkedToo = (dead_ + parked_) * 4 >= size * 3;
    if ((dead_ == 0 || dead_ * 4 < size) && (!parkedToo || dead_ + parked_ == 0)) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < size; ++i) {
      if (components_[i] == nullptr && (keys_[i].dead || parkedToo)) continue;
      keys_[kept] = keys_[i];
      components_[kept] = components_[i];
      ++kept;
    }
    keys_.resize(kept);
    components_.resize(kept);
    dead_ = 0;
    if (parkedToo) parked_ = 0;
  }

  std::vector<Key> keys_;
  std::vector<Component*> components_;  // null in an empty or dead slot
  std::size_t dead_ = 0;
  std::size_t parked_ = 0;            // empty slots of live components
  std::vector<std::size_t> cursors_;  // positions of the passes under way (nested ones last)
};

struct DelayedDestroy {
  Ref<GameObject> object;
  double when;  // game time, seconds
};

struct WorldState {
  int batchDepth = 0;
  std::vector<Component*> pending;  // registered in the open batch, waiting for its end
  std::size_t liveComponents = 0;
  std::vector<Ref<Component>> starts;
  HookList fixedUpdates;
  HookList updates;
  HookList postUpdates;
  std::vector<DelayedDestroy> delayed;
  std::vector<Ref<GameObject>> destroyRequests;
  std::vector<Ref<Component>> componentDestroyRequests;
  std::vector<std::unique_ptr<GameObject>> deadObjects;
  std::vector<std::unique_ptr<Component>> deadComponents;
};
ServiceState<WorldState> state("World");

// Creation order for the whole process, never reset: a component that outlives a reset
// (one made outside any scene) must not share its number with a new one.
std::uint64_t nextSequence = 1;
}  // namespace

void World::Relist(Component* c) {
  const std::uint8_t wanted = c->started_ && c->enableCalled_ && !c->destroyed_ ? c->frameHooks_ : 0;
  if (wanted == c->runningHooks_ && !(c->destroyed_ && c->slottedHooks_ != 0)) return;
  const HookList::Key key{c->order_, false, c->sequence_};
  const std::pair<std::uint8_t, HookList*> lists[] = {{Component::kFixedUpdateHook, &state->fixedUpdates},
                                                      {Component::kUpdateHook, &state->updates},
                                                      {Component::kPostUpdateHook, &state->postUpdates}};
  for (const auto& [hook, list] : lists) {
    if ((wanted & hook) != 0) {
      if ((c->runningHooks_ & hook) == 0) list->Fill(c, key);
    } else if ((c->slottedHooks_ & hook) != 0 && (c->destroyed_ || (c->runningHooks_ & hook) != 0)) {
      list->Empty(key, c->destroyed_);
    }
  }
  c->runningHooks_ = wanted;
  c->slottedHooks_ = c->destroyed_ ? 0 : static_cast<std::uint8_t>(c->slottedHooks_ | wanted);
}

void World::MarkDestroyed(Component* c) {
  // Marked twice, a component would be counted out twice and its hook slots emptied twice.
  HV_ASSERT(!c->destroyed_, "a component is marked destroyed a second time");
  c->destroyed_ = true;
  if (c->sequence_ != 0) {
    HV_ASSERT(state->liveComponents > 0, "more components destroyed than were registered");
    --state->liveComponents;
  }
  Relist(c);
}

void World::Register(Component* c) {
  if (c == nullptr) return;
  c->order_ = c->ExecutionOrder();
  c->sequence_ = nextSequence++;
  ++state->liveComponents;
  if (state->batchDepth > 0) {
    c->pending_ = true;
    state->pending.push_back(c);
  }
}

void World::EndBatch() {
  if (state->batchDepth <= 0) return;
  if (--state->batchDepth > 0) return;
  // Creation calls of the whole batch, by execution order then creation order. Objects made
  // by these calls form batches of their own.
  std::vector<Component*> batch;
  batch.swap(state->pending);
  std::stable_sort(batch.begin(), batch.end(), [](const Component* a, const Component* b) {
    return a->order_ != b->order_ ? a->order_ < b->order_ : a->sequence_ < b->sequence_;
  });
  for (Component* c : batch) c->pending_ = false;
  std::vector<Ref<Component>> refs(batch.begin(), batch.end());
  for (const auto& ref : refs) {
    Component* c = ref.Get();
    if (c == nullptr || c->destroyed_ || c->gameObject_->destroyed_) continue;
    if (c->gameObject_->activeInHierarchy()) Activate(c);
  }
}

void World::Activate(Component* c) {
  if (c->destroyed_) return;
  GameObject* o = c->gameObject_;
  if (!c->created_) {
    c->created_ = true;
    c->OnCreate();
    if (c->destroyed_ || o->destroyed_) return;
  }
  if (c->enabled_ && o->activeInHierarchy() && !c->enableCalled_) {
    c->enableCalled_ = true;
    Relist(c);
    c->OnEnable();
    if (!c->started_ && !c->startQueued_ && !c->destroyed_) {
      c->startQueued_ = true;
      state->starts.emplace_back(c);
    }
  }
}

void World::Deactivate(Component* c) {
  if (!c->enableCalled_) return;
  c->enableCalled_ = false;
  Relist(c);
  c->OnDisable();
}

void World::RunFixedUpdate() {
  state->fixedUpdates.Run([](Component* c) { c->FixedUpdate(); });
}

void World::RunStarts() {
  std::vector<Ref<Component>> queue;
  queue.swap(state->starts);
  std::stable_sort(queue.begin(), queue.end(), [](const Ref<Component>& ra, const Ref<Component>& rb) {
    const Component* a = ra.Get();
    const Component* b = rb.Get();
    if (a == nullptr || b == nullptr) return a != nullptr;
    return a->order_ != b->order_ ? a->order_ < b->order_ : a->sequence_ < b->sequence_;
  });
  for (const auto& ref : queue) {
    Component* c = ref.Get();
    if (c == nullptr || c->destroyed_ || c->started_) continue;
    c->startQueued_ = false;
    if (!c->isActiveAndEnabled()) continue;  // queued again when it is next enabled
    c->started_ = true;
    Relist(c);
    c->OnStart();
  }
}

void World::RunUpdate() {
  state->updates.Run([](Component* c) { c->Update(); });
}

void World::RunPostUpdate() {
  state->postUpdates.Run([](Component* c) { c->PostUpdate(); });
}

void World::RequestDestroy(GameObject* object, double delaySeconds) {
  if (object == nullptr || object->destroyed_) return;
  if (delaySeconds > 0.0) {
    state->delayed.push_back({Ref<GameObject>(object), Time::timeAsDouble + delaySeconds});
  } else {
    state->destroyRequests.emplace_back(object);
  }
}

void World::RequestDestroy(Component* component) {
  if (component == nullptr || component->destroyed_) return;
  state->componentDestroyRequests.emplace_back(component);
}

void World::EndOfFrame() {
  if (!state->delayed.empty()) {
    std::vector<DelayedDestroy> due;
    auto split = std::stable_partition(state->delayed.begin(), state->delayed.end(), [](const DelayedDestroy& d) {
      return d.object && Time::timeAsDouble < d.when - 1e-6;
    });
    due.assign(split, state->delayed.end());
    state->delayed.erase(split, state->delayed.end());
    for (auto& d : due) state->destroyRequests.push_back(d.object);
  }
  // Destroys may request more destroys; those wait for the next frame.
  std::vector<Ref<Component>> components;
  components.swap(state->componentDestroyRequests);
  for (const auto& ref : components) DestroyNow(ref.Get());
  std::vector<Ref<GameObject>> objects;
  objects.swap(state->destroyRequests);
  for (const auto& ref : objects) DestroyNow(ref.Get());
}

void World::FreeDestroyed() {
  // Routine frames first: a member routine's locals may still point into its component.
  RoutineScheduler::ReleaseEnded();
  // Freeing may run destructors that bury more: loop until nothing is left.
  while (!state->deadObjects.empty() || !state->deadComponents.empty()) {
    std::vector<std::unique_ptr<GameObject>> objects;
    objects.swap(state->deadObjects);
    std::vector<std::unique_ptr<Component>> components;
    components.swap(state->deadComponents);
    objects.clear();
    components.clear();
  }
}

void World::DisableSubtree(GameObject* o) {
  std::vector<Component*> own;
  for (const auto& c : o->components_) own.push_back(c.get());
  for (Component* c : own) Deactivate(c);
  std::vector<GameObject*> kids;
  for (const auto& child : o->children_) kids.push_back(child.get());
  for (GameObject* k : kids) {
    if (!k->destroyed_) DisableSubtree(k);
  }
}

void World::MarkAndDestroySubtree(GameObject* o) {
  // Marks first, so OnDestroy code sees the whole subtree as going away.
  std::vector<GameObject*> all{o};
  for (std::size_t i = 0; i < all.size(); ++i) {
    all[i]->destroyed_ = true;
    for (const auto& child : all[i]->children_) {
      if (!child->destroyed_ || child.get() == o) all.push_back(child.get());
    }
  }
  for (GameObject* node : all) {
    std::vector<Component*> own;
    for (const auto& c : node->components_) own.push_back(c.get());
    for (Component* c : own) {
      if (c->destroyed_) continue;
      MarkDestroyed(c);
      Deactivate(c);  // enabled by a hook after the subtree was disabled
      if (c->created_) c->OnDestroy();
    }
  }
}

void World::InvalidateSubtree(GameObject* o) {
  for (const auto& c : o->components_) c->InvalidateHandle();
  for (const auto& child : o->children_) InvalidateSubtree(child.get());
  o->InvalidateHandle();
}

void World::DestroyNow(GameObject* object) {
  if (object == nullptr || object->destroyed_) return;
  // Marked before any OnDisable runs, so what the subtree's components listen to stops
  // reaching them at once. A component an OnDisable moves out of the subtree is unmarked.
  std::vector<Ref<Component>> marked;
  std::vector<GameObject*> open{object};
  while (!open.empty()) {
    GameObject* node = open.back();
    open.pop_back();
    for (const auto& c : node->components_) {
      if (c->destroying_) continue;
      c->destroying_ = true;
      marked.emplace_back(c.get());
    }
    for (const auto& child : node->children_) open.push_back(child.get());
  }
  const auto unmarkSurvivors = [&marked] {
    for (const auto& ref : marked) {
      if (Component* c = ref.Get(); c != nullptr && !c->destroyed_) c->destroying_ = false;
    }
  };
  if (object->activeInHierarchy_) DisableSubtree(object);
  if (object->destroyed_) {  // destroyed by an OnDisable
    unmarkSurvivors();
    return;
  }
  MarkAndDestroySubtree(object);
  InvalidateSubtree(object);
  unmarkSurvivors();
  // Detach from the owner; the memory lives until the end of the frame.
  std::vector<std::unique_ptr<GameObject>>* list = nullptr;
  if (object->parent_ != nullptr) {
    list = &object->parent_->children_;
  } else if (object->scene_ != nullptr) {
    list = &object->scene_->roots;
  }
  if (list != nullptr) {
    auto it = std::find_if(list->begin(), list->end(), [&](const auto& p) { return p.get() == object; });
    if (it != list->end()) {
      std::unique_ptr<GameObject> owned = std::move(*it);
      list->erase(it);
      state->deadObjects.push_back(std::move(owned));
    }
  }
}

void World::DestroyNow(Component* component) {
  if (component == nullptr || component->destroyed_) return;
  component->destroying_ = true;
  GameObject* o = component->gameObject_;
  Deactivate(component);
  if (component->destroyed_) return;
  MarkDestroyed(component);
  if (component->created_) component->OnDestroy();
  component->InvalidateHandle();
  auto& list = o->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == component; });
  if (it != list.end()) {
    std::unique_ptr<Component> owned = std::move(*it);
    list.erase(it);
    state->deadComponents.push_back(std::move(owned));
  }
}

void World::Bury(std::unique_ptr<GameObject> object) { state->deadObjects.push_back(std::move(object)); }
void World::Bury(std::unique_ptr<Component> component) { state->deadComponents.push_back(std::move(component)); }

void World::BeginBatch() { ++state->batchDepth; }
bool World::InBatch() { return state->batchDepth > 0; }

std::size_t World::ComponentCount() { return state->liveComponents; }

void World::Reset() {
  // Frees what is buried first (destructors may bury more), then starts from nothing.
  FreeDestroyed();
  state.Reset();
}
