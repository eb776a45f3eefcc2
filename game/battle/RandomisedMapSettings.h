#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/Template.h"

enum class SpawnType : std::int32_t {
  waves = 0,
  onetime = 1,
};

// One wave of a map: its 1-based position and its enemy templates.
struct WaveData {
  int number = 0;
  std::vector<Template> waveArray;
};

// A map with a random choice of enemies and an editable list of waves. Data only: the wave
// spawner does not read it.
class RandomisedMapSettings {
 public:
  std::string mapName;
  int enemyCount = 0;
  int complexity = 0;
  SpawnType spawnType = SpawnType::waves;
  std::shared_ptr<std::vector<std::shared_ptr<WaveData>>> wawes;
  std::shared_ptr<WaveData> currentWave;
  int currentIndex = 0;
  int maxEnemiesForSession = 0;  // 0..100
  int arrayLength = 0;           // 0..100
  std::vector<Template> prefubsFromResourses;
  std::vector<Template> prefubsInAction;

  void Init();
  // Every template of the "Enemies" folder.
  void LoadFromResourses();
  // A uniformly chosen subset of `length` loaded templates, in their loaded order.
  std::vector<Template> ChooseSet(int length) const;
  // A random order of a random subset of `arrayLength` templates.
  void GetPrefubsInAction();
  Template RandomPrefubFromResourses() const;
  Template GetRandomEnemy() const;

  void AddElement();
  std::shared_ptr<WaveData> GetNext();
  std::shared_ptr<WaveData> GetPrev();
  // The wave at the index; nothing outside the list.
  std::shared_ptr<WaveData> Get(int index) const;
  void Set(int index, std::shared_ptr<WaveData> value);
  void RemoveCurrentElement();
};
