// The main scene built in code, in-process on the in-memory preferences store: the persistent
// objects and screens it makes, the level templates from the shipped files, when the
// start-up entries run, and which scripted buttons act.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "content/buttons.h"
#include "content/level_file.h"
#include "content/level_template.h"
#include "content/main_scene.h"
#include "content/detail/placeholder_screen.h"
#include "game/flow/level.h"
#include "game/flow/scene_controller.h"
#include "game/pickups/loot.h"
#include "game/player/armor.h"
#include "game/player/body.h"
#include "game/player/controller.h"
#include "game/ui/ui_manager.h"
#include "host/core/scene.h"
#include "host/ui/text.h"
#include "host/platform/preferences.h"
#include "update_system/update_system.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class MainSceneTest : public testing::Test {
 protected:
  void SetUp() override {
    host::Preferences::UseMemory();
    levels_ = content::ReadLevelDir(ORBIT_LEVELS_SOURCE_DIR);
    ASSERT_TRUE(levels_.ok());
  }

  content::LevelSet levels_;
  host::Scene scene_;
};

TEST_F(MainSceneTest, BuildsOneHiddenScreenPerKindAndTheLevelTemplates) {
  content::MainScene main = content::MainScene::Build(scene_, levels_.levels);
  UIManager* ui = main.ui();
  ASSERT_NE(ui, nullptr);
  for (EUIType type : {EUIType::MainMenuScreen, EUIType::WinScreen, EUIType::InGameScreen, EUIType::LoseScreen}) {
    UIScreen* screen = ui->screen(type);
    ASSERT_NE(screen, nullptr) << EnumName(type);
    EXPECT_EQ(screen->ScreenType(), type);
    EXPECT_NE(dynamic_cast<content::PlaceholderScreen*>(screen), nullptr);
    EXPECT_EQ(screen->gameObject().name(), EnumName(type));
    EXPECT_EQ(screen->node().parent()->gameObject().name(), "Screens");
    EXPECT_FALSE(screen->gameObject().activeSelf()) << "no screen shows before the level announces itself";
  }

  SceneController* controller = main.sceneController();
  ASSERT_NE(controller, nullptr);
  ASSERT_EQ(controller->levelTemplates().size(), levels_.levels.size());
  for (std::size_t i = 0; i < levels_.levels.size(); ++i)
    EXPECT_EQ(controller->levelTemplates()[i]->name(), levels_.levels[i].name);

  // The first level is in the scene at once, carrying its file's values.
  const content::LevelData& first = levels_.levels[0];
  Level* level = controller->currentLevel();
  ASSERT_NE(level, nullptr);
  EXPECT_FALSE(level->gameObject().isTemplate());
  EXPECT_EQ(level->gameObject().name(), first.name);
  EXPECT_EQ(level->timeBeforeWinScreen, first.timeBeforeWinScreen);
  EXPECT_EQ(level->moneyForLevel, first.moneyForLevel);
  EXPECT_EQ(level->_lootLimit, first.lootLimit);
  EXPECT_EQ(level->distanceFromCenter, first.distanceFromCenter);
  EXPECT_EQ(level->rotationLimit, first.rotationLimit);
  EXPECT_EQ(level->heightLimit, first.heightLimit);
  EXPECT_EQ(level->enemyCount, first.enemyCount);
  EXPECT_EQ(Level::EnemyCount(), first.enemyCount);
  // The centre Ref follows the copy: it names the instance's own child, not the template's.
  ASSERT_NE(level->levelCenter.Get(), nullptr);
  EXPECT_EQ(level->levelCenter->parent(), &level->node());
  EXPECT_EQ(level->levelCenter->gameObject().name(), content::kLevelCenterName);
  EXPECT_EQ(level->levelCenter->position(), first.center);
}

struct Probe : host::Component, UpdateSys::IUpdatable {
  HOST_COMPONENT(Probe)
  int calls = 0;
  void OnSystemUpdate(float) override { ++calls; }
};

TEST_F(MainSceneTest, StartupEntriesRunOnceWhenTheSceneIsBuilt) {
  content::MainScene main = content::MainScene::Build(scene_, levels_.levels);
  Probe& probe = scene_.CreateObject("Probe").AddComponent<Probe>();
  UpdateSys::UpdateSystem::StartUpdate(&probe);
  EXPECT_EQ(probe.calls, 0) << "registration only fills a buffer";

  scene_.Step(kFrame);
  EXPECT_TRUE(main.ui()->shownScreen() && main.ui()->shownScreen()->ScreenType() == EUIType::MainMenuScreen);
  EXPECT_EQ(probe.calls, 1) << "the dispatch runs from the first frame";
  scene_.Step(kFrame);
  scene_.Step(kFrame);
  EXPECT_EQ(probe.calls, 3) << "one dispatch pass per frame: the entries ran once";
}

TEST_F(MainSceneTest, AButtonActsOnlyWhileItsScreenIsShown) {
  content::MainScene main = content::MainScene::Build(scene_, levels_.levels);
  const content::Button* start = content::FindButton("StartButton");
  const content::Button* next = content::FindButton("NextButton");
  ASSERT_TRUE(start && next);
  EXPECT_EQ(content::FindButton("FireButton"), nullptr);

  EXPECT_EQ(main.Press(*start), content::MainScene::PressResult::ScreenNotShown);  // nothing shown yet
  scene_.Step(kFrame);
  EXPECT_EQ(main.Press(*next), content::MainScene::PressResult::ScreenNotShown);  // the menu is up
  EXPECT_EQ(main.Press(*start), content::MainScene::PressResult::Pressed);
  EXPECT_EQ(main.ui()->shownScreen()->ScreenType(), EUIType::InGameScreen);
  EXPECT_EQ(main.Press(*start), content::MainScene::PressResult::ScreenNotShown);
}

TEST_F(MainSceneTest, SettingsButtonsStoreTheirMarksAndShowTheirState) {
  content::MainScene main = content::MainScene::Build(scene_, levels_.levels);
  scene_.Step(kFrame);
  scene_.Step(kFrame);
  // The labels of the shown screen's texts, in tree order.
  auto labels = [&] {
    std::vector<host::Text*> texts;
    main.ui()->shownScreen()->gameObject().GetComponentsInChildren<host::Text>(texts);
    std::vector<std::string> out;
    for (const host::Text* t : texts) out.push_back(t->text);
    return out;
  };
  auto has = [](const std::vector<std::string>& list, const char* s) {
    return std::find(list.begin(), list.end(), s) != list.end();
  };
  EXPECT_TRUE(has(labels(), "SOUND ON") && has(labels(), "VIBRATION ON"));
  ASSERT_EQ(main.Press(*content::FindButton("VibroButton")), content::MainScene::PressResult::Pressed);
  ASSERT_EQ(main.Press(*content::FindButton("SoundButton")), content::MainScene::PressResult::Pressed);
  EXPECT_FALSE(UIManager::vibroEnabled);
  EXPECT_FALSE(UIManager::soundEnabled);
  EXPECT_EQ(host::Preferences::GetInt(UIManager::kVibroKey), 1);
  EXPECT_EQ(host::Preferences::GetInt(UIManager::kSoundKey), 1);
  scene_.Step(kFrame);
  EXPECT_TRUE(has(labels(), "SOUND OFF") && has(labels(), "VIBRATION OFF"));
}

TEST_F(MainSceneTest, ThePlayerRigIsWiredAndStandsOnTheFirstLevelsOrbit) {
  content::MainScene main = content::MainScene::Build(scene_, levels_.levels);
  const content::PlayerRig& player = main.player();
  Controller* controller = player.controller.Get();
  Body* body = player.body.Get();
  Armor* armor = player.armor.Get();
  ASSERT_TRUE(controller && body && armor && player.joystick && player.camera && player.rig);

  EXPECT_EQ(controller->playerBody.Get(), body);
  EXPECT_EQ(controller->joystick.Get(), player.joystick.Get());
  EXPECT_EQ(body->joystick.Get(), player.joystick.Get());
  EXPECT_EQ(controller->centerOfPlayerMovement.Get(), player.rig.Get());
  EXPECT_EQ(controller->camera.Get(), &player.camera->node());
  ASSERT_TRUE(controller->aim && controller->target);
  EXPECT_TRUE(controller->target->IsChildOf(*controller->aim)) << "the aim marker turns with the aim";
  EXPECT_TRUE(body->node().IsChildOf(*player.rig)) << "the character rides the orbit";
  EXPECT_EQ(player.joystick->node().parent()->gameObject().name(), "UI");
  ASSERT_TRUE(body->playerRigidbody && body->_target && body->deathExplosion);
  EXPECT_TRUE(body->playerRigidbody->isKinematic());
  EXPECT_FALSE(body->playerRigidbody->useGravity());
  EXPECT_EQ(armor->playerBody.Get(), body);
  ASSERT_TRUE(armor->baseArmor);

  // Parts of every kind, a second block of one kind, and a block without a spring bone.
  int perKind[4] = {};
  bool withoutSpringBone = false;
  for (const ArmorBlock& block : armor->_armorBlocks) {
    ++perKind[static_cast<int>(block.UpgradeType)];
    withoutSpringBone |= !block.springBone;
    ASSERT_FALSE(block.armorParts.empty());
    EXPECT_TRUE(block.armorEnableVFX);
    for (const auto& part : block.armorParts) EXPECT_FALSE(part->enabled()) << "hidden until gained";
  }
  for (int kind = 0; kind < 4; ++kind) EXPECT_GE(perKind[kind], 1) << EnumName(static_cast<UpgradeType>(kind));
  EXPECT_GE(*std::max_element(std::begin(perKind), std::end(perKind)), 2);
  EXPECT_TRUE(withoutSpringBone);
  ASSERT_FALSE(armor->armorToDrop.empty());
  for (const auto& piece : armor->armorToDrop) {
    ASSERT_NE(piece->node().parent(), nullptr);
    EXPECT_TRUE(piece->useGravity());
    EXPECT_FALSE(piece->gameObject().activeSelf());
  }

  // Announced at the end of the first frame: the rig is on the first level's orbit.
  scene_.Step(kFrame);
  const Level* level = main.sceneController()->currentLevel();
  ASSERT_TRUE(level && level->levelCenter);
  EXPECT_NEAR(glm::distance(player.rig->position(), level->levelCenter->position()), level->distanceFromCenter, 1e-4f);
  EXPECT_EQ(body->levelCenter(), level->levelCenter.Get());
  // Facing the centre from its orbit, the character stands upright while the menu shows.
  EXPECT_GT((body->node().rotation() * host::Vec3(0, 1, 0)).y, 0.99f);
  EXPECT_GT(glm::dot(body->node().forward(), glm::normalize(level->levelCenter->position() - body->node().position())), 0.99f);

  // Every part can be gained, one loot each.
  for (const ArmorBlock& block : armor->_armorBlocks) Loot::addArmorPart.Publish(block.UpgradeType);
  EXPECT_EQ(armor->enabledPartsCount(), static_cast<int>(armor->_armorBlocks.size()));
}

}  // namespace
