#pragma once

#include <deque>
#include <memory>
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/foundation/Sound.h"

class AudioClip;

// Plays the game's one-shot sounds on a pool of emitters under the SoundAssets object.
// The pool and the master volume live for the whole process.
class SoundManager {
 public:
  static constexpr const char* SaveKey = "SoundVolume";
  static inline float Volume = 1.0f;
  static inline int poolSize = 10;
  static inline std::deque<Ref<AudioSource>> audioSourceQueue;
  static inline Ref<GameObject> _soundRoot;

  // Start-up, called by SoundAssets when it becomes the singleton: reads the master volume
  // and makes poolSize emitters under it.
  static void Init();
  // oneShot has no effect.
  static void PlaySound(Sound sound, float pitch = 1.0f, bool oneShot = true);
  // One of EnemyDeath ... EnemyDeath4 at a pitch of 0.9-1.1.
  static void PlayEnemySound();
  static void Play(Sound sound, float pitch, std::shared_ptr<const AudioClip> clip);
  static std::shared_ptr<const AudioClip> GetSound(Sound sound);
  // The next idle emitter (made active), or a new one when none is idle.
  static AudioSource* GetAudioSource();
  static void SoundLog(std::string_view text);
  // Back to a new process: full volume, no emitters, no root.
  static void ResetState();

 private:
  static AudioSource* MakeEmitter();
  static Routine ReturnAfter(Ref<AudioSource> source, double seconds);
};
