// The game's channels: the handler cases the game relies on, every channel's name, and how
// the shared enumerations reach the trace.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "game/enemies/enemy.h"
#include "game/flow/currency.h"
#include "game/flow/level.h"
#include "game/flow/scene_controller.h"
#include "game/pickups/loot.h"
#include "game/player/body.h"
#include "game/player/controller.h"
#include "game/shared/particle_types.h"
#include "game/shared/proj_type.h"
#include "game/shared/ui_type.h"
#include "game/shared/upgrade_type.h"
#include "game/ui/pointer_movement.h"
#include "game/ui/praise_controller.h"
#include "game/ui/ui_manager.h"
#include "game/weapons/guns.h"
#include "tests/support/channel_log.h"
#include "tests/support/headless_scene.h"

namespace {

using test_support::ChannelLog;
using test_support::HeadlessScene;

// Writes what it hears into a shared list, tagged with its name.
class Probe : public host::Component {
 public:
  HOST_COMPONENT(Probe)
  Probe() = default;
  // The list belongs to the test and is only borrowed here, so it must outlive each handler call.
  // Probes that share one list record the order of calls across targets, which separate counters
  // would lose.
  Probe(std::string tag, std::vector<std::string>* heard) : tag_(std::move(tag)), heard_(heard) {}

  void Hear() { heard_->push_back(tag_); }
  // Adds nothing to the list before throwing, so a test recognises this handler by its message
  // alone, such as "thrower failed" for the tag "thrower".
  void Throw() { throw std::runtime_error(tag_ + " failed"); }

  // The health display's pattern: the first value sets up, later ones update.
  void SetHP(float hp) {
    // The cast drops the fraction, so 100.0f is recorded as "100"; std::to_string on the float
    // itself would give "100.000000".
    heard_->push_back(tag_ + " SetHP " + std::to_string(static_cast<int>(hp)));
    // Both calls run inside a publication of this same channel. The new subscription must not hear
    // the value now being delivered, or the first health value would be recorded twice, once by
    // each handler.
    Body::sendPlayerHP.Unsubscribe<&Probe::SetHP>(this);
    Body::sendPlayerHP.Subscribe<&Probe::UpdateHp>(this);
  }
  void UpdateHp(float hp) { heard_->push_back(tag_ + " UpdateHp " + std::to_string(static_cast<int>(hp))); }

  // A one-shot handler: takes the first player transform and lets go.
  void SavePlayerTransform(host::Node*) {
    heard_->push_back(tag_);
    // Removes one subscription per call, so a probe subscribed twice needs two calls before it is
    // gone.
    Controller::sendPlayerTransform.Unsubscribe<&Probe::SavePlayerTransform>(this);
  }

 private:
  std::string tag_;
  // Null after default construction, and the handlers don't check it, so a probe must get its list
  // through the other constructor before it is subscribed.
  std::vector<std::string>* heard_ = nullptr;
};

// A level object that subscribes when created, as the level's objects do.
class EndListener : public host::Component {
 public:
  HOST_COMPONENT(EndListener)
  static inline int heard = 0;
  // An instantiated copy subscribes itself when it awakes, so the test does no wiring. The count
  // is static because the copy that heard the event is destroyed before the test reads it again.
  void Awake() override { Level::endThisLevel.Subscribe<&EndListener::OnEnd>(this); }
  void OnEnd() { ++heard; }
};

TEST(Signal, HandlerThatSwapsItselfDuringAPublicationTakesEffectFromTheNextOne) {
  HeadlessScene world;
  std::vector<std::string> heard;
  Probe& hud = world.Make<Probe>("Hud", "hud", &heard);
  Body::sendPlayerHP.Subscribe<&Probe::SetHP>(hud);

  // The body publishes before and after each change.
  Body::sendPlayerHP.Publish(100.0f);
  Body::sendPlayerHP.Publish(90.0f);
  Body::sendPlayerHP.Publish(80.0f);

  // An extra "UpdateHp 100" would mean the replacement joined the running publication; a "SetHP
  // 90" would mean the removal had not taken effect.
  EXPECT_EQ(heard, (std::vector<std::string>{"hud SetHP 100", "hud UpdateHp 90", "hud UpdateHp 80"}));
}

TEST(Signal, OneShotSubscribedTwiceIsTwoSubscriptionsEachCallRemovesOne) {
  HeadlessScene world;
  std::vector<std::string> heard;
  Probe& gun = world.Make<Probe>("Gun", "gun", &heard);
  Controller::sendPlayerTransform.Subscribe<&Probe::SavePlayerTransform>(gun);
  Controller::sendPlayerTransform.Subscribe<&Probe::SavePlayerTransform>(gun);
  // Identical subscriptions are not merged. The test stops here if they were, since the counts
  // below would then prove nothing.
  ASSERT_EQ(Controller::sendPlayerTransform.SubscriberCount(), 2u);

  host::GameObject& player = world.Create("Player");
  Controller::sendPlayerTransform.Publish(&player.node());  // both were in the list when it began
  EXPECT_EQ(heard.size(), 2u);
  // Each of the two calls removed one subscription, 2 - 2 = 0, although the first removal happened
  // while the second call was still due.
  EXPECT_EQ(Controller::sendPlayerTransform.SubscriberCount(), 0u);

  // A subscription left over from the first publication would raise the recorded calls from 2 to
  // 3.
  Controller::sendPlayerTransform.Publish(&player.node());
  EXPECT_EQ(heard.size(), 2u);
}

TEST(Signal, UnsubscribeRemovesOnlyTheLastMatchOfThatTarget) {
  HeadlessScene world;
  std::vector<std::string> heard;
  Probe& a = world.Make<Probe>("A", "a", &heard);
  Probe& b = world.Make<Probe>("B", "b", &heard);
  Guns::enableBlockDestroy.Subscribe<&Probe::Hear>(a);
  Guns::enableBlockDestroy.Subscribe<&Probe::Hear>(b);
  // The repeat comes after b so that the order shows which one a removal takes: dropping the
  // newest leaves a, b, while dropping the oldest would leave b, a.
  Guns::enableBlockDestroy.Subscribe<&Probe::Hear>(a);

  Probe& stranger = world.Make<Probe>("C", "c", &heard);
  Guns::enableBlockDestroy.Unsubscribe<&Probe::Hear>(stranger);  // same method, other target
  // A removal without a match must leave the list as it was. The method named need not fit the
  // channel either: UpdateHp takes a float and this channel carries nothing.
  Guns::enableBlockDestroy.Unsubscribe<&Probe::UpdateHp>(a);     // same target, never subscribed
  Guns::enableBlockDestroy.Publish();
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "a"}));

  heard.clear();
  Guns::enableBlockDestroy.Unsubscribe<&Probe::Hear>(a);
  Guns::enableBlockDestroy.Publish();
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "b"}));
}

TEST(Signal, InactiveTargetsStillHearDestroyedOnesNeverDo) {
  HeadlessScene world;
  host::GameObject& levelTemplate = world.CreateTemplate("Level");
  // The template's own block has a listener too, so the count of 1 below shows that one listener
  // heard the event, not both.
  world.Create("Block", &levelTemplate.node()).AddComponent<EndListener>();
  host::GameObject& level = host::Instantiate(levelTemplate);

  // The listener sits on the child block, so it is switched off through its parent. Delivery
  // depends on the target being alive, not on its being active.
  level.SetActive(false);
  Level::endThisLevel.Publish();
  EXPECT_EQ(EndListener::heard, 1);

  // Nothing unsubscribes the listener. It goes with its parent level, and the channel has to stop
  // calling it without being told.
  host::Destroy(level);
  world.Step();
  Level::endThisLevel.Publish();
  EXPECT_EQ(EndListener::heard, 1);
  EXPECT_EQ(Level::endThisLevel.SubscriberCount(), 0u);
}

TEST(Signal, ThrowingHandlerEndsThePublicationAndReachesThePublisher) {
  HeadlessScene world;
  std::vector<std::string> heard;
  Probe& first = world.Make<Probe>("First", "first", &heard);
  Probe& thrower = world.Make<Probe>("Thrower", "thrower", &heard);
  Probe& last = world.Make<Probe>("Last", "last", &heard);
  // The throwing handler stands between two ordinary ones, so the test sees both what ran before
  // the failure and what was cut off after it.
  PointerMovement::playerFirstInput.Subscribe<&Probe::Hear>(first);
  PointerMovement::playerFirstInput.Subscribe<&Probe::Throw>(thrower);
  PointerMovement::playerFirstInput.Subscribe<&Probe::Hear>(last);

  try {
    PointerMovement::playerFirstInput.Publish();
    // Reached only if Publish returns normally, which would mean the exception was swallowed on
    // the way.
    FAIL() << "the handler's failure should reach the publisher";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "thrower failed");
  }
  // Nothing is rolled back: the call made before the failure stays recorded, and the handler after
  // it is skipped.
  EXPECT_EQ(heard, (std::vector<std::string>{"first"}));

  // The channel is intact afterwards.
  PointerMovement::playerFirstInput.Unsubscribe<&Probe::Throw>(thrower);
  PointerMovement::playerFirstInput.Publish();
  // The list was not cleared, so the leading "first" dates from the failed publication and the
  // other two entries from this one.
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "first", "last"}));
}

// The argument lists of the channels are part of their contract with every subscriber.
template <class Channel, class... Args>
constexpr bool kCarries = std::is_same_v<std::remove_const_t<Channel>, Signal<Args...>>;
// The whole Signal type is compared, so Signal<int> does not pass for Signal<float> even though an
// int converts to a float. Constness of the channel itself is ignored, and a channel listed
// without further arguments must be exactly Signal<>.
static_assert(kCarries<decltype(Level::startThisLevel)> && kCarries<decltype(Level::endThisLevel)> &&
              kCarries<decltype(Level::loadedLevel)> && kCarries<decltype(Level::loadAnotherLevel)> &&
              kCarries<decltype(Level::reloadLevel)> && kCarries<decltype(Level::finishState), bool>);
// Order counts as well as type, but the two Vec2 arguments look alike here: swapping their meaning
// would still compile.
static_assert(kCarries<decltype(SceneController::loaded), host::Node*, float, host::Vec2, host::Vec2>);
static_assert(kCarries<decltype(Controller::sendPlayerTransform), host::Node*>);
static_assert(kCarries<decltype(Body::sendPlayerHP), float> && kCarries<decltype(Body::revivePlayer)>);
static_assert(kCarries<decltype(Currency::increaseCurrencyForLevel), int> &&
              kCarries<decltype(Currency::setLevelReward), int> && kCarries<decltype(Currency::changeCurrency), int>);
static_assert(kCarries<decltype(Enemy::EnemyDeath)> && kCarries<decltype(Enemy::EnemyAwakening)>);
static_assert(kCarries<decltype(Loot::dropLoot), host::GameObject*> && kCarries<decltype(Loot::pickUpLoot)> &&
              kCarries<decltype(Loot::addArmorPart), UpgradeType>);
static_assert(kCarries<decltype(Guns::enableBlockDestroy)> && kCarries<decltype(UIManager::enableScreen), EUIType>);
static_assert(kCarries<decltype(PointerMovement::playerFirstInput)> &&
              kCarries<decltype(PraiseController::isBoxDeath), bool>);

TEST(Channels, EveryStaticChannelCarriesItsName) {
  struct Named {
    const char* actual;
    const char* expected;
  };
  // The table is kept by hand, so a new channel is checked only once it has a row here.
  const Named channels[] = {
      {Level::startThisLevel.name(), "Level::startThisLevel"},
      {Level::endThisLevel.name(), "Level::endThisLevel"},
      {Level::loadedLevel.name(), "Level::loadedLevel"},
      {Level::loadAnotherLevel.name(), "Level::loadAnotherLevel"},
      {Level::reloadLevel.name(), "Level::reloadLevel"},
      {Level::finishState.name(), "Level::finishState"},
      {SceneController::loaded.name(), "SceneController::loaded"},
      {Controller::sendPlayerTransform.name(), "Controller::sendPlayerTransform"},
      {Body::sendPlayerHP.name(), "Body::sendPlayerHP"},
      {Body::revivePlayer.name(), "Body::revivePlayer"},
      {Currency::increaseCurrencyForLevel.name(), "Currency::increaseCurrencyForLevel"},
      {Currency::setLevelReward.name(), "Currency::setLevelReward"},
      {Currency::changeCurrency.name(), "Currency::changeCurrency"},
      {Enemy::EnemyDeath.name(), "Enemy::EnemyDeath"},
      {Enemy::EnemyAwakening.name(), "Enemy::EnemyAwakening"},
      {Loot::dropLoot.name(), "Loot::dropLoot"},
      {Loot::pickUpLoot.name(), "Loot::pickUpLoot"},
      {Loot::addArmorPart.name(), "Loot::addArmorPart"},
      {Guns::enableBlockDestroy.name(), "Guns::enableBlockDestroy"},
      {UIManager::enableScreen.name(), "UIManager::enableScreen"},
      {PointerMovement::playerFirstInput.name(), "PointerMovement::playerFirstInput"},
      {PraiseController::isBoxDeath.name(), "PraiseController::isBoxDeath"},
  };
  for (const Named& c : channels) {
    // A null name stops the test and reports which channel lacks one. The next check compares
    // characters rather than addresses, since equal texts may be stored apart.
    ASSERT_NE(c.actual, nullptr) << c.expected;
    EXPECT_STREQ(c.actual, c.expected);
  }
}

TEST(Channels, TraceWritesEnumerationsByNameAndScenePayloadsAsValues) {
  HeadlessScene world;
  // Created before the first publication, because the expected lines include all five.
  ChannelLog log;
  host::GameObject& center = world.Create("Center");
  UIManager::enableScreen.Publish(EUIType::LoseScreen);
  Loot::addArmorPart.Publish(UpgradeType::hand);
  PraiseController::isBoxDeath.Publish(false);
  SceneController::loaded.Publish(&center.node(), 3.5f, {-40.0f, 40.0f}, {-5.0f, 5.0f});
  Enemy::EnemyAwakening.Publish();  // no subscriber in the game: still traced, nothing else

  // Lines follow the order of publication. Enumerators and the node's object name are quoted,
  // numbers and booleans are bare, each Vec2 becomes a pair in brackets, and a channel without
  // arguments leaves empty brackets.
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                             R"(UIManager::enableScreen["LoseScreen"])",
                             R"(Loot::addArmorPart["hand"])",
                             "PraiseController::isBoxDeath[false]",
                             R"(SceneController::loaded["Center",3.5,[-40,40],[-5,5]])",
                             "Enemy::EnemyAwakening[]",
                         }));
}

TEST(SharedEnums, ValuesAndNamesAreTheStoredAndTracedOnes) {
  static_assert(sizeof(UpgradeType) == 4 && sizeof(EProjType) == 4 && sizeof(EParticleTypes) == 4 &&
                sizeof(EUIType) == 4);
  struct Row {
    int value;
    int expectedValue;
    const char* name;
    const char* expectedName;
  };
  // The expected numbers are literals so that reordering is caught: an enumerator inserted before
  // hand would move it from 2 to 3 and fail its row. The names are pinned letter by letter,
  // "tntExplolosion" included.
  const Row rows[] = {
      {int(UpgradeType::head), 0, EnumName(UpgradeType::head), "head"},
      {int(UpgradeType::leg), 1, EnumName(UpgradeType::leg), "leg"},
      {int(UpgradeType::hand), 2, EnumName(UpgradeType::hand), "hand"},
      {int(UpgradeType::body), 3, EnumName(UpgradeType::body), "body"},
      {int(EProjType::Bullet), 0, EnumName(EProjType::Bullet), "Bullet"},
      {int(EProjType::Grenade), 1, EnumName(EProjType::Grenade), "Grenade"},
      {int(EProjType::Rocket), 2, EnumName(EProjType::Rocket), "Rocket"},
      {int(EProjType::Box), 3, EnumName(EProjType::Box), "Box"},
      {int(EParticleTypes::moneyExplosion), 0, EnumName(EParticleTypes::moneyExplosion), "moneyExplosion"},
      {int(EParticleTypes::tntExplolosion), 1, EnumName(EParticleTypes::tntExplolosion), "tntExplolosion"},
      {int(EParticleTypes::laserExplosion), 2, EnumName(EParticleTypes::laserExplosion), "laserExplosion"},
      {int(EParticleTypes::bulletExplosion), 3, EnumName(EParticleTypes::bulletExplosion), "bulletExplosion"},
      {int(EUIType::MainMenuScreen), 0, EnumName(EUIType::MainMenuScreen), "MainMenuScreen"},
      {int(EUIType::WinScreen), 1, EnumName(EUIType::WinScreen), "WinScreen"},
      {int(EUIType::InGameScreen), 2, EnumName(EUIType::InGameScreen), "InGameScreen"},
      {int(EUIType::LoseScreen), 3, EnumName(EUIType::LoseScreen), "LoseScreen"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(r.value, r.expectedValue) << r.expectedName;
    EXPECT_STREQ(r.name, r.expectedName);
  }
  // 9 lies past the last enumerator, LoseScreen at 3. Such a value must still give readable text
  // that names its type.
  EXPECT_STREQ(EnumName(static_cast<EUIType>(9)), "(invalid EUIType)");
}

}  // namespace
