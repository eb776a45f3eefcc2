#pragma once

class DataReader;
class GameObject;
class HoldvaneGameManager;

// The battle scene "Holdvane": the scene services, the stage (sky, hills, ground), the
// barricade, the player, the markers, the spawner, the manager and the HUD.
class HoldvaneScene {
 public:
  // The battle as a player meets it: the tester keys only with --debug.
  static void Build();
  // The battle, with the tester keys (K, H, A) or without them.
  static void BuildBattle(bool testerKeys);

 private:
  static void BuildPersistent();
  static void BuildServices(DataReader& data);
  static void BuildCamera(DataReader& data, HoldvaneGameManager& manager);
  static void BuildStage(DataReader& data);
  static GameObject* BuildWall(DataReader& data);
  static GameObject* BuildPlayer(DataReader& data);
  static void BuildSpawner(DataReader& data, HoldvaneGameManager& manager, float ground);
  static void BuildHud(HoldvaneGameManager& manager);
};
