#pragma once

class Collider2D;
struct Collision2D;

// The contact hooks of a component: one that wants to hear of its object's contacts derives
// from this beside Component (class Door : public Component, public ContactReceiver). After
// each physics step every receiver on the object of a collider that began touching (and on
// its body's object) hears of it.
class ContactReceiver {
 public:
  virtual ~ContactReceiver() = default;
  virtual void OnTriggerEnter(Collider2D* /*other*/) {}
  virtual void OnCollisionEnter(const Collision2D& /*collision*/) {}

 protected:
  ContactReceiver() = default;
  ContactReceiver(const ContactReceiver&) = default;
  ContactReceiver& operator=(const ContactReceiver&) = default;
};
