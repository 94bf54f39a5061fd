/*
 * Holds earnings back until a credit arrives; Level publishes setLevelReward first, since the
 * credit then adds the pending coins to that reward.
 */
#include "game/flow/currency.h"

#include "game/shared/wrapping.h"

void Currency::Awake() {
  changeCurrency.Subscribe<&Currency::ChangeCurrency>(this);
  increaseCurrencyForLevel.Subscribe<&Currency::IncreaseCurrencyForLevel>(this);
  setLevelReward.Subscribe<&Currency::SetLevelReward>(this);
}

void Currency::ChangeCurrency(int change) {
  currency = game::WrappingAdd(currency, change);
  // With a base of 50 and 30 pending, the balance gains 80 and _levelReward goes from 50 to 80.
  currency = game::WrappingAdd(currency, _currencyForLevel);
  _levelReward = game::WrappingAdd(_levelReward, _currencyForLevel);
  _currencyForLevel = 0;
}

void Currency::IncreaseCurrencyForLevel(int change) {
  _currencyForLevel = game::WrappingAdd(_currencyForLevel, change);
}

void Currency::SetLevelReward(int change) { _levelReward = change; }
