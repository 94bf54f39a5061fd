#include "game/flow/currency.h"

#include "game/shared/wrapping.h"

void Currency::Awake() {
  changeCurrency.Subscribe<&Currency::ChangeCurrency>(this);
  increaseCurrencyForLevel.Subscribe<&Currency::IncreaseCurrencyForLevel>(this);
  setLevelReward.Subscribe<&Currency::SetLevelReward>(this);
}

void Currency::ChangeCurrency(int change) {
  currency = WrappingAdd(currency, change);
  currency = WrappingAdd(currency, _currencyForLevel);
  _levelReward = WrappingAdd(_levelReward, _currencyForLevel);
  _currencyForLevel = 0;
}

void Currency::IncreaseCurrencyForLevel(int change) { _currencyForLevel = WrappingAdd(_currencyForLevel, change); }

void Currency::SetLevelReward(int change) { _levelReward = change; }
