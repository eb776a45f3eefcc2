#pragma once

#include <cstddef>
#include <string>

#include "game/items/IItem.h"
#include "game/persistence/SaveObject.h"
#include "game/persistence/TempSaveObject.h"

// The text form of the save file and the run snapshot. Every object starts with a "$type"
// naming its class ("Items.WeaponItem, Holdvane"); lists are objects with "$type" and
// "$values"; members equal to their default are left out and read back as defaults;
// unknown members are skipped (and not kept while the text is parsed); enumerations are
// numbers; the text is compact UTF-8.
//
// Reading accepts only the game's own type names, the right kind of value for every
// member and sane sizes. A text that breaks any rule is refused as a whole: the result
// is filled only when the whole text was read.
class SaveJson {
 public:
  // The bounds a text must keep to be read at all.
  struct Limits {
    std::size_t maxTextBytes = 8u << 20;  // the whole text (real saves take tens of KB)
    int maxDepth = 32;                    // nesting of objects and arrays
    std::size_t maxStringBytes = 4096;    // any one text, member names included
    std::size_t maxListCount = 100000;    // entries of any one list
  };

  // The fixed name of the code module in every "$type".
  static constexpr const char* Module = "Holdvane";

  static std::string Write(const SaveObject& record);
  static std::string Write(const TempSaveObject& record);
  // One item alone, as it appears in a list.
  static std::string Write(const IItem& item);

  enum class ReadResult { Record, Null, Error };
  // Record: out holds the text's record. Null: the text is the JSON null (no record; out
  // untouched). Error: the reason is in error, out untouched.
  static ReadResult Read(const std::string& text, SaveObject& out, std::string& error, const Limits& limits);
  static ReadResult Read(const std::string& text, TempSaveObject& out, std::string& error, const Limits& limits);

  // Checks size, nesting, text lengths and NUL bytes without building anything; false with
  // a reason.
  static bool CheckShape(const std::string& text, const Limits& limits, std::string& error);
};
