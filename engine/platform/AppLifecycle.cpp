#include "engine/platform/AppLifecycle.h"

#include <utility>
#include <vector>

namespace {
struct Entry {
  int id = 0;
  AppLifecycle::Handler handler;
};
// Never destroyed: systems that outlive main's scope unsubscribe while statics are torn down.
std::vector<Entry>& Entries() {
  static auto* entries = new std::vector<Entry>();
  return *entries;
}
int nextId = 1;
}  // namespace

int AppLifecycle::Subscribe(Handler handler) {
  const int id = nextId++;
  Entries().push_back({id, std::move(handler)});
  return id;
}

void AppLifecycle::Unsubscribe(int id) {
  auto& entries = Entries();
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if (it->id == id) {
      entries.erase(it);
      return;
    }
  }
}

void AppLifecycle::SetHidden(bool hidden) {
  if (hidden == hidden_) return;
  hidden_ = hidden;
  // A handler may subscribe or unsubscribe others: call those present now, if still present.
  std::vector<int> ids;
  for (const Entry& e : Entries()) ids.push_back(e.id);
  for (int id : ids) {
    for (const Entry& e : Entries()) {
      if (e.id != id) continue;
      const Handler handler = e.handler;
      handler(hidden);
      break;
    }
  }
}
