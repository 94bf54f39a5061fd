// Canvas: the root of a UI tree. Its rectangle covers the screen at the reference size
// 1080 x 1920 (portrait) scaled to fit the screen: the scale is the smaller of the two
// screen/reference ratios, and the canvas grows along the other axis, so the whole reference
// area is always on screen. The objects below it with a RectNode are its widgets; they are
// drawn parents first, children in order, later on top.
//
// Live canvases register themselves while enabled, in order of enabling; Canvas::All lists
// them; host/render draws them by sortingOrder, then in that order (the later on top). Plain data; host/render draws
// it, the pointer (ui_pointer.h) hit-tests it.
#pragma once

#include <span>

#include "host/core/component.h"
#include "host/core/game_object.h"
#include "host/core/ref.h"
#include "host/math/types.h"
#include "host/ui/rect_node.h"

namespace host {

class Canvas : public Component {
 public:
  HOST_COMPONENT(Canvas)

  static constexpr Vec2 kReferenceSize{1080.0f, 1920.0f};

  /// Canvases draw in ascending order of this, those of one order in order of enabling: the
  /// screens' canvas goes over the labels that follow things in the world.
  int sortingOrder = 0;

  /// The aim reticles and the joystick are drawn over this node's widgets and under the
  /// canvas's later ones (a HUD and its hints below them, overlays above). Null: the reticles
  /// under every canvas, the joystick over all.
  Ref<Node> reticlesOver;

  /// Canvas units per screen pixel inverted: screen pixels = canvas units * scale.
  static float ScaleFor(const Vec2& screenPixels);
  /// The canvas rectangle for a screen: origin 0, size screen / scale.
  static Rect RectFor(const Vec2& screenPixels);
  static Vec2 ScreenToCanvas(const Vec2& screenPixels, const Vec2& screenSize) {
    return screenPixels / ScaleFor(screenSize);
  }

  /// Enabled canvases on active objects, in order of enabling.
  static std::span<Canvas* const> All();

  /// Visits every widget below this canvas that is active in the scene, in drawing order,
  /// with its rectangle: f(GameObject&, const Rect&). The canvas's own object is visited
  /// first with the canvas rectangle. f must not change the tree.
  template <class F>
  void ForEachWidget(const Vec2& screenPixels, F&& f) const {
    Visit(gameObject(), RectFor(screenPixels), f);
  }

  void OnEnable() override;
  void OnDisable() override;
  /// A scene torn down whole runs no OnDisable; the list must not keep the canvas then.
  ~Canvas() override;

 private:
  template <class F>
  static void Visit(GameObject& object, const Rect& rect, F& f) {
    f(object, rect);
    for (Node* child : object.node().children()) {
      GameObject& c = child->gameObject();
      if (!c.activeSelf()) continue;
      const RectNode* rn = c.GetComponent<RectNode>();
      Visit(c, rn ? rn->Within(rect) : rect, f);
    }
  }
};

}  // namespace host
