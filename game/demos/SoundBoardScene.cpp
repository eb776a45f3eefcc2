/*
 * Builds a screen of sound buttons and sends their clicks through one SoundBoard component that
 * sits on the canvas object. Build lays out the cards from a table of columns and binds each
 * button to Play or PlayRandomDeath, which call SoundManager and then rewrite the status line. The
 * volume is kept in the static SoundManager::Volume: OnStart copies it into the slider, and moving
 * the slider passes the new value through SetVolume to SoundAssets and the label. Build has to
 * fill the component's references before OnStart runs, or the slider and label keep their initial
 * look.
 */
#include "game/demos/SoundBoardScene.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Random.h"
#include "engine/math/Color.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiTheme.h"
#include "game/foundation/Sound.h"
#include "game/foundation/SoundAssets.h"
#include "game/foundation/SoundManager.h"

namespace {
const Color kSky = Color::FromHex(0x18202e);

struct Column {
  const char* title;
  std::vector<Sound> sounds;
  // Adds one more button below the listed sounds, bound to PlayRandomDeath.
  bool randomDeath = false;
};

// Pins an element to its parent's top edge: y from the top, a height, side insets.
void PlaceTop(RectTransform* rt, float y, float height, float inset) {
  // With the x anchors on both side edges, the width in SetSizeDelta is relative to the parent, so
  // minus twice the inset leaves one inset on each side. Y points up, hence the negated offset: y
  // 20 and height 52 cover the band from 20 to 72 below the top.
  rt->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  rt->SetPivot({0.5f, 1.0f});
  rt->SetAnchoredPosition({0.0f, -y});
  rt->SetSizeDelta({-2.0f * inset, height});
}

// Plays what the buttons ask for and reports it on the status line.
class SoundBoard : public Component {
 public:
  // Build sets these three; a reference that yields null is skipped where it is used.
  Ref<Text> status;
  Ref<Text> volumeLabel;
  Ref<Slider> volumeSlider;

  // After the sound settings have read the stored volume.
  void OnStart() override {
    // Set without notifying, because the next line calls SetVolume itself; that call also fills
    // the label, which Build leaves empty.
    if (Slider* slider = volumeSlider.Get()) slider->SetValueWithoutNotify(SoundManager::Volume);
    SetVolume(SoundManager::Volume);
  }

  void Play(Sound sound) {
    // The pitch each sound gets in the game.
    float pitch = 1.0f;
    if (sound == Sound::WallHit) pitch = Random::Range(0.95f, 1.1f);
    if (sound == Sound::ExpAmmo) pitch = Random::Range(0.9f, 1.1f);
    SoundManager::PlaySound(sound, pitch, true);
    // A missing clip gives length 0, and Report then leaves out the duration and pitch.
    auto clip = SoundManager::GetSound(sound);
    Report(EnumName(sound), clip ? clip->length() : 0.0f, pitch);
  }

  void PlayRandomDeath() {
    // SoundManager makes the choice and returns nothing used here, so zero seconds is passed to
    // keep length and pitch off the status line.
    SoundManager::PlayEnemySound();
    Report("a random enemy death", 0.0f, 0.0f);
  }

  // Stores the value first, then applies it if a SoundAssets instance exists. Zero has no finite
  // decibel value, so the label shows -80.0 dB for it; 0.5 reads as "Volume 50%" plus its
  // decibels.
  void SetVolume(float volume) {
    SoundManager::Volume = volume;
    if (SoundAssets* assets = SoundAssets::I()) assets->ApplyVolume(volume);
    if (Text* label = volumeLabel.Get()) {
      label->SetText(fmt::format("Volume {0:.0f}%  ({1:.1f} dB)", volume * 100.0f,
                                 volume > 0.0f ? SoundAssets::VolumeToDecibels(volume) : -80.0f));
    }
  }

 private:
  void Report(const std::string& what, float seconds, float pitch) {
    Text* line = status.Get();
    if (line == nullptr) return;
    int idle = 0;
    // Counts the live entries still in the queue after the play call, without removing any.
    for (const auto& source : SoundManager::audioSourceQueue) idle += source.IsAlive() ? 1 : 0;
    std::string text = "Played <color=#2EC4B6>" + what + "</color>";
    if (seconds > 0.0f) text += fmt::format("  {0:.2f} s at pitch {1:.2f}", seconds, pitch);
    text += fmt::format("    idle emitters: {0}", idle);
    line->SetText(text);
  }
};
}  // namespace

void SoundBoardScene::Build() {
  const UiTheme& theme = UiTheme::Current();
  GameObject::Create("Main Camera")->AddComponent<Camera>()->backgroundColor = kSky;
  // The sound settings, as the persistent object carries them in the game (a copy that is
  // already alive wins and this one goes).
  GameObject::Create("Sounds")->AddComponent<SoundAssets>();

  RectTransform* canvas = Ui::CreateCanvas("Sound Board Canvas", 0);
  auto* board = canvas->gameObject()->AddComponent<SoundBoard>();
  Ui::CreateImage("Backdrop", canvas, kSky)->rectTransform()->Stretch();

  Text* title = Ui::CreateText("Title", canvas, "Sound board", theme.headerSize, theme.text, TextAnchor::MiddleLeft);
  title->SetBold(true);
  PlaceTop(title->rectTransform(), 28.0f, 64.0f, 48.0f);
  Text* hint = Ui::CreateText("Hint", canvas, "Each button plays one sound as the game plays it.", theme.smallSize,
                              theme.textSecondary, TextAnchor::MiddleRight);
  PlaceTop(hint->rectTransform(), 36.0f, 52.0f, 48.0f);

  const std::vector<Column> columns = {
      {"Gunshots", {Sound::PistolShot, Sound::RevolverShot, Sound::RifleShot}},
      {"Reloads", {Sound::PistolReload, Sound::RevolverReload, Sound::RiflReload}},
      {"Impacts",
       {Sound::Exsplosion, Sound::ExpAmmo, Sound::WallHit, Sound::PlayerMove, Sound::BossFall, Sound::NewDrop,
        Sound::NewBest}},
      {"Enemy deaths",
       {Sound::EnemyDeath, Sound::EnemyDeath1, Sound::EnemyDeath2, Sound::EnemyDeath3, Sound::EnemyDeath4},
       true},
  };
  // Four columns give 0.25 each, so the second card spans 0.25 to 0.5 of the canvas width.
  const float width = 1.0f / static_cast<float>(columns.size());
  for (std::size_t c = 0; c < columns.size(); ++c) {
    const Column& column = columns[c];
    Image* card = Ui::CreatePanel(std::string(column.title) + " Card", canvas);
    RectTransform* rt = card->rectTransform();
    rt->SetAnchors({width * static_cast<float>(c), 0.0f}, {width * static_cast<float>(c + 1), 1.0f});
    // The bottom offset of 200 clears the bar, which ends at 24 + 152 = 176, and the top offset of
    // 120 clears the title, which ends at 92. Neighbouring cards stay 32 apart.
    rt->SetOffsetMin({16.0f, 200.0f});
    rt->SetOffsetMax({-16.0f, -120.0f});
    Text* header =
        Ui::CreateText("Header", rt, column.title, theme.bodySize, theme.textSecondary, TextAnchor::MiddleLeft);
    header->SetBold(true);
    PlaceTop(header->rectTransform(), 20.0f, 52.0f, 28.0f);
    // Buttons start below the header, which ends at 72, and step by 110: 96 of height and a gap of
    // 14. The seventh button in "Impacts" starts at 88 + 6 * 110 = 748.
    float y = 88.0f;
    for (Sound sound : column.sounds) {
      Button* button = Ui::CreateButton(EnumName(sound), rt, EnumName(sound));
      PlaceTop(button->gameObject()->GetComponent<RectTransform>(), y, 96.0f, 28.0f);
      // The sound is captured by value because the click comes long after the loop variable is
      // gone.
      button->onClick.AddListener([board, sound] { board->Play(sound); });
      y += 110.0f;
    }
    if (column.randomDeath) {
      Button* button = Ui::CreateButton("Random Death", rt, "Random death", true);
      PlaceTop(button->gameObject()->GetComponent<RectTransform>(), y, 96.0f, 28.0f);
      button->onClick.AddListener([board] { board->PlayRandomDeath(); });
    }
  }

  // Bottom bar: the master volume and the status line.
  Image* bar = Ui::CreatePanel("Bottom Bar", canvas);
  RectTransform* barRect = bar->rectTransform();
  barRect->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
  barRect->SetPivot({0.5f, 0.0f});
  barRect->SetAnchoredPosition({0.0f, 24.0f});
  barRect->SetSizeDelta({-32.0f, 152.0f});
  Text* volume = Ui::CreateText("Volume Label", barRect, "", theme.smallSize, theme.text, TextAnchor::MiddleLeft);
  volume->rectTransform()->Place({0.0f, 1.0f}, {32.0f, -16.0f}, {560.0f, 48.0f});
  Slider* slider = Ui::CreateSlider("Volume Slider", barRect);
  slider->gameObject()->GetComponent<RectTransform>()->Place({0.0f, 0.0f}, {32.0f, 20.0f}, {560.0f, 64.0f});
  Text* status = Ui::CreateText("Status", barRect, "Nothing played yet", theme.smallSize, theme.textSecondary,
                                TextAnchor::MiddleLeft);
  status->rectTransform()->Place({0.0f, 0.5f}, {660.0f, 0.0f}, {1180.0f, 100.0f});
  // The widgets exist only from here on, so the references are filled last, ahead of OnStart.
  board->status = status;
  board->volumeLabel = volume;
  board->volumeSlider = slider;
  slider->onValueChanged.AddListener([board](float v) { board->SetVolume(v); });
}
