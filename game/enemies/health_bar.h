// HealthBar: drives an enemy's health bar, two UI images: shown while the player aims at the
// enemy (always for a boss), filled to the health left as a part of the starting health. It
// is filled while hidden too, so the bar shows the right fill when the aim next takes the
// enemy. The enemy and both images are named by Ref.
#pragma once

#include "host/core/component.h"
#include "host/core/ref.h"
#include "host/ui/image.h"

class Enemy;

class HealthBar : public host::Component {
 public:
  HOST_COMPONENT(HealthBar)

  host::Ref<Enemy> enemy;
  host::Ref<host::Image> healthBackGround;
  host::Ref<host::Image> healthImage;

 private:
  float _totalHp = 0.0f;
  float _currentHp = 0.0f;

 public:
  float totalHp() const { return _totalHp; }
  float currentHp() const { return _currentHp; }

  void EnableHealthBar(bool enable);
  void Awake() override;

 private:
  void SetHealth(float hp);
  void UpdateHealth(float newHp);
};
