#pragma once

#include "engine/math/Color.h"

// The default look of widgets made by Ui: dark translucent rounded panels with a thin
// border, light text, type sizes at the 1920x1080 reference. Change the values before
// building a screen to restyle it.
struct UiTheme {
  Color panel = Color::FromHex(0x10141c).WithAlpha(0.88f);
  Color panelBorder = Color::FromHex(0x2a3344);
  float panelRadius = 16.0f;
  float borderWidth = 2.0f;
  Color button = Color::FromHex(0x1f2633);
  Color buttonPrimary = Color::FromHex(0x2ec4b6);
  Color text = Color::FromHex(0xf5f5f5);
  Color textSecondary = Color::FromHex(0xa9b1bc);
  Color positive = Color::FromHex(0x7bd88f);
  Color negative = Color::FromHex(0xff6b6b);
  Color accent = Color::FromHex(0x2ec4b6);
  Color track = Color::FromHex(0x0b0e14);
  float titleSize = 72.0f;
  float headerSize = 48.0f;
  float bodySize = 36.0f;
  float smallSize = 28.0f;
  float touchTarget = 96.0f;  // nothing the thumb needs is smaller

  static UiTheme& Current() {
    static UiTheme theme;
    return theme;
  }
};
