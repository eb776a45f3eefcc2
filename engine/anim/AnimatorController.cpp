/*
 * Builds the data an animator plays: parameters, states and transitions, added by calls or read
 * from JSON. Names are resolved to list positions as entries are added, so playback can work with
 * indexes. Each entry is checked against what is already present, so parameters must come before
 * states that use them for speed, and both before the transitions that mention them; FromJson
 * reads its sections in that order. Bad entries are mostly dropped or repaired with a warning,
 * while a root that is not an object or a controller without states yields null.
 */
#include "engine/anim/AnimatorController.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/anim/AnimationJson.h"
#include "engine/core/Console.h"

// A repeated name replaces the earlier declaration in place and returns its old index, so
// positions already resolved by states and transitions still lead to that name. With two
// parameters declared, adding the first again returns 0 and the list stays at two.
int AnimatorController::AddParameter(AnimatorParameter parameter) {
  const int existing = FindParameter(parameter.name);
  if (existing >= 0) {
    parameters_[static_cast<std::size_t>(existing)] = std::move(parameter);
    return existing;
  }
  parameters_.push_back(std::move(parameter));
  return static_cast<int>(parameters_.size()) - 1;
}

int AnimatorController::AddFloat(std::string name, float value) {
  AnimatorParameter p{std::move(name), AnimatorParameterType::Float};
  p.defaultFloat = value;
  return AddParameter(std::move(p));
}

int AnimatorController::AddInt(std::string name, int value) {
  AnimatorParameter p{std::move(name), AnimatorParameterType::Int};
  p.defaultInt = value;
  return AddParameter(std::move(p));
}

int AnimatorController::AddBool(std::string name, bool value) {
  AnimatorParameter p{std::move(name), AnimatorParameterType::Bool};
  p.defaultBool = value;
  return AddParameter(std::move(p));
}

int AnimatorController::AddTrigger(std::string name) {
  return AddParameter({std::move(name), AnimatorParameterType::Trigger});
}

// Returns the new state's index, or -1 for an empty or repeated name; unique names are what make
// FindState unambiguous.
int AnimatorController::AddState(AnimatorState state) {
  if (state.name.empty() || FindState(state.name) >= 0) {
    Console::Warning(fmt::format("{}: states: the state name \"{}\" is empty or already used", name_, state.name));
    return -1;
  }
  // Any index the caller filled in is discarded and worked out again from the name.
  state.speedParameterIndex = -1;
  if (!state.speedParameter.empty()) {
    // The parameter must already be declared and be a number, since it is used as a factor.
    // Otherwise the state is still added, just without a speed parameter.
    const int p = FindParameter(state.speedParameter);
    if (p < 0 || (parameters_[static_cast<std::size_t>(p)].type != AnimatorParameterType::Float &&
                  parameters_[static_cast<std::size_t>(p)].type != AnimatorParameterType::Int)) {
      Console::Warning(fmt::format("{}: state {}: speed parameter \"{}\" is not a float or integer parameter", name_,
                                   state.name, state.speedParameter));
      state.speedParameter.clear();
    } else {
      state.speedParameterIndex = p;
    }
  }
  if (!std::isfinite(state.speed)) state.speed = 1.0f;
  states_.push_back(std::move(state));
  // The first state added is the default until SetDefaultState picks another.
  if (defaultState_ < 0) defaultState_ = 0;
  return static_cast<int>(states_.size()) - 1;
}

int AnimatorController::AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed,
                                 std::string speedParameter) {
  AnimatorState state;
  state.name = std::move(name);
  state.clip = std::move(clip);
  state.speed = speed;
  state.speedParameter = std::move(speedParameter);
  return AddState(std::move(state));
}

// Fills in the indexes and cleans up the numbers of t in place. On failure it returns false with
// the reason in problem, and t may be half resolved, so callers drop it. All names must already be
// known; a state added later does not repair a refused transition.
bool AnimatorController::ResolveTransition(AnimatorTransition& t, std::string& problem) const {
  if (t.from == AnimatorTransition::kAnyState || t.from.empty()) {
    // Animator::PickTransition reads -1 as any state, which is why an unknown name has to fail
    // below instead of keeping the -1 from FindState.
    t.fromIndex = -1;
  } else {
    t.fromIndex = FindState(t.from);
    if (t.fromIndex < 0) {
      problem = fmt::format("no state named \"{}\"", t.from);
      return false;
    }
  }
  t.toIndex = FindState(t.to);
  if (t.toIndex < 0) {
    problem = fmt::format("no state named \"{}\"", t.to);
    return false;
  }
  if (t.conditions.empty() && !t.hasExitTime) {
    problem = "a transition needs a condition or an exit time (it would fire every frame)";
    return false;
  }
  if (!std::isfinite(t.duration) || t.duration < 0.0f) t.duration = 0.0f;
  // Only the lower end is limited: exit times above 1 are valid and make a looping clip play more
  // than once, so 2 waits for two plays.
  if (!std::isfinite(t.exitTime) || t.exitTime < 0.0f) t.exitTime = 0.0f;
  using Mode = AnimatorCondition::Mode;
  for (AnimatorCondition& c : t.conditions) {
    c.parameterIndex = FindParameter(c.parameter);
    if (c.parameterIndex < 0) {
      problem = fmt::format("no parameter named \"{}\"", c.parameter);
      return false;
    }
    const AnimatorParameterType type = parameters_[static_cast<std::size_t>(c.parameterIndex)].type;
    bool ok = true;
    // Matches the tests to the field Animator::ConditionsHold reads: If and IfNot look at the
    // bool, the comparisons at the number. A Bool tested with Greater would compare a number that
    // SetBool never writes.
    switch (type) {
      case AnimatorParameterType::Trigger:
        ok = c.mode == Mode::If;
        break;
      case AnimatorParameterType::Bool:
        ok = c.mode == Mode::If || c.mode == Mode::IfNot;
        break;
      case AnimatorParameterType::Int:
      case AnimatorParameterType::Float:
        ok = c.mode != Mode::If && c.mode != Mode::IfNot;
        break;
    }
    if (!ok) {
      problem = fmt::format(
          "the condition on \"{}\" does not suit its kind (a trigger is tested as set, a bool "
          "as true or false, a number by comparison)",
          c.parameter);
      return false;
    }
  }
  return true;
}

// Accepted transitions keep the order of the calls, and that order is their priority: among those
// from the same source, the first whose conditions hold is taken.
bool AnimatorController::AddTransition(AnimatorTransition transition) {
  std::string problem;
  if (!ResolveTransition(transition, problem)) {
    Console::Warning(
        fmt::format("{}: transition {} -> {}: {}; dropped", name_, transition.from, transition.to, problem));
    return false;
  }
  transitions_.push_back(std::move(transition));
  return true;
}

// An unknown name leaves the default unchanged. An animator reads the default when the controller
// is attached, so a later change does not move one that is already playing.
bool AnimatorController::SetDefaultState(std::string_view name) {
  const int index = FindState(name);
  if (index < 0) return false;
  defaultState_ = index;
  return true;
}

int AnimatorController::FindState(std::string_view name) const {
  for (std::size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i) {
    if (parameters_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

namespace {
// Reads one condition into out. False means it is unusable and a warning was given.
bool ReadCondition(const nlohmann::json& c, const std::string& source, const std::string& field,
                   AnimatorCondition& out) {
  using Mode = AnimatorCondition::Mode;
  if (!c.is_object() || !c.contains("parameter") || !c["parameter"].is_string()) {
    AnimationJson::Warn(source, field, "expected {\"parameter\": name, ...}");
    return false;
  }
  // With no comparison key the condition stays as If, which is how a trigger or a true bool is
  // written.
  out = AnimatorCondition::If(c["parameter"].get<std::string>());
  int tests = 0;
  // An absent key is fine and returns true; false is kept for a value of the wrong type.
  auto number = [&](const char* key, Mode mode) {
    if (!c.contains(key)) return true;
    ++tests;
    const nlohmann::json& v = c[key];
    if (v.is_boolean() && (mode == Mode::Equals || mode == Mode::NotEqual)) {
      // Turns a comparison with a boolean into If or IfNot. For equals false, false == true is
      // false, so the mode is IfNot; for notEquals false, false == false is true, so it is If.
      const bool wanted = v.get<bool>() == (mode == Mode::Equals);
      out.mode = wanted ? Mode::If : Mode::IfNot;
      return true;
    }
    if (!AnimationJson::IsFloat(v)) {
      AnimationJson::Warn(source, field + "." + key, "expected a number");
      return false;
    }
    out.mode = mode;
    out.threshold = v.get<float>();
    return true;
  };
  if (!number("equals", Mode::Equals) || !number("notEquals", Mode::NotEqual) || !number("greater", Mode::Greater) ||
      !number("less", Mode::Less)) {
    return false;
  }
  // One condition stores one mode and threshold, so a second key would overwrite the first. A
  // range such as greater 1 and less 5 needs two conditions, which must both hold.
  if (tests > 1) {
    AnimationJson::Warn(source, field, "give one of equals, notEquals, greater or less");
    return false;
  }
  return true;
}
}  // namespace

// source labels the warnings and serves as the controller's name when the data gives none.
// loadClip is called for clips given as a path and may be empty; inline clips do not need it.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& data, const std::string& source,
                                                                 const ClipLoader& loadClip) {
  if (!data.is_object()) {
    AnimationJson::Fail(source, "(root)", "expected an object describing a controller");
    return nullptr;
  }
  std::string name = AnimationJson::ReadString(data, "name", source, "");
  auto controller = std::make_shared<AnimatorController>(name.empty() ? source : name);

  if (data.contains("parameters")) {
    const nlohmann::json& list = data["parameters"];
    if (!list.is_array()) AnimationJson::Warn(source, "parameters", "expected a list");
    // The array test is repeated here because a JSON object also has a size and would otherwise be
    // walked by index.
    for (std::size_t i = 0; list.is_array() && i < list.size(); ++i) {
      const std::string field = fmt::format("parameters[{}]", i);
      const nlohmann::json& p = list[i];
      const std::string pname = p.is_object() ? AnimationJson::ReadString(p, "name", source, field) : "";
      const std::string type = p.is_object() ? AnimationJson::ReadString(p, "type", source, field) : "";
      if (pname.empty()) {
        AnimationJson::Warn(source, field, "expected {\"name\": text, \"type\": float|int|bool|trigger}");
        continue;
      }
      const std::string defField = field + ".default";
      if (type == "float") {
        controller->AddFloat(pname, AnimationJson::ReadFloat(p, "default", 0.0f, source, field));
      } else if (type == "int") {
        const float v = AnimationJson::ReadFloat(p, "default", 0.0f, source, field);
        // A default of 2.5 is reported and then cut to 2; the parameter is still declared.
        if (v != std::trunc(v)) AnimationJson::Warn(source, defField, "expected a whole number");
        controller->AddInt(pname, static_cast<int>(v));
      } else if (type == "bool") {
        controller->AddBool(pname, AnimationJson::ReadBool(p, "default", false, source, field));
      } else if (type == "trigger") {
        controller->AddTrigger(pname);
      } else {
        // The parameter is left undeclared, so transitions that test it are dropped further down.
        AnimationJson::Warn(source, field + ".type", "expected float, int, bool or trigger");
      }
    }
  }

  if (data.contains("states") && data["states"].is_array()) {
    const nlohmann::json& list = data["states"];
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string field = fmt::format("states[{}]", i);
      const nlohmann::json& s = list[i];
      if (!s.is_object()) {
        AnimationJson::Warn(source, field, "expected an object");
        continue;
      }
      AnimatorState state;
      state.name = AnimationJson::ReadString(s, "name", source, field);
      if (state.name.empty()) {
        AnimationJson::Warn(source, field + ".name", "a state needs a name");
        continue;
      }
      // AddState would refuse the repeat too, but checking here lets the warning name the field in
      // the data.
      if (controller->FindState(state.name) >= 0) {
        AnimationJson::Warn(source, field + ".name", fmt::format("the state \"{}\" is already declared", state.name));
        continue;
      }
      if (s.contains("clip")) {
        const nlohmann::json& clip = s["clip"];
        if (clip.is_string()) {
          // Without a loader, or when loading fails, the state is kept with no clip, so
          // transitions that name it still resolve.
          state.clip = loadClip ? loadClip(clip.get<std::string>()) : nullptr;
          if (!state.clip) {
            AnimationJson::Warn(
                source, field + ".clip",
                fmt::format("clip \"{}\" could not be loaded; the state holds the base pose", clip.get<std::string>()));
          }
        } else if (clip.is_object()) {
          state.clip = AnimationClip::FromJson(clip, source + " " + field + ".clip");
        } else if (!clip.is_null()) {
          AnimationJson::Warn(source, field + ".clip", "expected a clip path or an inline clip");
        }
      }
      state.speed = AnimationJson::ReadFloat(s, "speed", 1.0f, source, field);
      state.speedParameter = AnimationJson::ReadString(s, "speedParameter", source, field);
      if (!state.speedParameter.empty()) {
        // Checked before AddState for the same reason as the name: the warning can point at the
        // field, and clearing the text avoids a second one.
        const int p = controller->FindParameter(state.speedParameter);
        const bool numeric =
            p >= 0 && (controller->parameters_[static_cast<std::size_t>(p)].type == AnimatorParameterType::Float ||
                       controller->parameters_[static_cast<std::size_t>(p)].type == AnimatorParameterType::Int);
        if (!numeric) {
          AnimationJson::Warn(source, field + ".speedParameter",
                              fmt::format("\"{}\" is not a float or int parameter; ignored", state.speedParameter));
          state.speedParameter.clear();
        }
      }
      controller->AddState(std::move(state));
    }
  } else if (data.contains("states")) {
    AnimationJson::Warn(source, "states", "expected a list");
  }
  // Also reached when entries were listed but all of them were refused.
  if (controller->states_.empty()) {
    AnimationJson::Fail(source, "states", "a controller needs at least one state");
    return nullptr;
  }

  // Has to follow the states, because the name is looked up among those already added.
  if (data.contains("defaultState")) {
    const std::string def = AnimationJson::ReadString(data, "defaultState", source, "");
    if (!controller->SetDefaultState(def)) {
      AnimationJson::Warn(source, "defaultState",
                          fmt::format("no state named \"{}\"; the first state is the default", def));
    }
  }

  if (data.contains("transitions")) {
    const nlohmann::json& list = data["transitions"];
    if (!list.is_array()) AnimationJson::Warn(source, "transitions", "expected a list");
    for (std::size_t i = 0; list.is_array() && i < list.size(); ++i) {
      const std::string field = fmt::format("transitions[{}]", i);
      const nlohmann::json& t = list[i];
      if (!t.is_object()) {
        AnimationJson::Warn(source, field, "expected an object");
        continue;
      }
      AnimatorTransition transition;
      const std::string from = AnimationJson::ReadString(t, "from", source, field);
      transition.from = from.empty() ? AnimatorTransition::kAnyState : from;
      transition.to = AnimationJson::ReadString(t, "to", source, field);
      // The key's presence turns the wait on, not its value, so an exitTime of 0 still counts and
      // allows a transition without conditions.
      transition.hasExitTime = t.contains("exitTime");
      transition.exitTime = AnimationJson::ReadFloat(t, "exitTime", 1.0f, source, field);
      transition.duration = AnimationJson::ReadFloat(t, "duration", 0.0f, source, field);
      transition.canTransitionToSelf = AnimationJson::ReadBool(t, "canTransitionToSelf", false, source, field);
      bool ok = true;
      if (t.contains("conditions")) {
        const nlohmann::json& conds = t["conditions"];
        if (!conds.is_array()) {
          AnimationJson::Warn(source, field + ".conditions", "expected a list");
          ok = false;
        }
        // Stops at the first bad condition and drops the whole transition. Leaving out just that
        // condition would make the transition fire more readily than the data asks for.
        for (std::size_t c = 0; ok && c < conds.size(); ++c) {
          AnimatorCondition condition;
          ok = ReadCondition(conds[c], source, fmt::format("{}.conditions[{}]", field, c), condition);
          if (ok) transition.conditions.push_back(std::move(condition));
        }
      }
      if (!ok) {
        AnimationJson::Warn(source, field, "transition dropped");
        continue;
      }
      std::string problem;
      if (!controller->ResolveTransition(transition, problem)) {
        AnimationJson::Warn(source, field, problem + "; transition dropped");
        continue;
      }
      // Already resolved, so it is stored directly; AddTransition would resolve it a second time.
      controller->transitions_.push_back(std::move(transition));
    }
  }
  return controller;
}
