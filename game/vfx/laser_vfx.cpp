/*
 * Start gathers the line and the particle systems, then Update casts a ray each frame and places
 * the line and impact effect from its result. The measured length is kept in Length and reaches
 * the textures at the next Update. DisablePrepare sets UpdateSaver, which stops the ray and
 * everything after it.
 */
#include "game/vfx/laser_vfx.h"

#include "host/core/node.h"
#include "host/math/rotation.h"
#include "host/physics/physics.h"

namespace {

void Gather(const host::GameObject& root, std::vector<host::Ref<host::ParticleSystem>>& into) {
  std::vector<host::ParticleSystem*> found;
  root.GetComponentsInChildren<host::ParticleSystem>(found, true);
  into.assign(found.begin(), found.end());
}

}  // namespace

void Laser_VFX::Start() {
  Laser = gameObject().GetComponent<host::LineRenderer>();
  Gather(gameObject(), Effects);
  // If the impact effect sits below this object, its systems are in both lists.
  if (host::GameObject* hit = HitEffect.Get()) Gather(*hit, Hit);
}

void Laser_VFX::Update() {
  host::LineRenderer* laser = Laser.Get();
  if (laser) {
    laser->SetTextureScale("_MainTex", host::Vec2(Length.x, Length.y));
    laser->SetTextureScale("_Noise", host::Vec2(Length.z, Length.w));
  }
  if (!laser || UpdateSaver) return;

  // Points 0 and 1 are written below, so the line needs at least two.
  if (laser->positionCount() < 2) laser->SetPositionCount(2);
  host::Node& self = node();
  const host::Vec3 from = self.position();
  const host::Vec3 forward = self.forward();
  laser->SetPosition(0, from);
  host::GameObject* hitEffect = HitEffect.Get();

  float distance = 0.0f;
  if (auto hit = host::Physics::Raycast(from, forward, MaxLength)) {
    laser->SetPosition(1, hit->point);
    if (hitEffect) {
      hitEffect->node().SetPosition(hit->point + hit->normal * HitOffset);
      if (useLaserRotation)
        hitEffect->node().SetRotation(self.rotation());
      else
        hitEffect->node().LookAt(hit->point + hit->normal);
    }
    // Only idle systems are started, so a steady hit does not restart them every frame.
    for (const auto& effect : Effects)
      if (host::ParticleSystem* p = effect.Get(); p && !p->isPlaying()) p->Play();
    distance = glm::distance(from, hit->point);
  } else {
    const host::Vec3 end = from + forward * MaxLength;
    laser->SetPosition(1, end);
    if (hitEffect) hitEffect->node().SetPosition(end);
    // A miss stops only the impact's systems; others in Effects keep playing.
    for (const auto& effect : Hit)
      if (host::ParticleSystem* p = effect.Get(); p && p->isPlaying()) p->Stop();
    distance = glm::distance(from, end);
  }
  // With MainTextureLength 2 and a distance of 5, the x scale becomes 10; y and w keep their set
  // values.
  Length.x = MainTextureLength * distance;
  Length.z = NoiseTextureLength * distance;

  // The line is enabled only after both ends are set, and LaserSaver makes this happen once, so a
  // later switch-off is not undone here.
  if (!laser->enabled() && !LaserSaver) {
    LaserSaver = true;
    laser->SetEnabled(true);
  }
}

void Laser_VFX::DisablePrepare() {
  if (host::LineRenderer* laser = Laser.Get()) laser->SetEnabled(false);
  UpdateSaver = true;
  for (const auto& effect : Effects)
    if (host::ParticleSystem* p = effect.Get(); p && p->isPlaying()) p->Stop();
}
