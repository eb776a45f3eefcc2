#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/VoiceMixer.h"

namespace {
// The game's own clips, looped so all voices sound for the whole measured second.
std::vector<std::shared_ptr<const AudioClip>> GameClips() {
  std::vector<std::shared_ptr<const AudioClip>> clips;
  for (const char* name :
       {"RifleShot", "PistolShot", "RevolverShot", "Exsplosion", "WallHit", "ExpAmmo", "EnemyDeath", "EnemyDeath2"}) {
    if (auto clip = AudioClipLibrary::Load(std::string("Audio/Sounds/") + name)) clips.push_back(clip);
  }
  return clips;
}

void StartVoices(VoiceMixer& mixer, AudioMixer& groups, int count) {
  static const auto clips = GameClips();
  auto group = groups.AddGroup("Voices");
  for (int i = 0; i < count; ++i) {
    VoiceParams p;
    p.clip = clips[static_cast<std::size_t>(i) % clips.size()];
    p.pitch = 0.9f + 0.2f * static_cast<float>(i) / static_cast<float>(count);  // every voice resamples
    p.volume = 0.3f;
    p.loop = true;
    p.group = group;
    mixer.Start(p);
  }
}
}  // namespace

// One second of stereo output at 48 kHz with N voices playing: the time per iteration is
// the mixing cost of a second of audio.
static void BM_MixOneSecond(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  auto groups = AudioMixer::Create("Bench");
  VoiceMixer mixer(64);
  StartVoices(mixer, *groups, voices);
  std::vector<float> out(static_cast<std::size_t>(VoiceMixer::kSampleRate) * 2);
  constexpr int kCallbackFrames = 512;  // what the sound card asks for at a time
  for (auto _ : state) {
    for (int done = 0; done < VoiceMixer::kSampleRate; done += kCallbackFrames) {
      mixer.Render(out.data() + static_cast<std::ptrdiff_t>(done) * 2,
                   std::min(kCallbackFrames, VoiceMixer::kSampleRate - done), 2);
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.counters["audio_s_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixOneSecond)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);

// The null device keeps voices in time without mixing: one second at 30 frames a second.
static void BM_SkipOneSecond(benchmark::State& state) {
  auto groups = AudioMixer::Create("Bench");
  VoiceMixer mixer(64);
  StartVoices(mixer, *groups, 32);
  for (auto _ : state) {
    for (int f = 0; f < 30; ++f) mixer.Skip(VoiceMixer::kSampleRate / 30);
  }
}
BENCHMARK(BM_SkipOneSecond)->Unit(benchmark::kMicrosecond);
