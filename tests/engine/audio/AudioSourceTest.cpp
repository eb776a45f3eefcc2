/*
 * Follows a sound from a scene object down to the samples a device would play, without needing
 * sound hardware. An AudioSource passes its clip, volume and mixer group to the audio system, and
 * the null device returns the mixed samples or keeps time with the game's frames. The second test
 * starts a further audio system on the real device type and checks that it steps in as the current
 * one and gives way again when destroyed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/sdl/SdlAudioDevice.h"
#include "engine/scene/GameObject.h"
#include "tests/engine/audio/AudioTestClips.h"
#include "tests/support/HeadlessGame.h"

TEST(AudioSource, RendersThroughTheNullDeviceAndEndsWithItsClip) {
  HeadlessGame game;
  AudioSystem* audio = NullAudio();
  AudioSource* source = nullptr;
  game.LoadScene("Audio", [&] { source = GameObject::Create("Emitter")->AddComponent<AudioSource>(); });
  auto mixer = AudioMixer::Create("Test");
  // -6.0206 dB is a gain of one half.
  mixer->master()->SetVolumeDb(-6.0206f);
  source->clip = ConstantClip(0.6f, 4800);  // 0.1 s
  source->volume = 0.5f;
  source->outputAudioMixerGroup = mixer->master();
  source->Play();
  ASSERT_TRUE(source->isPlaying());

  NullAudioDevice* device = audio->nullDevice();
  ASSERT_NE(device, nullptr);
  const auto out = device->Render(480);
  ASSERT_EQ(out.size(), 480u * static_cast<std::size_t>(device->Channels()));
  // 0.6 from the clip times 0.5 source volume times 0.5 group gain.
  EXPECT_NEAR(out[200], 0.15f, 1e-4f);

  // Volume set on the emitter reaches the voice after the frame.
  source->volume = 1.0f;
  source->loop = true;
  game.StepFrames(1);
  // The device must stop pulling audio with the frames while the test renders blocks by hand.
  device->SetFollowFrameClock(false);
  // This block is thrown away because the gain is still moving to its new value. The next one has
  // settled at 0.6 x 1.0 x 0.5 = 0.3.
  device->Render(256);
  EXPECT_NEAR(device->Render(256)[10], 0.3f, 1e-4f);
  device->SetFollowFrameClock(true);

  // Unlooped, the null device keeps time with the frames: the clip ends after 0.1 s.
  source->loop = false;
  game.StepFrames(1);
  game.StepSeconds(0.12);
  EXPECT_FALSE(source->isPlaying());

  source->Play();
  source->gameObject()->SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  source->gameObject()->SetActive(true);
  source->Play();
  // The source is playing when its object is destroyed, so its voice has to be released along with
  // it.
  DestroyImmediate(source->gameObject());
  EXPECT_EQ(audio->PlayingCount(), 0);
}

TEST(AudioSource, MissingSoundDeviceFallsBackToSilenceWithOneLine) {
  HeadlessGame game;
  AudioSystem* shared = NullAudio();
  ConsoleCapture capture;
  auto system = std::make_unique<AudioSystem>(std::make_unique<SdlAudioDevice>());
  EXPECT_EQ(AudioSystem::Current(), system.get());
  // Read before the reset, which destroys the system that is being asked.
  const bool fellBack = system->nullDevice() != nullptr;
  system.reset();
  EXPECT_EQ(AudioSystem::Current(), shared);
  // With a working device there is no fallback message to look for. The checks on the current
  // system above have run either way.
  if (!fellBack) GTEST_SKIP() << "this machine has a sound device";
  EXPECT_EQ(capture.Lines().size(), 1u);
  EXPECT_TRUE(capture.Contains(LogLevel::Info, "sound is silent"));
}
