/*
 * Builds one canvas for two pictures, a full-screen card and a set of banner bars. EnsureBuilt
 * creates the canvas and keeps a Ref to each part that changes later; ShowFullScreen then only
 * rewrites texts, the progress width and the close button, so it can be called repeatedly while
 * the time runs. SetBanners compares the wanted bars and the canvas scale with what was last
 * built, and RebuildBanners replaces the bars when either differs. Presses leave through onClose
 * and onClick; hiding the card is left to whoever handles them.
 */
#include "engine/ads/AdPlaceholder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/Ads.h"
#include "engine/loc/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiTheme.h"

namespace {
// The placeholder's own words from the program's "Ads" string table once the localisation is
// up; the English text stands in before that and for a missing entry.
std::string Say(std::string_view entry, const char* english) {
  // FindText is asked only once the localisation is up; a null from either branch selects the
  // English text.
  const std::string* text = Localization::IsInitialized() ? Localization::FindText("Ads", entry) : nullptr;
  return text != nullptr ? *text : std::string(english);
}

constexpr int kSortingOrder = 32000;  // above every game canvas
constexpr float kCardWidth = 1100.0f;
constexpr float kCardHeight = 620.0f;
constexpr float kBarWidth = 900.0f;
}  // namespace

AdPlaceholder::~AdPlaceholder() {
  // The canvas is kept across scenes, so no scene change removes it and its owner has to. The Ref
  // is empty if the canvas was never built or is already gone.
  if (GameObject* root = root_.Get()) Destroy(root);
}

GameObject* AdPlaceholder::Root() const { return root_.Get(); }
Button* AdPlaceholder::CloseButton() const { return close_.Get(); }

void AdPlaceholder::EnsureBuilt() {
  // An empty Ref means not built yet or taken away, and both lead to a complete build that fills
  // every Ref again.
  if (root_) return;
  const UiTheme& theme = UiTheme::Current();
  RectTransform* canvas = Ui::CreateCanvas("AdPlaceholder", kSortingOrder);
  root_ = canvas->gameObject();
  KeepAcrossScenes(canvas->gameObject());

  RectTransform* full = Ui::CreateElement("FullScreen", canvas);
  full->Stretch();
  fullScreenRoot_ = full->gameObject();
  // The backdrop takes every press that misses the close button.
  Image* backdrop = Ui::CreateImage("Backdrop", full, Color::FromHex(0x05070b).WithAlpha(0.94f));
  backdrop->rectTransform()->Stretch();
  // The listener looks at onClick when the press comes, not when the button is built, so the
  // callback may be set or replaced afterwards. It captures this, which is why the destructor has
  // to take the canvas down too.
  backdrop->gameObject()->AddComponent<Button>()->onClick.AddListener([this] {
    if (onClick) onClick();
  });

  Image* card = Ui::CreatePanel("Card", full);
  card->rectTransform()->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {kCardWidth, kCardHeight});
  card->SetColor(theme.panel.WithAlpha(1.0f));  // opaque: nothing of the game shows through
  // The card lets presses through to the backdrop behind it, so a press on the card also counts as
  // a click. The track and the fill do the same.
  card->SetRaycastTarget(false);
  RectTransform* cardRect = card->rectTransform();
  Text* title = Ui::CreateText("Title", cardRect, "", theme.headerSize, theme.text);
  title->rectTransform()->Place({0.5f, 1.0f}, {0.0f, -40.0f}, {kCardWidth - 80.0f, 70.0f});
  title->SetBold(true);
  title_ = title;
  Text* body = Ui::CreateText("Body", cardRect, "", theme.bodySize, theme.textSecondary);
  body->rectTransform()->Place({0.5f, 1.0f}, {0.0f, -130.0f}, {kCardWidth - 120.0f, 110.0f});
  body_ = body;
  Text* count = Ui::CreateText("Countdown", cardRect, "", theme.titleSize * 1.5f, theme.accent);
  count->rectTransform()->Place({0.5f, 0.5f}, {0.0f, -40.0f}, {kCardWidth - 80.0f, 160.0f});
  count->SetBold(true);
  countdownText_ = count;
  Image* track = Ui::CreateImage("Track", cardRect, theme.track);
  track->rectTransform()->Place({0.5f, 0.0f}, {0.0f, 60.0f}, {kBarWidth, 24.0f});
  track->SetCornerRadius(12.0f);
  track->SetRaycastTarget(false);
  Image* fill = Ui::CreateImage("Progress", track->rectTransform(), theme.accent);
  // Both anchors lie on the left edge of the track and span its height. The width therefore comes
  // from the size delta alone, which starts at zero and is set by ShowFullScreen.
  fill->rectTransform()->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
  fill->rectTransform()->SetPivot({0.0f, 0.5f});
  fill->rectTransform()->SetAnchoredPosition({0.0f, 0.0f});
  fill->rectTransform()->SetSizeDelta({0.0f, 0.0f});
  fill->SetCornerRadius(12.0f);
  fill->SetRaycastTarget(false);
  progress_ = fill->rectTransform();

  Button* close = Ui::CreateButton("Close", full, "\u2715");
  close->GetComponent<RectTransform>()->Place({1.0f, 1.0f}, {-40.0f, -40.0f}, {theme.touchTarget, theme.touchTarget});
  close->onClick.AddListener([this] {
    if (onClose) onClose();
  });
  close_ = close;
  closeLabel_ = close->gameObject()->GetComponentInChildren<Text>(true);
  // Banners can be the reason for the build, so the card stays hidden until ShowFullScreen
  // activates it.
  full->gameObject()->SetActive(false);

  // Bars stand on the safe area, as a phone's advertising service places them: clear of a
  // notch, rounded corners and the home indicator.
  RectTransform* banners = Ui::CreateElement("Banners", canvas);
  banners->Stretch();
  banners->gameObject()->AddComponent<SafeArea>();
  bannerRoot_ = banners->gameObject();
}

void AdPlaceholder::ShowFullScreen(AdFormat format, double secondsLeft, double totalSeconds, bool finished) {
  fullScreen_ = true;
  const bool rewarded = format == AdFormat::Rewarded;
  if (finished) {
    countdown_ = rewarded ? Say("RewardEarned", "Reward earned") : "";
  } else {
    // Rounds up, so 4.2 seconds left reads "5" and "0" appears only when the time is over. The
    // small subtraction absorbs floating-point noise: 3.0000000001 reads "3", where a plain ceil
    // would give "4".
    countdown_ = std::to_string(static_cast<int>(std::ceil(secondsLeft - 1e-9)));
  }
  EnsureBuilt();
  if (GameObject* full = fullScreenRoot_.Get()) {
    if (!full->activeSelf()) full->SetActive(true);
    // The banner root is created after the card, so the card is moved behind it in the sibling
    // order on each show.
    full->transform()->SetAsLastSibling();
  }
  if (Text* t = title_.Get())
    t->SetText(rewarded ? Say("RewardedTitle", "Rewarded advertisement") : Say("Title", "Advertisement"));
  if (Text* t = body_.Get()) {
    if (!rewarded) {
      t->SetText(Say("Body", "An advertisement would play here."));
    } else {
      t->SetText(finished ? Say("RewardedDone", "You have earned your reward. Close to continue.")
                          : Say("RewardedBody", "Watch to the end to earn your reward. Closing now gives nothing."));
    }
  }
  if (Text* t = countdownText_.Get()) t->SetText(countdown_);
  if (RectTransform* fill = progress_.Get()) {
    // The elapsed share of the time, held between 0 and 1: 2 seconds left of 5 gives 0.6, a fill
    // of 540 out of kBarWidth's 900. A total of zero would divide by zero and counts as finished,
    // with a full bar.
    const double done = totalSeconds > 0.0 ? 1.0 - std::clamp(secondsLeft / totalSeconds, 0.0, 1.0) : 1.0;
    fill->SetSizeDelta({static_cast<float>(done) * kBarWidth, 0.0f});
  }
  if (Text* t = closeLabel_.Get()) t->SetText(finished ? "\u2715" : (rewarded ? Say("Skip", "Skip") : "\u2715"));
  if (Button* b = close_.Get()) {
    // Only an unfinished rewarded advertisement shows a word instead of the cross, and it needs
    // the wider button. Setting the size on every call brings the square back when the reward is
    // earned.
    b->GetComponent<RectTransform>()->SetSizeDelta(
        {finished || !rewarded ? UiTheme::Current().touchTarget : 200.0f, UiTheme::Current().touchTarget});
  }
}

void AdPlaceholder::HideFullScreen() {
  // The state is cleared even if no canvas exists; hiding does not build one.
  fullScreen_ = false;
  countdown_.clear();
  if (GameObject* full = fullScreenRoot_.Get()) {
    if (full->activeSelf()) full->SetActive(false);
  }
}

void AdPlaceholder::SetBanners(const std::vector<Bar>& bars) {
  // With no bars before or now there is nothing to draw or remove, so the canvas is not built for
  // it. An empty list after a filled one goes on, to take the old bars away.
  if (bars.empty() && bars_.empty()) return;
  float scale = 1.0f;
  if (GameObject* root = root_.Get()) {
    if (auto* canvas = root->GetComponent<Canvas>()) scale = canvas->scaleFactor();
  }
  // The scale is compared as well because bar sizes are divided by it: after a window resize the
  // same bars can need new sizes. A lost banner root also forces the rebuild.
  if (bars == bars_ && bannerRoot_ && scale == builtScale_) return;
  bars_ = bars;
  EnsureBuilt();
  RebuildBanners();
}

std::size_t AdPlaceholder::BannerObjectCount() const {
  const GameObject* root = bannerRoot_.Get();
  return root != nullptr ? root->children().size() : 0;
}

void AdPlaceholder::RebuildBanners() {
  GameObject* root = bannerRoot_.Get();
  if (root == nullptr) return;
  // Destroying a child takes it out of the list being walked: walk a copy.
  std::vector<Ref<GameObject>> old;
  for (const auto& child : root->children()) old.emplace_back(child.get());
  // Immediate destruction takes the old bars out before the new ones are added, so
  // BannerObjectCount does not count both.
  for (const auto& child : old) DestroyImmediate(child.Get());
  const UiTheme& theme = UiTheme::Current();
  auto* canvas = root_.Get()->GetComponent<Canvas>();
  builtScale_ = canvas != nullptr ? canvas->scaleFactor() : 1.0f;
  // builtScale_ keeps the scale as read, for the comparison in SetBanners; only the divisor is
  // guarded against zero. With density 2 and scale 1.6, a 320 x 50 bar becomes 640 x 100 device
  // pixels, then 400 x 62.5 canvas units.
  const float scale = builtScale_ > 0.0f ? builtScale_ : 1.0f;
  for (const Bar& bar : bars_) {
    // Density-independent pixels -> device pixels -> the canvas's reference pixels.
    const Vector2 size{Ads::ConvertDpToPixels(static_cast<float>(bar.size.width)) / scale,
                       Ads::ConvertDpToPixels(static_cast<float>(bar.size.height)) / scale};
    Vector2 anchor{0.5f, 0.5f};
    // Anchors are fractions of the safe area, counted from the left and from the bottom: {0.5, 1}
    // is the middle of the top edge.
    switch (bar.position) {
      case AdPosition::Top:
        anchor = {0.5f, 1.0f};
        break;
      case AdPosition::Bottom:
        anchor = {0.5f, 0.0f};
        break;
      case AdPosition::TopLeft:
        anchor = {0.0f, 1.0f};
        break;
      case AdPosition::TopRight:
        anchor = {1.0f, 1.0f};
        break;
      case AdPosition::BottomLeft:
        anchor = {0.0f, 0.0f};
        break;
      case AdPosition::BottomRight:
        anchor = {1.0f, 0.0f};
        break;
      case AdPosition::Center:
        anchor = {0.5f, 0.5f};
        break;
    }
    Image* image =
        Ui::CreateImage("Banner " + bar.unitId, root->GetComponent<RectTransform>(), Color::FromHex(0x1f2633));
    image->rectTransform()->Place(anchor, {0.0f, 0.0f}, size);
    image->SetBorder(theme.borderWidth, theme.accent);
    // The font is capped at 45% of the bar's height so the label fits low bars: a height of 40
    // allows at most 18.
    Text* label = Ui::CreateText("Label", image->rectTransform(), Say("Title", "Advertisement"),
                                 std::min(theme.smallSize, size.y * 0.45f), theme.textSecondary);
    label->rectTransform()->Stretch(8.0f);
  }
}
