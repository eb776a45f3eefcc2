/*
 * Checks the arithmetic of the sound mixer on buffers rendered directly, with no device or scene.
 * Mixer groups form a tree whose gains multiply, and each voice scales its clip by its own volume
 * and its group's gain before the voices are summed and limited. Constant clips make the expected
 * levels plain products, and a ramp clip shows which position was read. Gain changes are smoothed
 * over a block, so tests that change a playing voice render past the change first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/VoiceMixer.h"
#include "tests/engine/audio/AudioTestClips.h"

namespace {
// Samples are interleaved, so the buffer holds one value per channel for each frame.
std::vector<float> Render(VoiceMixer& mixer, int frames, int channels = 1) {
  std::vector<float> out(static_cast<std::size_t>(frames * channels));
  mixer.Render(out.data(), frames, channels);
  return out;
}
}  // namespace

TEST(AudioMixer, DecibelsBecomeGainAndSilenceBelowMinus80) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float db;
    float gain;
  } cases[] = {{0.0f, 1.0f},   {-6.0206f, 0.5f}, {-20.0f, 0.1f}, {-13.8629f, 0.2026f},  {6.0206f, 2.0f},
               {-80.0f, 0.0f}, {-200.0f, 0.0f},  {-inf, 0.0f},   {std::nanf(""), 0.0f}, {100.0f, 10.0f}};
  // Each 20 dB is a factor of ten, so -20 gives 0.1. From -80 down the gain is exactly 0, NaN
  // counts as silence, and 100 dB gives only 10, the gain of 20 dB, so there is an upper limit
  // too.
  for (const Case& c : cases) EXPECT_NEAR(AudioMixer::DecibelsToGain(c.db), c.gain, 1e-3f) << c.db;
}

TEST(AudioMixer, GroupsMultiplyDownTheTreeAndReachTheVoices) {
  auto mixer = AudioMixer::Create("Test");
  auto shots = mixer->AddGroup("Shots");
  auto close = mixer->AddGroup("Close", shots.get());
  mixer->ExposeParameter("Volume", mixer->master().get());
  EXPECT_TRUE(mixer->SetFloat("Volume", -6.0206f));
  EXPECT_FALSE(mixer->SetFloat("NoSuchParameter", 0.0f));
  shots->SetVolumeDb(-6.0206f);
  // Master and Shots each halve the level and Close leaves it unchanged: 0.5 x 0.5 x 1 = 0.25. The
  // voice below therefore comes out at 0.4 x 0.25 = 0.1.
  EXPECT_NEAR(close->EffectiveGain(), 0.25f, 1e-4f);

  VoiceMixer voices;
  voices.Start({ConstantClip(0.4f, 4800), 1.0f, 1.0f, false, close});
  EXPECT_NEAR(Render(voices, 256)[100], 0.1f, 1e-4f);

  // Minus infinity is silence, and the change reaches a voice that is already playing.
  mixer->SetFloat("Volume", -std::numeric_limits<float>::infinity());
  float stored = 0.0f;
  ASSERT_TRUE(mixer->GetFloat("Volume", stored));
  // The infinity is stored as the finite silence level, so later reads never return an infinite
  // value.
  EXPECT_EQ(stored, AudioMixer::kSilenceDb);
  Render(voices, 256);  // the gain ramps down over one block
  const auto out = Render(voices, 256);
  for (float s : out) ASSERT_EQ(s, 0.0f);
}

TEST(AudioMixer, ReadsItsDescriptionAndNamesFaults) {
  std::string error;
  auto mixer = AudioMixer::FromJsonText(
      R"({"name": "Game", "groups": [{"name": "Master"}, {"name": "Shots", "volumeDb": -3},
          {"name": "Voices", "parent": "Shots"}], "exposed": {"Volume": "Master"}})",
      error);
  ASSERT_TRUE(mixer) << error;
  // Voices sets no volume of its own, so its gain is just the -3 dB of its parent Shots.
  EXPECT_NEAR(mixer->FindGroup("Voices")->EffectiveGain(), AudioMixer::DecibelsToGain(-3.0f), 1e-5f);
  EXPECT_TRUE(mixer->SetFloat("Volume", -1.0f));

  const char* bad[] = {"[1, 2]", R"({"groups": [{"name": "A", "parent": "Nowhere"}]})",
                       R"({"exposed": {"Volume": "Nowhere"}})", R"({"groups": [{"name": "A", "volumeDb": "loud"}]})"};
  for (const char* text : bad) {
    // Cleared each time, since a message left by the previous text would hide a fault that reports
    // nothing.
    error.clear();
    EXPECT_FALSE(AudioMixer::FromJsonText(text, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(VoiceMixer, PitchResamplesAndChangesHowLongTheClipLasts) {
  // A ramp: after resampling, frame k of the output holds the clip's value at k * pitch.
  std::vector<float> ramp(4800);
  for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 4800.0f;
  auto clip = std::make_shared<AudioClip>("ramp", ramp, 48000);
  struct Case {
    float pitch;
    int frames;
  } cases[] = {{1.0f, 4800}, {2.0f, 2400}, {0.5f, 9600}, {1.5f, 3200}};
  // The frame counts are 4800 divided by the pitch, for example 4800 / 1.5 = 3200.
  for (const Case& c : cases) {
    VoiceMixer mixer;
    const VoiceId id = mixer.Start({clip, c.pitch, 1.0f, false, nullptr});
    // Rendering stops one frame short of the end, so the voice must still be playing. The single
    // frame rendered further down must finish it.
    const auto out = Render(mixer, c.frames - 1);
    EXPECT_TRUE(mixer.IsPlaying(id)) << c.pitch;
    // At pitch 1.5 frame 1001 reads position 1501.5, which lies between two samples, so the value
    // has to be interpolated.
    EXPECT_NEAR(out[1001], 1001 * c.pitch / 4800.0f, 1e-4f) << c.pitch;
    Render(mixer, 1);
    EXPECT_FALSE(mixer.IsPlaying(id)) << c.pitch;
  }
}

TEST(VoiceMixer, SumsVoicesOnEveryChannelAndNeverExceedsFullScale) {
  VoiceMixer mixer;
  mixer.Start({ConstantClip(0.2f, 4800), 1.0f, 1.0f, false, nullptr});
  const VoiceId second = mixer.Start({ConstantClip(0.6f, 4800), 1.0f, 0.5f, false, nullptr});
  auto out = Render(mixer, 256, 2);
  // 0.2 x 1.0 + 0.6 x 0.5 = 0.5. In stereo the samples 20 and 21 are the two channels of frame 10.
  EXPECT_NEAR(out[20], 0.5f, 1e-5f);
  EXPECT_EQ(out[20], out[21]);

  // Stopping fades the voice within a few dozen frames and reports it stopped at once.
  mixer.Stop(second);
  EXPECT_FALSE(mixer.IsPlaying(second));
  out = Render(mixer, 256, 1);
  // By frame 100 the fade is over and only the first voice is left.
  EXPECT_NEAR(out[100], 0.2f, 1e-5f);

  // Thirty-two loud voices: the limiter and soft clipper hold the sum below full scale.
  VoiceMixer loud;
  for (int i = 0; i < 32; ++i) loud.Start({ConstantClip(i % 2 == 0 ? 0.7f : -0.7f, 48000), 1.0f, 1.0f, false, nullptr});
  // The 32 voices above cancel out in pairs. These 16 add up to 16 x 0.7 = 11.2, far above full
  // scale, so the limiter really has to work.
  for (int i = 0; i < 16; ++i) loud.Start({ConstantClip(0.7f, 48000), 1.0f, 1.0f, false, nullptr});
  out = Render(loud, 4800);
  float peak = 0.0f;
  for (float s : out) peak = std::max(peak, std::fabs(s));
  EXPECT_LE(peak, 0.9f);
  EXPECT_GT(out.back(), 0.8f);  // limited, not silenced
}

TEST(VoiceMixer, LoopsUntilStoppedAndReusesTheOldestVoiceWhenFull) {
  // Room for two voices only, so the third start below must take one over.
  VoiceMixer mixer(2);
  const VoiceId looped = mixer.Start({ConstantClip(0.1f, 480), 1.0f, 1.0f, true, nullptr});
  // Three full passes of the 480 sample clip and 7 frames of a fourth, long after an unlooped
  // voice would have ended.
  Render(mixer, 480 * 3 + 7);
  EXPECT_TRUE(mixer.IsPlaying(looped));
  const VoiceId b = mixer.Start({ConstantClip(0.1f, 480), 1.0f, 1.0f, false, nullptr});
  const VoiceId c = mixer.Start({ConstantClip(0.1f, 480), 1.0f, 1.0f, false, nullptr});
  EXPECT_FALSE(mixer.IsPlaying(looped));  // taken over by c
  EXPECT_TRUE(mixer.IsPlaying(b));
  EXPECT_TRUE(mixer.IsPlaying(c));
  // A voice without a clip is not started, and 0 is the id that says so.
  EXPECT_EQ(mixer.Start({nullptr, 1.0f, 1.0f, false, nullptr}), 0u);
}
