#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"

class GameObject;

// A stored pose of a figure's skeleton: for each bone (a BonePath below the figure's
// root), an absolute local angle in degrees and/or local position. Applying it sets the
// bones and makes it the base pose of the animators over them, so clips play on top of
// it (a weapon's stand-up pose stays while the idle clip breathes).
class Pose {
 public:
  struct Entry {
    std::string bone;
    std::optional<float> angle;
    std::optional<Vector2> position;
  };

  explicit Pose(std::string name = "Pose") : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  const std::vector<Entry>& entries() const { return entries_; }
  // Adds or replaces the entry of a bone.
  void Set(std::string bone, std::optional<float> angle, std::optional<Vector2> position = std::nullopt);

  // Sets the bones below root and updates the base pose of every Animator on root, its
  // descendants and its ancestors. Bones that are missing are reported and skipped.
  // Returns the number of bones set.
  int ApplyTo(GameObject* root) const;
  // The current local angles and positions of the named bones (missing ones skipped).
  static Pose Capture(GameObject* root, const std::vector<std::string>& bones, std::string name = "Pose");

  // Reads a pose (format in assets/Animations/README.md); bad entries are reported and
  // skipped. Null when the data is not a pose.
  static std::shared_ptr<Pose> FromJson(const nlohmann::json& data, const std::string& source);

 private:
  std::string name_;
  std::vector<Entry> entries_;
};
