#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

struct AnimatedProperty;

enum class AnimatorUpdateMode {
  Normal,        // game time (Time::deltaTime): stops while the game is paused
  UnscaledTime,  // real time (Time::unscaledDeltaTime): menus and panels that run while paused
};

// Plays an AnimatorController on the bones below its object. Parameters (float, int,
// bool, trigger) choose the state; the state's clip moves the bones each frame in
// PostUpdate, after every Update and routine, so parameters set anywhere in a frame act in
// the same frame.
//
// Bones and the base pose: every bone a clip of the controller names is owned by the
// animator while a controller is attached. Each frame an owned bone gets its base pose
// plus the current clip's offsets (angle and position added, scale multiplied); a bone
// the current clip does not key returns to its base pose. The base pose is the bone's
// local transform when the animator first bound it, and changes only through
// Pose::ApplyTo (or SetBoneBase). Bones no clip names are never touched, so aiming code
// should rotate a node of its own. A kinematic body on a bone follows its transform.
//
// Detaching the controller (SetController(nullptr)) or disabling the component stops
// every write: the bones stay where they are (a ragdoll takes over from there).
// Attaching a controller, even the same one again, starts at its default state.
class Animator : public Component {
 public:
  using EventListener = std::function<void(const std::string& eventName)>;

  explicit Animator(std::shared_ptr<const AnimatorController> controller = nullptr);

  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
  // Null detaches. Parameters keep the values of the names and kinds the new controller
  // declares (others take its defaults); triggers are cleared.
  void SetController(std::shared_ptr<const AnimatorController> controller);

  float speed() const { return speed_; }
  void SetSpeed(float multiplier) { speed_ = multiplier; }
  AnimatorUpdateMode updateMode() const { return updateMode_; }
  void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }

  // Parameters. With a controller, a name it does not declare or a value of the wrong
  // kind is refused (false) and reported once per name. Without one, values are kept for
  // the next controller. Getters return 0/false for unknown names.
  bool SetFloat(std::string_view name, float value);
  bool SetInteger(std::string_view name, int value);
  bool SetBool(std::string_view name, bool value);
  // A trigger stays set until a transition that tests it fires (which consumes it) or
  // ResetTrigger clears it.
  bool SetTrigger(std::string_view name);
  bool ResetTrigger(std::string_view name);
  float GetFloat(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  bool GetBool(std::string_view name) const;  // also reads whether a trigger is set
  bool HasParameter(std::string_view name) const;

  // Jumps to a state at once (no cross-fade), at a normalized time of its clip.
  bool Play(std::string_view stateName, float normalizedTime = 0.0f);
  // Moves to a state with a cross-fade of the given seconds.
  bool CrossFade(std::string_view stateName, float seconds);

  // Empty when detached. During a cross-fade this is the state being faded to.
  const std::string& GetCurrentStateName() const;
  bool IsInState(std::string_view stateName) const { return GetCurrentStateName() == stateName; }
  // Seconds played in the current state (state speed applied) and the same over the
  // clip's length (1.5 = one and a half plays). A state without a clip or length reads 1
  // as soon as any time passed.
  float GetCurrentStateTime() const { return stateTime_; }
  float GetCurrentStateNormalizedTime() const;
  bool IsInTransition() const { return transitionDuration_ > 0.0f; }

  // Clip events of the playing state, in time order, while playing forward. A listener may
  // set parameters or Play; it must not DestroyImmediate this animator or its object.
  int AddEventListener(EventListener listener);
  void RemoveEventListener(int id);

  // Evaluates one step of the given seconds now (PostUpdate calls it with the frame time).
  void Advance(float seconds);
  // Finds the bones again (after parts were added to or removed from the hierarchy).
  void Rebind() { bound_ = false; }
  // Changes the base pose of a bone below this animator; values that are not given stay.
  void SetBoneBase(GameObject* bone, std::optional<float> angle, std::optional<Vector3> position);

 protected:
  void PostUpdate() override;

 private:
  struct Parameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float f = 0.0f;
    int i = 0;
    bool b = false;
  };
  struct BoneBase {
    float angle = 0.0f;
    Vector3 position;
    Vector3 scale = Vector3::One();
  };
  struct Bone {
    Ref<GameObject> object;
    std::uint64_t id = 0;
    BoneBase base;
    int channel[5] = {-1, -1, -1, -1, -1};  // Angle, OffsetX, OffsetY, ScaleX, ScaleY
  };
  struct Channel {
    int bone = -1;
    AnimatedChannel kind = AnimatedChannel::Angle;
    const AnimatedProperty* property = nullptr;
    float base = 0.0f;   // Custom: the value when bound
    float value = 0.0f;  // last value in clip terms (offset, factor, or absolute for Custom)
    float snapshot = 0.0f;
    float target = 0.0f;
  };

  Parameter* FindParam(std::string_view name);
  const Parameter* FindParam(std::string_view name) const;
  Parameter* ParamForSet(std::string_view name, AnimatorParameterType type);
  void WarnOnce(const std::string& key, const std::string& text);
  void EnterState(int state, float time, float crossFadeSeconds);
  void Bind();
  int BindChannel(GameObject* object, AnimatedChannel kind, const std::string& property);
  float StateSpeed(int state) const;
  float NormalizedTime(int state, float time) const;
  bool ConditionsHold(const AnimatorTransition& t) const;
  const AnimatorTransition* PickTransition() const;
  void FireEvents(float from, float to, bool includeFrom);
  void Sample();
  void Write();

  std::shared_ptr<const AnimatorController> controller_;
  float speed_ = 1.0f;
  AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
  std::vector<Parameter> params_;  // in the controller's declared order while attached

  int state_ = -1;
  float stateTime_ = 0.0f;
  bool freshState_ = true;  // events exactly at the state's start time are still due
  std::uint64_t stateSerial_ = 0;
  float transitionDuration_ = 0.0f;  // > 0 while cross-fading
  float transitionElapsed_ = 0.0f;

  bool bound_ = false;
  std::vector<Bone> bones_;
  std::vector<Channel> channels_;
  std::vector<std::vector<int>> stateChannels_;             // per state: channel of each clip track (-1: none)
  std::unordered_map<std::uint64_t, BoneBase> baseMemory_;  // kept across controllers
  std::map<std::pair<std::uint64_t, std::string>, float> customBaseMemory_;

  std::vector<std::pair<int, EventListener>> listeners_;
  int nextListenerId_ = 1;
  std::set<std::string> warned_;
};
