/*
 * Drives the settings panel: it wires the buttons, keeps the highlight on the current language and
 * stores the volume when the panel closes. Language buttons and LanguageChoice::Codes are paired
 * by index, so the two orders must agree. Deleting progress is only requested here: DeletaSaves
 * hands DeleteAction to the dialog, which has to be installed before the button is pressed.
 */
#include "game/ui/SettingsUI.h"

#include "engine/loc/Localization.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTheme.h"
#include "game/foundation/LanguageChoice.h"
#include "game/foundation/LocalisationExt.h"
#include "game/foundation/LocalisedConstants.h"
#include "game/foundation/SoundManager.h"
#include "game/ui/AcceptPanel.h"

void SettingsUI::Show() { gameObject()->SetActive(!gameObject()->activeSelf()); }

void SettingsUI::OnStart() {
  if (Button* b = button.Get()) listener_ = b->onClick.AddListener([this] { DeletaSaves(); }, this);
  const auto& codes = LanguageChoice::Codes();
  // The shorter list sets the limit: with three buttons and two codes the third gets no listener.
  for (std::size_t i = 0; i < LanguageButtons.size() && i < codes.size(); ++i) {
    if (Button* b = LanguageButtons[i].Get()) {
      // Copied into the listener, which runs long after this loop has ended.
      const std::string code = codes[i];
      b->onClick.AddListener([this, code] { PickLanguage(code); }, this);
    }
  }
  MarkLanguage();
}

void SettingsUI::OnEnable() { MarkLanguage(); }

void SettingsUI::PickLanguage(const std::string& code) {
  // The highlight moves only when Pick reports success.
  if (LanguageChoice::Pick(code)) MarkLanguage();
}

void SettingsUI::MarkLanguage() {
  const UiTheme& theme = UiTheme::Current();
  const std::string current = Localization::SelectedLocale().code;
  const auto& codes = LanguageChoice::Codes();
  for (std::size_t i = 0; i < LanguageButtons.size() && i < codes.size(); ++i) {
    Button* b = LanguageButtons[i].Get();
    if (b == nullptr) continue;
    const bool on = codes[i] == current;
    if (auto* image = b->GetComponent<Image>()) {
      image->SetColor(on ? theme.buttonPrimary : theme.button);
      image->SetBorder(on ? 0.0f : theme.borderWidth, theme.panelBorder);
    }
    if (Text* caption = b->gameObject()->GetComponentInChildren<Text>()) {
      caption->SetColor(on ? Color::FromHex(0x0b0e14) : theme.text);
      caption->SetBold(on);
    }
  }
}

void SettingsUI::OnDisable() {
  Prefs::SetFloat(SoundManager::SaveKey, SoundManager::Volume);
  // Written now, so a volume changed in the menu outlives a crash or a killed process.
  Prefs::Save();
  // A question still open goes with the panel that asked it.
  if (::AcceptPanel* dialog = AcceptPanel.Get()) dialog->Hide();
}

void SettingsUI::DeletaSaves() {
  ::AcceptPanel* dialog = AcceptPanel.Get();
  // Without a dialog there is no way to ask, so nothing is deleted.
  if (dialog == nullptr) return;
  dialog->Show(DeleteAction, LocalisationExt::GetLoclisedStringName(LocalisedConstants::DeleteSavesConfirm));
}
