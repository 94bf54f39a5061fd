/*
 * Keeps the list of enabled canvases and fits the reference size to the screen.
 */
#include "host/ui/canvas.h"

#include <algorithm>
#include <vector>

namespace host {
namespace {

std::vector<Canvas*>& Live() {
  static std::vector<Canvas*> live;
  return live;
}

}  // namespace

float Canvas::ScaleFor(const Vec2& screenPixels) {
  // A 540 x 1920 screen gives min(0.5, 1) = 0.5.
  const float s = std::min(screenPixels.x / kReferenceSize.x, screenPixels.y / kReferenceSize.y);
  // An empty screen gets 1, so RectFor never divides by zero.
  return s > 0.0f ? s : 1.0f;
}

Rect Canvas::RectFor(const Vec2& screenPixels) { return Rect{Vec2(0.0f), screenPixels / ScaleFor(screenPixels)}; }

std::span<Canvas* const> Canvas::All() { return Live(); }

void Canvas::OnEnable() { Live().push_back(this); }
void Canvas::OnDisable() { std::erase(Live(), this); }
Canvas::~Canvas() { std::erase(Live(), this); }

}  // namespace host
