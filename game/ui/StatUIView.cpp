/*
 * Writes a stat's name and value into two labels, skipping an unset one.
 */
#include "game/ui/StatUIView.h"

#include "engine/ui/Text.h"

void StatUIView::Show(const std::string& stat, const std::string& data) {
  if (Text* t = _statTxt.Get()) t->SetText(stat);
  if (Text* t = _dataTxt.Get()) t->SetText(data);
}
