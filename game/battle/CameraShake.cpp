#include "game/battle/CameraShake.h"

#include <memory>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "game/foundation/FrameFunctions.h"

namespace {
// One jitter's bookkeeping: the time left and the offset it put on the camera last frame.
struct JitterState {
  float intensity = 0.0f;
  float timer = 0.0f;
  Vector3 offset;
};

// The runner calls a copy of the function each frame, so the bookkeeping is shared, not held.
struct Jitter {
  std::shared_ptr<JitterState> state;

  bool operator()() const {
    JitterState& s = *state;
    s.timer -= Time::unscaledDeltaTime;
    Camera* camera = Camera::main();
    if (camera == nullptr) return true;
    const float x = Random::Range(-1.0f, 1.0f);
    const float y = Random::Range(-1.0f, 1.0f);
    Vector3 d{x, y, 0.0f};
    const float length = d.Magnitude();
    d = length > 0.00001f ? d / length : Vector3{};
    Transform* t = camera->transform();
    const Vector3 next = d * s.intensity;
    t->SetPosition(t->position() - s.offset + next);
    s.offset = next;
    return s.timer <= 0.0f;
  }
};
}  // namespace

void CameraShake::StatickShakeCamera(float intensity, float timer) {
  FrameFunctions::Register(kRunnerName, Jitter{std::make_shared<JitterState>(JitterState{intensity, timer, {}})});
}

Routine CameraShake::HoldRig(Ref<CameraRig> rig, float timer) {
  if (CameraRig* r = rig.Get()) r->SetEnabled(false);
  co_await WaitSeconds(timer);
  if (CameraRig* r = rig.Get()) r->SetEnabled(true);
}
