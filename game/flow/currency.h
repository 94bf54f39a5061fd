// Currency: the player's coin balance and the coins earned in the level being played. The
// one instance lives on a persistent object of the main scene; it subscribes when created
// and never unsubscribes. Earned coins stay pending (not saved, not cleared by a death or a
// retry) until the next win credits them together with the level's base reward.
#pragma once

#include "game/flow/signal.h"
#include "host/core/component.h"

class Currency : public host::Component {
 public:
  HOST_COMPONENT(Currency)

  /// Credits coins (the level's base reward) plus everything pending.
  static constinit inline Signal<int> changeCurrency{"Currency::changeCurrency"};
  /// Coins earned in the level (a kill, a freed hostage); kept pending.
  static constinit inline Signal<int> increaseCurrencyForLevel{"Currency::increaseCurrencyForLevel"};
  /// The level reward the win screen shows, before the pending coins join it.
  static constinit inline Signal<int> setLevelReward{"Currency::setLevelReward"};

  /// Hostages freed in the current level; zeroed by each new level.
  static inline int freeHostages = 0;
  /// The coin balance; loaded and saved by Saver.
  static inline int currency = 0;
  /// Coins paid for the last won level (base reward plus the coins earned in it).
  static int levelReward() { return _levelReward; }

  void Awake() override;

 private:
  void ChangeCurrency(int change);
  void IncreaseCurrencyForLevel(int change);
  void SetLevelReward(int change);

  static inline int _levelReward = 0;
  int _currencyForLevel = 0;
};
