#include "content/main_scene.h"

#include <array>

#include "content/aim_beam_rig.h"
#include "content/guns_rig.h"
#include "content/level_template.h"
#include "content/pool_templates.h"
#include "content/player_rig.h"
#include "content/screens.h"
#include "content/detail/ui_kit.h"
#include "content/detail/world.h"
#include "game/analytics/facebook_analytics.h"
#include "game/flow/currency.h"
#include "game/pool/pool.h"
#include "game/flow/scene_controller.h"
#include "game/shared/layers.h"
#include "game/ui/pause_menu.h"
#include "game/ui/ui_manager.h"
#include "host/ui/button.h"
#include "host/ui/canvas.h"
#include "host/ui/rect_node.h"
#include "update_system/tick_update_system.h"
#include "update_system/update_system.h"

namespace content {

MainScene MainScene::Build(host::Scene& scene, const std::vector<LevelData>& levels) {
  MainScene main;
  game::layers::ConfigureLayerCollisions();

  // Templates first: nothing runs while they are made.
  std::vector<host::Ref<host::GameObject>> levelTemplates;
  for (const LevelData& level : levels) levelTemplates.emplace_back(&BuildLevelTemplate(scene, level));

  UISettings screens = BuildScreenTemplates(scene);

  host::GameObject& manager = scene.CreateObject("GameManager");
  manager.AddComponent<Currency>();

  detail::AddWorld(scene);

  host::GameObject& ui = scene.CreateObject("UI");
  detail::AddCanvas(ui);
  // Over the bars that follow enemies: a boss's bar never crosses a screen's title.
  ui.GetComponent<host::Canvas>()->sortingOrder = 1;
  host::GameObject& screensRoot = scene.CreateObject("Screens", &ui.node());
  screensRoot.AddComponent<host::RectNode>().SetStretch();
  main.ui_ = &ui.AddComponent<UIManager>(host::Ref<host::Node>(&screensRoot.node()), std::move(screens));
  // The aim marker and the joystick go over the HUD and the tutorial hand, under the phrases
  // and overlays (a pause covers them).
  ui.GetComponent<host::Canvas>()->reticlesOver = &screensRoot.node();

  main.pool_ = BuildPool(scene);
  main.player_ = BuildPlayerRig(scene, ui.node());
  main.guns_ = BuildGunsRig(scene, main.player_);
  main.pause_ = &BuildOverlays(scene, ui);
  if (host::Camera* camera = main.player_.camera.Get()) BuildConfetti(scene, camera->node());
  BuildAimMarker(scene, main.player_);
  BuildBeam(scene, main.guns_);
  BuildSights(scene, main.guns_);

  main.sceneController_ = &manager.AddComponent<SceneController>(std::move(levelTemplates));

  // The first scene has loaded: the host's once-only start-up entries.
  UpdateSys::UpdateSystem::Init();
  UpdateSys::TickUpdateSystem::Init();
  FacebookAnalytics::Initialize();
  return main;
}

UIManager* MainScene::ui() const { return ui_.Get(); }
SceneController* MainScene::sceneController() const { return sceneController_.Get(); }
Pool* MainScene::pool() const { return pool_.Get(); }
PauseMenu* MainScene::pauseMenu() const { return pause_.Get(); }

MainScene::PressResult MainScene::Press(const Button& button) {
  UIManager* manager = ui_.Get();
  UIScreen* shown = manager ? manager->shownScreen() : nullptr;
  if (!shown || shown->ScreenType() != button.screen || !shown->gameObject().activeInHierarchy())
    return PressResult::ScreenNotShown;
  // The press goes through the button on screen, as a click would.
  std::vector<host::Button*> buttons;
  shown->gameObject().GetComponentsInChildren<host::Button>(buttons);
  for (host::Button* b : buttons)
    if (b->gameObject().name() == button.name && b->Accepts() && b->Click()) return PressResult::Pressed;
  return PressResult::ScreenNotShown;
}

}  // namespace content
