/*
 * Runs one praise phrase at a time through gathering, showing and pausing. The first accepted kill
 * in OnDeath starts the updates, OnSystemUpdate moves from phase to phase, and the updates stop
 * themselves when the pause is over. OnScreen only hides or reveals the image and leaves the
 * timing alone.
 */
#include "game/ui/praise_controller.h"

#include "game/sound/sounds.h"
#include "game/ui/ui_manager.h"
#include "host/core/random.h"
#include "host/core/time.h"
#include "update_system/update_system_ext.h"

void PraiseController::Awake() {
  isBoxDeath.Subscribe<&PraiseController::OnDeath>(this);
  UIManager::enableScreen.Subscribe<&PraiseController::OnScreen>(this);
}

// A phrase never shows over a screen that covers play; its timing runs on unseen.
void PraiseController::OnScreen(EUIType screen) {
  _covered = CoversPlay(screen);
  if (host::Image* image = imageToEnable.Get(); image && isShowing) image->SetEnabled(!_covered);
}

void PraiseController::OnDeath(bool isBoxKill) {
  // Kills during a show or pause are dropped, not saved for the next phrase.
  if (timeBetweenPhrases > 0.0f || isShowing) return;
  // Only the first kill sets the timer, so later ones join the phrase without delaying it.
  if (!isBeggined) {
    timeBeforePhrases = kGatherSeconds;
    isBeggined = true;
    UpdateSys::UpdateSystemExt::StartUpdate(this);
  }
  if (isBoxKill) boxKillCount += 1;
}

const std::vector<host::Ref<host::Image>>& PraiseController::Tier() const {
  const int wanted = boxKillCount > 1 ? 2 : boxKillCount == 1 ? 1 : 0;
  const std::vector<host::Ref<host::Image>>* tiers[] = {&lowTierPhrases, &midTierPhrases, &highTierPhrases};
  if (!tiers[wanted]->empty()) return *tiers[wanted];
  // Lower tiers are tried first, nearest first: an empty high tier tries mid, then low. An empty
  // low tier has nothing below it and goes on to mid, then high.
  for (int i = wanted - 1; i >= 0; --i)
    if (!tiers[i]->empty()) return *tiers[i];
  for (int i = wanted + 1; i < 3; ++i)
    if (!tiers[i]->empty()) return *tiers[i];
  return lowTierPhrases;  // every tier empty
}

void PraiseController::ShowPhrase() {
  const std::vector<host::Ref<host::Image>>& tier = Tier();
  imageToEnable = tier.empty() ? host::Ref<host::Image>()
                               : tier[static_cast<std::size_t>(host::Random::Range(0, static_cast<int>(tier.size())))];
  isBeggined = false;
  isShowing = true;
  // Cleared only after Tier has read it above, so the next phrase counts from zero.
  boxKillCount = 0;
  timer = kShowSeconds;
  if (host::Image* image = imageToEnable.Get()) image->SetEnabled(!_covered);
  // Plays even when the image is covered or no tier has one.
  game::Sounds::PlayFlat(game::SoundId::Praise);
}

void PraiseController::OnSystemUpdate(float) {
  const float dt = host::Time::deltaTime();
  // Each phase ends on the update after its timer has run out, so it lasts slightly longer than
  // its constant.
  if (isBeggined) {
    if (timeBeforePhrases > 0.0f)
      timeBeforePhrases -= dt;
    else
      ShowPhrase();
  } else if (isShowing) {
    if (timer > 0.0f) {
      timer -= dt;
    } else {
      timeBetweenPhrases = kPauseSeconds;
      isShowing = false;
      if (host::Image* image = imageToEnable.Get()) image->SetEnabled(false);
    }
  } else {
    if (timeBetweenPhrases > 0.0f)
      timeBetweenPhrases -= dt;
    else
      UpdateSys::UpdateSystemExt::StopUpdate(this);
  }
}
