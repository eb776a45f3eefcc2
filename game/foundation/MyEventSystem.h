#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/foundation/EventKey.h"

// The scene's event bus. A listener is identified by its receiver and its handler, so the
// same pair given again is the same listener, whatever callback object carries it.
class MyEventSystem : public Component {
 public:
  // Identity of a handler: the bytes of a member-function pointer, or any key a caller picks.
  struct ListenerId {
    const void* receiver = nullptr;
    std::type_index receiverType = typeid(void);
    std::array<unsigned char, 2 * sizeof(void*)> handler{};
    bool operator==(const ListenerId& o) const {
      return receiver == o.receiver && receiverType == o.receiverType && handler == o.handler;
    }
  };
  template <class R, class F>
  static ListenerId MakeId(const R* receiver, F handler) {
    static_assert(sizeof(F) <= 2 * sizeof(void*), "handler identity too large");
    ListenerId id;
    id.receiver = receiver;
    id.receiverType = typeid(R);
    std::memcpy(id.handler.data(), &handler, sizeof(F));
    return id;
  }

  // A multicast listener list: called in subscription order; duplicates are called once each.
  template <class... Args>
  struct ListenerList {
    struct Entry {
      ListenerId id;
      std::function<void(Args...)> call;
    };
    std::vector<Entry> entries;
    void Add(ListenerId id, std::function<void(Args...)> call) { entries.push_back({id, std::move(call)}); }
    void Remove(const ListenerId& id) {
      std::erase_if(entries, [&](const Entry& e) { return e.id == id; });
    }
    void Invoke(Args... args) const {
      const std::vector<Entry> snapshot = entries;  // changes during a trigger apply from the next one
      for (const auto& e : snapshot) e.call(args...);
    }
  };
  struct TypedListBase {
    virtual ~TypedListBase() = default;
    virtual std::type_index Type() const = 0;
  };
  template <class T>
  struct TypedList : TypedListBase {
    ListenerList<T> listeners;
    std::type_index Type() const override { return typeid(T); }
  };

  std::unique_ptr<std::map<EventKey, ListenerList<>>> events;
  std::unique_ptr<std::map<EventKey, std::vector<std::unique_ptr<TypedListBase>>>> eventsWithParam;

  // The bus of the loaded scene, looked up (and initialised) when the stored one is gone.
  static MyEventSystem* instance();
  void Init();

  // Member-function listeners, the usual way to subscribe.
  template <class R>
  static void StartListening(EventKey eventName, R* receiver, void (R::*handler)()) {
    StartListening(eventName, MakeId(receiver, handler), [receiver, handler] { (receiver->*handler)(); });
  }
  template <class R, class T>
  static void StartListening(EventKey eventName, R* receiver, void (R::*handler)(T)) {
    StartListening<T>(eventName, MakeId(receiver, handler),
                      std::function<void(T)>([receiver, handler](T arg) { (receiver->*handler)(arg); }));
  }
  template <class R>
  static void StopListening(EventKey eventName, R* receiver, void (R::*handler)()) {
    StopListening(eventName, MakeId(receiver, handler));
  }
  template <class R, class T>
  static void StopListening(EventKey eventName, R* receiver, void (R::*handler)(T)) {
    StopListening<T>(eventName, MakeId(receiver, handler));
  }

  // Listeners with an explicit identity.
  static void StartListening(EventKey eventName, ListenerId id, std::function<void()> listener);
  static void StopListening(EventKey eventName, const ListenerId& id);
  template <class T>
  static void StartListening(EventKey eventName, ListenerId id, std::function<void(T)> listener);
  template <class T>
  static void StopListening(EventKey eventName, const ListenerId& id);

  static void TriggerEvent(EventKey eventName);
  template <class T>
  static void TriggerEvent(EventKey eventName, T arg);

 protected:
  void OnDestroy() override;

 private:
  static bool BusAlive() { return eventSystem.IsAlive() && !eventSystem->gameObject()->IsDestroyed(); }
  static void ReportNoTypedListeners(EventKey eventName);
  static inline Ref<MyEventSystem> eventSystem;
};

template <class T>
void MyEventSystem::StartListening(EventKey eventName, ListenerId id, std::function<void(T)> listener) {
  MyEventSystem* bus = instance();
  if (bus == nullptr) return;
  auto& map = *bus->eventsWithParam;
  auto found = map.find(eventName);
  if (found != map.end()) {
    for (auto& list : found->second) {
      if (list->Type() == typeid(T)) {
        static_cast<TypedList<T>*>(list.get())->listeners.Add(id, std::move(listener));
        return;
      }
    }
    auto typed = std::make_unique<TypedList<T>>();
    typed->listeners.Add(id, std::move(listener));
    found->second.push_back(std::move(typed));
    return;
  }
  auto typed = std::make_unique<TypedList<T>>();
  typed->listeners.Add(id, std::move(listener));
  map[eventName].push_back(std::move(typed));
}

template <class T>
void MyEventSystem::StopListening(EventKey eventName, const ListenerId& id) {
  if (!BusAlive()) return;  // never searches the scene: the bus may be going away with it
  auto& map = *eventSystem->eventsWithParam;
  auto found = map.find(eventName);
  if (found == map.end()) return;
  for (auto& list : found->second) {
    if (list->Type() == typeid(T)) static_cast<TypedList<T>*>(list.get())->listeners.Remove(id);
  }
}

template <class T>
void MyEventSystem::TriggerEvent(EventKey eventName, T arg) {
  MyEventSystem* bus = instance();
  if (bus == nullptr) return;
  auto& map = *bus->eventsWithParam;
  auto found = map.find(eventName);
  if (found == map.end()) {
    ReportNoTypedListeners(eventName);
    return;
  }
  // Collect first: a listener may subscribe a new argument type while this runs.
  std::vector<ListenerList<T>> lists;
  for (auto& list : found->second) {
    if (list->Type() == typeid(T)) lists.push_back(static_cast<TypedList<T>*>(list.get())->listeners);
  }
  for (const auto& l : lists) l.Invoke(arg);
}
