#include "game/enemies/headshot.h"

#include "game/enemies/enemy.h"
#include "game/objects/block.h"
#include "game/ui/praise_controller.h"
#include "game/weapons/laser.h"
#include "host/core/time.h"
#include "host/physics/collider.h"
#include "update_system/update_system_ext.h"

void Headshot::OnTriggerEnter(host::Collider& other) {
  if (Laser* laser = other.GetComponent<Laser>()) {
    if (Enemy* e = enemy.Get()) {
      const bool alive = !e->isDead();
      e->LoseHealth(laser->ReturnDamage(), true);
      if (alive) ShowLabel();
    }
    laser->DestroyLaser();
  }
  const Block* block = other.GetComponent<Block>();
  if (block && block->_isDropped) {
    PraiseController::isBoxDeath.Publish(true);
    if (Enemy* e = enemy.Get()) e->LoseHealth(kCrushDamage, false);
  }
}

void Headshot::ShowLabel() {
  host::SpriteRenderer* label = text.Get();
  if (!label) return;
  label->SetEnabled(true);
  _lifetime = kLabelSeconds;
  UpdateSys::UpdateSystemExt::StartUpdate(this);
}

void Headshot::OnSystemUpdate(float) {
  if (_lifetime > 0.0f) {
    _lifetime -= host::Time::deltaTime();
    return;
  }
  // The game's own countdown also switched the head's object off here; that would take the
  // head volume with it after the first headshot, so only the label goes.
  UpdateSys::UpdateSystemExt::StopUpdate(this);
  if (host::SpriteRenderer* label = text.Get()) label->SetEnabled(false);
}

void Headshot::OnDisable() { UpdateSys::UpdateSystemExt::StopUpdate(this); }
void Headshot::OnDestroy() { UpdateSys::UpdateSystemExt::StopUpdate(this); }
