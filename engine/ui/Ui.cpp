/*
 * Builds ready-made interface elements as small trees of GameObjects. Apart from the canvas, each
 * tree starts in CreateElement, which supplies the RectTransform; the other builders add graphics
 * on top and put the controlling component (Button, Toggle, Slider, ScrollRect) on the root.
 * Colours, radii and sizes are taken from the current UiTheme at the moment of building. In the
 * composite controls one graphic on the root catches the pointer, and the event code climbs from
 * whatever was hit to the component there.
 */
#include "engine/ui/Ui.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiTheme.h"

RectTransform* Ui::CreateCanvas(const std::string& name, int sortingOrder, Transform* parent) {
  GameObject* go = GameObject::Create(name, parent);
  auto* rt = go->AddComponent<RectTransform>();
  auto* canvas = go->AddComponent<Canvas>();
  canvas->SetSortingOrder(sortingOrder);
  return rt;
}

RectTransform* Ui::CreateElement(const std::string& name, RectTransform* parent) {
  // A null parent gives an object without a parent.
  GameObject* go = GameObject::Create(name, parent != nullptr ? parent->gameObject() : nullptr);
  auto* rt = go->AddComponent<RectTransform>();
  rt->ApplyLayout();  // from now on Transform moves feed the anchored position
  return rt;
}

Image* Ui::CreateImage(const std::string& name, RectTransform* parent, Color color) {
  RectTransform* rt = CreateElement(name, parent);
  auto* image = rt->gameObject()->AddComponent<Image>();
  image->SetColor(color);
  return image;
}

Image* Ui::CreatePanel(const std::string& name, RectTransform* parent) {
  const UiTheme& theme = UiTheme::Current();
  Image* image = CreateImage(name, parent, theme.panel);
  image->SetCornerRadius(theme.panelRadius);
  image->SetBorder(theme.borderWidth, theme.panelBorder);
  return image;
}

Text* Ui::CreateText(const std::string& name, RectTransform* parent, const std::string& text, float size, Color color,
                     TextAnchor alignment) {
  RectTransform* rt = CreateElement(name, parent);
  // Fills the parent by default; callers such as CreateToggle then move single edges.
  rt->Stretch();
  auto* label = rt->gameObject()->AddComponent<Text>();
  label->SetText(text);
  label->SetFontSize(size);
  label->SetColor(color);
  label->SetAlignment(alignment);
  // A hit on the label would hide the graphic behind it from the raycast, so the pointer goes
  // through to that graphic.
  label->SetRaycastTarget(false);
  return label;
}

Button* Ui::CreateButton(const std::string& name, RectTransform* parent, const std::string& label, bool primary) {
  const UiTheme& theme = UiTheme::Current();
  Image* image = CreateImage(name, parent, primary ? theme.buttonPrimary : theme.button);
  image->SetCornerRadius(theme.panelRadius);
  // A primary button has no border and gets a dark bold label on its own fill colour instead.
  image->SetBorder(primary ? 0.0f : theme.borderWidth, theme.panelBorder);
  image->rectTransform()->SetSizeDelta({360.0f, 120.0f});
  auto* button = image->gameObject()->AddComponent<Button>();
  Text* text = CreateText("Text", image->rectTransform(), label, theme.bodySize,
                          primary ? Color::FromHex(0x0b0e14) : theme.text);
  text->SetBold(primary);
  return button;
}

Toggle* Ui::CreateToggle(const std::string& name, RectTransform* parent, const std::string& label, ToggleGroup* group) {
  const UiTheme& theme = UiTheme::Current();
  RectTransform* root = CreateElement(name, parent);
  root->SetSizeDelta({360.0f, theme.touchTarget});
  // The whole row takes the pointer: a clear image behind box and label.
  auto* hit = root->gameObject()->AddComponent<Image>();
  // Alpha 0 draws nothing, yet the image remains a raycast target for the row.
  hit->SetColor(Color::Clear());
  Image* box = CreateImage("Background", root, theme.track);
  box->SetCornerRadius(12.0f);
  box->SetBorder(theme.borderWidth, theme.panelBorder);
  box->rectTransform()->Place({0.0f, 0.5f}, {8.0f, 0.0f}, {64.0f, 64.0f});
  Image* mark = CreateImage("Checkmark", box->rectTransform(), theme.accent);
  mark->SetCornerRadius(8.0f);
  mark->rectTransform()->Stretch(12.0f);
  mark->SetRaycastTarget(false);
  Text* text = CreateText("Label", root, label, theme.bodySize, theme.text, TextAnchor::MiddleLeft);
  // The label was stretched over the row; moving its left edge to 92 keeps it clear of the 64-wide
  // box.
  text->rectTransform()->SetOffsetMin({92.0f, 0.0f});
  // Added last, when box and mark exist to be handed over. A hit on the box, which stays a raycast
  // target, still reaches the toggle because handlers are searched upwards from the hit element.
  auto* toggle = root->gameObject()->AddComponent<Toggle>();
  toggle->SetTargetGraphic(box);
  toggle->SetGraphic(mark);
  if (group != nullptr) toggle->SetGroup(group);
  return toggle;
}

Slider* Ui::CreateSlider(const std::string& name, RectTransform* parent) {
  const UiTheme& theme = UiTheme::Current();
  RectTransform* root = CreateElement(name, parent);
  root->SetSizeDelta({600.0f, theme.touchTarget});
  auto* hit = root->gameObject()->AddComponent<Image>();
  hit->SetColor(Color::Clear());
  Image* track = CreateImage("Background", root, theme.track);
  track->SetCornerRadius(12.0f);
  track->SetBorder(theme.borderWidth, theme.panelBorder);
  track->rectTransform()->SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
  // The anchors span the row's width, so the negative delta shortens the track: 600 - 48 = 552 at
  // the default size.
  track->rectTransform()->SetSizeDelta({-48.0f, 24.0f});
  // Track, fill and handle all refuse hits, which leaves the clear root image as the one target,
  // so a press anywhere in the row lands on the slider's own element.
  track->SetRaycastTarget(false);
  RectTransform* fillArea = CreateElement("Fill Area", track->rectTransform());
  fillArea->Stretch();
  Image* fill = CreateImage("Fill", fillArea, theme.accent);
  fill->SetCornerRadius(12.0f);
  // No extra size: the fill's extent comes from its anchors alone.
  fill->rectTransform()->SetSizeDelta({0.0f, 0.0f});
  fill->SetRaycastTarget(false);
  RectTransform* handleArea = CreateElement("Handle Slide Area", track->rectTransform());
  handleArea->Stretch();
  Image* handle = CreateImage("Handle", handleArea, theme.text);
  handle->SetCornerRadius(28.0f);
  // If the anchors span the 24-high track, 32 extra makes a height of 56, equal to the width, and
  // the corner radius of 28 turns that square into a circle.
  handle->rectTransform()->SetSizeDelta({56.0f, 32.0f});
  handle->SetRaycastTarget(false);
  auto* slider = root->gameObject()->AddComponent<Slider>();
  slider->SetTargetGraphic(handle);
  slider->SetFillRect(fill->rectTransform());
  slider->SetHandleRect(handle->rectTransform());
  return slider;
}

ScrollRect* Ui::CreateScrollView(const std::string& name, RectTransform* parent) {
  RectTransform* root = CreateElement(name, parent);
  auto* hit = root->gameObject()->AddComponent<Image>();
  // Invisible, but it catches drags and wheel turns in the gaps between the content's items.
  hit->SetColor(Color::Clear());
  RectTransform* viewport = CreateElement("Viewport", root);
  viewport->Stretch();
  // The mask cuts both the drawing and the pointer hits of what lies below the viewport.
  viewport->gameObject()->AddComponent<RectMask2D>();
  RectTransform* content = CreateElement("Content", viewport);
  content->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  // With pivot and anchors at the top edge, a growing content extends downwards. Its height starts
  // at 0, so the caller or a fitter has to set it before there is anything to scroll.
  content->SetPivot({0.5f, 1.0f});
  content->SetAnchoredPosition({0.0f, 0.0f});
  content->SetSizeDelta({0.0f, 0.0f});
  auto* scroll = root->gameObject()->AddComponent<ScrollRect>();
  scroll->SetViewport(viewport);
  scroll->SetContent(content);
  return scroll;
}
