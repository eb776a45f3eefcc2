#pragma once

#include <string>
#include <utility>
#include <vector>

// The process-wide state of one engine service: one struct, held by one ServiceState in the
// service's .cpp. Every ServiceState registers itself when it is made, and ResetAll gives
// each its first value at once (`state = {}`), so a field added to a struct is reset with
// the rest and a fresh start needs no reset written by hand. Services whose state owns live
// objects (scenes, routines, components) end them in their own teardown first; ResetAll
// runs only while no frame, scene load or routine step is under way.
class ServiceStateBase {
 public:
  ServiceStateBase(const ServiceStateBase&) = delete;
  ServiceStateBase& operator=(const ServiceStateBase&) = delete;

  // Every registered state back to its first value, in the order they were made.
  static void ResetAll();
  // The registered services' names, in that order.
  static std::vector<std::string> Names();

 protected:
  using ResetFunction = void (*)(ServiceStateBase&);
  ServiceStateBase(const char* name, ResetFunction reset);
  ~ServiceStateBase() = default;

 private:
  const char* name_;
  ResetFunction reset_;
  ServiceStateBase* next_ = nullptr;
};

template <class T>
class ServiceState final : public ServiceStateBase {
 public:
  explicit ServiceState(const char* name) : ServiceStateBase(name, &ResetThis) {}

  // constexpr: a reference to a field, bound at namespace scope, is bound before any code runs.
  constexpr T& operator*() { return value_; }
  constexpr T* operator->() { return &value_; }

  // The old values are destroyed after the state is fresh: a destructor that reaches back
  // into its own service finds the first values, never half-moved ones.
  void Reset() {
    T old{};
    std::swap(value_, old);
  }

 private:
  static void ResetThis(ServiceStateBase& self) { static_cast<ServiceState&>(self).Reset(); }
  T value_{};
};

// The reset of a service whose state cannot simply be replaced (a renderer holding device
// textures lets go of them first): registered like a ServiceState, its function must
// still return every field to its first value.
class ServiceReset final : public ServiceStateBase {
 public:
  ServiceReset(const char* name, void (*reset)()) : ServiceStateBase(name, &ResetThis), reset_(reset) {}

 private:
  static void ResetThis(ServiceStateBase& self) { static_cast<ServiceReset&>(self).reset_(); }
  void (*reset_)();
};
