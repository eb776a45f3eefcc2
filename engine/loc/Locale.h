#pragma once

#include <string>

// One language the string tables are written in: a short code ("en", "ru") and the
// name a player reads in a language list ("English", "Русский").
struct Locale {
  std::string code;
  std::string name;

  bool operator==(const Locale& o) const { return code == o.code; }
};
