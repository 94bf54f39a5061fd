/*
 * Switches renderers, spring bones and loose rigid bodies on and off in answer to the signals
 * bound in Awake. Each block's isActivated flag remembers what was gained, apart from what is
 * visible: loot sets it, death hides the part but leaves the flag, a revive shows parts from it,
 * and a level load clears it together with the count.
 */
#include "game/player/armor.h"

#include "game/flow/level.h"
#include "game/pickups/loot.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/core/random.h"

void Armor::Awake() {
  if (Body* body = playerBody.Get()) body->playerDeath.Subscribe<&Armor::DisableAllArmor>(this);
  Loot::addArmorPart.Subscribe<&Armor::EnableNextPartOfArmor>(this);
  Level::loadedLevel.Subscribe<&Armor::ResetArmor>(this);
  Body::revivePlayer.Subscribe<&Armor::ReturnArmor>(this);
}

// Shown: the renderers on and the spring bone still; hidden: the renderers off and the bone free.
void Armor::ShowBlock(ArmorBlock& block, bool shown) {
  for (const host::Ref<host::SkinnedMeshRenderer>& part : block.armorParts)
    if (host::SkinnedMeshRenderer* renderer = part.Get()) renderer->SetEnabled(shown);
  if (host::SpringBone* bone = block.springBone.Get()) bone->SetEnabled(!shown);
}

void Armor::EnableNextPartOfArmor(UpgradeType upgradeType) {
  // Once the count reaches the number of blocks there is nothing left to turn on: with 3 blocks
  // and a count of 3 the search is skipped.
  if (_armorBlocks.empty() || _enabledPartsCount >= static_cast<int>(_armorBlocks.size())) return;
  for (ArmorBlock& block : _armorBlocks) {
    // Two blocks of one kind take two loots: the first marks the first block, the second skips it
    // and marks the next. A third finds none free, so upgraded is not published.
    if (block.UpgradeType != upgradeType || block.isActivated) continue;
    block.isActivated = true;
    if (host::ParticleSystem* vfx = block.armorEnableVFX.Get()) vfx->Play();
    ShowBlock(block, true);
    _enabledPartsCount += 1;
    upgraded.Publish();
    return;
  }
}

void Armor::ResetArmor() {
  if (host::SkinnedMeshRenderer* base = baseArmor.Get()) base->gameObject().SetActive(true);
  _enabledPartsCount = 0;
  for (const host::Ref<host::Rigidbody>& piece : armorToDrop) {
    host::Rigidbody* body = piece.Get();
    if (!body) continue;
    body->gameObject().SetActive(false);
    body->SetKinematic(true);
    body->SetVelocity(host::Vec3(0.0f));
    if (host::Node* parent = body->node().parent()) body->node().SetPosition(parent->position());
  }
  for (ArmorBlock& block : _armorBlocks) {
    block.isActivated = false;
    ShowBlock(block, false);
  }
}

void Armor::ReturnArmor() {
  if (host::SkinnedMeshRenderer* base = baseArmor.Get()) base->gameObject().SetActive(true);
  for (ArmorBlock& block : _armorBlocks) ShowBlock(block, block.isActivated);
}

void Armor::DisableAllArmor() {
  host::Log::Info("DISABLED");
  if (host::SkinnedMeshRenderer* base = baseArmor.Get()) base->gameObject().SetActive(false);
  // Hides the parts without touching isActivated, which ReturnArmor reads.
  for (ArmorBlock& block : _armorBlocks) ShowBlock(block, false);
  for (const host::Ref<host::Rigidbody>& piece : armorToDrop) {
    host::Rigidbody* body = piece.Get();
    if (!body) continue;
    body->gameObject().SetActive(true);
    body->SetKinematic(false);
    // A unit direction times 2 gives a speed of 2 whichever way the piece flies.
    body->SetVelocity(host::Random::OnUnitSphere() * 2.0f);
  }
}
