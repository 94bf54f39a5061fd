// UISettings: the scene's list of screen templates, one UIData per entry. The list order is
// the order in which UIManager creates the screens at start-up. Plain data: the Refs name
// templates the scene owns.
#pragma once

#include <vector>

#include "game/shared/ui_type.h"
#include "host/core/game_object.h"
#include "host/core/ref.h"

/// One screen template and the kind it is requested by.
struct UIData {
  EUIType screenType = EUIType::MainMenuScreen;
  host::Ref<host::GameObject> screenTemplate;
};

struct UISettings {
  std::vector<UIData> screenTemplates;
};
