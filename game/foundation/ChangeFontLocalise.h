#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Text;

// Sits on a localised label: finds the label's text when created and holds a font for
// English and one for the other languages. The one typeface covers Latin and Cyrillic,
// so no rule switches between them.
class ChangeFontLocalise : public Component {
 public:
  std::string EnglishFont = "DejaVu Sans";
  std::string OtherFont = "DejaVu Sans";
  Text* text() const { return _text.Get(); }

 protected:
  void OnCreate() override;

 private:
  Ref<Text> _text;
};
