#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/loc/TextFormat.h"

// A named value kept by the localisation service for the whole process, for texts and
// code that read shared values (the game's name, a player's title).
class Variable {
 public:
  virtual ~Variable() = default;
  virtual LocValue Value() const = 0;
  virtual const char* TypeName() const = 0;
};

class StringVariable : public Variable {
 public:
  explicit StringVariable(std::string v = {}) : value(std::move(v)) {}
  LocValue Value() const override { return value; }
  const char* TypeName() const override { return "text"; }
  std::string value;
};

class IntVariable : public Variable {
 public:
  explicit IntVariable(std::int64_t v = 0) : value(v) {}
  LocValue Value() const override { return value; }
  const char* TypeName() const override { return "integer"; }
  std::int64_t value;
};

class FloatVariable : public Variable {
 public:
  explicit FloatVariable(double v = 0) : value(v) {}
  LocValue Value() const override { return value; }
  const char* TypeName() const override { return "number"; }
  double value;
};

// Variables by name; a group is itself a variable, so groups nest.
class VariablesGroup : public Variable {
 public:
  LocValue Value() const override { return std::string(); }
  const char* TypeName() const override { return "group"; }

  // Adds or replaces; returns the stored variable.
  template <class T>
  T* Add(const std::string& name, std::unique_ptr<T> variable) {
    T* raw = variable.get();
    variables_[name] = std::move(variable);
    return raw;
  }
  Variable* Find(std::string_view name) const;
  bool Remove(std::string_view name);
  std::vector<std::string> Names() const;
  std::size_t Count() const { return variables_.size(); }

  // Builds a group from a JSON object: texts, integers and numbers become variables,
  // objects nested groups; other values are skipped with a warning naming source.
  static std::unique_ptr<VariablesGroup> FromJson(const std::string& jsonText, const std::string& source);

 private:
  std::map<std::string, std::unique_ptr<Variable>, std::less<>> variables_;
};
