#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Signal.h"
#include "game/foundation/EventKey.h"

// How a typed bus handler may take its argument: by value or by const reference. Modifiable
// references are refused: every listener gets the trigger's own argument.
template <class T>
concept EventArgument =
    !std::is_rvalue_reference_v<T> && (!std::is_lvalue_reference_v<T> || std::is_const_v<std::remove_reference_t<T>>);

// The scene's event bus. A listener is identified by its receiver and its handler, so the
// same pair given again is the same listener, whatever callback object carries it. A
// receiver that is a component owns its listeners: they are never called once it is
// destroyed or being destroyed, even by a trigger that was under way when that began.
class MyEventSystem : public Component {
 public:
  // Identity of a handler: the bytes of a member-function pointer, or any key a caller picks.
  using ListenerId = SignalKey;
  template <class R, class F>
  static ListenerId MakeId(const R* receiver, F handler) {
    static_assert(sizeof(F) <= sizeof(ListenerId::handler), "handler identity too large");
    ListenerId id;
    id.receiver = receiver;
    id.receiverType = &typeid(R);
    std::memcpy(id.handler.data(), &handler, sizeof(F));
    return id;
  }

  // The type a typed listener list is kept under: a handler of `const int&` and one of `int`
  // share the list of `int`.
  template <class T>
  using Argument = std::remove_cv_t<std::remove_reference_t<T>>;

  // A multicast listener list: called in subscription order; duplicates are called once each;
  // changes made during a trigger apply from the next one.
  template <class... Args>
  struct ListenerList {
    Signal<Args...> listeners{SignalChanges::FromNextRaise};
    void Add(const ListenerId& id, std::function<void(Args...)> call, const Component* owner = nullptr) {
      listeners.Connect(std::move(call), owner, id);
    }
    // Removes every registration with the identity.
    void Remove(const ListenerId& id) { listeners.Disconnect(id); }
    void Invoke(Args... args) { listeners.Invoke(std::forward<Args>(args)...); }
  };
  struct TypedListBase {
    virtual ~TypedListBase() = default;
    virtual std::type_index Type() const = 0;
  };
  // The listeners of one argument type T (unqualified, never a reference).
  template <class T>
  struct TypedList : TypedListBase {
    ListenerList<const T&> listeners;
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
    StartListening(
        eventName, MakeId(receiver, handler), [receiver, handler] { (receiver->*handler)(); }, OwnerOf(receiver));
  }
  template <class R, EventArgument T>
  static void StartListening(EventKey eventName, R* receiver, void (R::*handler)(T)) {
    StartListening<Argument<T>>(eventName, MakeId(receiver, handler),
                                std::function<void(const Argument<T>&)>(
                                    [receiver, handler](const Argument<T>& arg) { (receiver->*handler)(arg); }),
                                OwnerOf(receiver));
  }
  template <class R>
  static void StopListening(EventKey eventName, R* receiver, void (R::*handler)()) {
    StopListening(eventName, MakeId(receiver, handler));
  }
  template <class R, EventArgument T>
  static void StopListening(EventKey eventName, R* receiver, void (R::*handler)(T)) {
    StopListening<Argument<T>>(eventName, MakeId(receiver, handler));
  }

  // Listeners with an explicit identity; with an owner, they are not called once it is
  // destroyed or being destroyed.
  static void StartListening(EventKey eventName, ListenerId id, std::function<void()> listener,
                             const Component* owner = nullptr);
  static void StopListening(EventKey eventName, const ListenerId& id);
  template <EventArgument T>
  static void StartListening(EventKey eventName, ListenerId id, std::function<void(const Argument<T>&)> listener,
                             const Component* owner = nullptr);
  template <EventArgument T>
  static void StopListening(EventKey eventName, const ListenerId& id);

  static void TriggerEvent(EventKey eventName);
  template <EventArgument T>
  static void TriggerEvent(EventKey eventName, T arg);

 protected:
  void OnDestroy() override;

 private:
  static bool BusAlive() { return eventSystem.IsAlive() && !eventSystem->gameObject()->IsDestroyed(); }
  template <class R>
  static const Component* OwnerOf(const R* receiver) {
    if constexpr (std::is_base_of_v<Component, R>) {
      return receiver;
    } else {
      return nullptr;
    }
  }
  template <class T>
  static TypedList<T>* FindTypedList(std::vector<std::unique_ptr<TypedListBase>>& lists) {
    for (auto& list : lists) {
      if (list->Type() == typeid(T)) return static_cast<TypedList<T>*>(list.get());
    }
    return nullptr;
  }
  static void ReportNoTypedListeners(EventKey eventName);
  static inline Ref<MyEventSystem> eventSystem;
};

template <EventArgument T>
void MyEventSystem::StartListening(EventKey eventName, ListenerId id, std::function<void(const Argument<T>&)> listener,
                                   const Component* owner) {
  using U = Argument<T>;
  MyEventSystem* bus = instance();
  if (bus == nullptr) return;
  auto& lists = (*bus->eventsWithParam)[eventName];
  TypedList<U>* typed = FindTypedList<U>(lists);
  if (typed == nullptr) {
    auto made = std::make_unique<TypedList<U>>();
    typed = made.get();
    lists.push_back(std::move(made));
  }
  typed->listeners.Add(id, std::move(listener), owner);
}

template <EventArgument T>
void MyEventSystem::StopListening(EventKey eventName, const ListenerId& id) {
  if (!BusAlive()) return;  // never searches the scene: the bus may be going away with it
  auto& map = *eventSystem->eventsWithParam;
  auto found = map.find(eventName);
  if (found == map.end()) return;
  if (TypedList<Argument<T>>* typed = FindTypedList<Argument<T>>(found->second)) typed->listeners.Remove(id);
}

template <EventArgument T>
void MyEventSystem::TriggerEvent(EventKey eventName, T arg) {
  MyEventSystem* bus = instance();
  if (bus == nullptr) return;
  auto& map = *bus->eventsWithParam;
  auto found = map.find(eventName);
  if (found == map.end()) {
    ReportNoTypedListeners(eventName);
    return;
  }
  // The list object stays put while it runs, whatever the listeners subscribe meanwhile.
  if (TypedList<Argument<T>>* typed = FindTypedList<Argument<T>>(found->second)) typed->listeners.Invoke(arg);
}
