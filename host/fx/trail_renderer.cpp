#include "host/fx/trail_renderer.h"

#include "host/core/node.h"
#include "host/core/time.h"

namespace host {

void TrailRenderer::LateUpdate() {
  const double now = Time::time();
  while (count_ > 0 && now - point(count_ - 1).time > time) --count_;
  if (!emitting) return;
  const Vec3 at = node().position();
  // The newest point follows the node until it has moved far enough from the one before it.
  if (count_ >= 2 && glm::distance(point(1).position, at) < minVertexDistance) {
    points_[static_cast<std::size_t>(head_)] = {at, now};
    return;
  }
  if (count_ == 1 && glm::distance(point(0).position, at) < minVertexDistance) return;
  head_ = (head_ + 1) % kMaxPoints;
  points_[static_cast<std::size_t>(head_)] = {at, now};
  if (count_ < kMaxPoints) ++count_;
}

}  // namespace host
