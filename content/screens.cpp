/*
 * Builds the game's interface in code: UiKit places the widgets, and the game's screen classes
 * receive pointers to those they change. Each of the four screen builders starts from ScreenRoot,
 * adds its game component, then fills the component's fields and binds clicks as it makes the
 * widgets. Creation order matters, because later siblings draw over earlier ones: shades and dims
 * come first in a screen, and the splash comes last of the overlays. BuildOverlays works on live
 * objects under the UI root instead of templates, and BuildConfetti hangs its particle systems
 * from the camera.
 */
#include "content/screens.h"

#include <array>
#include <cmath>
#include <string>

#include "content/detail/ui_kit.h"
#include "game/ui/fps.h"
#include "game/ui/in_game_screen.h"
#include "game/ui/lose_screen.h"
#include "game/ui/main_menu_screen.h"
#include "game/ui/pointer_movement.h"
#include "game/ui/hurt_vignette.h"
#include "game/ui/pause_menu.h"
#include "game/ui/praise_controller.h"
#include "game/ui/splash_screen_blocker.h"
#include "game/ui/win_screen.h"
#include "game/vfx/confetti.h"
#include "host/core/node.h"
#include "host/fx/particle_system.h"
#include "host/ui/button.h"
#include "host/ui/rect_node.h"

namespace content {
namespace {

using detail::UiKit;
using host::Color;
using host::GameObject;
using host::Vec2;
namespace c = detail::ui_colors;

// Anchors are fractions of the parent, x from left to right and y from bottom to top. Offsets from
// kTop are therefore negative to go down, and offsets from kBottom are positive to go up.
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kTop{0.5f, 1.0f};
constexpr Vec2 kBottom{0.5f, 0.0f};
constexpr Vec2 kTopLeft{0.0f, 1.0f};

// Adds a Button to the face on each call and binds the member function named in the template
// argument; T is deduced from the target. Call it once per face, after the target component
// exists.
template <auto Method, class T>
void Clickable(GameObject& face, T& target) {
  face.AddComponent<host::Button>().Bind<Method>(target);
}

// Stored inactive: a screen's enable step (the win and lose screens save progress) must not
// run while the manager creates it at start-up, before the progress has been loaded.
GameObject& ScreenRoot(host::Scene& scene, const char* name) {
  GameObject& root = scene.CreateTemplate(name);
  // Switched off before the caller adds its game component, so that component never finds itself
  // on an active object while the template is being built.
  root.SetActive(false);
  root.AddComponent<host::RectNode>().SetStretch();
  return root;
}

/// A shade that fades from the top or bottom edge over `height` in even steps, so the words over
/// it read on any level without a hard line across the view. Each step is its own band, as
/// dark as the steps from it to the edge would be stacked, so every pixel is blended once.
void Shade(UiKit& ui, GameObject& screen, bool top, float height, float alpha) {
  // With height 620 and alpha 0.55 each band is 38.75 units deep. Band 0 lies farthest in, centred
  // about 601 units from the edge, with a cover of 0.034; band 15 touches the edge with a cover of
  // about 0.43.
  constexpr int kBands = 16;
  const float step = height / kBands;
  for (int i = 0; i < kBands; ++i) {
    // Band i lies under i + 1 of the stacked steps, each alpha / kBands.
    const float cover = 1.0f - std::pow(1.0f - alpha / kBands, static_cast<float>(i + 1));
    // Counts inward from the edge: band 15 sits at half a step and band 0 at 15.5 steps, so the
    // bands meet without overlapping. The sign is applied below, down from the top or up from the
    // bottom.
    const float centre = step * (static_cast<float>(kBands - i) - 0.5f);
    host::Image& band = ui.Box(screen, top ? "TopShade" : "BottomShade", top ? kTop : kBottom,
                               Vec2(0.0f, top ? -centre : centre), Vec2(0.0f, step), Color(0.03f, 0.05f, 0.12f, cover));
    // Edge to edge at any width: a landscape screen is wider than the canvas's reference.
    host::RectNode* rect = band.gameObject().GetComponent<host::RectNode>();
    // The anchors now span the parent's width, so the size's x of 0 means no more and no less than
    // that width. Only x is changed; y keeps the band tied to its own edge.
    rect->anchorMin.x = 0.0f;
    rect->anchorMax.x = 1.0f;
  }
}

// y is the offset of the first word from the top edge, and the rest hangs from it: the second word
// 150 lower, the tag line and its bars 250 lower. The tag's box ends at 200 either side of the
// centre and each bar starts at 210 (290 - 160 / 2), so they stay clear of each other.
void Logo(UiKit& ui, GameObject& parent, float y) {
  ui.Label(parent, "LogoOrbit", kTop, Vec2(0.0f, y), Vec2(1000.0f, 190.0f), "ORBIT", 170.0f, c::kWhite);
  ui.Label(parent, "LogoStrike", kTop, Vec2(0.0f, y - 150.0f), Vec2(1000.0f, 190.0f), "STRIKE", 170.0f, c::kOrange);
  ui.Box(parent, "LogoBarLeft", kTop, Vec2(-290.0f, y - 250.0f), Vec2(160.0f, 10.0f), c::kWhite, 5.0f);
  ui.Box(parent, "LogoBarRight", kTop, Vec2(290.0f, y - 250.0f), Vec2(160.0f, 10.0f), c::kWhite, 5.0f);
  ui.Label(parent, "LogoTag", kTop, Vec2(0.0f, y - 250.0f), Vec2(400.0f, 60.0f), "TACTICAL SHOOTER", 34.0f, c::kWhite);
}

/// The round settings button and its tab below it, holding the sound and vibration toggles.
struct SettingsWidgets {
  // Plain pointers to objects the scene owns. They serve only to carry the widgets from Settings
  // to the screen builder, which copies them into its components.
  GameObject* button;
  GameObject* tab;
  GameObject* soundButton;
  GameObject* soundImage;
  GameObject* vibroButton;
  GameObject* vibroCross;
};

// Makes the widgets but binds no click, because the main menu and the in-game screen send them to
// different handlers. The prefix goes into the names of the round buttons: "" gives "SoundButton"
// and "Game" gives "GameSoundButton".
SettingsWidgets Settings(UiKit& ui, GameObject& screen, const char* prefix) {
  SettingsWidgets w{};
  const std::string p(prefix);
  // The lip is a dark disc of the same size, made first and 10 units lower, so it shows as a rim
  // under the button drawn over it.
  ui.Circle(screen, p + "SettingsButtonLip", kTopLeft, Vec2(100.0f, -110.0f), 124.0f, c::kInk);
  w.button =
      &ui.Circle(screen, p + "SettingsButton", kTopLeft, Vec2(100.0f, -100.0f), 124.0f, c::kPanelSolid).gameObject();
  ui.Gear(*w.button, kCentre, Vec2(0.0f), 78.0f);

  // Centred 345 below the top and 320 high, the tab runs from 185 to 505, just under the button's
  // lip, which ends at 172. The radius of 70 is half the width of 140, which rounds both ends
  // fully.
  w.tab = &ui.Box(screen, "SettingsTab", kTopLeft, Vec2(100.0f, -345.0f), Vec2(140.0f, 320.0f), c::kPanel, 70.0f)
               .gameObject();
  // Both toggles are children of the tab, so hiding the tab hides them as well. Their offsets
  // count from its top: the discs of 112 cover 24 to 136 and 174 to 286.
  w.soundButton = &ui.Circle(*w.tab, p + "SoundButton", kTop, Vec2(0.0f, -80.0f), 112.0f, c::kOrange).gameObject();
  w.soundImage = &ui.Speaker(*w.soundButton, kCentre, Vec2(0.0f), 80.0f);
  w.vibroButton = &ui.Circle(*w.tab, p + "VibroButton", kTop, Vec2(0.0f, -230.0f), 112.0f, c::kOrange).gameObject();
  w.vibroCross = &ui.Phone(*w.vibroButton, kCentre, Vec2(0.0f), 84.0f);
  return w;
}

// The menu component goes on first, since the pointers and click bindings below need it. Clicks
// are split between two components here: MainMenuScreen takes the settings, vibration and start
// buttons, SettingsPanel the sound button.
GameObject& MainMenu(host::Scene& scene) {
  UiKit ui(scene);
  GameObject& root = ScreenRoot(scene, "MainMenuScreen");
  MainMenuScreen& menu = root.AddComponent<MainMenuScreen>();
  // A soft shade at the bottom keeps the hint readable over any ground.
  Shade(ui, root, false, 620.0f, 0.55f);

  menu.moneyText = &ui.CoinPill(root);
  SettingsWidgets settings = Settings(ui, root, "");
  menu.settingsTab = settings.tab;
  menu.soundImage = settings.soundImage;
  menu.vibroCross = settings.vibroCross;
  // The tab starts closed; the settings button is bound to the menu, which holds the pointer to
  // it.
  settings.tab->SetActive(false);
  Clickable<&MainMenuScreen::OnSettingsClick>(*settings.button, menu);
  Clickable<&MainMenuScreen::OnVibroClick>(*settings.vibroButton, menu);
  // On this screen the panel gets only the speaker image, because only the sound click is bound to
  // it. The in-game screen gives its panel the tab and the vibration cross too.
  detail::SettingsPanel& panel = root.AddComponent<detail::SettingsPanel>();
  panel.soundImage = settings.soundImage;
  Clickable<&detail::SettingsPanel::OnSoundClick>(*settings.soundButton, panel);

  Logo(ui, root, -330.0f);

  // The ribbon is the parent of the level name, so the two move together. Its radius of 68 is half
  // its height, which makes the ends round.
  GameObject& sector =
      ui.Box(root, "SectorRibbon", kCentre, Vec2(0.0f, 250.0f), Vec2(600.0f, 136.0f), c::kPanelSolid, 68.0f)
          .gameObject();
  menu.levelName =
      &ui.Label(sector, "LevelName", kCentre, Vec2(0.0f), Vec2(580.0f, 120.0f), "SECTOR 1", 80.0f, c::kWhite);

  GameObject& enemies =
      ui.Box(root, "EnemyInfo", kCentre, Vec2(0.0f, 95.0f), Vec2(460.0f, 100.0f), c::kPanel, 50.0f).gameObject();
  ui.Person(enemies, "EnemyIcon", Vec2(0.0f, 0.5f), Vec2(62.0f, 0.0f), 70.0f, c::kRed);
  ui.Label(enemies, "EnemyLabel", kCentre, Vec2(-20.0f, 0.0f), Vec2(220.0f, 90.0f), "ENEMIES", 44.0f, c::kMuted);
  menu.enemyCount = &ui.Label(enemies, "EnemyCount", Vec2(1.0f, 0.5f), Vec2(-90.0f, 0.0f), Vec2(150.0f, 90.0f), "0/0",
                              56.0f, c::kWhite);

  // ButtonFace only draws the button, its lip and its words; it does nothing on a click until
  // Clickable adds the Button below.
  GameObject& start = ui.ButtonFace(root, "StartButton", kBottom, Vec2(0.0f, 360.0f), Vec2(640.0f, 200.0f), c::kOrange,
                                    c::kOrangeDeep, "PLAY", 104.0f);
  Clickable<&MainMenuScreen::OnStartClick>(start, menu);
  // The two escaped bytes are the UTF-8 form of the middle dot. The space after them matters: a
  // hex escape runs on through any hex digits that follow it, so a letter such as A or F there
  // would change the character.
  ui.Label(root, "Hint", kBottom, Vec2(0.0f, 170.0f), Vec2(1000.0f, 70.0f), "DRAG TO AIM  \xC2\xB7  HOLD TO FIRE",
           44.0f, c::kWhite);
  return root;
}

// WinScreen holds the balance, the reward, the level name and the hostage row; the headline and
// the other captions are fixed and no pointer to them is kept.
GameObject& Win(host::Scene& scene) {
  UiKit ui(scene);
  GameObject& root = ScreenRoot(scene, "WinScreen");
  WinScreen& win = root.AddComponent<WinScreen>();
  // Made before the rest of the screen so that it darkens only what lies behind the widgets.
  ui.Stretch(root, "Dim").AddComponent<host::Image>(Color(0.02f, 0.04f, 0.10f, 0.38f));
  win.moneyText = &ui.CoinPill(root);

  win.levelName =
      &ui.Label(root, "LevelName", kTop, Vec2(0.0f, -400.0f), Vec2(900.0f, 110.0f), "SECTOR 1", 84.0f, c::kMuted);
  ui.Label(root, "Headline", kTop, Vec2(0.0f, -540.0f), Vec2(1060.0f, 190.0f), "CLEARED!", 176.0f, c::kGold);

  GameObject& card =
      ui.Box(root, "RewardCard", kCentre, Vec2(0.0f, 60.0f), Vec2(800.0f, 520.0f), c::kPanelSolid, 56.0f).gameObject();
  ui.Label(card, "RewardLabel", kTop, Vec2(0.0f, -110.0f), Vec2(700.0f, 70.0f), "REWARD", 50.0f, c::kMuted);
  ui.Coin(card, kCentre, Vec2(-190.0f, 50.0f), 140.0f);
  win.newMoneyText =
      &ui.Label(card, "NewMoneyText", kCentre, Vec2(90.0f, 50.0f), Vec2(380.0f, 150.0f), "+0", 130.0f, c::kGold);
  host::Text& reward = *win.newMoneyText;
  // Aligned to the start so that a longer amount grows to the right. The label's box begins at
  // -100 (90 - 380 / 2), just beside the coin centred at -190; centred text would shift with each
  // extra digit.
  reward.horizontal = host::Text::Align::Start;

  GameObject& hostages = ui.Box(card, "HostageInfo", kBottom, Vec2(0.0f, 90.0f), Vec2(600.0f, 110.0f),
                                Color(1.0f, 1.0f, 1.0f, 0.07f), 55.0f)
                             .gameObject();
  ui.Person(hostages, "HostageIcon", Vec2(0.0f, 0.5f), Vec2(70.0f, 0.0f), 80.0f, c::kGold);
  ui.Label(hostages, "HostageLabel", kCentre, Vec2(-20.0f, 0.0f), Vec2(300.0f, 90.0f), "RESCUED", 48.0f, c::kWhite);
  win.hostageText = &ui.Label(hostages, "HostageText", Vec2(1.0f, 0.5f), Vec2(-90.0f, 0.0f), Vec2(150.0f, 100.0f), "x0",
                              64.0f, c::kGold);
  // The screen gets the whole row, icon and caption included, next to the separate pointer to its
  // number.
  win.hostageInfo = &hostages;

  GameObject& next = ui.ButtonFace(root, "NextButton", kBottom, Vec2(0.0f, 360.0f), Vec2(640.0f, 200.0f), c::kGreen,
                                   c::kGreenDeep, "NEXT", 104.0f);
  Clickable<&WinScreen::OnNextClick>(next, win);
  return root;
}

// Retry and the decline button share one handler, while CONTINUE has its own. The restart line and
// the revive line are placed on the same spot, so only one of them can be shown at a time.
GameObject& Lose(host::Scene& scene) {
  UiKit ui(scene);
  GameObject& root = ScreenRoot(scene, "LoseScreen");
  LoseScreen& lose = root.AddComponent<LoseScreen>();
  ui.Stretch(root, "Dim").AddComponent<host::Image>(Color(0.16f, 0.01f, 0.03f, 0.55f));

  ui.Label(root, "HeadlineTop", kTop, Vec2(0.0f, -430.0f), Vec2(1060.0f, 190.0f), "MISSION", 170.0f, c::kWhite);
  ui.Label(root, "HeadlineBottom", kTop, Vec2(0.0f, -600.0f), Vec2(1060.0f, 190.0f), "FAILED", 170.0f, c::kRed);
  GameObject& sector =
      ui.Box(root, "SectorRibbon", kCentre, Vec2(0.0f, 150.0f), Vec2(600.0f, 136.0f), c::kPanelSolid, 68.0f)
          .gameObject();
  lose.levelName =
      &ui.Label(sector, "LevelName", kCentre, Vec2(0.0f), Vec2(580.0f, 120.0f), "SECTOR 1", 80.0f, c::kWhite);

  // The object is kept here, not the Text, so the line is switched as a whole. The same holds for
  // the revive line below.
  lose.restartText = &ui.Label(root, "RestartText", kCentre, Vec2(0.0f, -20.0f), Vec2(1000.0f, 90.0f),
                               "THE SECTOR IS STILL HELD. TRY AGAIN!", 44.0f, c::kWhite, false)
                          .gameObject();
  // The revive offer: built, and kept hidden by the screen.
  lose.reviveText = &ui.Label(root, "ReviveText", kCentre, Vec2(0.0f, -20.0f), Vec2(1000.0f, 90.0f),
                              "REVIVE AND KEEP FIGHTING?", 52.0f, c::kGold)
                         .gameObject();
  lose.videoImage = &ui.Box(root, "VideoImage", kCentre, Vec2(0.0f, -180.0f), Vec2(220.0f, 150.0f), c::kGreen, 30.0f);

  // The three choices are stacked from the bottom without touching: this one covers 320 to 520,
  // CONTINUE 140 to 260 and NO THANKS 55 to 125. Check these spans before moving or resizing one.
  GameObject& retry = ui.ButtonFace(root, "RetryButton", kBottom, Vec2(0.0f, 420.0f), Vec2(640.0f, 200.0f), c::kOrange,
                                    c::kOrangeDeep, "RETRY", 104.0f);
  Clickable<&LoseScreen::OnRetryClick>(retry, lose);
  GameObject& cont = ui.ButtonFace(root, "ContinueButton", kBottom, Vec2(0.0f, 200.0f), Vec2(440.0f, 120.0f),
                                   c::kPanelSolid, c::kInk, "CONTINUE", 56.0f);
  Clickable<&LoseScreen::OnContinueClick>(cont, lose);
  // Plain words without a button face: the Button goes straight onto the label's object, so its
  // box of 400 by 70 is the area of the button.
  GameObject& noThanks =
      ui.Label(root, "NoThanksButton", kBottom, Vec2(0.0f, 90.0f), Vec2(400.0f, 70.0f), "NO THANKS", 40.0f, c::kMuted)
          .gameObject();
  // Turning the revive offer down does the same as pressing RETRY.
  noThanks.AddComponent<host::Button>().Bind<&LoseScreen::OnRetryClick>(lose);
  lose.noThanksButton = &noThanks;
  return root;
}

// The HUD component holds what changes during play: balance, enemy bar and count, health bar and
// tutorial. The settings tab is worked by a SettingsPanel on the same root, and the HUD gets
// pointers to the same widgets.
GameObject& InGame(host::Scene& scene) {
  UiKit ui(scene);
  GameObject& root = ScreenRoot(scene, "InGameScreen");
  InGameScreen& hud = root.AddComponent<InGameScreen>();
  Shade(ui, root, true, 420.0f, 0.4f);

  hud.moneyText = &ui.CoinPill(root);
  SettingsWidgets settings = Settings(ui, root, "Game");
  hud.settingsTab = settings.tab;
  hud.soundImage = settings.soundImage;
  hud.vibroCross = settings.vibroCross;
  // All three clicks go to the panel here, so it needs the tab, the speaker and the cross, unlike
  // the one in the main menu.
  detail::SettingsPanel& panel = root.AddComponent<detail::SettingsPanel>();
  panel.tab = settings.tab;
  panel.soundImage = settings.soundImage;
  panel.vibroCross = settings.vibroCross;
  Clickable<&detail::SettingsPanel::OnTabClick>(*settings.button, panel);
  Clickable<&detail::SettingsPanel::OnSoundClick>(*settings.soundButton, panel);
  Clickable<&detail::SettingsPanel::OnVibroClick>(*settings.vibroButton, panel);

  // Enemies left: a red bar between the settings button and the balance, the count on it.
  GameObject& enemies =
      ui.Box(root, "EnemyTrack", kTop, Vec2(-20.0f, -100.0f), Vec2(360.0f, 64.0f), c::kTrack, 32.0f).gameObject();
  // Leaves 6 units of the track visible all round: 360 by 64 outside, 348 by 52 inside. The radius
  // shrinks by the same 6, from 32 to 26, so the rim keeps an even width round the ends.
  host::Image& progress = ui.Box(enemies, "ProgressBar", kCentre, Vec2(0.0f), Vec2(348.0f, 52.0f), c::kRed, 26.0f);
  // A Filled image can show just a share of itself, so the bar shortens without its rect being
  // resized.
  progress.type = host::Image::Type::Filled;
  hud.progressBar = &progress;
  // Made after the bar so that the numbers draw on top of it. The 12 units to the right make up
  // for the badge, which covers the track's left end.
  hud.enemyCount =
      &ui.Label(enemies, "EnemyCount", kCentre, Vec2(12.0f, 0.0f), Vec2(300.0f, 64.0f), "0/0", 46.0f, c::kWhite);
  // Centred on the track's left edge, the badge sticks out 48 units on both sides of it. The
  // figure uses the same point and comes later, so it stands on the badge.
  ui.Circle(enemies, "EnemyBadge", Vec2(0.0f, 0.5f), Vec2(0.0f), 96.0f, c::kPanelSolid);
  ui.Person(enemies, "EnemyIcon", Vec2(0.0f, 0.5f), Vec2(0.0f), 66.0f, c::kRed);

  // Health: a green bar under the top row, the medic cross at its start.
  GameObject& health =
      ui.Box(root, "HealthTrack", kTop, Vec2(0.0f, -235.0f), Vec2(600.0f, 58.0f), c::kTrack, 29.0f).gameObject();
  // Same build as the enemy bar: a margin of 6 inside the track, with the radius reduced from 29
  // to 23 to match.
  host::Image& bar = ui.Box(health, "HealthBar", kCentre, Vec2(0.0f), Vec2(588.0f, 46.0f), c::kGreen, 23.0f);
  bar.type = host::Image::Type::Filled;
  hud.healthBar = &bar;
  // A faint light strip near the top of the track. It belongs to the track and not to the bar, so
  // its length does not follow the health.
  ui.Box(health, "HealthShine", kTop, Vec2(0.0f, -14.0f), Vec2(560.0f, 10.0f), Color(1.0f, 1.0f, 1.0f, 0.18f), 5.0f);
  ui.MedicCross(health, Vec2(0.0f, 0.5f), Vec2(-10.0f, 0.0f), 92.0f);

  // The tutorial pointer: a hand gliding through a loop over the lower half, with its words.
  GameObject& tutor = ui.Rect(root, "Tutor", kCentre, Vec2(0.0f, -140.0f), Vec2(1080.0f, 700.0f));
  // Moves the hand through the points given below. It sits on the tutorial's root, which also
  // holds the hand, the line and the words, so switching that one object off stops and hides them
  // together.
  PointerMovement& pointer = tutor.AddComponent<PointerMovement>();
  ui.Box(tutor, "TrackLine", kCentre, Vec2(0.0f, 0.0f), Vec2(560.0f, 8.0f), Color(1.0f, 1.0f, 1.0f, 0.35f), 4.0f);
  GameObject& hand = ui.Hand(tutor, "Hand", 190.0f);
  hand.AddComponent<detail::FollowNode>();
  pointer.pointer = &hand.node();
  pointer.pointerSpeed = 760.0f;  // canvas units a second: the hand crosses the loop in under a second
  // A flat diamond, 560 wide and 80 high, in the order left, top, right, bottom. Each leg is about
  // 283 units, so at 760 units a second a full round takes about 1.5 seconds.
  constexpr std::array<Vec2, 4> kLoop{Vec2(-280.0f, 0.0f), Vec2(0.0f, 40.0f), Vec2(280.0f, 0.0f), Vec2(0.0f, -40.0f)};
  for (std::size_t i = 0; i < kLoop.size(); ++i) {
    // The points are bare nodes under the same parent as the hand, so their local positions and
    // the hand's are measured in one space. The order in which they are added is the order of the
    // loop.
    GameObject& point = scene.CreateObject("Point" + std::to_string(i), &tutor.node());
    point.node().SetLocalPosition(host::Vec3(kLoop[i], 0.0f));
    pointer.points.emplace_back(&point.node());
  }
  // The hand begins on the first point, so it does not jump there from the centre when the
  // tutorial appears.
  hand.node().SetLocalPosition(host::Vec3(kLoop[0], 0.0f));
  GameObject& words =
      ui.Box(tutor, "TutorPill", kCentre, Vec2(0.0f, -250.0f), Vec2(700.0f, 104.0f), c::kPanel, 52.0f).gameObject();
  ui.Label(words, "TutorText", kCentre, Vec2(0.0f), Vec2(680.0f, 90.0f), "HOLD & DRAG TO AIM", 56.0f, c::kWhite);
  hud.tutor = &tutor;
  return root;
}

// One praise card's text and the colour of its face. The words point to string literals, which
// live as long as the program.
struct Phrase {
  const char* words;
  Color face;
};

// Adds one card per phrase to the tier's list, numbered from 0 in its name ("Low0", "Low1"). Cards
// of all tiers lie on the same spot in the parent, so they are left hidden and are meant to be
// shown one at a time.
void PhraseTier(UiKit& ui, GameObject& parent, std::vector<host::Ref<host::Image>>& tier, const char* name,
                std::initializer_list<Phrase> phrases) {
  int n = 0;
  for (const Phrase& p : phrases) {
    host::Image& card = ui.Box(parent, std::string(name) + std::to_string(n++), kCentre, Vec2(0.0f, 0.0f),
                               Vec2(820.0f, 190.0f), c::kWhite, 95.0f);
    // The face is inset by 10 and its radius is 10 less than the card's 95, which leaves a white
    // rim of even width round the coloured pill.
    ui.Stretch(card.gameObject(), "Face", 10.0f).AddComponent<host::Image>(p.face).cornerRadius = 85.0f;
    ui.Stretch(card.gameObject(), "Words").AddComponent<host::Text>(p.words, 104.0f, c::kWhite).bold = true;
    card.gameObject().AddComponent<detail::PhraseCard>();
    // Disabling the image hides just the white card, so the face and the words are switched off
    // separately on the next line. The card's own object is not switched off, and PhraseCard stays
    // on it. The loop must come after both children are made.
    card.SetEnabled(false);
    for (host::Node* child : card.node().children()) child->gameObject().SetActive(false);
    tier.emplace_back(&card);
  }
}

}  // namespace

// Each entry pairs the enum value of a screen with its inactive root. The builders run one
// statement at a time, so the templates are created in the same order as they are listed.
UISettings BuildScreenTemplates(host::Scene& scene) {
  UISettings settings;
  settings.screenTemplates.push_back({EUIType::MainMenuScreen, &MainMenu(scene)});
  settings.screenTemplates.push_back({EUIType::WinScreen, &Win(scene)});
  settings.screenTemplates.push_back({EUIType::InGameScreen, &InGame(scene)});
  settings.screenTemplates.push_back({EUIType::LoseScreen, &Lose(scene)});
  return settings;
}

// The blocks below follow the drawing order from back to front: hit vignette, praise, frame rate,
// pause, splash. Add a new overlay at the place where it should be covered or should cover.
PauseMenu& BuildOverlays(host::Scene& scene, GameObject& uiRoot) {
  UiKit ui(scene);
  // The red edges of a hit: bands along each edge, deepest at the edge.
  GameObject& vignette = ui.Stretch(uiRoot, "HurtVignette");
  HurtVignette& hurt = vignette.AddComponent<HurtVignette>();
  // Each band is one step deep, as red as the steps from it to the edge stacked, so the glow
  // blends each pixel once.
  constexpr int kVignetteBands = 8;
  // 260 units over 8 bands gives 32.5 a band.
  constexpr float kStep = 260.0f / kVignetteBands;
  for (int side = 0; side < 4; ++side) {
    for (int i = 0; i < kVignetteBands; ++i) {
      // Distance of the band's outer side from the screen edge: 227.5 for band 0, the innermost,
      // and 0 for band 7, which lies at the edge.
      const float inset = kStep * static_cast<float>(kVignetteBands - 1 - i);
      // Starts with an alpha of 0, so nothing shows until HurtVignette raises it. The zero
      // position and size are replaced below, once the side is known.
      host::Image& band =
          ui.Box(vignette, "HurtBand", kCentre, Vec2(0.0f), Vec2(0.0f), Color(0.85f, 0.04f, 0.04f, 0.0f));
      host::RectNode* r = band.gameObject().GetComponent<host::RectNode>();
      const bool across = side < 2;  // top and bottom span the width; left and right the height
      // Sides are 0 top, 1 bottom, 2 left, 3 right. For the left side the anchors are (0, 0) and
      // (0, 1): pinned to the edge in x, stretched over the full height in y.
      r->anchorMin = across ? Vec2(0.0f, side == 0 ? 1.0f : 0.0f) : Vec2(side == 2 ? 0.0f : 1.0f, 0.0f);
      r->anchorMax = across ? Vec2(1.0f, side == 0 ? 1.0f : 0.0f) : Vec2(side == 2 ? 0.0f : 1.0f, 1.0f);
      // The pivot lies on the same edge as the anchors, so the inset measures to the band's outer
      // side and not to its middle. Band 7 then covers 0 to 32.5 and band 0 covers 227.5 to 260.
      r->pivot = across ? Vec2(0.5f, side == 0 ? 1.0f : 0.0f) : Vec2(side == 2 ? 0.0f : 1.0f, 0.5f);
      const float inward = side == 0 || side == 3 ? -inset : inset;  // from the top or the right edge: down or left
      r->anchoredPosition = across ? Vec2(0.0f, inward) : Vec2(inward, 0.0f);
      // Zero along the stretched axis keeps the band exactly as long as the screen side; only its
      // depth is a fixed size.
      r->sizeDelta = across ? Vec2(0.0f, kStep) : Vec2(kStep, 0.0f);
      // Hands over the strength of a single step, 0.55 / 8 = 0.069, and the number of steps
      // stacked in this band, from 1 inside to 8 at the edge. By the formula used in Shade, 8
      // steps give about 0.43.
      hurt.bands.push_back({&band, 0.55f / kVignetteBands, i + 1});
    }
  }

  GameObject& praiseRoot = ui.Rect(uiRoot, "Praise", kCentre, Vec2(0.0f, 330.0f), Vec2(820.0f, 190.0f));
  PraiseController& praise = praiseRoot.AddComponent<PraiseController>();
  // One colour per phrase, and a warmer or stronger pair for each higher tier. The cards' words
  // are white, so a new colour has to be dark enough to read them on.
  const Color sky{0.10f, 0.56f, 0.96f, 1.0f}, teal{0.06f, 0.68f, 0.62f, 1.0f};
  const Color orange{0.98f, 0.50f, 0.08f, 1.0f}, red{0.90f, 0.22f, 0.24f, 1.0f};
  const Color violet{0.56f, 0.22f, 0.92f, 1.0f}, magenta{0.86f, 0.14f, 0.62f, 1.0f};
  PhraseTier(ui, praiseRoot, praise.lowTierPhrases, "Low", {{"NICE SHOT!", sky}, {"GOOD HIT!", teal}});
  PhraseTier(ui, praiseRoot, praise.midTierPhrases, "Mid", {{"GREAT!", orange}, {"AWESOME!", red}});
  PhraseTier(ui, praiseRoot, praise.highTierPhrases, "High", {{"UNSTOPPABLE!", violet}, {"INCREDIBLE!", magenta}});

  host::Text& fpsText =
      ui.Label(uiRoot, "FpsText", kTopLeft, Vec2(110.0f, -230.0f), Vec2(200.0f, 60.0f), "", 40.0f, c::kWhite);
  // The counter sits on an object of its own and gets the label through its constructor, so the
  // label must be made first.
  scene.CreateObject("FPS", &uiRoot.node()).AddComponent<FPS>(host::Ref<host::Text>(&fpsText));

  // The pause overlay: over the screens, under the splash.
  GameObject& pauseHolder = scene.CreateObject("PauseMenu", &uiRoot.node());
  pauseHolder.AddComponent<host::RectNode>().SetStretch();
  // The menu component is on the holder and not on the overlay it shows, so switching the overlay
  // off leaves the component itself active.
  PauseMenu& pause = pauseHolder.AddComponent<PauseMenu>();
  GameObject& overlay = ui.Stretch(pauseHolder, "PauseOverlay");
  overlay.AddComponent<host::Image>(Color(0.03f, 0.05f, 0.12f, 0.9f));
  ui.Label(overlay, "PauseTitle", kCentre, Vec2(0.0f, 560.0f), Vec2(900.0f, 200.0f), "PAUSED", 150.0f, c::kWhite);
  // Buttons share one size and differ in height, colour and words. They are 220 apart and 170
  // high, which leaves gaps of 50; the caller adds the Button and its handler.
  auto button = [&](const char* name, float y, const Color& face, const Color& lip, const char* label) -> GameObject& {
    return ui.ButtonFace(overlay, name, kCentre, Vec2(0.0f, y), Vec2(700.0f, 170.0f), face, lip, label, 70.0f);
  };
  button("ResumeButton", 250.0f, c::kOrange, c::kOrangeDeep, "RESUME")
      .AddComponent<host::Button>()
      .Bind<&PauseMenu::OnResumeClick>(pause);
  button("RestartButton", 30.0f, c::kPanelSolid, c::kInk, "RESTART LEVEL")
      .AddComponent<host::Button>()
      .Bind<&PauseMenu::OnRestartClick>(pause);
  GameObject& sound = button("PauseSoundButton", -190.0f, c::kPanelSolid, c::kInk, "SOUND: ON");
  sound.AddComponent<host::Button>().Bind<&PauseMenu::OnSoundClick>(pause);
  GameObject& vibro = button("PauseVibroButton", -410.0f, c::kPanelSolid, c::kInk, "VIBRATION: ON");
  vibro.AddComponent<host::Button>().Bind<&PauseMenu::OnVibroClick>(pause);
  pause.overlay = &overlay;
  // ButtonFace returns just the face, so its words are looked up among the children. Keep these
  // searches ahead of the SetActive(false) below, while the branch is still active.
  pause.soundText = sound.GetComponentInChildren<host::Text>();
  pause.vibroText = vibro.GetComponentInChildren<host::Text>();
  overlay.SetActive(false);

  // Last: drawn over everything until the host's splash has finished.
  GameObject& splash = ui.Stretch(uiRoot, "SplashOverlay");
  splash.AddComponent<host::Image>(c::kInk);
  ui.Circle(splash, "Planet", kCentre, Vec2(0.0f, 260.0f), 520.0f, Color(0.10f, 0.16f, 0.32f, 1.0f));
  // A lighter disc shifted 40 left and 40 up gives the planet its lit side. Its far edge is about
  // 257 from the planet's centre (56.6 + 200), so it stays within the radius of 260.
  ui.Circle(splash, "PlanetLight", kCentre, Vec2(-40.0f, 300.0f), 400.0f, Color(0.14f, 0.22f, 0.42f, 1.0f));
  ui.Box(splash, "Orbit", kCentre, Vec2(0.0f, 260.0f), Vec2(900.0f, 10.0f), Color(0.99f, 0.56f, 0.12f, 0.8f), 5.0f);
  // Sits on the orbit line, which reaches 450 to the right at the same height.
  ui.Circle(splash, "Moon", kCentre, Vec2(420.0f, 260.0f), 60.0f, c::kOrange);
  Logo(ui, splash, -1100.0f);
  host::GameObject& track = ui.Box(splash, "LoadingTrack", kBottom, Vec2(0.0f, 300.0f), Vec2(560.0f, 28.0f),
                                   Color(1.0f, 1.0f, 1.0f, 0.12f), 14.0f)
                                .gameObject();
  // Stretched over the track with no inset, so the full bar covers it exactly; the radius of 14
  // matches the track's.
  host::Image& loading = ui.Stretch(track, "LoadingBar", 0.0f).AddComponent<host::Image>(c::kOrange);
  loading.type = host::Image::Type::Filled;
  loading.cornerRadius = 14.0f;
  ui.Label(splash, "LoadingText", kBottom, Vec2(0.0f, 230.0f), Vec2(600.0f, 60.0f), "LOADING", 40.0f, c::kMuted);
  // SplashCard gets the bar, while SplashScreenBlocker on the same object needs nothing from here.
  splash.AddComponent<detail::SplashCard>().bar = &loading;
  splash.AddComponent<SplashScreenBlocker>();
  return pause;
}

// Hung from the camera, so the confetti stays in view wherever the player looks: 4 units ahead of
// it and 0.2 above its centre.
void BuildConfetti(host::Scene& scene, host::Node& camera) {
  host::GameObject& root = scene.CreateObject("Confetti", &camera);
  root.node().SetLocalPosition({0.0f, 0.2f, 4.0f});
  Confetti& confetti = root.AddComponent<Confetti>();
  // Place of one burst relative to the confetti root, and its colour. The other settings are the
  // same for each burst.
  struct Burst {
    host::Vec3 at;
    Color color;
  };
  constexpr std::array kBursts{
      Burst{{-1.3f, 1.1f, 0.0f}, {0.98f, 0.30f, 0.36f, 1.0f}}, Burst{{1.3f, 1.2f, 0.2f}, {1.0f, 0.82f, 0.20f, 1.0f}},
      Burst{{0.0f, 1.7f, 0.6f}, {0.22f, 0.62f, 1.0f, 1.0f}},   Burst{{-0.7f, 0.2f, -0.3f}, {0.30f, 0.88f, 0.44f, 1.0f}},
      Burst{{0.8f, 0.3f, -0.2f}, {0.92f, 0.36f, 0.92f, 1.0f}}, Burst{{0.0f, 0.9f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f}},
  };
  for (const Burst& b : kBursts) {
    host::GameObject& burst = scene.CreateObject("Burst", &root.node());
    burst.node().SetLocalPosition(b.at);
    host::ParticleSystem& ps = burst.AddComponent<host::ParticleSystem>();
    ps.duration = 3.2f;
    ps.startColor = b.color;
    ps.startSize = 0.09f;
    ps.startSpeed = 3.2f;
    // With six bursts this makes 270 pieces at 45 each, so adding an entry above raises the total
    // by 45.
    ps.emissionCount = 45;
    // Confetti reaches the systems through this list; a burst left out of it would be beyond its
    // control.
    confetti.particles.emplace_back(&ps);
  }
}

}  // namespace content
