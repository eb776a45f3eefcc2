#pragma once

#include <cstddef>
#include <vector>

#include "engine/scene/Ref.h"

class Canvas;
class CanvasGroup;
class Component;
class ContentSizeFitter;
class GameObject;
class Graphic;
class LayoutElement;
class LayoutGroup;
class PointerHandler;
class RectMask2D;
class RectTransform;
class SafeArea;

// The interface components of one element, gathered once and kept until the object's
// components change, so the per-frame passes (layout, pointer, drawing) never search.
struct UiNode {
  std::vector<Graphic*> graphics;
  Canvas* canvas = nullptr;
  RectMask2D* mask = nullptr;
  CanvasGroup* group = nullptr;
  LayoutGroup* layout = nullptr;
  ContentSizeFitter* fitter = nullptr;
  SafeArea* safeArea = nullptr;
  LayoutElement* layoutElement = nullptr;
  std::vector<Component*> handlerComponents;  // the same objects as handlers, in order
  std::vector<PointerHandler*> handlers;

  // Book-keeping of the cache.
  std::size_t componentCount = 0;
  std::vector<Ref<Component>> alive;
  bool built = false;
};

// The element's children that are interface elements, in sibling order.
struct UiChildren {
  std::vector<const GameObject*> objects;
  std::vector<RectTransform*> rects;  // null for children without a RectTransform
  std::vector<Ref<RectTransform>> alive;
  bool built = false;
};
