// UIManager: creating the screens at start-up, switching them on UIManager::enableScreen,
// missing screens, and the two settings with their stored encodings.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "game/enemies/enemy.h"
#include "game/flow/currency.h"
#include "game/flow/scene_controller.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_screen.h"
#include "host/core/log.h"
#include "host/platform/preferences.h"
#include "tests/support/headless_scene.h"
#include "tests/support/level_templates.h"

namespace {

using test_support::HeadlessScene;

// A screen that counts its enable and disable steps.
class CountingScreen : public UIScreen {
 public:
  HOST_COMPONENT(CountingScreen)
  explicit CountingScreen(EUIType type = EUIType::MainMenuScreen) : UIScreen(type) {}
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
  int enables = 0;
  int disables = 0;
};

// A headless scene with one canvas object, which serves as the manager's root. Templates are made
// outside the canvas, so its child count counts just the screens that a manager created.
class Screens {
 public:
  Screens() : canvas(world.Create("Canvas")) {}

  /// An active screen template of this kind.
  host::Ref<host::GameObject> Template(EUIType type) {
    host::GameObject& t = world.CreateTemplate(std::string(EnumName(type)) + "Template");
    // The kind goes to the CountingScreen constructor in place of its MainMenuScreen default, and
    // the start-up test checks that the created copy still reports it.
    t.AddComponent<CountingScreen>(type);
    return &t;
  }
  UISettings AllFour() {
    UISettings settings;
    // The order matters: LoseScreen comes last, and the start-up test expects the manager to hold
    // that one as its current screen.
    for (EUIType type : {EUIType::MainMenuScreen, EUIType::WinScreen, EUIType::InGameScreen, EUIType::LoseScreen})
      settings.screenTemplates.push_back({type, Template(type)});
    return settings;
  }
  // Start-up has already run when this returns, so tests read the created screens straight away
  // without a Step. The settings are taken by value and moved on, so a test that keeps its own
  // named copy must move it in or accept a copy.
  UIManager& Manager(UISettings settings) {
    return world.Make<UIManager>("UIManager", host::Ref<host::Node>(&canvas.node()), std::move(settings));
  }
  // The cast is unchecked and holds because the screens in these tests come from Template(), which
  // adds a CountingScreen. A kind without a screen gives null, so test the pointer before using it
  // where a screen may be missing.
  static CountingScreen* Counting(UIManager& ui, EUIType type) { return static_cast<CountingScreen*>(ui.screen(type)); }
  // A kind without a screen counts as not shown, so this can be asked for missing kinds too.
  static bool Shown(UIManager& ui, EUIType type) {
    UIScreen* screen = ui.screen(type);
    return screen && screen->gameObject().activeSelf();
  }
  // Counts on the canvas and not through the manager, so a screen left active by mistake is found
  // even when the manager no longer holds it as the current one.
  int ActiveScreens() const {
    int n = 0;
    for (host::Node* child : canvas.node().children()) n += child->gameObject().activeSelf() ? 1 : 0;
    return n;
  }

  // The world must stay declared before the canvas: members are initialised in declaration order,
  // and the canvas reference is bound to an object that the world creates.
  HeadlessScene world;
  host::GameObject& canvas;
};

TEST(UIManager, StartUpCreatesEveryListedScreenOnceUnderRootAndHidesIt) {
  Screens s;
  UIManager& ui = s.Manager(s.AllFour());
  ASSERT_EQ(s.canvas.node().childCount(), 4);
  for (EUIType type : {EUIType::MainMenuScreen, EUIType::WinScreen, EUIType::InGameScreen, EUIType::LoseScreen}) {
    CountingScreen* screen = Screens::Counting(ui, type);
    ASSERT_NE(screen, nullptr) << EnumName(type);
    EXPECT_EQ(screen->ScreenType(), type);
    EXPECT_EQ(screen->node().parent(), &s.canvas.node());
    EXPECT_FALSE(screen->gameObject().activeSelf()) << EnumName(type);
    // Templates are stored active: each ran its enable step at creation, then was hidden.
    EXPECT_EQ(screen->enables, 1) << EnumName(type);
    EXPECT_EQ(screen->disables, 1) << EnumName(type);
  }
  // The current screen is not the same as a visible one: after start-up the manager still holds
  // the last created screen although it is hidden, which is why the next line finds no active
  // screens.
  EXPECT_EQ(ui.shownScreen(), ui.screen(EUIType::LoseScreen)) << "the last one created";
  EXPECT_EQ(s.ActiveScreens(), 0);
}

TEST(UIManager, EnableScreenShowsOnlyTheRequestedScreen) {
  Screens s;
  UIManager& ui = s.Manager(s.AllFour());
  // The event is static and its handler runs inside Publish, so the result can be checked on the
  // next line with no frame in between.
  UIManager::enableScreen.Publish(EUIType::MainMenuScreen);
  EXPECT_TRUE(Screens::Shown(ui, EUIType::MainMenuScreen));
  EXPECT_EQ(s.ActiveScreens(), 1);

  UIManager::enableScreen.Publish(EUIType::InGameScreen);
  EXPECT_TRUE(Screens::Shown(ui, EUIType::InGameScreen));
  EXPECT_EQ(s.ActiveScreens(), 1);
  // The menu was disabled once when start-up hid it and a second time when the in-game screen
  // replaced it.
  EXPECT_EQ(Screens::Counting(ui, EUIType::MainMenuScreen)->disables, 2);
  EXPECT_EQ(s.canvas.node().childCount(), 4) << "screens are reused, not made again";
}

TEST(UIManager, RequestingTheShownScreenAgainRunsItsDisableAndEnableSteps) {
  Screens s;
  UIManager& ui = s.Manager(s.AllFour());
  UIManager::enableScreen.Publish(EUIType::WinScreen);
  CountingScreen& win = *Screens::Counting(ui, EUIType::WinScreen);
  // One enable step came from creation and one from the request above, while the single disable
  // step is the hiding at start-up.
  ASSERT_EQ(win.enables, 2);
  ASSERT_EQ(win.disables, 1);

  UIManager::enableScreen.Publish(EUIType::WinScreen);
  // A repeated request is not skipped: the screen is hidden and then shown again, so disables go
  // from 2 to 3 minus one, that is from 1 to 2, and enables from 2 to 3.
  EXPECT_EQ(win.disables, 2);
  EXPECT_EQ(win.enables, 3);
  EXPECT_TRUE(win.gameObject().activeSelf());
}

TEST(UIManager, EmptyListCreatesNothingAndEveryRequestShowsNothing) {
  Screens s;
  UIManager& ui = s.Manager(UISettings{});
  UIManager::enableScreen.Publish(EUIType::MainMenuScreen);
  UIManager::enableScreen.Publish(EUIType::LoseScreen);
  EXPECT_EQ(s.canvas.node().childCount(), 0);
  EXPECT_EQ(ui.shownScreen(), nullptr);
}

TEST(UIManager, KindWithoutAScreenHidesTheCurrentOneNowAndLater) {
  Screens s;
  UISettings settings;
  settings.screenTemplates.push_back({EUIType::MainMenuScreen, s.Template(EUIType::MainMenuScreen)});
  settings.screenTemplates.push_back({EUIType::WinScreen, nullptr});  // listed, but no template
  UIManager& ui = s.Manager(std::move(settings));
  // Two entries give one child, because the entry with a null template creates nothing.
  ASSERT_EQ(s.canvas.node().childCount(), 1);

  for (EUIType missing : {EUIType::WinScreen, EUIType::LoseScreen}) {  // no template; not listed
    // Each missing kind is requested twice, so that a repeated request is checked as well as the
    // first one.
    for (int request = 0; request < 2; ++request) {
      // The menu has to be visible before each missing request, otherwise the count of zero below
      // would hold without anything being hidden.
      UIManager::enableScreen.Publish(EUIType::MainMenuScreen);
      ASSERT_TRUE(Screens::Shown(ui, EUIType::MainMenuScreen));
      UIManager::enableScreen.Publish(missing);
      EXPECT_EQ(s.ActiveScreens(), 0) << EnumName(missing) << " request " << request;
      EXPECT_EQ(ui.screen(missing), nullptr);
    }
  }
  EXPECT_EQ(s.canvas.node().childCount(), 1);
}

TEST(UIManager, KindListedTwiceIsCreatedOnce) {
  Screens s;
  host::Ref<host::GameObject> menu = s.Template(EUIType::MainMenuScreen);
  UISettings settings;
  settings.screenTemplates.push_back({EUIType::MainMenuScreen, menu});
  // The second entry has a template of its own, so the single child below shows that the kind
  // decides whether a screen is made, not the template object.
  settings.screenTemplates.push_back({EUIType::MainMenuScreen, s.Template(EUIType::MainMenuScreen)});
  UIManager& ui = s.Manager(std::move(settings));

  ASSERT_EQ(s.canvas.node().childCount(), 1);
  CountingScreen& screen = *Screens::Counting(ui, EUIType::MainMenuScreen);
  EXPECT_EQ(screen.enables, 2) << "the second start-up request shows it";
  EXPECT_EQ(screen.disables, 2) << "and hides it again";
  EXPECT_FALSE(screen.gameObject().activeSelf());
}

TEST(UIManager, ScreenKeepsItsLocalPlacementUnderRoot) {
  Screens s;
  // The root is moved so that local and world placement differ. The screen keeps its local x of 1
  // and ends up at world x 10 + 1 = 11; had it kept its world position instead, its local x would
  // be -9.
  s.canvas.node().SetLocalPosition({10.0f, 0.0f, 0.0f});
  host::Ref<host::GameObject> menu = s.Template(EUIType::MainMenuScreen);
  menu->node().SetLocalPosition({1.0f, 2.0f, 0.0f});
  // The nested braces are, from the outside in, the settings, the list of templates and one entry
  // of kind and template.
  UIManager& ui = s.Manager(UISettings{{{EUIType::MainMenuScreen, menu}}});
  const host::Node& placed = ui.screen(EUIType::MainMenuScreen)->node();
  EXPECT_EQ(placed.localPosition(), host::Vec3(1.0f, 2.0f, 0.0f));
  EXPECT_EQ(placed.position(), host::Vec3(11.0f, 2.0f, 0.0f));
}

TEST(UIManager, TemplateWithoutAScreenComponentIsReportedAndLeavesNothing) {
  Screens s;
  std::vector<std::string> errors;
  host::Log::SetSink([&](host::LogLevel level, std::string_view line) {
    if (level == host::LogLevel::Error) errors.emplace_back(line);
  });
  host::GameObject& bare = s.world.CreateTemplate("BarePanel");
  UIManager& ui = s.Manager(UISettings{{{EUIType::LoseScreen, &bare}}});
  s.world.Step();
  // The sink holds a reference to the local errors list, so it must be removed before that list
  // goes away. It is done ahead of the assertions because a failing ASSERT returns from the test
  // at once.
  host::Log::SetSink({});

  EXPECT_EQ(ui.screen(EUIType::LoseScreen), nullptr);
  EXPECT_EQ(s.canvas.node().childCount(), 0);
  // One report in total, although a whole frame has also run since start-up.
  ASSERT_EQ(errors.size(), 1u);
  // The report has to name both the template and the kind, so that the faulty entry can be found
  // in the settings.
  EXPECT_NE(errors[0].find("BarePanel"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("LoseScreen"), std::string::npos) << errors[0];
}

TEST(UIManager, ManagerOnATemplateGetsItsRootAndScreensFromTheSetters) {
  Screens s;
  host::GameObject& main = s.world.CreateTemplate("Main");
  UIManager& onTemplate = main.AddComponent<UIManager>();
  // Root and settings must be set before Instantiate, because the copy runs its start-up inside
  // that call and reads them there.
  onTemplate.SetRoot(&s.canvas.node());
  onTemplate.SetSettings(s.AllFour());
  UIManager& ui = *host::Instantiate(main).GetComponent<UIManager>();
  // Four children and not eight: the manager on the template creates no screens itself, just the
  // instantiated copy does.
  EXPECT_EQ(s.canvas.node().childCount(), 4);
  UIManager::enableScreen.Publish(EUIType::LoseScreen);
  EXPECT_TRUE(Screens::Shown(ui, EUIType::LoseScreen));
}

// One row: the number stored under the key before start-up, with nullopt for a key that is not
// written, and whether the setting should then read as on.
struct SettingCase {
  const char* key;
  std::optional<int> stored;
  bool on;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe a row, for example
// "vibroEnabled absent -> on".
void PrintTo(const SettingCase& c, std::ostream* os) {
  *os << c.key << ' ' << (c.stored ? std::to_string(*c.stored) : "absent") << " -> " << (c.on ? "on" : "off");
}

class UISettingsRead : public ::testing::TestWithParam<SettingCase> {};

TEST_P(UISettingsRead, StoredMarkReadsAsTheSetting) {
  Screens s;
  if (GetParam().stored) host::Preferences::SetInt(GetParam().key, *GetParam().stored);
  // Both flags are static and outlive a manager, so they start at the opposite of the expected
  // value. The check then passes just when start-up has really written the flag.
  UIManager::vibroEnabled = !GetParam().on;
  UIManager::soundEnabled = !GetParam().on;
  s.Manager(UISettings{});
  // The key picks the flag to compare, and a key other than "vibroEnabled" is taken to mean sound.
  const bool read = std::string(GetParam().key) == "vibroEnabled" ? UIManager::vibroEnabled : UIManager::soundEnabled;
  EXPECT_EQ(read, GetParam().on);
}

// The two settings differ in how they read larger numbers: a stored 2 leaves vibration on but
// turns sound off. Those two rows keep the checks from being merged into one rule.
INSTANTIATE_TEST_SUITE_P(Encodings, UISettingsRead,
                         ::testing::Values(SettingCase{"vibroEnabled", std::nullopt, true},
                                           SettingCase{"vibroEnabled", 0, true}, SettingCase{"vibroEnabled", 1, false},
                                           SettingCase{"vibroEnabled", 2, true},  // off only for exactly 1
                                           SettingCase{"vibroEnabled", -1, true},
                                           SettingCase{"soundEnabled", std::nullopt, true},
                                           SettingCase{"soundEnabled", 0, true}, SettingCase{"soundEnabled", 1, false},
                                           SettingCase{"soundEnabled", 2, false},  // off for 1 and more
                                           SettingCase{"soundEnabled", -1, true}));

TEST(UIManager, TogglingTwiceStoresOffThenOnAndTheNextStartReadsOn) {
  for (const char* key : {"vibroEnabled", "soundEnabled"}) {
    Screens s;
    UIManager& ui = s.Manager(UISettings{});
    const bool vibro = std::string(key) == "vibroEnabled";
    auto toggle = [&] { vibro ? ui.EnableVibro() : ui.EnableSound(); };
    auto flag = [&] { return vibro ? UIManager::vibroEnabled : UIManager::soundEnabled; };
    ASSERT_TRUE(flag()) << key;

    toggle();
    EXPECT_FALSE(flag()) << key;
    // The store holds the inverse of the flag: 1 stands for off and 0 for on.
    EXPECT_EQ(host::Preferences::GetInt(key), 1) << key;
    toggle();
    EXPECT_TRUE(flag()) << key;
    EXPECT_EQ(host::Preferences::GetInt(key), 0) << key;

    toggle();  // off again, then a new start-up reads the store
    s.Manager(UISettings{});
    EXPECT_FALSE(flag()) << key;
  }
}

TEST(UIManager, LevelLoadShowsTheMenuAndAWinShowsTheWinScreenAfterTheDelay) {
  Screens s;
  UIManager& ui = s.Manager(s.AllFour());
  s.world.Make<Currency>("Currency");
  s.world.Make<SceneController>("SceneController", test_support::MakeLevelTemplates(s.world, 3, 1));
  EXPECT_EQ(s.ActiveScreens(), 0) << "nothing shows before the level announces itself";
  // The level announces itself during this frame, and that brings up the menu without a request
  // from the test.
  s.world.Step();
  EXPECT_TRUE(Screens::Shown(ui, EUIType::MainMenuScreen));

  UIManager::enableScreen.Publish(EUIType::InGameScreen);  // the start button
  Level::startThisLevel.Publish();
  // One death is enough to win the level built here, and it must come after the level has been
  // started.
  Enemy::EnemyDeath.Publish();
  // The two runs bracket the delay: after 0.9 seconds the in-game screen is still up, and after
  // 0.9 + 0.2 = 1.1 seconds the win screen has replaced it.
  s.world.RunSeconds(0.9);
  EXPECT_TRUE(Screens::Shown(ui, EUIType::InGameScreen));
  s.world.RunSeconds(0.2);
  EXPECT_TRUE(Screens::Shown(ui, EUIType::WinScreen));
  EXPECT_EQ(s.ActiveScreens(), 1);
}

}  // namespace
