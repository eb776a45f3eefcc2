/*
 * Checks sound playback on a silent audio device: the pool of emitters, the master volume, the
 * random enemy sounds and the sound board scene. Playing a sound takes an emitter from the static
 * queue in SoundManager and activates it; after the clip's length it is stopped, deactivated and
 * queued again. The tests move time by stepping the game and then compare the queue with the
 * emitters under the sound object. For volume, samples are rendered and their peak is measured.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "game/demos/SoundBoardScene.h"
#include "game/foundation/SoundAssets.h"
#include "game/foundation/SoundManager.h"
#include "tests/engine/audio/AudioTestClips.h"
#include "tests/support/HeadlessGame.h"

namespace {
// A headless game whose persistent sound object exists and has started.
struct SoundGame {
  HeadlessGame game;
  AudioSystem* audio = NullAudio();
  SoundAssets* assets = nullptr;
  // A negative volume writes no preference, which stands for a first start. The preference has to
  // be stored before the scene loads, since the sound object takes its volume from it while
  // starting.
  explicit SoundGame(float storedVolume = -1.0f) {
    if (storedVolume >= 0.0f) Prefs::SetFloat(SoundManager::SaveKey, storedVolume);
    game.LoadScene("Sound", [this] { assets = GameObject::Create("Sounds")->AddComponent<SoundAssets>(); });
    game.StepFrames(1);
  }
  // The volume test takes the device off the frame clock; this puts it back for the next test.
  ~SoundGame() { audio->nullDevice()->SetFollowFrameClock(true); }
  int Emitters() const {
    // The argument true includes inactive objects. Idle emitters are inactive, so without it only
    // the busy ones would be counted.
    return static_cast<int>(assets->gameObject()->GetComponentsInChildren<AudioSource>(true).size());
  }
  int Playing() const {
    int n = 0;
    for (AudioSource* s : assets->gameObject()->GetComponentsInChildren<AudioSource>(true)) n += s->isPlaying() ? 1 : 0;
    return n;
  }
};
}  // namespace

TEST(Sound, ElevenSoundsInOneFrameGrowThePoolToEleven) {
  SoundGame s;
  ASSERT_EQ(s.Emitters(), 10);
  ASSERT_EQ(SoundManager::audioSourceQueue.size(), 10u);
  // Ten emitters are ready, so the eleventh sound has to create one. The last argument alternates
  // to show that the count does not depend on it.
  for (int i = 0; i < 11; ++i) SoundManager::PlaySound(Sound::PistolShot, 1.0f, i % 2 == 0);
  EXPECT_EQ(s.Emitters(), 11);
  EXPECT_EQ(s.Playing(), 11);
  EXPECT_TRUE(SoundManager::audioSourceQueue.empty());

  s.game.StepSeconds(SoundManager::GetSound(Sound::PistolShot)->length() + 0.05);
  // The extra emitter joins the pool for good, so the next sound needs no twelfth.
  EXPECT_EQ(SoundManager::audioSourceQueue.size(), 11u);
  EXPECT_EQ(s.Playing(), 0);
  SoundManager::PlaySound(Sound::PistolShot);
  EXPECT_EQ(s.Emitters(), 11);
}

TEST(Sound, EmittersReturnAfterTheClipLengthWhateverThePitch) {
  SoundGame s;
  const float length = SoundManager::GetSound(Sound::RifleShot)->length();
  SoundManager::PlaySound(Sound::RifleShot, 0.5f, false);  // would sound for twice its length
  ASSERT_EQ(SoundManager::audioSourceQueue.size(), 9u);
  AudioSource* playing = nullptr;
  // Without the argument true this finds active emitters only, which is enough for the one that is
  // playing.
  for (AudioSource* a : s.assets->gameObject()->GetComponentsInChildren<AudioSource>()) {
    if (a->isPlaying()) playing = a;
  }
  ASSERT_NE(playing, nullptr);
  EXPECT_EQ(playing->pitch, 0.5f);
  EXPECT_EQ(playing->volume, s.assets->SoundDatas[0].Volume);
  EXPECT_EQ(playing->outputAudioMixerGroup, s.assets->SoundDatas[0].MixerGroup);

  // The two steps stop 0.05 s before and 0.05 s after the unpitched length, which pins the return
  // to that moment.
  s.game.StepSeconds(length - 0.05);
  EXPECT_TRUE(playing->isPlaying());
  EXPECT_EQ(SoundManager::audioSourceQueue.size(), 9u);
  s.game.StepSeconds(0.1);
  EXPECT_FALSE(playing->isPlaying());  // stopped before its slowed clip ended
  EXPECT_FALSE(playing->gameObject()->activeSelf());
  ASSERT_EQ(SoundManager::audioSourceQueue.size(), 10u);
  // Returned emitters go to the back, so the ones that have been idle longer are used first.
  EXPECT_EQ(SoundManager::audioSourceQueue.back().Get(), playing);
}

// Half volume gives 20 * ln(0.5) = -13.86 dB, a level of about 0.203. The usual base-10 logarithm
// would give -6.02 dB, about half the level. At 0 the logarithm has no finite value, so the
// mixer's silence value is used.
TEST(Sound, MasterVolumeIsTwentyTimesTheNaturalLogOnTheMixer) {
  struct Case {
    float stored;  // negative: no preference
    float volume;
    float mixerDb;
    float level;  // rendered peak relative to full volume
  } cases[] = {{-1.0f, 1.0f, 0.0f, 1.0f},
               {1.0f, 1.0f, 0.0f, 1.0f},
               {0.5f, 0.5f, -13.8629f, 0.2026f},
               {0.0f, 0.0f, AudioMixer::kSilenceDb, 0.0f},
               {7.0f, 1.0f, 0.0f, 1.0f}};  // out of range: reported, full volume
  // Set by the case stored as 1.0. The cases after it are measured against it, so that one must
  // stay ahead of them in the table.
  float fullPeak = 0.0f;
  for (const Case& c : cases) {
    ConsoleCapture capture;
    SoundGame s(c.stored);
    EXPECT_EQ(SoundManager::Volume, c.volume) << c.stored;
    EXPECT_EQ(s.assets->Volume, c.volume) << c.stored;
    // No case expects 1 dB, so a value left unwritten would be noticed.
    float db = 1.0f;
    ASSERT_TRUE(s.assets->Mixer->GetFloat("Volume", db));
    EXPECT_NEAR(db, c.mixerDb, 1e-3f) << c.stored;
    EXPECT_EQ(capture.Contains(LogLevel::Warning, "outside 0-1"), c.stored > 1.0f);

    NullAudioDevice* device = s.audio->nullDevice();
    // From here samples are produced only by Render, so stepping frames cannot use up part of the
    // sound first.
    device->SetFollowFrameClock(false);
    SoundManager::PlaySound(Sound::WallHit);
    const auto out = device->Render(48000 / 5);
    float peak = 0.0f;
    for (float v : out) peak = std::max(peak, std::fabs(v));
    if (c.stored == 1.0f) fullPeak = peak;
    if (c.stored == -1.0f) {
      const SoundData& data = s.assets->SoundDatas[static_cast<int>(Sound::WallHit)];
      // With no preference the peak is worked out from the clip, its own volume and its mixer
      // group, which checks the full level independently of the other cases.
      EXPECT_NEAR(peak, SoundManager::GetSound(Sound::WallHit)->Peak() * data.Volume * data.MixerGroup->EffectiveGain(),
                  1e-4f);
    } else {
      EXPECT_NEAR(peak, fullPeak * c.level, 1e-4f) << c.stored;
    }
  }
}

TEST(Sound, EnemySoundsAreDrawnEvenlyAndMissingClipsAreReported) {
  SoundGame s;
  std::map<std::string, int> counts;
  for (int batch = 0; batch < 25; ++batch) {
    // 25 batches of 10 make 250 draws over five clips, 50 each on average. The bound of 25 leaves
    // wide room for chance.
    for (int i = 0; i < 10; ++i) SoundManager::PlayEnemySound();
    for (AudioSource* a : s.assets->gameObject()->GetComponentsInChildren<AudioSource>()) {
      if (!a->isPlaying()) continue;
      ++counts[a->clip->name()];
      EXPECT_GE(a->pitch, 0.9f);
      EXPECT_LE(a->pitch, 1.1f);
    }
    // The batch has to fall silent before the next one, or its clips would be counted twice.
    s.game.StepSeconds(0.6);
  }
  ASSERT_EQ(counts.size(), 5u);
  for (const char* name : {"EnemyDeath", "EnemyDeath1", "EnemyDeath2", "EnemyDeath3", "EnemyDeath4"}) {
    EXPECT_GT(counts[name], 25) << name;  // 50 expected of each
  }

  ConsoleCapture capture;
  // An unknown sound must be rejected before an emitter is taken, so the idle count is compared
  // with this one.
  const std::size_t idle = SoundManager::audioSourceQueue.size();
  SoundManager::PlaySound(static_cast<Sound>(99));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "Audiomanager PlaySound 99== null "));
  EXPECT_EQ(SoundManager::audioSourceQueue.size(), idle);
}

TEST(Sound, TheSoundBoardPlaysEverySoundFromItsButtons) {
  HeadlessGame game;
  AudioSystem* audio = NullAudio();
  game.LoadScene(SoundBoardScene::kName, SoundBoardScene::Build);
  game.StepFrames(1);
  std::set<std::string> played;
  for (Button* button : World::FindObjectsOfType<Button>()) {
    button->Press();
    for (AudioSource* a : SoundAssets::I()->gameObject()->GetComponentsInChildren<AudioSource>()) {
      if (a->isPlaying()) played.insert(a->clip->name());
    }
    // Each sound gets time to end before the next press, which also leaves nothing playing at the
    // end.
    game.StepSeconds(1.3);
  }
  EXPECT_EQ(played.size(), EnumValues<Sound>().size());
  // Clips carry the names of their enum values. Together with the equal sizes above, this shows
  // that nothing else was played.
  for (const Sound sound : EnumValues<Sound>()) EXPECT_EQ(played.count(EnumName(sound)), 1u) << EnumName(sound);
  EXPECT_EQ(audio->PlayingCount(), 0);
}
