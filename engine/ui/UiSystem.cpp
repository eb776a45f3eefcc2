#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <deque>
#include <memory>

#include "engine/core/ServiceState.h"
#include "engine/platform/Device.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderOverlay.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/UiRenderer.h"

namespace {
// Movement (device pixels) before a held pointer starts dragging.
constexpr float kDragThresholdPixels = 10.0f;

// Everything of the interface's state but its renderer (which keeps device textures and
// is never copied), so a reset can start it over with one assignment.
// One pointer's routing: what it hovers, what its press went to.
struct PointerRoute {
  int id = 0;
  Vector2 lastWorld;
  bool lastPresent = false;
  bool overUi = false;
  Ref<Component> hovered;
  Ref<Component> pressTarget;
  Ref<Component> dragTarget;
  Ref<Component> captured;  // the press began on the interface
  bool pressActive = false;
  bool dragging = false;
  bool eligibleForClick = false;
  Vector2 pressWorld;
  bool pressOnField = false;  // the press began off the interface
  bool onField = false;       // held, or pressed this frame, off the interface
  Vector2 position;           // screen pixels, as last processed
  bool seen = false;          // processed in this frame's input step
};

// Everything of the interface's state but its renderer (which keeps device textures and
// is never copied), so a reset can start it over with one assignment.
struct UiFields {
  int width = 1920;
  int height = 1080;
  std::vector<Ref<Canvas>> canvases;
  std::function<UiPointer()> source;
  RenderDevice* device = nullptr;
  std::uint64_t deviceGeneration = 1;
  // Pointer routing, one entry per pointer in the order they appeared.
  std::deque<PointerRoute> routes;  // a deque: a route stays put while others are added
  // Layout: whether a pass is due, what the last one was made for, passes run.
  bool layoutDirty = true;
  int layoutSize[4] = {};  // the interface's width and height, then the screen's
  float layoutDensity = 0.0f;
  ScreenArea layoutSafeArea;
  std::uint64_t layoutPasses = 0;
};

struct UiState : UiFields {
  UiRenderer renderer;
};

UiState& State() {
  static UiState state;
  return state;
}
const ServiceReset reset("UiSystem", &UiSystem::ResetState);

bool Hidden(const RectTransform* rt) {
  const GameObject* object = rt->gameObject();
  return object->IsDestroyed() || !object->activeInHierarchy();
}

// The last check before a handler is called: the component may have been disabled since it was
// found, and its event mask is asked again. The cast goes sideways from Component to
// PointerHandler and gives null for components that are not handlers.
PointerHandler* AsHandler(Component* c, unsigned events) {
  if (c == nullptr || !c->isActiveAndEnabled()) return nullptr;
  auto* h = dynamic_cast<PointerHandler*>(c);
  return h != nullptr && (h->HandledPointerEvents() & events) != 0 ? h : nullptr;
}

// The first component on the element or its ancestors (up to its root canvas) handling one of the events.
Component* FindHandler(const RectTransform* element, unsigned events) {
  // Climbing lets a control receive hits on its parts: a hit on a toggle's "Background" box finds
  // the Toggle on the parent. The two handler lists run in parallel, so one index serves both.
  for (const RectTransform* rt = element; rt != nullptr; rt = rt->parentRect()) {
    const UiNode& node = rt->node();
    for (std::size_t i = 0; i < node.handlers.size(); ++i) {
      Component* c = node.handlerComponents[i];
      if (c->isActiveAndEnabled() && (node.handlers[i]->HandledPointerEvents() & events) != 0) return c;
    }
    if (node.canvas != nullptr && rt->isRoot()) break;
  }
  return nullptr;
}

// Visits the tree in the reverse of DrawNode's order, last child first and the element's own
// graphics after its children, so that the graphic drawn on top is hit first. A change to one
// order needs the same change in the other.
Graphic* RaycastNode(const RectTransform* rt, Vector2 world) {
  if (Hidden(rt)) return nullptr;
  const UiNode& node = rt->node();
  if (node.canvas != nullptr && !node.canvas->enabled()) return nullptr;
  if (node.group != nullptr && node.group->enabled() && !node.group->blocksRaycasts) {
    return nullptr;  // the pointer passes through the whole group
  }
  // Outside the mask just the children are passed over; the element's own graphics are still
  // tested, matching DrawNode, which draws them before it pushes the clip.
  const bool insideMask = node.mask == nullptr || !node.mask->enabled() || rt->ContainsWorldPoint(world);
  if (insideMask) {
    const UiChildren& children = rt->childElements();
    for (auto it = children.rects.rbegin(); it != children.rects.rend(); ++it) {
      if (*it == nullptr) continue;
      if (Graphic* g = RaycastNode(*it, world)) return g;
    }
  }
  for (auto it = node.graphics.rbegin(); it != node.graphics.rend(); ++it) {
    Graphic* g = *it;
    if (g->enabled() && g->raycastTarget() && g->HitTest(world)) return g;
  }
  return nullptr;
}

void LayoutNode(RectTransform* rt) {
  if (Hidden(rt)) return;
  const UiNode& node = rt->node();
  if (node.safeArea != nullptr && node.safeArea->enabled()) node.safeArea->Apply();
  if (node.fitter != nullptr && node.fitter->enabled()) node.fitter->Fit();
  if (node.layout != nullptr && node.layout->enabled()) node.layout->ArrangeChildren();
  // The element settles its own rectangle before going down, because the children's anchors refer
  // to it.
  rt->ApplyLayout();
  const UiChildren& children = rt->childElements();
  for (RectTransform* child : children.rects) {
    if (child != nullptr) LayoutNode(child);
  }
}

void DrawNode(RectTransform* rt, UiRenderer& renderer) {
  if (Hidden(rt)) return;
  const UiNode& node = rt->node();
  if (node.canvas != nullptr && !node.canvas->enabled()) return;
  const float alphaBefore = renderer.groupAlpha();
  if (node.group != nullptr && node.group->enabled()) {
    // Nested groups multiply: 0.5 inside 0.5 draws at 0.25. Both ways out below put the old value
    // back, or the siblings drawn next would inherit this alpha.
    renderer.SetGroupAlpha(alphaBefore * node.group->alpha);
    if (renderer.groupAlpha() <= 0.0f) {
      renderer.SetGroupAlpha(alphaBefore);
      return;  // wholly transparent: nothing below is drawn
    }
  }
  const Transform& transform = *rt->gameObject()->transform();
  for (Graphic* g : node.graphics) {
    // Culling skips this element's graphics alone. The children are still visited, as they may
    // reach beyond their parent's rectangle.
    if (g->enabled() && renderer.IsVisible(transform, rt->rect())) g->Draw(renderer);
  }
  const bool masked = node.mask != nullptr && node.mask->enabled();
  if (masked) renderer.PushClip(transform, rt->rect());
  const UiChildren& children = rt->childElements();
  for (RectTransform* child : children.rects) {
    if (child != nullptr) DrawNode(child, renderer);
  }
  if (masked) renderer.PopClip();
  renderer.SetGroupAlpha(alphaBefore);
}

PointerEventData MakeEvent(const PointerRoute& route, Vector2 world, Vector2 delta, float wheel) {
  PointerEventData e;
  e.position = world;
  e.delta = delta;
  e.pressPosition = route.pressWorld;
  e.scrollDelta = wheel;
  return e;
}

PointerRoute& RouteOf(int id) {
  auto& routes = State().routes;
  for (PointerRoute& r : routes) {
    if (r.id == id) return r;
  }
  routes.push_back({});
  routes.back().id = id;
  return routes.back();
}

PointerHandler* Live(const Ref<Component>& ref, unsigned events) { return AsHandler(ref.Get(), events); }

// Draws the canvases after the world.
class CanvasOverlay : public RenderOverlay {
 public:
  int OverlayOrder() const override { return 1000; }
  void DrawOverlay(RenderContext& context) override {
    // Geometry still waiting in the context must reach the device first, or it would land over the
    // interface.
    context.Flush();
    UiSystem::Draw(context.device(), &context.sprites());
  }
  void DeviceGoing(RenderDevice& device) override {
    // Another device may be going while the interface draws elsewhere; its textures must then
    // stay.
    if (UiSystem::device() == &device) UiSystem::ForgetDevice();
  }
};
CanvasOverlay overlay;  // drawn while any canvas exists; lives as long as the process

// A platform pointer: a mouse is always on the screen, a finger only while touching. The
// wheel goes with the mouse.
UiPointer PlatformPointer(const PointerState& state) {
  UiPointer p;
  p.id = state.id;
  p.position = state.position;
  p.held = state.held;
  p.pressed = state.down;
  p.released = state.up;
  p.present = !state.touch || p.held || p.pressed || p.released;
  p.wheel = state.id == 0 ? Input::WheelDelta() : 0.0f;
  return p;
}

void RoutePointer(const UiPointer& pointer);
}  // namespace

UiSystem::UiSystem() { RenderSystem::AddOverlay(&overlay); }

// The overlay is an object of the whole process and stays registered: the overlay list
// may be gone already when systems are destroyed at exit.
UiSystem::~UiSystem() = default;

void UiSystem::OnInput() {
  UiState& s = State();
  SetScreenSize(Screen::width(), Screen::height());
  if (s.source) {
    ProcessPointer(s.source());
    return;
  }
  UpdateLayout();
  for (PointerRoute& r : s.routes) r.seen = false;
  // A copy: handlers may change the input's list (a test scripting more input).
  const std::vector<PointerState> pointers = Input::Pointers();
  for (const PointerState& p : pointers) RoutePointer(PlatformPointer(p));
  // A finger that has gone leaves what it hovered, then is forgotten (the mouse stays).
  std::vector<int> gone;
  for (const PointerRoute& r : s.routes) {
    if (!r.seen && r.id != 0) gone.push_back(r.id);
  }
  for (int id : gone) {
    UiPointer p;
    p.id = id;
    p.position = RouteOf(id).position;
    RoutePointer(p);
    std::erase_if(s.routes, [id](const PointerRoute& r) { return r.id == id; });
  }
}

void UiSystem::OnReset() {
  UiState& s = State();
  s.canvases.clear();
  s.routes.clear();
  s.layoutDirty = true;
}

void UiSystem::SetScreenSize(int width, int height) {
  // At least 1, so a window reporting a size of 0 cannot lead to divisions by zero.
  State().width = std::max(width, 1);
  State().height = std::max(height, 1);
}
int UiSystem::screenWidth() { return State().width; }
int UiSystem::screenHeight() { return State().height; }

void UiSystem::SetPointerSource(std::function<UiPointer()> source) { State().source = std::move(source); }

// Flips y between the top-left origin of the screen and the bottom-left one of the canvas: at
// height 1080, y 80 becomes 1000. CanvasWorldToScreen is the same flip back.
Vector2 UiSystem::ScreenToCanvasWorld(Vector2 p) { return {p.x, static_cast<float>(State().height) - p.y}; }
Vector2 UiSystem::CanvasWorldToScreen(Vector2 w) { return {w.x, static_cast<float>(State().height) - w.y}; }

void UiSystem::RegisterCanvas(Canvas* canvas) { State().canvases.emplace_back(canvas); }

void UiSystem::UnregisterCanvas(Canvas* canvas) {
  auto& list = State().canvases;
  std::erase_if(list, [canvas](const Ref<Canvas>& r) { return !r || r.Get() == canvas; });
}

void UiSystem::FitCanvas(Canvas* canvas) { canvas->FitToScreen(State().width, State().height); }

std::vector<Canvas*> UiSystem::RootCanvases() {
  std::vector<Canvas*> result;
  for (const auto& ref : State().canvases) {
    Canvas* c = ref.Get();
    if (c == nullptr || !c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
    result.push_back(c);
  }
  // Back to front: lower sorting orders first, older canvases first among equals. Draw follows
  // this order and RaycastScreen goes through it backwards.
  std::stable_sort(result.begin(), result.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
    return a->creationIndex() < b->creationIndex();
  });
  return result;
}

void UiSystem::UpdateLayout() {
  UiState& s = State();
  // The safe area follows the screen's own size, the canvases the interface's.
  const int size[4] = {s.width, s.height, Screen::width(), Screen::height()};
  const ScreenArea safeArea = Device::SafeArea();
  if (!std::equal(size, size + 4, s.layoutSize) || s.layoutDensity != Screen::density() ||
      !(s.layoutSafeArea == safeArea)) {
    std::copy(size, size + 4, s.layoutSize);
    s.layoutDensity = Screen::density();
    s.layoutSafeArea = safeArea;
    s.layoutDirty = true;
  }
  if (!s.layoutDirty) return;
  const std::vector<Canvas*> canvases = RootCanvases();
  for (Canvas* canvas : canvases) canvas->FitToScreen(s.width, s.height);
  // Setters called by the pass mark it again when they change something: one more pass then.
  s.layoutDirty = false;
  ++s.layoutPasses;
  for (Canvas* canvas : canvases) {
    if (RectTransform* rt = canvas->rectTransform()) LayoutNode(rt);
  }
}

void UiSystem::MarkLayoutDirty() { State().layoutDirty = true; }
bool UiSystem::layoutDirty() { return State().layoutDirty; }
std::uint64_t UiSystem::layoutPasses() { return State().layoutPasses; }

Graphic* UiSystem::RaycastScreen(Vector2 screenPixels) {
  const Vector2 world = ScreenToCanvasWorld(screenPixels);
  auto canvases = RootCanvases();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    const RectTransform* rt = (*it)->rectTransform();
    if (rt == nullptr) continue;
    if (Graphic* g = RaycastNode(rt, world)) return g;
  }
  return nullptr;
}

bool UiSystem::IsScreenPointOverUi(Vector2 screenPixels) { return RaycastScreen(screenPixels) != nullptr; }
bool UiSystem::IsPointerOverUi() {
  const auto& routes = State().routes;
  return std::any_of(routes.begin(), routes.end(), [](const PointerRoute& r) { return r.overUi; });
}

bool UiSystem::IsPointerCaptured() {
  const auto& routes = State().routes;
  return std::any_of(routes.begin(), routes.end(),
                     [](const PointerRoute& r) { return r.pressActive && static_cast<bool>(r.captured); });
}

bool UiSystem::FieldPointer(Vector2& screenPixels) {
  for (const PointerRoute& r : State().routes) {
    if (!r.onField) continue;
    screenPixels = r.position;
    return true;
  }
  return false;
}

void UiSystem::ProcessPointer(const UiPointer& pointer) {
  UpdateLayout();
  RoutePointer(pointer);
}

namespace {
void RoutePointer(const UiPointer& pointer) {
  PointerRoute& s = RouteOf(pointer.id);
  s.seen = true;
  s.position = pointer.position;
  const Vector2 world = UiSystem::ScreenToCanvasWorld(pointer.position);
  const Vector2 delta = s.lastPresent && pointer.present ? world - s.lastWorld : Vector2{};
  Graphic* hit = pointer.present ? UiSystem::RaycastScreen(pointer.position) : nullptr;
  // Handlers may destroy what was hit: it is looked up again after every call.
  const Ref<RectTransform> hitRef(hit != nullptr ? hit->rectTransform() : nullptr);
  const RectTransform* hitObject = hitRef.Get();
  s.overUi = hit != nullptr;
  const PointerEventData event = MakeEvent(s, world, delta, pointer.wheel);

  // Hover.
  Component* enter = hitObject != nullptr ? FindHandler(hitObject, PointerHandler::kEnter) : nullptr;
  if (enter != s.hovered.Get()) {
    if (PointerHandler* old = Live(s.hovered, PointerHandler::kExit)) old->OnPointerExit(event);
    s.hovered = enter;
    if (PointerHandler* h = AsHandler(enter, PointerHandler::kEnter)) h->OnPointerEnter(event);
    hitObject = hitRef.Get();
  }

  if (pointer.pressed) {
    s.pressActive = true;
    s.dragging = false;
    s.eligibleForClick = true;
    s.pressWorld = world;
    s.captured = hitObject != nullptr ? static_cast<Component*>(hit) : nullptr;
    s.pressOnField = hitObject == nullptr;
    Component* down = hitObject != nullptr ? FindHandler(hitObject, PointerHandler::kDown) : nullptr;
    if (down == nullptr && hitObject != nullptr) down = FindHandler(hitObject, PointerHandler::kClick);
    s.pressTarget = down;
    s.dragTarget = hitObject != nullptr ? FindHandler(hitObject, PointerHandler::kDrag) : nullptr;
    const PointerEventData downEvent = MakeEvent(s, world, delta, 0.0f);
    if (PointerHandler* h = AsHandler(down, PointerHandler::kDown)) h->OnPointerDown(downEvent);
    hitObject = hitRef.Get();
  } else if (s.pressActive && pointer.held) {
    if (!s.dragging && s.dragTarget) {
      const PointerHandler* d0 = Live(s.dragTarget, PointerHandler::kDrag);
      const float threshold = d0 != nullptr && !d0->UseDragThreshold() ? 0.0f : kDragThresholdPixels;
      if ((world - s.pressWorld).Magnitude() >= threshold && (world - s.pressWorld).SqrMagnitude() > 0.0f) {
        s.dragging = true;
        if (PointerHandler* d = Live(s.dragTarget, PointerHandler::kBeginDrag)) d->OnBeginDrag(event);
        if (s.pressTarget.Get() != s.dragTarget.Get()) {
          // Dragging a scroll view cancels the press of the button under the pointer.
          if (PointerHandler* p = Live(s.pressTarget, PointerHandler::kUp)) p->OnPointerUp(event);
          s.eligibleForClick = false;
          s.pressTarget.Reset();
        }
      }
    }
    if (s.dragging && delta.SqrMagnitude() > 0.0f) {
      if (PointerHandler* d = Live(s.dragTarget, PointerHandler::kDrag)) d->OnDrag(event);
    }
  }

  // The battle takes a pointer whose press began on the field while it stays off the
  // interface; a press and release inside one frame counts for that frame.
  s.onField = (pointer.held || pointer.pressed) && s.pressOnField && hit == nullptr;

  if (pointer.released && s.pressActive) {
    Component* press = s.pressTarget.Get();
    if (PointerHandler* p = AsHandler(press, PointerHandler::kUp)) p->OnPointerUp(event);
    hitObject = hitRef.Get();
    press = s.pressTarget.Get();
    Component* click = hitObject != nullptr ? FindHandler(hitObject, PointerHandler::kClick) : nullptr;
    if (s.eligibleForClick && click != nullptr && click == press) {
      if (PointerHandler* c = AsHandler(click, PointerHandler::kClick)) c->OnPointerClick(event);
      hitObject = hitRef.Get();
    }
    if (s.dragging) {
      if (PointerHandler* d = Live(s.dragTarget, PointerHandler::kEndDrag)) d->OnEndDrag(event);
    }
    s.pressActive = false;
    s.dragging = false;
    s.pressTarget.Reset();
    s.dragTarget.Reset();
    s.captured.Reset();
    s.pressOnField = false;
  }

  if (pointer.wheel != 0.0f && hitObject != nullptr) {
    if (PointerHandler* h = AsHandler(FindHandler(hitObject, PointerHandler::kScroll), PointerHandler::kScroll)) {
      h->OnScroll(event);
    }
  }
  s.lastWorld = world;
  s.lastPresent = pointer.present;
}
}  // namespace

void UiSystem::Draw(RenderDevice& device, SpriteCache* sprites) {
  UiState& s = State();
  const auto canvases = RootCanvases();
  if (canvases.empty() && s.device != &device) return;  // nothing to draw: keep off this device
  if (s.device != &device) {
    s.device = &device;
    ++s.deviceGeneration;
  }
  SetScreenSize(device.Width(), device.Height());
  // Drawing always lays out: an element whose destruction was asked for this frame is
  // already left out of its row, though its end (which marks the layout) comes later.
  s.layoutDirty = true;
  UpdateLayout();
  s.renderer.Begin(&device);
  s.renderer.SetSprites(sprites);
  for (Canvas* canvas : canvases) {
    s.renderer.SetCanvasScale(canvas->scaleFactor());
    if (RectTransform* rt = canvas->rectTransform()) DrawNode(rt, s.renderer);
  }
  s.renderer.End();
}

int UiSystem::LastDrawnQuads() { return State().renderer.drawnQuads(); }

RenderDevice* UiSystem::device() { return State().device; }
std::uint64_t UiSystem::deviceGeneration() { return State().deviceGeneration; }

void UiSystem::ResetState() {
  UiState& s = State();
  s.renderer.Begin(nullptr);  // a device still drawn on releases its own textures
  const std::uint64_t generation = s.deviceGeneration;
  // Assigns the UiFields part alone, since the renderer cannot be copied. The counter continues
  // from its saved value instead of going back to 1: after 5 comes 6, so an old number is not met
  // again.
  static_cast<UiFields&>(s) = UiFields{};
  s.renderer.SetSprites(nullptr);
  s.renderer.SetCanvasScale(1.0f);
  s.renderer.SetGroupAlpha(1.0f);
  s.deviceGeneration = generation + 1;
}

void UiSystem::ForgetDevice() {
  UiState& s = State();
  // Has to come before Begin(nullptr), which drops the texture handles without destroying them.
  if (s.device != nullptr) s.renderer.ReleaseTextures();
  s.renderer.Begin(nullptr);
  s.device = nullptr;
  ++s.deviceGeneration;
}
