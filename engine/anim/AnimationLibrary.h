#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Pose.h"

// Loads animation data from the Animations folder of the assets and keeps it for the
// process: clips from Clips/, controllers from Controllers/, poses from Poses/, each by
// its path below that folder without ".json" ("StickFigure/Walk"). A missing or damaged
// file is reported once and loads as null; callers keep going without it.
class AnimationLibrary {
 public:
  // The folder holding Clips/, Controllers/ and Poses/. By default Animations/ in the
  // resource store's assets folder.
  static std::string Root();
  static void SetRoot(std::string folder);

  static std::shared_ptr<const AnimationClip> LoadClip(std::string_view path);
  static std::shared_ptr<const AnimatorController> LoadController(std::string_view path);
  static std::shared_ptr<const Pose> LoadPose(std::string_view path);

  // Forgets everything loaded (tests, or data changed on disk).
  static void ClearCache();
};
