#pragma once

#include <functional>
#include <string>

#include "engine/loc/LocalizedString.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Text;

// Shows a localised text in the Text on its object (or one given to it): an entry of a
// table with arguments read from their sources. It renders when enabled, whenever the
// selected locale changes while it is enabled, and when asked (RefreshString) — say,
// after the value an argument reads has changed. A missing entry shows an empty text and
// is reported as a warning.
class LocalizedLabel : public Component {
 public:
  LocalizedString& String() { return string_; }
  const LocalizedString& String() const { return string_; }
  // Sets the table and entry and renders at once when enabled.
  void SetReference(std::string table, std::string entry);
  void SetEntry(std::string entry);

  void SetTarget(Text* text) { target_ = text; }
  Text* Target() const { return target_.Get(); }
  // Renders now with the arguments' current values.
  void RefreshString();
  const std::string& CurrentText() const { return current_; }

  // Called with every rendered text (after the Text, if any, is set).
  std::function<void(const std::string&)> onUpdateString;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  LocalizedString string_;
  Ref<Text> target_;
  std::string current_;
  int listener_ = 0;
};
