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
#include "game/flow/level.h"
#include "game/flow/scene_controller.h"
#include "game/pickups/loot.h"
#include "game/player/armor.h"
#include "game/player/body.h"
#include "game/player/controller.h"
#include "game/ui/in_game_screen.h"
#include "game/ui/lose_screen.h"
#include "game/ui/main_menu_screen.h"
#include "game/ui/ui_manager.h"
#include "game/ui/win_screen.h"
#include "host/core/scene.h"
#include "host/ui/text.h"
#include "host/platform/preferences.h"
#include "update_system/update_system.h"

namespace {

// Builds the complete main scene from the level files and drives it with fixed steps of a sixtieth
// of a second and with button presses. Build already puts the first level in the scene, but the
// menu appears and the player rig reaches its orbit only during the first Step, so checks before
// and after that call see different states. Presses take effect at once, without a step between.
// Settings live in static flags and in the preferences store, which the menu and the in-game
// screen both reflect.
constexpr float kFrame = 1.0f / 60.0f;

// Holds the level data and the scene as members, so both outlive the MainScene that each test
// builds as a local from them.
class MainSceneTest : public testing::Test {
 protected:
  void SetUp() override {
    host::Preferences::UseMemory();
    levels_ = content::ReadLevelDir(ORBIT_LEVELS_SOURCE_DIR);
    // The tests index levels_.levels directly, so a failed read has to stop here; gtest skips the
    // test body after a fatal failure in SetUp.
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
    // ScreenType is only what the object says of itself, so the cast checks the actual class too.
    // The last arm stands for LoseScreen, so a further kind added to the loop needs an arm of its
    // own.
    const bool ownClass = type == EUIType::MainMenuScreen ? dynamic_cast<MainMenuScreen*>(screen) != nullptr
                          : type == EUIType::WinScreen    ? dynamic_cast<WinScreen*>(screen) != nullptr
                          : type == EUIType::InGameScreen ? dynamic_cast<InGameScreen*>(screen) != nullptr
                                                          : dynamic_cast<LoseScreen*>(screen) != nullptr;
    EXPECT_TRUE(ownClass) << EnumName(type);
    EXPECT_EQ(screen->gameObject().name(), EnumName(type));
    EXPECT_EQ(screen->node().parent()->gameObject().name(), "Screens");
    EXPECT_FALSE(screen->gameObject().activeSelf()) << "no screen shows before the level announces itself";
  }

  SceneController* controller = main.sceneController();
  ASSERT_NE(controller, nullptr);
  // Fatal, because the loop below uses one index for both lists: template i must carry the name of
  // level i.
  ASSERT_EQ(controller->levelTemplates().size(), levels_.levels.size());
  for (std::size_t i = 0; i < levels_.levels.size(); ++i)
    EXPECT_EQ(controller->levelTemplates()[i]->name(), levels_.levels[i].name);

  // The first level is in the scene at once, carrying its file's values.
  const content::LevelData& first = levels_.levels[0];
  Level* level = controller->currentLevel();
  ASSERT_NE(level, nullptr);
  // The current level must be a live copy, since the templates are kept apart for later
  // instantiation.
  EXPECT_FALSE(level->gameObject().isTemplate());
  EXPECT_EQ(level->gameObject().name(), first.name);
  EXPECT_EQ(level->timeBeforeWinScreen, first.timeBeforeWinScreen);
  EXPECT_EQ(level->moneyForLevel, first.moneyForLevel);
  EXPECT_EQ(level->_lootLimit, first.lootLimit);
  EXPECT_EQ(level->distanceFromCenter, first.distanceFromCenter);
  EXPECT_EQ(level->rotationLimit, first.rotationLimit);
  EXPECT_EQ(level->heightLimit, first.heightLimit);
  EXPECT_EQ(level->enemyCount, first.enemyCount);
  // The static count must already match the file before any frame has run.
  EXPECT_EQ(Level::EnemyCount(), first.enemyCount);
  // The centre Ref follows the copy: it names the instance's own child, not the template's.
  ASSERT_NE(level->levelCenter.Get(), nullptr);
  // A copied reference that still pointed into the template would have the right name and
  // position, so comparing the parent is what tells the two apart.
  EXPECT_EQ(level->levelCenter->parent(), &level->node());
  EXPECT_EQ(level->levelCenter->gameObject().name(), content::kLevelCenterName);
  EXPECT_EQ(level->levelCenter->position(), first.center);
}

// Counts its calls and ignores the elapsed time, so the number is that of dispatch passes and not
// of seconds.
struct Probe : host::Component, UpdateSys::IUpdatable {
  HOST_COMPONENT(Probe)
  int calls = 0;
  void OnSystemUpdate(float) override { ++calls; }
};

TEST_F(MainSceneTest, StartupEntriesRunOnceWhenTheSceneIsBuilt) {
  content::MainScene main = content::MainScene::Build(scene_, levels_.levels);
  Probe& probe = scene_.CreateObject("Probe").AddComponent<Probe>();
  // Registered after Build but before the first Step, so the count covers every frame from the
  // first one on.
  UpdateSys::UpdateSystem::StartUpdate(&probe);
  EXPECT_EQ(probe.calls, 0) << "registration only fills a buffer";

  scene_.Step(kFrame);
  // The shown screen is tested for null first, so a missing menu fails the check instead of
  // crashing it.
  EXPECT_TRUE(main.ui()->shownScreen() && main.ui()->shownScreen()->ScreenType() == EUIType::MainMenuScreen);
  EXPECT_EQ(probe.calls, 1) << "the dispatch runs from the first frame";
  scene_.Step(kFrame);
  scene_.Step(kFrame);
  // Three steps must give exactly three calls. Had the start-up entries hooked up the dispatch
  // twice, each frame would add more than one.
  EXPECT_EQ(probe.calls, 3) << "one dispatch pass per frame: the entries ran once";
}

TEST_F(MainSceneTest, AButtonActsOnlyWhileItsScreenIsShown) {
  content::MainScene main = content::MainScene::Build(scene_, levels_.levels);
  const content::Button* start = content::FindButton("StartButton");
  const content::Button* next = content::FindButton("NextButton");
  ASSERT_TRUE(start && next);
  // A name with no scripted button gives null, so callers must check before pressing.
  EXPECT_EQ(content::FindButton("FireButton"), nullptr);

  EXPECT_EQ(main.Press(*start), content::MainScene::PressResult::ScreenNotShown);  // nothing shown yet
  scene_.Step(kFrame);
  EXPECT_EQ(main.Press(*next), content::MainScene::PressResult::ScreenNotShown);  // the menu is up
  EXPECT_EQ(main.Press(*start), content::MainScene::PressResult::Pressed);
  // No Step lies between the press and this check: the screen changes within Press itself.
  EXPECT_EQ(main.ui()->shownScreen()->ScreenType(), EUIType::InGameScreen);
  // The same button that worked a moment ago is refused, because its menu is no longer the shown
  // screen.
  EXPECT_EQ(main.Press(*start), content::MainScene::PressResult::ScreenNotShown);
}

TEST_F(MainSceneTest, SettingsButtonsActInTheirOpenTabStoreTheirMarksAndFlipTheirIcons) {
  content::MainScene main = content::MainScene::Build(scene_, levels_.levels);
  scene_.Step(kFrame);
  // Dereferences the lookup result directly, so it may be given only names that FindButton knows.
  auto press = [&](const char* name) { return main.Press(*content::FindButton(name)); };
  // The cast is unchecked and relies on each screen kind being built with its own class, which the
  // first test in this fixture establishes.
  auto* menu = static_cast<MainMenuScreen*>(main.ui()->screen(EUIType::MainMenuScreen));
  // The menu itself is up by now, so a closed tab gives the same result as a screen that is not
  // shown.
  ASSERT_EQ(press("VibroButton"), content::MainScene::PressResult::ScreenNotShown) << "the tab starts closed";
  ASSERT_EQ(press("SettingsButton"), content::MainScene::PressResult::Pressed);
  ASSERT_TRUE(menu->settingsTab->activeSelf());
  // The two icons work in opposite senses: the sound image is active while sound is on, the
  // vibration cross while vibration is off.
  ASSERT_TRUE(menu->soundImage->activeSelf());
  ASSERT_FALSE(menu->vibroCross->activeSelf());
  ASSERT_EQ(press("VibroButton"), content::MainScene::PressResult::Pressed);
  ASSERT_EQ(press("SoundButton"), content::MainScene::PressResult::Pressed);
  EXPECT_FALSE(UIManager::vibroEnabled);
  EXPECT_FALSE(UIManager::soundEnabled);
  EXPECT_TRUE(menu->vibroCross->activeSelf());
  EXPECT_FALSE(menu->soundImage->activeSelf());
  // The stored mark is reversed against the flag: 1 means switched off and 0 switched on.
  EXPECT_EQ(host::Preferences::GetInt(UIManager::kVibroKey), 1);
  EXPECT_EQ(host::Preferences::GetInt(UIManager::kSoundKey), 1);

  // In play the HUD's tab starts closed and shows the same settings.
  ASSERT_EQ(press("StartButton"), content::MainScene::PressResult::Pressed);
  auto* hud = static_cast<InGameScreen*>(main.ui()->screen(EUIType::InGameScreen));
  // The menu's tab was left open, yet this one is closed: each screen has its own tab and only the
  // settings are shared.
  EXPECT_FALSE(hud->settingsTab->activeSelf());
  EXPECT_TRUE(hud->vibroCross->activeSelf());
  EXPECT_FALSE(hud->soundImage->activeSelf());
  ASSERT_EQ(press("GameSettingsButton"), content::MainScene::PressResult::Pressed);
  ASSERT_EQ(press("GameVibroButton"), content::MainScene::PressResult::Pressed);
  ASSERT_EQ(press("GameSoundButton"), content::MainScene::PressResult::Pressed);
  // The second press of each kind turns the setting on again, though it comes from another
  // screen's button. The flags are static, so ending with both on also leaves nothing switched off
  // in them.
  EXPECT_TRUE(UIManager::vibroEnabled);
  EXPECT_TRUE(UIManager::soundEnabled);
  EXPECT_FALSE(hud->vibroCross->activeSelf());
  EXPECT_TRUE(hud->soundImage->activeSelf());
  EXPECT_EQ(host::Preferences::GetInt(UIManager::kVibroKey), 0);
  EXPECT_EQ(host::Preferences::GetInt(UIManager::kSoundKey), 0);
}

TEST_F(MainSceneTest, ThePlayerRigIsWiredAndStandsOnTheFirstLevelsOrbit) {
  content::MainScene main = content::MainScene::Build(scene_, levels_.levels);
  const content::PlayerRig& player = main.player();
  Controller* controller = player.controller.Get();
  Body* body = player.body.Get();
  Armor* armor = player.armor.Get();
  ASSERT_TRUE(controller && body && armor && player.joystick && player.camera && player.rig);

  EXPECT_EQ(controller->playerBody.Get(), body);
  // Controller and body must share one joystick object; with two, the input of one would not reach
  // the other.
  EXPECT_EQ(controller->joystick.Get(), player.joystick.Get());
  EXPECT_EQ(body->joystick.Get(), player.joystick.Get());
  EXPECT_EQ(controller->centerOfPlayerMovement.Get(), player.rig.Get());
  EXPECT_EQ(controller->camera.Get(), &player.camera->node());
  ASSERT_TRUE(controller->aim && controller->target);
  EXPECT_TRUE(controller->target->IsChildOf(*controller->aim)) << "the aim marker turns with the aim";
  EXPECT_TRUE(body->node().IsChildOf(*player.rig)) << "the character rides the orbit";
  EXPECT_EQ(player.joystick->node().parent()->gameObject().name(), "UI");
  ASSERT_TRUE(body->playerRigidbody && body->_target && body->deathExplosion);
  // A kinematic body is placed by code and not pushed by forces, which suits a character carried
  // round by its rig.
  EXPECT_TRUE(body->playerRigidbody->isKinematic());
  EXPECT_FALSE(body->playerRigidbody->useGravity());
  EXPECT_EQ(armor->playerBody.Get(), body);
  ASSERT_TRUE(armor->baseArmor);

  // Parts of every kind, a second block of one kind, and a block without a spring bone.
  int perKind[4] = {};
  bool withoutSpringBone = false;
  for (const ArmorBlock& block : armor->_armorBlocks) {
    // The enum value is used as an index, so the four upgrade kinds must have the values 0 to 3 to
    // fit perKind.
    ++perKind[static_cast<int>(block.UpgradeType)];
    withoutSpringBone |= !block.springBone;
    ASSERT_FALSE(block.armorParts.empty());
    EXPECT_TRUE(block.armorEnableVFX);
    for (const auto& part : block.armorParts) EXPECT_FALSE(part->enabled()) << "hidden until gained";
  }
  for (int kind = 0; kind < 4; ++kind) EXPECT_GE(perKind[kind], 1) << EnumName(static_cast<UpgradeType>(kind));
  // Looks at the fullest slot, so any kind may be the one that has a second block.
  EXPECT_GE(*std::max_element(std::begin(perKind), std::end(perKind)), 2);
  EXPECT_TRUE(withoutSpringBone);
  ASSERT_FALSE(armor->armorToDrop.empty());
  for (const auto& piece : armor->armorToDrop) {
    // Pieces start attached and inactive, with gravity already on for when they are dropped.
    ASSERT_NE(piece->node().parent(), nullptr);
    EXPECT_TRUE(piece->useGravity());
    EXPECT_FALSE(piece->gameObject().activeSelf());
  }

  // Announced at the end of the first frame: the rig is on the first level's orbit.
  scene_.Step(kFrame);
  const Level* level = main.sceneController()->currentLevel();
  ASSERT_TRUE(level && level->levelCenter);
  // The rig may stand anywhere on the orbit, so its distance from the centre is compared and not
  // its position.
  EXPECT_NEAR(glm::distance(player.rig->position(), level->levelCenter->position()), level->distanceFromCenter, 1e-4f);
  EXPECT_EQ(body->levelCenter(), level->levelCenter.Get());
  // Facing the centre from its orbit, the character stands upright while the menu shows.
  EXPECT_GT((body->node().rotation() * host::Vec3(0, 1, 0)).y, 0.99f);
  // Both vectors have length one, so the dot product is the cosine of the angle between them;
  // above 0.99 means within about 8 degrees of facing the centre.
  EXPECT_GT(glm::dot(body->node().forward(), glm::normalize(level->levelCenter->position() - body->node().position())),
            0.99f);

  // Every part can be gained, one loot each.
  for (const ArmorBlock& block : armor->_armorBlocks) Loot::addArmorPart.Publish(block.UpgradeType);
  // One publication went out per block, so a kind with two blocks was published twice. The total
  // matches only if each publication enables exactly one block still hidden, and does so without a
  // frame in between.
  EXPECT_EQ(armor->enabledPartsCount(), static_cast<int>(armor->_armorBlocks.size()));
}

}  // namespace
