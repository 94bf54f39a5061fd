/*
 * Runs through the update dispatch while enabled, casting one ray for solid surfaces and then,
 * over the length found, a second one for pickups. The first result places the line, the damage
 * volume and the impact effect; its distance also sets the texture scales for the next update.
 */
#include "game/weapons/beam.h"

#include <glm/geometric.hpp>

#include "game/pickups/health.h"
#include "host/physics/collider.h"
#include "host/physics/physics.h"
#include "update_system/update_system_ext.h"

void Beam::OnEnable() { UpdateSys::UpdateSystemExt::StartUpdate(this); }
void Beam::OnDisable() { UpdateSys::UpdateSystemExt::StopUpdate(this); }

void Beam::OnSystemUpdate(float) {
  host::LineRenderer* line = Laser.Get();
  if (!line) return;
  line->material.SetTextureScale(MainTex, host::Vec2(_length.x, _length.y));
  line->material.SetTextureScale(Noise, host::Vec2(_length.z, _length.w));

  const host::Vec3 origin = node().position();
  const host::Vec3 forward = node().forward();
  if (line->positionCount() < 2) line->SetPositionCount(2);
  line->SetPosition(0, origin);
  host::GameObject* hitEffect = HitEffect.Get();

  float distance = 0.0f;
  // The ray has no range limit: a surface beyond MaxLength still stops the beam there. MaxLength
  // serves only as the drawn length on a miss.
  if (auto hit =
          host::Physics::Raycast(origin, forward, host::Physics::kInfinity, host::Physics::AllLayersExcept(ignore))) {
    line->SetPosition(1, hit->point);
    if (host::Node* damage = beamDamage.Get()) damage->SetPosition(hit->point);
    if (hitEffect) {
      hitEffect->node().SetPosition(hit->point + hit->normal * HitOffset);
      if (useLaserRotation)
        hitEffect->node().SetRotation(node().rotation());
      else
        hitEffect->node().LookAt(hit->point + hit->normal);
    }
    // The isPlaying test keeps a held beam from restarting its effects each frame.
    for (const host::Ref<host::ParticleSystem>& effect : Effects)
      if (host::ParticleSystem* e = effect.Get(); e && !e->isPlaying()) e->Play();
    distance = glm::distance(origin, hit->point);
  } else {
    const host::Vec3 end = origin + forward * MaxLength;
    line->SetPosition(1, end);
    if (hitEffect) hitEffect->node().SetPosition(end);
    for (const host::Ref<host::ParticleSystem>& effect : Hit)
      if (host::ParticleSystem* e = effect.Get(); e && e->isPlaying()) e->Stop();
    distance = glm::distance(origin, end);
  }
  // A zero mask skips the query. Limiting the ray to distance keeps pickups behind the surface hit
  // out of reach, and the isFlying test keeps a heart already sent off from being shot again.
  if (pickups != 0)
    if (auto met = host::Physics::RaycastVolumes(origin, forward, distance, pickups))
      if (Health* health = met->collider->GetComponent<Health>(); health && !health->isFlying()) health->Shoot();
  _length.x = MainTextureLength * distance;
  _length.z = NoiseTextureLength * distance;

  // Enabled after its points are set, and only once: _laserSaver is never cleared here, so a line
  // disabled later stays off.
  if (!line->enabled() && !_laserSaver) {
    _laserSaver = true;
    line->SetEnabled(true);
  }
}
