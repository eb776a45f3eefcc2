#pragma once

class Button;
class ProgressTransferUI;
class RectTransform;

// Builds the settings' export and import of progress: the two buttons on the card's row at
// top, and over the whole settings panel the import's confirmation dialog, the list of export
// files and the notice (drawn in that order, the notice over the others).
class ProgressPanels {
 public:
  // The captions of the progress row's three buttons (export, import, delete): a little under
  // the body size, so that the longest fits its button in every language.
  static constexpr float kCaptionSize = 32.0f;

  static ProgressTransferUI* Build(RectTransform& panel, RectTransform& card, float top);

 private:
  static void BuildConfirm(ProgressTransferUI& ui, RectTransform& panel);
  static void BuildList(ProgressTransferUI& ui, RectTransform& panel);
  static void BuildNotice(ProgressTransferUI& ui, RectTransform& panel);
};
