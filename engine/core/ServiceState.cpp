/*
 * Chains every service state into one list as it is constructed, for ResetAll and Names to walk in
 * that order.
 */
#include "engine/core/ServiceState.h"

namespace {
// Constant-initialised, so states made during any static initialisation find it ready.
ServiceStateBase* first = nullptr;
// The slot the next state goes into: first to begin with, then the newest state's next_.
ServiceStateBase** last = &first;
}  // namespace

ServiceStateBase::ServiceStateBase(const char* name, ResetFunction reset) : name_(name), reset_(reset) {
  *last = this;
  last = &next_;
}

void ServiceStateBase::ResetAll() {
  for (ServiceStateBase* s = first; s != nullptr; s = s->next_) s->reset_(*s);
}

std::vector<std::string> ServiceStateBase::Names() {
  std::vector<std::string> names;
  for (const ServiceStateBase* s = first; s != nullptr; s = s->next_) names.emplace_back(s->name_);
  return names;
}
