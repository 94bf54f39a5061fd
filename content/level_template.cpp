#include "content/level_template.h"

#include "game/flow/level.h"

namespace content {

host::GameObject& BuildLevelTemplate(host::Scene& scene, const LevelData& data) {
  host::GameObject& root = scene.CreateTemplate(data.name);
  host::GameObject& center = scene.CreateObject(kLevelCenterName, &root.node());
  center.node().SetLocalPosition(data.center);

  // Components on a template are not created yet: these values are what Awake will see.
  Level& level = root.AddComponent<Level>();
  level.timeBeforeWinScreen = data.timeBeforeWinScreen;
  level.moneyForLevel = data.moneyForLevel;
  level._lootLimit = data.lootLimit;
  level.levelCenter = &center.node();
  level.distanceFromCenter = data.distanceFromCenter;
  level.rotationLimit = data.rotationLimit;
  level.heightLimit = data.heightLimit;
  level.enemyCount = data.enemyCount;
  return root;
}

}  // namespace content
