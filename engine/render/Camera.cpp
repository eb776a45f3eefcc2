#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"

namespace {
// Never destroyed: cameras owned by static holders may outlive any static list.
std::vector<Camera*>& Cameras() {
  static auto* cameras = new std::vector<Camera*>();
  return *cameras;
}
}  // namespace

Camera::Camera() { Cameras().push_back(this); }

Camera::~Camera() {
  auto& all = Cameras();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

// The list is in construction order, so among equal candidates the camera built earliest wins.
Camera* Camera::main() {
  Camera* first = nullptr;
  for (Camera* c : Cameras()) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->gameObject()->CompareTag("MainCamera")) return c;
    if (first == nullptr) first = c;
  }
  return first;
}

Vector2 Camera::PointerWorldPosition() {
  const Vector2 pointer = Input::PointerPosition();
  const Camera* camera = main();
  if (camera == nullptr) return pointer;
  const Vector3 world = camera->ScreenToWorldPoint({pointer.x, pointer.y, 0.0f});
  return {world.x, world.y};
}

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }

float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

float Camera::PixelsPerUnit() const {
  // The floor keeps the division finite when the size is zero or negative.
  const float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
  return static_cast<float>(pixelHeight()) / (2.0f * size);
}

Vector2 Camera::ViewSize() const {
  const float h = 2.0f * orthographicSize;
  return {h * aspect(), h};
}

Camera::Affine Camera::WorldToScreenMatrix() const {
  const Vector3 p = transform()->position();
  const float angle = transform()->rotation() * Mathf::kDeg2Rad;
  const float cs = std::cos(angle);
  const float sn = std::sin(angle);
  const float ppu = PixelsPerUnit();
  Affine m;
  m.a = cs * ppu;
  m.b = sn * ppu;
  m.c = sn * ppu;
  // Negative because screen y runs down. With a height of 600 and a size of 5 there are 60 pixels
  // per unit, so for an unrotated camera at the origin world y 5 lands at 300 - 300 = 0, the top
  // edge.
  m.d = -cs * ppu;
  // The translation is chosen so that the camera's own position lands on the screen centre.
  m.tx = static_cast<float>(pixelWidth()) * 0.5f - (m.a * p.x + m.b * p.y);
  m.ty = static_cast<float>(pixelHeight()) * 0.5f - (m.c * p.x + m.d * p.y);
  return m;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Vector2 s = WorldToScreenMatrix().Apply({world.x, world.y});
  return {s.x, s.y, world.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  const Affine m = WorldToScreenMatrix();
  const float det = m.a * m.d - m.b * m.c;
  // The determinant equals minus PixelsPerUnit squared, so it vanishes when, for instance, the
  // screen height is 0; there is then no inverse.
  if (std::fabs(det) < 1e-12f) return transform()->position();
  const float x = screen.x - m.tx;
  const float y = screen.y - m.ty;
  return {(m.d * x - m.b * y) / det, (-m.c * x + m.a * y) / det, screen.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Vector3 s = WorldToScreenPoint(world);
  return {s.x / static_cast<float>(pixelWidth()), 1.0f - s.y / static_cast<float>(pixelHeight()), world.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  return ScreenToWorldPoint({viewport.x * static_cast<float>(pixelWidth()),
                             (1.0f - viewport.y) * static_cast<float>(pixelHeight()), viewport.z});
}
