/*
 * Turns pose data into bone transforms and back. FromJson and Capture both build their entries
 * through Set, which keeps one entry per bone name. ApplyTo looks the names up with BonePath at
 * the time of the call, so a pose holds no pointers into the scene and can be applied to different
 * figures that share bone names. An angle or position left empty stays empty on the way to the
 * animators.
 */
#include "engine/anim/Pose.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/anim/AnimationJson.h"
#include "engine/anim/Animator.h"
#include "engine/anim/BonePath.h"
#include "engine/core/Console.h"
#include "engine/scene/GameObject.h"

void Pose::Set(std::string bone, std::optional<float> angle, std::optional<Vector2> position) {
  for (Entry& e : entries_) {
    if (e.bone == bone) {
      e.angle = angle;
      e.position = position;
      return;
    }
  }
  entries_.push_back({std::move(bone), angle, position});
}

int Pose::ApplyTo(GameObject* root) const {
  if (root == nullptr) return 0;
  std::vector<Animator*> animators = root->GetComponentsInChildren<Animator>(true);
  // Animators above root may drive these bones as well. The walk starts at the parent because
  // root's own animators are already in the list.
  for (GameObject* up = root->parent(); up != nullptr; up = up->parent()) {
    for (Animator* a : up->GetComponents<Animator>()) animators.push_back(a);
  }
  int applied = 0;
  for (const Entry& e : entries_) {
    GameObject* bone = BonePath::Find(root, e.bone);
    if (bone == nullptr) {
      Console::Warning(fmt::format("Pose {}: no bone \"{}\" below {}", name_, e.bone, root->name()));
      continue;
    }
    Transform* t = bone->transform();
    std::optional<Vector3> position;
    // Poses are 2D, so the bone keeps its current depth: position (1, 2) on a bone at local z 5
    // becomes (1, 2, 5).
    if (e.position) position = Vector3(e.position->x, e.position->y, t->localPosition().z);
    if (e.angle) t->SetLocalRotation(*e.angle);
    if (position) t->SetLocalPosition(*position);
    for (Animator* a : animators) a->SetBoneBase(bone, e.angle, position);
    // Counts entries whose bone was found, even one that holds neither an angle nor a position.
    ++applied;
  }
  return applied;
}

Pose Pose::Capture(GameObject* root, const std::vector<std::string>& bones, std::string name) {
  Pose pose(std::move(name));
  for (const std::string& path : bones) {
    GameObject* bone = BonePath::Find(root, path);
    if (bone == nullptr) continue;
    const Transform* t = bone->transform();
    // Stored under the path as given, so ApplyTo repeats the same lookup; a path listed twice
    // still yields one entry.
    pose.Set(path, t->localRotation(), t->localPosition().xy());
  }
  return pose;
}

std::shared_ptr<Pose> Pose::FromJson(const nlohmann::json& data, const std::string& source) {
  if (!data.is_object() || !data.contains("bones") || !data["bones"].is_object()) {
    AnimationJson::Fail(source, "bones", "expected {\"bones\": {bone: {\"angle\": degrees, \"position\": [x, y]}}}");
    return nullptr;
  }
  const std::string name = AnimationJson::ReadString(data, "name", source, "");
  // The source stands in for a missing or empty name, so warnings from ApplyTo can still tell
  // which pose they concern.
  auto pose = std::make_shared<Pose>(name.empty() ? source : name);
  const nlohmann::json& bones = data["bones"];
  for (auto it = bones.begin(); it != bones.end(); ++it) {
    const std::string field = "bones." + it.key();
    const nlohmann::json& e = it.value();
    if (!e.is_object()) {
      AnimationJson::Warn(source, field, "expected {\"angle\": degrees, \"position\": [x, y]}");
      continue;
    }
    std::optional<float> angle;
    std::optional<Vector2> position;
    if (e.contains("angle")) {
      if (AnimationJson::IsFloat(e["angle"])) {
        angle = e["angle"].get<float>();
      } else {
        AnimationJson::Warn(source, field + ".angle", "expected a number of degrees");
      }
    }
    if (e.contains("position")) {
      const nlohmann::json& p = e["position"];
      if (p.is_array() && p.size() == 2 && AnimationJson::IsFloat(p[0]) && AnimationJson::IsFloat(p[1])) {
        position = Vector2(p[0].get<float>(), p[1].get<float>());
      } else {
        AnimationJson::Warn(source, field + ".position", "expected [x, y] numbers");
      }
    }
    for (auto key = e.begin(); key != e.end(); ++key) {
      if (key.key() != "angle" && key.key() != "position") {
        AnimationJson::Warn(source, field + "." + key.key(), "unknown field (expected angle or position)");
      }
    }
    // One good field is enough to keep the entry: {"angle": "x", "position": [1, 2]} warns about
    // the angle and keeps the position.
    if (angle || position) pose->Set(it.key(), angle, position);
  }
  return pose;
}
