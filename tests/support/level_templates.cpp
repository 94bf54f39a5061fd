/*
 * Builds bare level templates, singly or as a numbered list, for tests that need levels without
 * content.
 */
#include "tests/support/level_templates.h"

namespace test_support {

host::GameObject& MakeLevelTemplate(HeadlessScene& world, const std::string& name, int enemyCount) {
  host::GameObject& root = world.CreateTemplate(name);
  host::GameObject& center = world.Create("Center", &root.node());
  Level& level = root.AddComponent<Level>();
  level.enemyCount = enemyCount;
  // The centre is a child of the same template, so each instantiated level refers to its own copy
  // of it.
  level.levelCenter = &center.node();
  return root;
}

std::vector<host::Ref<host::GameObject>> MakeLevelTemplates(HeadlessScene& world, int n, int enemyCount) {
  std::vector<host::Ref<host::GameObject>> templates;
  for (int i = 0; i < n; ++i)
    templates.emplace_back(&MakeLevelTemplate(world, "Level" + std::to_string(i), enemyCount));
  return templates;
}

}  // namespace test_support
