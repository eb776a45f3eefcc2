/*
 * Runs a state machine whose current state's clip poses bones and custom properties. Advance does
 * one step in a fixed order: it binds if needed, moves the cross-fade and state time on, fires the
 * events passed, takes at most one transition, then has Sample work out channel values and Write
 * put them on the objects. Bind turns clip tracks into indexes into a shared channel list, and
 * Play, CrossFade and transitions all change state through EnterState. Listeners run in the middle
 * of a step and may change the state or the controller, so the code after them checks again.
 */
#include "engine/anim/Animator.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/anim/AnimatedProperty.h"
#include "engine/anim/BonePath.h"
#include "engine/core/Console.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"

namespace {
const std::string kEmpty;

const char* TypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Float:
      return "float";
    case AnimatorParameterType::Int:
      return "int";
    case AnimatorParameterType::Bool:
      return "bool";
    case AnimatorParameterType::Trigger:
      return "trigger";
  }
  return "?";
}

// Scale channels hold factors, so their neutral value is 1, while angle and offset channels are
// added and rest at 0.
bool IsScale(AnimatedChannel kind) { return kind == AnimatedChannel::ScaleX || kind == AnimatedChannel::ScaleY; }

constexpr int kMaxEventCycles = 8;  // events of at most this many loops fire in one step
}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) { SetController(std::move(controller)); }

// Rebuilds the parameters in the order the new controller declares them, because conditions and
// speed parameters refer to them by position. baseMemory_ and customBaseMemory_ are left alone, so
// a bone moved while detached still returns to its first recorded base pose.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  bound_ = false;
  bones_.clear();
  channels_.clear();
  stateChannels_.clear();
  transitionDuration_ = 0.0f;
  transitionElapsed_ = 0.0f;
  state_ = -1;
  stateTime_ = 0.0f;
  if (!controller_) {
    // Parameters outlive the detach so their values can be carried over, but a pending trigger
    // must not fire under a later controller.
    for (Parameter& p : params_) {
      if (p.type == AnimatorParameterType::Trigger) p.b = false;
    }
    return;
  }
  std::vector<Parameter> next;
  next.reserve(controller_->parameters().size());
  for (const AnimatorParameter& decl : controller_->parameters()) {
    Parameter p{decl.name, decl.type, decl.defaultFloat, decl.defaultInt, decl.defaultBool};
    if (decl.type == AnimatorParameterType::Trigger) p.b = false;
    // Looks in the old params_, which is why the new list is built apart and moved in after the
    // loop. A Float set to 3 survives if the new controller also declares that name as Float;
    // declared as Int, it starts at its default.
    const Parameter* old = FindParam(decl.name);
    if (old != nullptr && old->type == decl.type && decl.type != AnimatorParameterType::Trigger) {
      p.f = old->f;
      p.i = old->i;
      p.b = old->b;
    }
    next.push_back(std::move(p));
  }
  params_ = std::move(next);
  EnterState(controller_->defaultState(), 0.0f, 0.0f);
}

Animator::Parameter* Animator::FindParam(std::string_view name) {
  for (Parameter& p : params_) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

const Animator::Parameter* Animator::FindParam(std::string_view name) const {
  for (const Parameter& p : params_) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

// The insert succeeds only the first time a key is seen, so repeats stay quiet. Callers prefix
// keys with state:, property: or bone: to keep them apart from bare parameter names.
void Animator::WarnOnce(const std::string& key, const std::string& text) {
  if (warned_.insert(key).second) Console::Warning(text);
}

Animator::Parameter* Animator::ParamForSet(std::string_view name, AnimatorParameterType type) {
  Parameter* p = FindParam(name);
  if (!controller_) {
    // Detached: remember the value for the next controller.
    if (p == nullptr) {
      params_.push_back({std::string(name), type});
      p = &params_.back();
    }
    // The last setter decides the kind while detached; SetController then keeps the value only if
    // the next controller declares that kind.
    p->type = type;
    return p;
  }
  const std::string owner = gameObject() != nullptr ? gameObject()->name() : std::string("(no object)");
  if (p == nullptr) {
    WarnOnce(std::string(name),
             fmt::format("Animator on {}: controller {} has no parameter \"{}\"", owner, controller_->name(), name));
    return nullptr;
  }
  if (p->type != type) {
    WarnOnce(std::string(name), fmt::format("Animator on {}: parameter \"{}\" is a {}, not a {}", owner, name,
                                            TypeName(p->type), TypeName(type)));
    return nullptr;
  }
  return p;
}

bool Animator::SetFloat(std::string_view name, float value) {
  Parameter* p = ParamForSet(name, AnimatorParameterType::Float);
  if (p == nullptr) return false;
  // NaN and infinity are stored as 0 and the call still succeeds, which keeps them out of
  // comparisons and speed factors.
  p->f = std::isfinite(value) ? value : 0.0f;
  return true;
}

bool Animator::SetInteger(std::string_view name, int value) {
  Parameter* p = ParamForSet(name, AnimatorParameterType::Int);
  if (p == nullptr) return false;
  p->i = value;
  return true;
}

bool Animator::SetBool(std::string_view name, bool value) {
  Parameter* p = ParamForSet(name, AnimatorParameterType::Bool);
  if (p == nullptr) return false;
  p->b = value;
  return true;
}

bool Animator::SetTrigger(std::string_view name) {
  Parameter* p = ParamForSet(name, AnimatorParameterType::Trigger);
  if (p == nullptr) return false;
  p->b = true;
  return true;
}

bool Animator::ResetTrigger(std::string_view name) {
  Parameter* p = ParamForSet(name, AnimatorParameterType::Trigger);
  if (p == nullptr) return false;
  p->b = false;
  return true;
}

float Animator::GetFloat(std::string_view name) const {
  const Parameter* p = FindParam(name);
  return p != nullptr && p->type == AnimatorParameterType::Float ? p->f : 0.0f;
}

int Animator::GetInteger(std::string_view name) const {
  const Parameter* p = FindParam(name);
  return p != nullptr && p->type == AnimatorParameterType::Int ? p->i : 0;
}

bool Animator::GetBool(std::string_view name) const {
  const Parameter* p = FindParam(name);
  return p != nullptr && (p->type == AnimatorParameterType::Bool || p->type == AnimatorParameterType::Trigger) && p->b;
}

bool Animator::HasParameter(std::string_view name) const { return FindParam(name) != nullptr; }

// Turns the normalized time into seconds with the clip's length: 0.5 on a clip of 3 seconds starts
// at 1.5. The bones move at the next Advance, not here.
bool Animator::Play(std::string_view stateName, float normalizedTime) {
  const int index = controller_ ? controller_->FindState(stateName) : -1;
  if (index < 0) {
    WarnOnce("state:" + std::string(stateName), fmt::format("Animator on {}: no state \"{}\" to play",
                                                            gameObject() ? gameObject()->name() : "", stateName));
    return false;
  }
  const auto& clip = controller_->states()[static_cast<std::size_t>(index)].clip;
  const float len = clip ? clip->length() : 0.0f;
  EnterState(index, std::isfinite(normalizedTime) ? normalizedTime * len : 0.0f, 0.0f);
  return true;
}

bool Animator::CrossFade(std::string_view stateName, float seconds) {
  const int index = controller_ ? controller_->FindState(stateName) : -1;
  if (index < 0) {
    WarnOnce("state:" + std::string(stateName), fmt::format("Animator on {}: no state \"{}\" to play",
                                                            gameObject() ? gameObject()->name() : "", stateName));
    return false;
  }
  EnterState(index, 0.0f, std::isfinite(seconds) ? seconds : 0.0f);
  return true;
}

const std::string& Animator::GetCurrentStateName() const {
  if (!controller_ || state_ < 0) return kEmpty;
  return controller_->states()[static_cast<std::size_t>(state_)].name;
}

float Animator::GetCurrentStateNormalizedTime() const { return NormalizedTime(state_, stateTime_); }

int Animator::AddEventListener(EventListener listener) {
  const int id = nextListenerId_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void Animator::RemoveEventListener(int id) {
  for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
    if (it->first == id) {
      listeners_.erase(it);
      return;
    }
  }
}

// Updates both the remembered base and the copy in a bound Bone: Write uses the copy, while the
// next Bind reads the memory. Changing just one would lose the edit at a rebind or delay it until
// then.
void Animator::SetBoneBase(GameObject* bone, std::optional<float> angle, std::optional<Vector3> position) {
  if (bone == nullptr) return;
  const auto it = baseMemory_.find(bone->InstanceId());
  if (it == baseMemory_.end()) return;  // not bound yet: binding reads the transform
  if (angle) it->second.angle = *angle;
  if (position) it->second.position = *position;
  for (Bone& b : bones_) {
    if (b.id == bone->InstanceId()) b.base = it->second;
  }
}

// Raising stateSerial_ tells a FireEvents still on the call stack that its state is over, even
// when the same state is entered again.
void Animator::EnterState(int state, float time, float crossFadeSeconds) {
  state_ = state;
  stateTime_ = time;
  freshState_ = true;
  ++stateSerial_;
  transitionElapsed_ = 0.0f;
  transitionDuration_ = crossFadeSeconds > 0.0f ? crossFadeSeconds : 0.0f;
  if (transitionDuration_ > 0.0f) {
    // The fade starts from the last computed values rather than from the old state's clip, so a
    // new fade can begin in the middle of another without a jump.
    for (Channel& c : channels_) c.snapshot = c.value;
  }
}

// The speed parameter multiplies the state's own speed: speed 1.5 with a parameter at 2 gives 3.
float Animator::StateSpeed(int state) const {
  if (!controller_ || state < 0) return 0.0f;
  const AnimatorState& s = controller_->states()[static_cast<std::size_t>(state)];
  float factor = s.speed;
  if (s.speedParameterIndex >= 0 && static_cast<std::size_t>(s.speedParameterIndex) < params_.size()) {
    const Parameter& p = params_[static_cast<std::size_t>(s.speedParameterIndex)];
    factor *= p.type == AnimatorParameterType::Int ? static_cast<float>(p.i) : p.f;
  }
  return factor;
}

// The result is not wrapped for loops: 5 seconds into a 2 second clip gives 2.5, so an exit time
// of 2 waits for two full plays.
float Animator::NormalizedTime(int state, float time) const {
  if (!controller_ || state < 0) return 0.0f;
  const auto& clip = controller_->states()[static_cast<std::size_t>(state)].clip;
  const float len = clip ? clip->length() : 0.0f;
  if (len <= 0.0f) return time > 0.0f ? 1.0f : 0.0f;
  return time / len;
}

// An empty list holds, which is how a transition with just an exit time fires. An index outside
// params_ counts as failed, so Advance can index params_ directly for the transition it gets.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  using Mode = AnimatorCondition::Mode;
  for (const AnimatorCondition& c : t.conditions) {
    if (c.parameterIndex < 0 || static_cast<std::size_t>(c.parameterIndex) >= params_.size()) return false;
    const Parameter& p = params_[static_cast<std::size_t>(c.parameterIndex)];
    const float v = p.type == AnimatorParameterType::Int ? static_cast<float>(p.i) : p.f;
    bool ok = false;
    switch (c.mode) {
      case Mode::If:
        ok = p.b;
        break;
      case Mode::IfNot:
        ok = !p.b;
        break;
      case Mode::Equals:
        // Integers are compared as integers with the threshold rounded, so 2.6 tests for 3; floats
        // need exact equality.
        ok =
            p.type == AnimatorParameterType::Int ? p.i == static_cast<int>(std::lround(c.threshold)) : v == c.threshold;
        break;
      case Mode::NotEqual:
        ok =
            p.type == AnimatorParameterType::Int ? p.i != static_cast<int>(std::lround(c.threshold)) : v != c.threshold;
        break;
      case Mode::Greater:
        ok = v > c.threshold;
        break;
      case Mode::Less:
        ok = v < c.threshold;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

const AnimatorTransition* Animator::PickTransition() const {
  const float normalized = NormalizedTime(state_, stateTime_);
  const auto& list = controller_->transitions();
  // Any-state transitions first, then the current state's, each in declared order.
  for (int pass = 0; pass < 2; ++pass) {
    for (const AnimatorTransition& t : list) {
      if (pass == 0 ? t.fromIndex != -1 : t.fromIndex != state_) continue;
      // Without this, an any-state transition whose condition stays true would restart its own
      // target state at every step.
      if (pass == 0 && t.toIndex == state_ && !t.canTransitionToSelf) continue;
      if (t.hasExitTime && normalized < t.exitTime) continue;
      if (ConditionsHold(t)) return &t;
    }
  }
  return nullptr;
}

// Delivers events later than from and up to and including to, so consecutive steps neither repeat
// nor lose one on the boundary. includeFrom adds the start point for a state just entered. A step
// back in time fires nothing.
void Animator::FireEvents(float from, float to, bool includeFrom) {
  if (listeners_.empty() || !controller_ || state_ < 0 || !(to > from || (includeFrom && to == from))) return;
  // Held here: a listener may detach the controller, which may be the last owner.
  const std::shared_ptr<const AnimatorController> keep = controller_;
  const std::shared_ptr<const AnimationClip> clip = keep->states()[static_cast<std::size_t>(state_)].clip;
  if (!clip || clip->events().empty()) return;
  const float len = clip->length();
  const std::uint64_t serial = stateSerial_;
  auto due = [&](float at) { return (at > from || (includeFrom && at == from)) && at <= to; };
  auto fire = [&](const std::string& name) {
    const auto listeners = listeners_;  // a listener may add or remove listeners
    for (const auto& entry : listeners) {
      entry.second(name);
      // Detaching does not raise stateSerial_, so controller_ is tested as well. Returning false
      // ends the whole pass, since the remaining events belong to a play that is over.
      if (serial != stateSerial_ || !controller_) return false;  // the listener changed the state
    }
    return true;
  };
  if (!clip->loop() || len <= 0.0f) {
    for (const AnimationEvent& e : clip->events()) {
      if (due(e.time) && !fire(e.name)) return;
    }
    return;
  }
  const float firstCycle = std::floor(from / len);
  // With a length of 1, a step from 0.9 to 2.1 covers cycles 0 to 2, and an event at 0.5 is due
  // once, at 1.5. A step from 0.5 to 20.5 stops after cycle 7, so a huge step cannot flood the
  // listeners.
  const float lastCycle = std::min(std::floor(to / len), firstCycle + kMaxEventCycles - 1);
  for (float cycle = firstCycle; cycle <= lastCycle; cycle += 1.0f) {
    for (const AnimationEvent& e : clip->events()) {
      if (e.time >= len) continue;
      if (due(cycle * len + e.time) && !fire(e.name)) return;
    }
  }
}

void Animator::PostUpdate() {
  Advance(updateMode_ == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
}

void Animator::Advance(float seconds) {
  if (!controller_ || state_ < 0) return;
  if (!bound_) Bind();
  if (!std::isfinite(seconds) || seconds < 0.0f) seconds = 0.0f;
  // speed_ scales the fade as well as the state; the state's own speed affects only its clip time.
  const float dt = seconds * speed_;

  if (transitionDuration_ > 0.0f) {
    transitionElapsed_ += dt;
    if (transitionElapsed_ >= transitionDuration_) transitionDuration_ = transitionElapsed_ = 0.0f;
  }
  const float before = stateTime_;
  stateTime_ += dt * StateSpeed(state_);
  const bool includeFrom = freshState_;
  // Cleared before the listeners run: a listener that calls Play sets it again, and clearing it
  // afterwards would lose the new state's start events.
  freshState_ = false;
  FireEvents(before, stateTime_, includeFrom);
  if (!controller_ || state_ < 0) return;  // a listener detached the controller

  // Checked after the time has moved, so an exit time reached in this step counts at once.
  if (const AnimatorTransition* t = PickTransition()) {
    for (const AnimatorCondition& c : t->conditions) {
      Parameter& p = params_[static_cast<std::size_t>(c.parameterIndex)];
      if (p.type == AnimatorParameterType::Trigger) p.b = false;
    }
    EnterState(t->toIndex, 0.0f, t->duration);
    // The call below delivers the events at time 0, so the flag is cleared to keep the following
    // step from firing them again.
    freshState_ = false;
    FireEvents(0.0f, 0.0f, true);
    if (!controller_ || state_ < 0) return;
  }
  Sample();
  Write();
}

// Returns the channel index for one bone and kind, creating both on first use. Tracks of different
// states that drive the same thing share a channel, which is what lets a cross-fade blend between
// them. -1 means the track is ignored.
int Animator::BindChannel(GameObject* object, AnimatedChannel kind, const std::string& property) {
  const std::uint64_t id = object->InstanceId();
  int boneIndex = -1;
  for (std::size_t i = 0; i < bones_.size(); ++i) {
    if (bones_[i].id == id) boneIndex = static_cast<int>(i);
  }
  if (boneIndex < 0) {
    Bone bone;
    bone.object = object;
    bone.id = id;
    // A remembered base wins over the current transform, which by now may hold an animated pose.
    const auto memory = baseMemory_.find(id);
    if (memory != baseMemory_.end()) {
      bone.base = memory->second;
    } else {
      const Transform* t = object->transform();
      bone.base = {t->localRotation(), t->localPosition(), t->localScale()};
      baseMemory_[id] = bone.base;
    }
    bones_.push_back(bone);
    boneIndex = static_cast<int>(bones_.size()) - 1;
  }
  Bone& bone = bones_[static_cast<std::size_t>(boneIndex)];

  if (kind != AnimatedChannel::Custom) {
    // Indexed by the enum's numeric value; Write relies on the same order with its literal indexes
    // 0 to 4.
    int& slot = bone.channel[static_cast<int>(kind)];
    if (slot < 0) {
      Channel c;
      c.bone = boneIndex;
      c.kind = kind;
      const Transform* t = object->transform();
      // Starts the value at the bone's present offset from its base, so a cross-fade that begins
      // in this same step starts from the pose the bone has now. A base angle of 10 and a rotation
      // of 25 give 15.
      switch (kind) {
        case AnimatedChannel::Angle:
          c.value = t->localRotation() - bone.base.angle;
          break;
        case AnimatedChannel::OffsetX:
          c.value = t->localPosition().x - bone.base.position.x;
          break;
        case AnimatedChannel::OffsetY:
          c.value = t->localPosition().y - bone.base.position.y;
          break;
        case AnimatedChannel::ScaleX:
          c.value = bone.base.scale.x != 0.0f ? t->localScale().x / bone.base.scale.x : 1.0f;
          break;
        case AnimatedChannel::ScaleY:
          c.value = bone.base.scale.y != 0.0f ? t->localScale().y / bone.base.scale.y : 1.0f;
          break;
        case AnimatedChannel::Custom:
          break;
      }
      channels_.push_back(c);
      slot = static_cast<int>(channels_.size()) - 1;
    }
    return slot;
  }

  const AnimatedProperty* prop = AnimatedProperty::Find(property);
  if (prop == nullptr) {
    WarnOnce("property:" + property,
             fmt::format("Animator on {}: no animated property named \"{}\"", gameObject()->name(), property));
    return -1;
  }
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    if (channels_[i].bone == boneIndex && channels_[i].property == prop) return static_cast<int>(i);
  }
  Channel c;
  c.bone = boneIndex;
  c.kind = AnimatedChannel::Custom;
  c.property = prop;
  const auto key = std::make_pair(id, property);
  const auto memory = customBaseMemory_.find(key);
  if (memory != customBaseMemory_.end()) {
    c.base = memory->second;
  } else {
    // Custom channels hold absolute values, so a state that does not key the property goes back to
    // what it held when first bound.
    c.base = prop->get(*object);
    customBaseMemory_[key] = c.base;
  }
  c.value = prop->get(*object);
  channels_.push_back(c);
  return static_cast<int>(channels_.size()) - 1;
}

// Builds one map per state, even without a clip, and one entry per track, so Sample can use plain
// indexes. All states are bound up front, because a bone the current state leaves out must still
// be brought back to its base.
void Animator::Bind() {
  bound_ = true;
  bones_.clear();
  channels_.clear();
  stateChannels_.clear();
  if (!controller_ || gameObject() == nullptr) return;
  GameObject* root = gameObject();
  for (const AnimatorState& state : controller_->states()) {
    std::vector<int> map;
    if (state.clip) {
      map.reserve(state.clip->tracks().size());
      for (const ClipTrack& track : state.clip->tracks()) {
        GameObject* bone = BonePath::Find(root, track.bone);
        if (bone == nullptr) {
          WarnOnce("bone:" + track.bone, fmt::format("Animator on {}: clip {} names bone \"{}\", which is not in "
                                                     "the hierarchy; its track is ignored",
                                                     root->name(), state.clip->name(), track.bone));
          // The placeholder keeps later entries lined up with their tracks.
          map.push_back(-1);
          continue;
        }
        map.push_back(BindChannel(bone, track.channel, track.property));
      }
    }
    stateChannels_.push_back(std::move(map));
  }
}

void Animator::Sample() {
  for (Channel& c : channels_) {
    // Starting from neutral is what returns a bone the clip does not key to its base.
    c.target = c.kind == AnimatedChannel::Custom ? c.base : (IsScale(c.kind) ? 1.0f : 0.0f);
  }
  const AnimatorState& state = controller_->states()[static_cast<std::size_t>(state_)];
  if (state.clip && static_cast<std::size_t>(state_) < stateChannels_.size()) {
    const float local = state.clip->LocalTime(stateTime_);
    const auto& tracks = state.clip->tracks();
    const auto& map = stateChannels_[static_cast<std::size_t>(state_)];
    for (std::size_t i = 0; i < tracks.size() && i < map.size(); ++i) {
      if (map[i] >= 0) channels_[static_cast<std::size_t>(map[i])].target = tracks[i].curve.Evaluate(local);
    }
  }
  if (transitionDuration_ > 0.0f) {
    // At 0.05 of a 0.2 second fade the weight is 0.25, so a snapshot of 10 and a target of 30 give
    // 15.
    const float w = transitionElapsed_ / transitionDuration_;
    for (Channel& c : channels_) c.value = c.snapshot + (c.target - c.snapshot) * w;
  } else {
    for (Channel& c : channels_) c.value = c.target;
  }
}

// Setters are called only when the result differs, so a resting bone causes no repeated writes.
void Animator::Write() {
  for (const Bone& bone : bones_) {
    GameObject* object = bone.object.Get();
    if (object == nullptr) continue;
    Transform* t = object->transform();
    auto value = [&](int kind, float neutral) {
      const int ch = bone.channel[kind];
      return ch >= 0 ? channels_[static_cast<std::size_t>(ch)].value : neutral;
    };
    if (bone.channel[0] >= 0) {
      const float angle = bone.base.angle + value(0, 0.0f);
      if (t->localRotation() != angle) t->SetLocalRotation(angle);
    }
    // One driven axis is enough to write the whole vector: the other is held at its base, since
    // value gives the neutral amount for an absent channel.
    if (bone.channel[1] >= 0 || bone.channel[2] >= 0) {
      const Vector3 p(bone.base.position.x + value(1, 0.0f), bone.base.position.y + value(2, 0.0f),
                      bone.base.position.z);
      if (!(t->localPosition() == p)) t->SetLocalPosition(p);
    }
    if (bone.channel[3] >= 0 || bone.channel[4] >= 0) {
      const Vector3 s(bone.base.scale.x * value(3, 1.0f), bone.base.scale.y * value(4, 1.0f), bone.base.scale.z);
      if (!(t->localScale() == s)) t->SetLocalScale(s);
    }
  }
  for (const Channel& c : channels_) {
    if (c.kind != AnimatedChannel::Custom) continue;
    GameObject* object = bones_[static_cast<std::size_t>(c.bone)].object.Get();
    if (object != nullptr && c.property->get(*object) != c.value) c.property->set(*object, c.value);
  }
}
