#include "game/enemies/health_bar.h"

#include "game/enemies/enemy.h"

void HealthBar::Awake() {
  Enemy* e = enemy.Get();
  if (!e) return;
  if (e->isBoss)
    EnableHealthBar(true);
  else
    e->EnemyAtAim.Subscribe<&HealthBar::EnableHealthBar>(this);
  e->EnemyHealthChange.Subscribe<&HealthBar::SetHealth>(this);
}

void HealthBar::EnableHealthBar(bool enable) {
  if (host::Image* back = healthBackGround.Get()) back->SetEnabled(enable);
  if (host::Image* fill = healthImage.Get()) fill->SetEnabled(enable);
}

void HealthBar::SetHealth(float hp) {
  _totalHp = hp;
  _currentHp = hp;
  if (Enemy* e = enemy.Get()) {
    e->EnemyHealthChange.Unsubscribe<&HealthBar::SetHealth>(this);
    e->EnemyHealthChange.Subscribe<&HealthBar::UpdateHealth>(this);
  }
}

void HealthBar::UpdateHealth(float newHp) {
  _currentHp = newHp;
  // A starting health of 0 would make the fraction meaningless: the image's own rule turns a
  // non-number into an empty bar.
  if (host::Image* fill = healthImage.Get()) fill->SetFillAmount(newHp / _totalHp);
}
