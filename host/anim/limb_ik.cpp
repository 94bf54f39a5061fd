/*
 * Slerps the bone from its current rotation towards the target by the clamped weight.
 */
#include "host/anim/limb_ik.h"

#include <algorithm>

#include "host/math/rotation.h"

namespace host {

void LimbIK::Solve() {
  Node* b = bone.Get();
  Node* t = target.Get();
  if (!b || !t) return;
  const Vec3 toTarget = t->position() - b->position();
  // Closer than 1e-6 units there is no direction to aim along.
  if (glm::dot(toTarget, toTarget) < 1e-12f) return;
  const Quat aimed = LookRotation(toTarget, b->up());
  b->SetRotation(Slerp(b->rotation(), aimed, std::clamp(weight, 0.0f, 1.0f)));
}

}  // namespace host
