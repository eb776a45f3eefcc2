#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/persistence/ProgressFile.h"

class AcceptPanel;
class Button;
class GameObject;
class Text;

// The settings' export and import of progress. Export writes an export file (into the data
// folder on a desktop, as a download in a browser) and says where it went. Import lists the
// export files of the data folder (a desktop) or opens the browser's file picker, checks the
// file chosen, shows what it holds and asks before anything is replaced; the game then starts
// again from the loading scene on the imported progress. A refused file changes nothing and
// the notice gives the reason in the player's words (the log names the field). Its object is
// the settings panel.
class ProgressTransferUI : public Component {
 public:
  static constexpr std::size_t kListed = 4;  // export files offered at once, newest first

  Ref<Button> ExportButton;
  Ref<Button> ImportButton;
  Ref<::AcceptPanel> Confirm;
  // The notice: a message, a line of detail (the path of an export) and OK.
  Ref<GameObject> Notice;
  Ref<Text> NoticeText;
  Ref<Text> NoticeDetail;
  Ref<Button> NoticeOk;
  // The list of export files: a line above them (or in their place when there are none), one
  // button a file, and Close.
  Ref<GameObject> List;
  Ref<Text> ListText;
  std::vector<Ref<Button>> ListButtons;
  Ref<Button> ListClose;

  // The page's side in a browser, installed by the page before the menu opens; both null on a
  // desktop. offerDownload hands a file's text to the browser as a download; pickFile opens the
  // file picker, whose choice comes back through Picked.
  static inline void (*offerDownload)(const std::string& name, const std::string& text) = nullptr;
  static inline void (*pickFile)() = nullptr;
  // The settings panel of the menu shown (empty elsewhere): where a picked file goes.
  static inline Ref<ProgressTransferUI> Current;
  // A file the browser's picker delivered, copied to path ("" when the file was too large to
  // take): checked and offered for import in the menu's settings, if a menu is shown.
  static void Picked(const std::string& path);

  // The rules of a run the files are judged by.
  static ProgressFile::RunRules Rules();

  void Export();
  void Import();
  // Reads and checks the file, then shows what it holds and asks, or says why it is refused.
  void Offer(const std::string& path);

 protected:
  void OnStart() override;
  void OnDisable() override;

 private:
  void ShowNotice(const std::string& text, const std::string& detail);
  void ShowList();
  static std::string RefusalText(ProgressFile::Refusal refusal);
  static std::string ConfirmText(const ProgressFile::Contents& contents);
  // Replaces the progress once the player has confirmed; the game starts again on it.
  void Apply(const ProgressFile::Contents& contents);
  // The file ListButtons[i] stands for.
  std::vector<std::string> listed_;
};
