#pragma once

#include <cstdint>
#include <string>

// Base of everything that lives in a scene (game objects and components). Each object
// owns a slot in a process-wide handle table; Ref<T> keeps (slot, generation) and reads
// as empty as soon as the object is destroyed.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::uint32_t HandleSlot() const { return slot_; }
  std::uint32_t HandleGeneration() const { return generation_; }
  // Unique for the life of the process: never reused, unlike the slot.
  std::uint64_t InstanceId() const { return instanceId_; }

  // Resolves a handle; null when the object behind it has been destroyed.
  static Object* Resolve(std::uint32_t slot, std::uint32_t generation);

 protected:
  // Called by destruction: the handle stops resolving from here on, even while the
  // memory waits for the end of the frame.
  void InvalidateHandle();

 private:
  std::uint32_t slot_;
  std::uint32_t generation_;
  std::uint64_t instanceId_;
};
