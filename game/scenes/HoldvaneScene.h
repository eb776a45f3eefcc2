#pragma once

class DataReader;
class GameObject;
class HoldvaneGameManager;

// The battle scene "Holdvane": the scene services, the stage (sky, hills, ground), the
// barricade, the player, the markers, the spawner, the manager and the HUD.
class HoldvaneScene {
 public:
  static void Build();

 private:
  static void BuildPersistent();
  static void BuildServices(DataReader& data);
  static void BuildCamera(DataReader& data, HoldvaneGameManager& manager);
  static void BuildStage(DataReader& data);
  static GameObject* BuildWall(DataReader& data);
  static GameObject* BuildPlayer(DataReader& data);
  static void BuildSpawner(DataReader& data, HoldvaneGameManager& manager);
  static void BuildHud(HoldvaneGameManager& manager);
};
