// Level templates for tests: a template root carrying a Level, with a child "Center" as its
// levelCenter, as the level files build them. The scene owns the templates.
#pragma once

#include <string>
#include <vector>

#include "game/flow/level.h"
#include "host/core/game_object.h"
#include "host/core/ref.h"
#include "tests/support/headless_scene.h"

namespace test_support {

/// A level template named `name` whose Level has the given enemyCount.
host::GameObject& MakeLevelTemplate(HeadlessScene& world, const std::string& name, int enemyCount);

/// n templates "Level0" ... "Level<n-1>", in list order.
std::vector<host::Ref<host::GameObject>> MakeLevelTemplates(HeadlessScene& world, int n, int enemyCount);

}  // namespace test_support
