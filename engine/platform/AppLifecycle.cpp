#include "engine/platform/AppLifecycle.h"

#include <utility>

#include "engine/core/ServiceState.h"
#include "engine/scene/Signal.h"

namespace {

struct LifecycleState {
  bool hidden = false;
};
ServiceState<LifecycleState> state("AppLifecycle");

// A handler removed by another is not called by the change under way; one added is called
// from the next change on.
using Handlers = Signal<bool>;
// Never destroyed: systems that outlive main's scope unsubscribe while statics are torn down.
Handlers& Listeners() {
  static auto* handlers = new Handlers(SignalChanges::RemovalsAtOnce);
  return *handlers;
}
using FocusHandlers = Signal<>;
FocusHandlers& FocusListeners() {
  static auto* handlers = new FocusHandlers(SignalChanges::RemovalsAtOnce);
  return *handlers;
}
}  // namespace

int AppLifecycle::Subscribe(Handler handler) { return static_cast<int>(Listeners().Connect(std::move(handler))); }

void AppLifecycle::Unsubscribe(int id) {
  if (id > 0) Listeners().Disconnect(static_cast<Handlers::Connection>(id));
}

bool AppLifecycle::Hidden() { return state->hidden; }

void AppLifecycle::SetHidden(bool hidden) {
  if (hidden == state->hidden) return;
  state->hidden = hidden;
  Listeners().Invoke(hidden);
}

int AppLifecycle::SubscribeFocusLost(std::function<void()> handler) {
  return static_cast<int>(FocusListeners().Connect(std::move(handler)));
}

void AppLifecycle::UnsubscribeFocusLost(int id) {
  if (id > 0) FocusListeners().Disconnect(static_cast<FocusHandlers::Connection>(id));
}

void AppLifecycle::ReportFocusLost() { FocusListeners().Invoke(); }
