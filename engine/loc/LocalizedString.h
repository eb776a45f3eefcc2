#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/loc/LocOperation.h"
#include "engine/loc/TextFormat.h"
#include "engine/scene/Ref.h"

// A reference to one entry of one table, with the arguments its text shows. Arguments
// are read from their sources each time the text is rendered, so a label showing
// "{CurrentStage}" follows the stage.
class LocalizedString {
 public:
  // Reads an argument's current value; nothing when its source is gone.
  using Source = std::function<std::optional<LocValue>()>;

  LocalizedString() = default;
  LocalizedString(std::string table, std::string entry) : table_(std::move(table)), entry_(std::move(entry)) {}

  const std::string& Table() const { return table_; }
  const std::string& Entry() const { return entry_; }
  void SetReference(std::string table, std::string entry) {
    table_ = std::move(table);
    entry_ = std::move(entry);
  }
  void SetEntry(std::string entry) { entry_ = std::move(entry); }
  bool IsEmpty() const { return table_.empty() || entry_.empty(); }

  // An argument with a fixed value.
  void AddArgument(LocArgument argument);
  // An argument read from a function each time.
  void AddArgument(std::string name, Source source) { arguments_.push_back({std::move(name), std::move(source)}); }
  // An argument read from a member of a scene object; shows an empty text once the
  // object is destroyed. read takes the object and returns a number or a text.
  template <class T, class Read>
  void AddArgument(std::string name, T* source, Read read) {
    Ref<T> ref(source);
    AddArgument(std::move(name), Source([ref, read]() -> std::optional<LocValue> {
                  if (T* s = ref.Get()) return LocArgument(read(*s)).value;
                  return std::nullopt;
                }));
  }
  void ClearArguments() { arguments_.clear(); }
  std::size_t ArgumentCount() const { return arguments_.size(); }
  // The arguments' values now (a gone source gives an empty text).
  std::vector<LocArgument> ReadArguments() const;

  // Starts the look-up in the selected locale.
  LocOperation<std::string> GetLocalizedStringAsync() const;
  // The text at once; empty when the entry is missing.
  std::string GetLocalizedString() const;

 private:
  struct Argument {
    std::string name;
    Source source;
  };
  std::string table_;
  std::string entry_;
  std::vector<Argument> arguments_;
};
