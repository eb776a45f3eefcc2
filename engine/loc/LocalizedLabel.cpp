/*
 * Keeps a Text showing one localised entry. Enabling registers a locale listener and renders, and
 * a changed reference renders too if the label is active; these paths all go through
 * RefreshString, which starts the look-up and applies its result in a callback. Both callbacks
 * hold a Ref instead of a raw pointer, so one that runs after the label is gone does nothing.
 */
#include "engine/loc/LocalizedLabel.h"

#include "engine/core/Console.h"
#include "engine/loc/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

void LocalizedLabel::OnCreate() {
  if (!target_) target_ = GetComponent<Text>();
}

void LocalizedLabel::OnEnable() {
  Ref<LocalizedLabel> self(this);
  listener_ = Localization::AddLocaleListener([self](const Locale&) {
    if (LocalizedLabel* label = self.Get()) label->RefreshString();
  });
  RefreshString();
}

void LocalizedLabel::OnDisable() {
  // Zero stands for no listener, so a repeated disable removes nothing.
  if (listener_ != 0) Localization::RemoveLocaleListener(listener_);
  listener_ = 0;
}

void LocalizedLabel::SetReference(std::string table, std::string entry) {
  string_.SetReference(std::move(table), std::move(entry));
  if (isActiveAndEnabled()) RefreshString();
}

void LocalizedLabel::SetEntry(std::string entry) {
  string_.SetEntry(std::move(entry));
  if (isActiveAndEnabled()) RefreshString();
}

void LocalizedLabel::RefreshString() {
  if (string_.IsEmpty()) return;  // nothing chosen yet: leave the label as it is
  auto op = string_.GetLocalizedStringAsync();
  op.OnCompleted([self = Ref<LocalizedLabel>(this)](const LocOperation<std::string>& done) {
    LocalizedLabel* label = self.Get();
    if (label == nullptr) return;
    if (done.status() != LocStatus::Succeeded) {
      Console::Warning("Localised label '" + label->gameObject()->name() + "': " + done.error());
    }
    label->current_ = done.result();
    // The Text is optional: without one the result still reaches CurrentText and onUpdateString.
    if (Text* text = label->target_.Get()) text->SetText(label->current_);
    if (label->onUpdateString) label->onUpdateString(label->current_);
  });
}
