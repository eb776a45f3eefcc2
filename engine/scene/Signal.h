#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

class Component;

// What a signal does with changes made while it is being raised.
enum class SignalChanges {
  // A removed listener is not called any more, not even by the raise under way; an added
  // one is called from the next raise on. A raise stops when the signal itself is destroyed.
  RemovalsAtOnce,
  // Additions and removals both apply from the next raise: a raise calls the listeners that
  // were connected when it began, even when the signal itself is destroyed meanwhile.
  FromNextRaise,
};

// Who a listener is, for removal by identity: the receiving object with its type, and the
// bytes of its handler (a member-function pointer) or of any tag the subscriber picks.
struct SignalKey {
  const void* receiver = nullptr;
  const std::type_info* receiverType = nullptr;
  std::array<unsigned char, 2 * sizeof(void*)> handler{};

  bool operator==(const SignalKey& o) const {
    return receiver == o.receiver && handler == o.handler &&
           (receiverType == o.receiverType ||
            (receiverType != nullptr && o.receiverType != nullptr && *receiverType == *o.receiverType));
  }
};

// A weak reference to the component that owns a listener.
class SignalOwner {
 public:
  SignalOwner() = default;
  explicit SignalOwner(const Component* owner);
  bool IsSet() const { return generation_ != 0; }
  // True once the component is destroyed or its destruction has begun (from its OnDisable on).
  bool Gone() const;

 private:
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

// A list of listeners called in connection order. The same listener may be connected more
// than once and is then called once per connection. A listener owned by a component is
// never called once that component is destroyed or being destroyed, and leaves the list by
// itself. Listeners may connect, disconnect, raise the signal again, destroy their owner or
// destroy the signal while it runs; SignalChanges says what the raise under way makes of it.
template <class... Args>
class Signal {
 public:
  using Listener = std::function<void(Args...)>;
  using Connection = std::uint64_t;  // 0 is never a connection

  explicit Signal(SignalChanges changes = SignalChanges::FromNextRaise) : changes_(changes) {}
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;
  ~Signal();

  Connection Connect(Listener listener, const Component* owner = nullptr, const SignalKey& key = {});
  // Removes the one connection; unknown or spent connections are ignored.
  void Disconnect(Connection connection);
  // Removes every connection made under the key; returns how many there were.
  std::size_t Disconnect(const SignalKey& key);
  void DisconnectAll();

  // The listeners a raise starting now would call.
  std::size_t Count() const;
  bool Empty() const;
  // Entries still held, including spent ones awaiting removal: those go after the raise
  // that finds them, and are swept out as the list grows.
  std::size_t Stored() const { return entries_.size(); }

  void Invoke(Args... args);

 private:
  struct Entry {
    Connection id = 0;
    Listener fn;
    SignalOwner owner;
    SignalKey key;
    std::uint64_t removedAt = 0;  // the change count when it was removed; 0 while connected
    bool ownerGone = false;
    bool Live() const { return removedAt == 0 && !ownerGone && !(owner.IsSet() && owner.Gone()); }
  };
  using Entries = std::vector<std::unique_ptr<Entry>>;

  // One raise under way, on the raiser's stack. Raises nest when a listener raises again.
  struct Raising {
    explicit Raising(Signal* s) : signal(s), outer(s->raising_), entries(&s->entries_) { s->raising_ = this; }
    ~Raising() {
      if (!signalGone) signal->EndRaise(outer);
    }
    Raising(const Raising&) = delete;
    Raising& operator=(const Raising&) = delete;
    Signal* signal;
    Raising* outer;
    const Entries* entries;
    bool signalGone = false;
    Entries orphans;  // the outermost raise keeps the listeners of a destroyed signal
  };

  void Remove(Entry& e) {
    e.removedAt = ++changeCount_;
    dirty_ = true;
  }
  void EndRaise(Raising* outer) {
    raising_ = outer;
    if (raising_ == nullptr && dirty_) Compact();
  }
  void Compact() {
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return !e->Live(); });
    dirty_ = false;
    sweepAt_ = std::max<std::size_t>(kFirstSweep, 2 * entries_.size());
  }
  void CompactUnlessRaising() {
    if (raising_ == nullptr && dirty_) Compact();
  }

  static constexpr std::size_t kFirstSweep = 16;

  Entries entries_;
  SignalChanges changes_;
  Raising* raising_ = nullptr;
  Connection nextId_ = 0;
  std::uint64_t changeCount_ = 0;
  std::size_t sweepAt_ = kFirstSweep;
  bool dirty_ = false;
};

template <class... Args>
Signal<Args...>::~Signal() {
  if (raising_ == nullptr) return;
  Raising* outermost = raising_;
  while (outermost->outer != nullptr) outermost = outermost->outer;
  outermost->orphans = std::move(entries_);
  for (Raising* r = raising_; r != nullptr; r = r->outer) {
    r->signalGone = true;
    r->entries = &outermost->orphans;
  }
}

template <class... Args>
typename Signal<Args...>::Connection Signal<Args...>::Connect(Listener listener, const Component* owner,
                                                              const SignalKey& key) {
  // Owners that went without disconnecting are swept out as the list grows.
  if (raising_ == nullptr && entries_.size() >= sweepAt_) Compact();
  auto entry = std::make_unique<Entry>();
  entry->id = ++nextId_;
  entry->fn = std::move(listener);
  if (owner != nullptr) entry->owner = SignalOwner(owner);
  entry->key = key;
  entries_.push_back(std::move(entry));
  return nextId_;
}

template <class... Args>
void Signal<Args...>::Disconnect(Connection connection) {
  if (connection == 0) return;
  for (auto& e : entries_) {
    if (e->id == connection) {
      if (e->removedAt == 0) Remove(*e);
      break;
    }
  }
  CompactUnlessRaising();
}

template <class... Args>
std::size_t Signal<Args...>::Disconnect(const SignalKey& key) {
  std::size_t removed = 0;
  for (auto& e : entries_) {
    if (e->removedAt == 0 && e->key == key) {
      Remove(*e);
      ++removed;
    }
  }
  CompactUnlessRaising();
  return removed;
}

template <class... Args>
void Signal<Args...>::DisconnectAll() {
  for (auto& e : entries_) {
    if (e->removedAt == 0) Remove(*e);
  }
  CompactUnlessRaising();
}

template <class... Args>
std::size_t Signal<Args...>::Count() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const std::unique_ptr<Entry>& e) { return e->Live(); }));
}

template <class... Args>
bool Signal<Args...>::Empty() const {
  return std::none_of(entries_.begin(), entries_.end(), [](const std::unique_ptr<Entry>& e) { return e->Live(); });
}

template <class... Args>
void Signal<Args...>::Invoke(Args... args) {
  Raising raise(this);
  const std::uint64_t began = changeCount_;
  const bool fromNext = changes_ == SignalChanges::FromNextRaise;
  // Entries are never erased during a raise, so the ones connected by now are the first
  // `count`; later ones are for the next raise.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Entry& e = *(*raise.entries)[i];
    if (e.ownerGone) continue;
    if (e.removedAt != 0 && !(fromNext && e.removedAt > began)) continue;
    if (e.owner.IsSet() && e.owner.Gone()) {
      e.ownerGone = true;
      if (!raise.signalGone) dirty_ = true;
      continue;
    }
    if (e.fn) e.fn(args...);
    if (raise.signalGone && !fromNext) return;
  }
}
