/*
 * Plays sounds through a pool of reusable emitters. A play request loads its clip, takes an
 * emitter from the front of the queue, has SoundAssets set it up, starts it and schedules its
 * return to the back once the clip's length has passed. Init has to run first, because it sets the
 * root that emitters are parented to, and plays are dropped while that root is not alive. The
 * queue holds handles, not owners, so each one is checked before use.
 */
#include "game/foundation/SoundManager.h"

#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Console.h"
#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "game/foundation/EnumExtentionsBase.h"
#include "game/foundation/Log.h"
#include "game/foundation/SoundAssets.h"

namespace {
// Said once each time the service is found without its SoundAssets object.
bool warnedNoRoot = false;
constexpr const char* kEmitterTemplate = "GameAsset/AudioSourcePrefab";

// The emitter template: one idle sound emitter.
GameObject* BuildEmitter(const TemplateContext& context) {
  GameObject* root = GameObject::Create(context.name, context.parent);
  root->AddComponent<AudioSource>();
  return root;
}
}  // namespace

// Clearing the queue only forgets the emitters; no object is destroyed here. Plays are dropped
// until Init finds a root again.
void SoundManager::ResetState() {
  Volume = 1.0f;
  poolSize = 10;
  audioSourceQueue.clear();
  _soundRoot = nullptr;
  warnedNoRoot = false;
}

void SoundManager::Init() {
  // Registered before the pool is filled, because MakeEmitter loads the emitter prefab.
  Resources::RegisterBuilder(kEmitterTemplate, BuildEmitter);
  Volume = 1.0f;
  if (Prefs::HasKey(SaveKey)) {
    const float stored = Prefs::GetFloat(SaveKey, 1.0f);
    // The finite test comes first, so a stored NaN or infinity ends up as full volume, while a
    // finite value is pulled to the nearer end: -0.2 becomes 0 and 1.7 becomes 1.
    if (std::isfinite(stored) && stored >= 0.0f && stored <= 1.0f) {
      Volume = stored;
    } else {
      Volume = std::isfinite(stored) ? (stored < 0.0f ? 0.0f : 1.0f) : 1.0f;
      Console::Warning("The stored sound volume " + std::to_string(stored) + " is outside 0-1; using " +
                       std::to_string(Volume));
    }
  }
  SoundAssets* assets = SoundAssets::I();
  _soundRoot = assets != nullptr ? assets->gameObject() : nullptr;
  warnedNoRoot = false;
  // Emitters of an earlier root went with it; the queue keeps only live ones.
  std::deque<Ref<AudioSource>> live;
  for (const Ref<AudioSource>& source : audioSourceQueue) {
    if (source.IsAlive()) live.push_back(source);
  }
  audioSourceQueue = std::move(live);
  // Without a root the volume is still set, but no emitters are made.
  if (!_soundRoot.IsAlive()) return;
  for (int i = 0; i < poolSize; ++i) {
    if (AudioSource* source = MakeEmitter()) audioSourceQueue.push_back(source);
  }
}

// The new emitter is not put in the queue here: Init queues it as idle, while GetAudioSource hands
// it straight to a sound. Null means there is no live root.
AudioSource* SoundManager::MakeEmitter() {
  GameObject* root = _soundRoot.Get();
  if (root == nullptr) return nullptr;
  const auto prefab = EnumExtentionsBase::LoadPrefab<PrefabComponent<AudioSource>>(GameAsset::AudioSourcePrefab);
  if (AudioSource* source = prefab.Instantiate(root->transform())) return source;
  // The template could not be built (reported above): a plain emitter keeps the sound going.
  AudioSource* source = nullptr;
  // The component leaves the lambda through the captured local, since the lambda itself has to
  // return the object.
  Instantiate([&]() -> GameObject* {
    GameObject* object = GameObject::Create("AudioSource", root);
    source = object->AddComponent<AudioSource>();
    return object;
  });
  return source;
}

std::shared_ptr<const AudioClip> SoundManager::GetSound(Sound sound) { return EnumExtentionsBase::LoadSound(sound); }

// The clip is loaded before an emitter is taken, so a missing sound costs the pool nothing.
void SoundManager::PlaySound(Sound sound, float pitch, bool /*oneShot*/) {
  auto clip = GetSound(sound);
  if (!clip) {
    Console::Error("Audiomanager PlaySound " + EnumName(sound) + "== null ");
    return;
  }
  Play(sound, pitch, std::move(clip));
}

void SoundManager::PlayEnemySound() {
  // The draw runs over the integer values, so the EnemyDeath kinds must stay contiguous in Sound;
  // the + 1 keeps EnemyDeath4 in the draw.
  const auto sound =
      static_cast<Sound>(Random::Range(static_cast<int>(Sound::EnemyDeath), static_cast<int>(Sound::EnemyDeath4) + 1));
  const float pitch = Random::Range(0.9f, 1.1f);
  auto clip = GetSound(sound);
  if (!clip) {
    Console::Error("Audiomanager PlayEnemySound Null ");
    return;
  }
  Play(sound, pitch, std::move(clip));
}

// The pool has no upper limit: with all ten emitters busy an eleventh is made, and it joins the
// queue when its sound ends.
AudioSource* SoundManager::GetAudioSource() {
  while (!audioSourceQueue.empty()) {
    AudioSource* source = audioSourceQueue.front().Get();
    audioSourceQueue.pop_front();
    if (source == nullptr) continue;  // destroyed by someone else: forget it
    // ReturnAfter switched the object off when its last sound ended, so it is switched on again
    // before it plays.
    source->gameObject()->SetActive(true);
    return source;
  }
  return MakeEmitter();
}

void SoundManager::Play(Sound sound, float pitch, std::shared_ptr<const AudioClip> clip) {
  SoundAssets* assets = SoundAssets::I();
  if (assets == nullptr || !_soundRoot.IsAlive() || !clip) {
    // A null clip is dropped silently, since PlaySound and PlayEnemySound have already reported
    // it. The missing root is reported for the first sound only.
    if (!warnedNoRoot && clip) {
      Console::Warning("No sound settings object in the scene: " + EnumName(sound) + " is not played");
      warnedNoRoot = true;
    }
    return;
  }
  AudioSource* source = GetAudioSource();
  if (source == nullptr) return;
  assets->SetSource(source, sound);
  source->pitch = pitch;
  // Read before the move below, which leaves clip empty.
  const double seconds = clip->length();
  source->clip = std::move(clip);
  source->Play();
  assets->StartRoutine(ReturnAfter(source, seconds));
}

// The handle is taken by value, so it stays in the coroutine's frame during the wait and shows
// afterwards whether the emitter still exists. A destroyed emitter is not queued again.
Routine SoundManager::ReturnAfter(Ref<AudioSource> source, double seconds) {
  co_await WaitSeconds(seconds);
  AudioSource* emitter = source.Get();
  if (emitter == nullptr) co_return;
  emitter->gameObject()->SetActive(false);
  audioSourceQueue.push_back(source);
}

void SoundManager::SoundLog(std::string_view text) { Log::Info("SoundManager " + std::string(text)); }
