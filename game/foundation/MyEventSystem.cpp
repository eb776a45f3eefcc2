/*
 * Finds the scene's live bus and runs argument-free events through its map from event key to
 * listener list. Subscribing and triggering go through instance(), which may search the scene and
 * reports a missing bus; unsubscribing uses only the bus already stored, so it cannot start a
 * search. The maps must exist before either kind of event is used, which is why instance() runs
 * Init before it hands out a newly found bus.
 */
#include "game/foundation/MyEventSystem.h"

#include "engine/core/Console.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/foundation/Log.h"

MyEventSystem* MyEventSystem::instance() {
  if (!BusAlive()) {
    MyEventSystem* found = FindObjectOfType<MyEventSystem>();
    // A failed search stores null, so the next call searches again and can pick up a bus created
    // later.
    eventSystem = found;
    if (found == nullptr) {
      Console::Error("На сцене должен быть один GameObject с этим скриптом");
      return nullptr;
    }
    found->Init();
  }
  return eventSystem.Get();
}

void MyEventSystem::Init() {
  // Does nothing when both maps exist, so a repeated call keeps the current listeners.
  if (!events || !eventsWithParam) {
    events = std::make_unique<std::map<EventKey, ListenerList<>>>();
    eventsWithParam = std::make_unique<std::map<EventKey, std::vector<std::unique_ptr<TypedListBase>>>>();
  }
}

void MyEventSystem::OnDestroy() {
  if (eventSystem.Get() == this) eventSystem.Reset();
}

void MyEventSystem::StartListening(EventKey eventName, ListenerId id, std::function<void()> listener,
                                   const Component* owner) {
  MyEventSystem* bus = instance();
  if (bus == nullptr) return;
  (*bus->events)[eventName].Add(id, std::move(listener), owner);
}

void MyEventSystem::StopListening(EventKey eventName, const ListenerId& id) {
  if (!BusAlive()) return;
  auto& map = *eventSystem->events;
  auto found = map.find(eventName);
  if (found != map.end()) found->second.Remove(id);
}

void MyEventSystem::TriggerEvent(EventKey eventName) {
  MyEventSystem* bus = instance();
  if (bus == nullptr) return;
  auto& map = *bus->events;
  auto found = map.find(eventName);
  if (found == map.end()) {
    Log::Info("Ну ты мудила, вызвал событие, а подписчиков на него нет..." + ToString(eventName));
    return;
  }
  found->second.Invoke();
}

void MyEventSystem::ReportNoTypedListeners(EventKey eventName) {
  Log::Info("Ну ты еблан, нет же подписчиков на событие - " + ToString(eventName));
}
