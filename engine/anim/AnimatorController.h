#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;
};

// One test of a transition. If: a trigger is set or a bool is true; IfNot: a bool is
// false; the comparisons test an int or float parameter against threshold.
struct AnimatorCondition {
  enum class Mode { If, IfNot, Equals, NotEqual, Greater, Less };
  std::string parameter;
  Mode mode = Mode::If;
  float threshold = 0.0f;
  int parameterIndex = -1;  // resolved by AnimatorController::AddTransition

  static AnimatorCondition If(std::string p) { return {std::move(p), Mode::If, 0.0f}; }
  static AnimatorCondition IfNot(std::string p) { return {std::move(p), Mode::IfNot, 0.0f}; }
  static AnimatorCondition Equals(std::string p, float v) { return {std::move(p), Mode::Equals, v}; }
  static AnimatorCondition NotEqual(std::string p, float v) { return {std::move(p), Mode::NotEqual, v}; }
  static AnimatorCondition Greater(std::string p, float v) { return {std::move(p), Mode::Greater, v}; }
  static AnimatorCondition Less(std::string p, float v) { return {std::move(p), Mode::Less, v}; }
};

// A move from one state (or from any state) to another when every condition holds and,
// with an exit time, once the source state's normalized time reached it. Firing consumes
// the triggers it tested. The pose cross-fades over duration seconds.
struct AnimatorTransition {
  static constexpr const char* kAnyState = "*";
  std::string from = kAnyState;
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;  // normalized time of the source state (1 = one play of its clip)
  float duration = 0.0f;  // seconds of cross-fade
  // Only for any-state transitions: whether it may restart the state it leads to.
  bool canTransitionToSelf = false;
  int fromIndex = -1;  // -1 = any state; resolved by AddTransition
  int toIndex = -1;
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // may be null: the state holds the base pose
  float speed = 1.0f;
  std::string speedParameter;  // a float parameter multiplying speed, or empty
  int speedParameterIndex = -1;
};

// The shareable state machine of an Animator: parameters with defaults, states with
// clips, transitions and the default state. Built in code or read from JSON, then shared
// read-only by every animator that plays it.
class AnimatorController {
 public:
  using ClipLoader = std::function<std::shared_ptr<const AnimationClip>(const std::string& path)>;

  explicit AnimatorController(std::string name = "Controller") : name_(std::move(name)) {}

  const std::string& name() const { return name_; }

  // Returns the parameter's index; a name already declared is replaced.
  int AddParameter(AnimatorParameter parameter);
  int AddFloat(std::string name, float value = 0.0f);
  int AddInt(std::string name, int value = 0);
  int AddBool(std::string name, bool value = false);
  int AddTrigger(std::string name);
  // Returns the state's index (-1 when the name is taken or empty). The first state added
  // is the default until SetDefaultState.
  int AddState(AnimatorState state);
  int AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1.0f,
               std::string speedParameter = {});
  // Checks the names and kinds against the states and parameters already added; a bad
  // transition is reported and dropped (false).
  bool AddTransition(AnimatorTransition transition);
  bool SetDefaultState(std::string_view name);

  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  const std::vector<AnimatorState>& states() const { return states_; }
  const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
  int defaultState() const { return defaultState_; }
  int FindState(std::string_view name) const;
  int FindParameter(std::string_view name) const;

  // Reads a controller (format in assets/Animations/README.md). Clips named by path are
  // loaded with loadClip; inline clip objects are read in place. Problems are reported with
  // the source and field; bad states or transitions are dropped. Null when the data is not
  // a controller or has no state.
  static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& data, const std::string& source,
                                                      const ClipLoader& loadClip);

 private:
  bool ResolveTransition(AnimatorTransition& t, std::string& problem) const;

  std::string name_;
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> transitions_;
  int defaultState_ = -1;
  std::string sourceForReports_;
};
