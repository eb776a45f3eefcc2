/*
 * Carries progress out to a file and back in, with a notice for the outcome. Export writes a file
 * and, where offerDownload is set, hands its text on as a download. Import gets a path from the
 * platform's picker through Picked or from a tap in the list; both lead to Offer, which reads and
 * checks the file and asks for confirmation. Only a confirmed Apply touches the saved progress,
 * after which the game restarts through the loading scene.
 */
#include "game/ui/ProgressTransferUI.h"

#include <ctime>
#include <utility>

#include "engine/core/Console.h"
#include "engine/io/FileAccess.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/battle/RunBounds.h"
#include "game/foundation/LocalisationExt.h"
#include "game/persistence/SaveSystem.h"
#include "game/ui/AcceptPanel.h"

namespace {

std::string Entry(const char* name) { return LocalisationExt::GetLocalizedString(name, "UI"); }

// The entry with "{0}", "{1}"... replaced by the values in turn.
std::string Fill(std::string text, const std::vector<std::string>& values) {
  // "{0} of {1}" with 3 and 7 becomes "3 of 7". Only the first occurrence of a mark is replaced,
  // and a mark absent from a translation is passed over.
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::string mark = "{" + std::to_string(i) + "}";
    if (auto at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), values[i]);
  }
  return text;
}

void Caption(Button* button, const std::string& text) {
  if (button == nullptr) return;
  if (Transform* caption = button->transform()->Find("Text")) {
    if (Text* t = caption->gameObject()->GetComponent<Text>()) t->SetText(text);
  }
}

}  // namespace

// Export and import use the same rules, so both judge a run by the same bounds.
ProgressFile::RunRules ProgressTransferUI::Rules() { return {&RunBounds::Check, RunBounds::kMaxStage}; }

void ProgressTransferUI::OnStart() {
  if (Button* b = ExportButton.Get()) b->onClick.AddListener([this] { Export(); }, this);
  if (Button* b = ImportButton.Get()) b->onClick.AddListener([this] { Import(); }, this);
  if (Button* b = NoticeOk.Get()) {
    b->onClick.AddListener(
        [this] {
          if (GameObject* notice = Notice.Get()) notice->SetActive(false);
        },
        this);
  }
  if (Button* b = ListClose.Get()) {
    b->onClick.AddListener(
        [this] {
          if (GameObject* list = List.Get()) list->SetActive(false);
        },
        this);
  }
  for (std::size_t i = 0; i < ListButtons.size(); ++i) {
    if (Button* b = ListButtons[i].Get()) {
      b->onClick.AddListener(
          [this, i] {
            if (i >= listed_.size()) return;
            // The list is drawn over the confirmation dialog, so it has to go before Offer opens
            // that dialog.
            if (GameObject* list = List.Get()) list->SetActive(false);
            Offer(FileAccess::Join(SaveSystem::SAVE_FOLDER(), listed_[i]));
          },
          this);
    }
  }
}

// Without this, a layer left open would be there again when the settings are next shown.
void ProgressTransferUI::OnDisable() {
  if (GameObject* notice = Notice.Get()) notice->SetActive(false);
  if (GameObject* list = List.Get()) list->SetActive(false);
  if (::AcceptPanel* confirm = Confirm.Get()) confirm->Hide();
}

void ProgressTransferUI::ShowNotice(const std::string& text, const std::string& detail) {
  if (Text* t = NoticeText.Get()) t->SetText(text);
  if (Text* t = NoticeDetail.Get()) t->SetText(detail);
  if (GameObject* notice = Notice.Get()) notice->SetActive(true);
}

void ProgressTransferUI::Export() {
  const std::string name = ProgressFile::FileName(static_cast<std::int64_t>(std::time(nullptr)));
  // In a browser the file is only a step on its way to the download.
  const bool download = offerDownload != nullptr;
  const std::string path = download ? "/tmp/" + name : FileAccess::Join(SaveSystem::SAVE_FOLDER(), name);
  const ProgressFile::Result result = SaveSystem::ExportProgress(path, Rules());
  if (!result.Ok()) {
    Console::Warning("Progress not exported: " + result.detail);
    ShowNotice(Entry("ProgressNotExported"), "");
    return;
  }
  // A successful result can still carry a detail; it is logged and the export counts as done.
  if (!result.detail.empty()) Console::Warning("Progress export: " + result.detail);
  if (download) {
    std::string text;
    std::string error;
    if (!FileAccess::ReadText(path, text, error, ProgressFile::kMaxFileBytes)) {
      Console::Warning("Progress not exported: " + error);
      ShowNotice(Entry("ProgressNotExported"), "");
      return;
    }
    // The text is in memory by now, so the temporary file can go. A failed removal is not reported
    // and does not stop the download.
    FileAccess::Remove(path, error);
    offerDownload(name, text);
    Console::Info("Progress exported as the download " + name);
    ShowNotice(Entry("ProgressDownloaded"), name);
    return;
  }
  Console::Info("Progress exported to " + path);
  ShowNotice(Entry("ProgressExported"), path);
}

void ProgressTransferUI::Import() {
  // The picker only gets opened here; the chosen file comes back through Picked.
  if (pickFile != nullptr) {
    pickFile();
    return;
  }
  ShowList();
}

void ProgressTransferUI::ShowList() {
  const std::string folder = SaveSystem::SAVE_FOLDER();
  listed_ = ProgressFile::List(folder, kListed);
  if (Text* t = ListText.Get()) t->SetText(Entry(listed_.empty() ? "ProgressImportNone" : "ProgressImportTitle"));
  for (std::size_t i = 0; i < ListButtons.size(); ++i) {
    Button* b = ListButtons[i].Get();
    if (b == nullptr) continue;
    // With two files, rows 0 and 1 show and the rest are hidden; with none, row 0 alone stays, to
    // hold the folder's path.
    b->gameObject()->SetActive(i < listed_.size() || (listed_.empty() && i == 0));
    if (i < listed_.size()) {
      // Needed because an earlier empty listing may have left row 0 disabled.
      b->SetInteractable(true);
      Caption(b, listed_[i]);
    } else if (listed_.empty() && i == 0) {
      // Where to put a file, on the place of the first: a path to read, not a button to press.
      b->SetInteractable(false);
      Caption(b, folder);
    }
  }
  if (GameObject* list = List.Get()) list->SetActive(true);
}

std::string ProgressTransferUI::RefusalText(ProgressFile::Refusal refusal) {
  using Refusal = ProgressFile::Refusal;
  // None, Unreadable and any value without a case fall through to the general text at the end.
  // There is no default label, so compilers that check enum switches can point out a new refusal.
  switch (refusal) {
    case Refusal::None:
    case Refusal::Unreadable:
      break;
    case Refusal::NotProgress:
      return Entry("ProgressRefusedNotProgress");
    case Refusal::Damaged:
      return Entry("ProgressRefusedDamaged");
    case Refusal::NewerVersion:
      return Entry("ProgressRefusedNewer");
    case Refusal::OutOfBounds:
      return Entry("ProgressRefusedOutOfBounds");
    case Refusal::PaidRun:
      return Entry("ProgressRefusedPaid");
  }
  return Entry("ProgressRefusedUnreadable");
}

// The values follow the order of the marks: {0} coins, {1} best stage, {2} items. The line about a
// run appears only when the file holds one.
std::string ProgressTransferUI::ConfirmText(const ProgressFile::Contents& contents) {
  std::string text = Fill(
      Entry("ProgressImportConfirm"),
      {std::to_string(contents.Coins()), std::to_string(contents.BestStage()), std::to_string(contents.ItemCount())});
  if (contents.run) text += "\n" + Fill(Entry("ProgressImportRun"), {std::to_string(contents.run->Temp_stage)});
  return text + "\n" + Entry("ProgressImportKept");
}

// An empty path stands for a file that was too large to take. Reading fills only the local
// contents, so a refusal or an unconfirmed dialog leaves the saved progress as it was.
void ProgressTransferUI::Offer(const std::string& path) {
  ProgressFile::Contents contents;
  const ProgressFile::Result read =
      path.empty() ? ProgressFile::Result{ProgressFile::Refusal::Unreadable, "the file is larger than an export can be"}
                   : ProgressFile::ReadFile(path, Rules(), contents);
  if (!read.Ok()) {
    Console::Warning("Progress import refused: " + read.detail);
    ShowNotice(Fill(Entry("ProgressRefused"), {RefusalText(read.refusal)}), "");
    return;
  }
  ::AcceptPanel* confirm = Confirm.Get();
  if (confirm == nullptr) return;
  // The answer comes after this method has returned: the Ref turns null if the component is
  // destroyed meanwhile, and contents is copied because the local one is gone by then.
  Ref<ProgressTransferUI> self = this;
  confirm->Show(
      [self, contents] {
        if (ProgressTransferUI* ui = self.Get()) ui->Apply(contents);
      },
      ConfirmText(contents));
}

void ProgressTransferUI::Apply(const ProgressFile::Contents& contents) {
  std::string keptAs;
  const ProgressFile::Result done = SaveSystem::ImportProgress(contents, keptAs);
  // On failure the player stays in the settings with a notice; nothing is read again and no scene
  // is loaded.
  if (!done.Ok()) {
    Console::Error("Progress not imported: " + done.detail);
    ShowNotice(Entry("ProgressNotImported"), "");
    return;
  }
  if (!done.detail.empty()) Console::Warning("Progress import: " + done.detail);
  // The game starts again on the new progress, as after deleting it: through the loading scene.
  SaveSystem::ReadAgain();
  SceneManager::LoadScene("Load");
}

void ProgressTransferUI::Picked(const std::string& path) {
  ProgressTransferUI* ui = Current.Get();
  if (ui == nullptr) {
    Console::Warning("A file to import arrived while no menu is shown; it is left alone");
    return;
  }
  // The settings may have been closed while the picker was open.
  ui->gameObject()->SetActive(true);
  ui->Offer(path);
}
