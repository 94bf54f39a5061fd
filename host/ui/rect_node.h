// RectNode: the anchored rectangle of a UI object, in canvas units (the canvas's reference
// size, origin bottom-left, y up). Its rectangle comes from its parent's: the anchors pick a
// part of the parent rectangle, sizeDelta grows that part, the pivot is the point of the
// rectangle that anchoredPosition places relative to the anchors. Plain data; the canvas
// walk (canvas.h) computes the rectangles top-down each time they are needed.
#pragma once

#include "host/core/component.h"
#include "host/math/types.h"

namespace host {

struct Rect {
  Vec2 min{0.0f};
  Vec2 size{0.0f};

  Vec2 max() const { return min + size; }
  Vec2 center() const { return min + size * 0.5f; }
  bool Contains(const Vec2& p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
};

class RectNode : public Component {
 public:
  HOST_COMPONENT(RectNode)

  Vec2 anchorMin{0.5f};
  Vec2 anchorMax{0.5f};
  Vec2 pivot{0.5f};
  Vec2 anchoredPosition{0.0f};
  Vec2 sizeDelta{100.0f};

  /// Anchored at one point of the parent with a fixed size.
  void SetFixed(const Vec2& anchor, const Vec2& size, const Vec2& offset = Vec2(0.0f)) {
    anchorMin = anchorMax = pivot = anchor;
    sizeDelta = size;
    anchoredPosition = offset;
  }
  /// Stretched over the parent, inset by `inset` on every side.
  void SetStretch(float inset = 0.0f) {
    anchorMin = Vec2(0.0f);
    anchorMax = Vec2(1.0f);
    pivot = Vec2(0.5f);
    sizeDelta = Vec2(-2.0f * inset);
    anchoredPosition = Vec2(0.0f);
  }

  /// This rectangle inside a parent rectangle.
  Rect Within(const Rect& parent) const {
    const Vec2 lo = parent.min + anchorMin * parent.size;
    const Vec2 hi = parent.min + anchorMax * parent.size;
    Rect r;
    r.size = glm::max(hi - lo + sizeDelta, Vec2(0.0f));
    const Vec2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition;
    r.min = pivotAt - r.size * pivot;
    return r;
  }
};

}  // namespace host
