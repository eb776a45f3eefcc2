/*
 * Toggles the settings panel, stores the volume when the panel is disabled, and routes the delete
 * button through a confirmation dialog. A press only opens the dialog, which is handed
 * DeleteAction together with the localised question.
 */
#include "game/ui/SettingsUI.h"

#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/foundation/LocalisationExt.h"
#include "game/foundation/LocalisedConstants.h"
#include "game/foundation/SoundManager.h"
#include "game/ui/AcceptPanel.h"

void SettingsUI::Show() { gameObject()->SetActive(!gameObject()->activeSelf()); }

void SettingsUI::OnStart() {
  if (Button* b = button.Get()) listener_ = b->onClick.AddListener([this] { DeletaSaves(); }, this);
}

void SettingsUI::OnDisable() {
  Prefs::SetFloat(SoundManager::SaveKey, SoundManager::Volume);
  // Written now, so a volume changed in the menu outlives a crash or a killed process.
  Prefs::Save();
  // A confirmation left open goes away with the panel that asked for it.
  if (::AcceptPanel* dialog = AcceptPanel.Get()) dialog->Hide();
}

void SettingsUI::DeletaSaves() {
  ::AcceptPanel* dialog = AcceptPanel.Get();
  if (dialog == nullptr) return;
  dialog->Show(DeleteAction, LocalisationExt::GetLoclisedStringName(LocalisedConstants::DeleteSavesConfirm));
}
