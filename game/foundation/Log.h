#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

// The game's diagnostic facade. It accepts every message and writes nothing: texts that
// must be seen go straight to the engine console. Tests may install a sink to observe
// what would have been said.
class Log {
 public:
  enum class Level { Info, Warning, Eror, KnowEror };
  using Sink = std::function<void(Level, const std::string&)>;

  static void Info(std::string_view text) { Send(Level::Info, text); }
  template <class T>
  static void Info(const T& object) {
    if (sink_) Send(Level::Info, ToText(object));
  }
  static void Warning(std::string_view text) { Send(Level::Warning, text); }
  static void Eror(std::string_view text) { Send(Level::Eror, text); }
  static void KnowEror(std::string_view text) { Send(Level::KnowEror, text); }
  static void Line(Vector3 /*from*/, Vector3 /*to*/) {}
  static void Line(Vector3 /*from*/, Vector3 /*to*/, Color /*colour*/, float /*seconds*/) {}

  static void SetSink(Sink sink) { sink_ = std::move(sink); }

 private:
  static void Send(Level level, std::string_view text) {
    if (sink_) sink_(level, std::string(text));
  }
  template <class T>
  static std::string ToText(const T& object) {
    if constexpr (requires { object.ToString(); }) {
      return object.ToString();
    } else if constexpr (requires { std::string(object); }) {
      return std::string(object);
    } else {
      return "<object>";
    }
  }
  static inline Sink sink_;
};
