#pragma once

#include <memory>
#include <string>
#include <vector>

class GameObject;

// A loaded scene: its name and the root objects it owns.
struct SceneData {
  int handle = 0;
  std::string name;
  std::vector<std::unique_ptr<GameObject>> roots;
  bool keepAcrossScenes = false;  // the engine's scene of objects kept across loads
  bool unloading = false;
  SceneData();
  ~SceneData();
  SceneData(const SceneData&) = delete;
  SceneData& operator=(const SceneData&) = delete;
};

// A light handle to a loaded scene; invalid once the scene is unloaded.
class Scene {
 public:
  Scene() = default;
  explicit Scene(int handle) : handle_(handle) {}
  bool IsValid() const;
  int handle() const { return handle_; }
  std::string name() const;
  std::vector<GameObject*> GetRootGameObjects() const;
  bool operator==(const Scene&) const = default;

 private:
  int handle_ = 0;
};
