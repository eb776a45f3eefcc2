#pragma once

#include "engine/resources/Template.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

// Turns a stage number into a wave: its size, the batch size, the boss, and the end of the
// stage. It releases enemies in batches at random points between its two markers while the
// field is thin and completes the stage once the whole wave is released and dead. An enemy
// it cannot make ends the run (one error line): a stage without its enemies never ends.
class EnemySpawner : public Component {
 public:
  float coef = 1.2f;
  float delay = 3.0f;  // seconds between batch checks
  int CurrentCount = 5;
  int CompletleCount = 5;
  int Wave = 1;
  Template prefab;
  Template boss1;
  Ref<GameObject> spawnpoint1;
  Ref<GameObject> spawnpoint2;
  bool bossStage = false;
  static inline int DisplayedEnemyCount = 0;
  // Corpses on the field; each stage starts counting from 0.
  static inline int CurDestroyEnemyCount = 0;
  static constexpr int kBossStages[] = {7, 10, 15, 20, 25, 30, 35, 40, 50, 60, 70};

  void StartSpawn(int WaveNumber);
  // The size of the wave StartSpawn(WaveNumber) would release, before it starts.
  int WaveSize(int WaveNumber) const;
  void BossStageCheck();
  Routine Spawn();
  // Enemies released in this wave so far.
  int Released() const { return iter_; }
  // True once an enemy could not be made and the run was ended.
  bool Failed() const { return failed_; }

 private:
  // False when the enemy could not be made (the run is then ended).
  bool ReleaseOne();
  void EndRun(const Template& chosen);
  int iter_ = 0;
  bool failed_ = false;
};
