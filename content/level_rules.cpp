/*
 * Holds a parsed level to the rules its form can't show, and appends one entry to the caller's
 * error list for each rule broken. Three passes run in turn over the same read-only level: the
 * enemy count, then the gun delays, then the lines of fire. They share only the error list, and a
 * fault in one pass doesn't stop the next. The last pass leans on the sampling helpers in
 * detail/line_of_fire.h and is left out for a level over the enemy cap.
 */
#include "content/level_rules.h"

#include <cstdio>
#include <string>

#include "content/detail/line_of_fire.h"
#include "game/weapons/guns.h"
#include "host/json/json_fields.h"
#include "host/json/number_text.h"

namespace content {
namespace {

// A delay read from a file as 1/60 written out (0.0166667) is one frame, not less.
constexpr float kFrameFloor = kOneFrameSeconds * (1.0f - 1e-4f);

// The shortest text that reads back as the same float: 0.001, not 0.0010000000474974513. A
// value too small for a float (1e-300) is read as 0, and says so.
std::string Number(float v) {
  char text[host::kMaxNumberChars];
  return std::string(text, host::WriteShortest(text, v)) + (v == 0.0f ? " as the game reads it" : "");
}

// One decimal is enough for a designer to judge a distance: 52.34 gives "52.3". snprintf cuts
// longer text to fit the buffer and still ends it with a null.
std::string Distance(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(v));
  return text;
}

void CheckCount(const LevelData& level, std::vector<LevelError>& errors) {
  const std::size_t enemies = level.enemies.size();
  if (enemies == 0) {
    errors.push_back({level.file, "/enemies",
                      "the level has no enemy: a level is won when its last enemy dies, so it could never be won"});
    // With no enemies the comparisons below would only repeat this fault in other words.
    return;
  }
  // Converted so that it compares with size() without mixing signs. With 5 enemies and a count of
  // 3, the message reports 5 - 3 = 2 still standing; the branch's own test keeps that subtraction
  // from wrapping.
  const auto count = static_cast<std::size_t>(level.enemyCount);
  if (level.enemyCount == 0)
    errors.push_back({level.file, "/enemyCount",
                      "is 0: the win comes on the step from 1 to 0, so the level could never be won; give the "
                      "number of enemies, " +
                          std::to_string(enemies)});
  else if (count < enemies)
    errors.push_back({level.file, "/enemyCount",
                      "is " + std::to_string(count) + " but the level has " + std::to_string(enemies) +
                          " enemies, each counted down once at its death: it would be won with " +
                          std::to_string(enemies - count) + " still standing; give " + std::to_string(enemies)});
  // Not part of the chain above, so a level can be told of a wrong count and of too many enemies
  // in one run.
  if (enemies > kMaxEnemies)
    errors.push_back({level.file, "/enemies",
                      std::to_string(enemies) + " enemies, more than the " + std::to_string(kMaxEnemies) +
                          " a level may hold: each costs a sight ray and an animator every frame, and past that "
                          "the game misses its 60 frames a second"});
}

void CheckDelays(const LevelData& level, std::vector<LevelError>& errors) {
  for (std::size_t i = 0; i < level.enemies.size(); ++i) {
    const GunData& gun = level.enemies[i].gun;
    const std::string at = "/enemies/" + std::to_string(i) + "/gun/";
    // The floor is about 0.016665, so 0.0166667 passes and 0.016 is reported.
    if (gun.delayBetweenShots < kFrameFloor)
      errors.push_back({level.file, at + "delayBetweenShots",
                        "is " + Number(gun.delayBetweenShots) +
                            ", below one frame (1/60 s at the game's 60 frames a second): the gun would fire "
                            "every frame"});
    // Zero is left out of the test because it is a valid choice here: fire at once. The delay
    // between shots has no such exception.
    if (gun.delayBetweenFirstShot > 0.0f && gun.delayBetweenFirstShot < kFrameFloor)
      errors.push_back({level.file, at + "delayBetweenFirstShot",
                        "is " + Number(gun.delayBetweenFirstShot) +
                            ", below one frame (1/60 s at the game's 60 frames a second): give 0 to fire at once, "
                            "or at least one frame"});
  }
}

void CheckReach(const LevelData& level, std::vector<LevelError>& errors) {
  // The orbit points and solid boxes depend on the level alone, so they are built once and reused
  // for every enemy.
  const std::vector<host::Vec3> orbit = detail::OrbitSamples(level);
  // Only blocks that never fall count as solid: one that can collapse may yet open a line to the
  // enemy.
  const std::vector<detail::SolidBox> solids = detail::SolidBoxes(level, detail::NeverFalling(level));
  for (std::size_t i = 0; i < level.enemies.size(); ++i) {
    const EnemyData& enemy = level.enemies[i];
    const detail::Reach reach = detail::ReachOf(detail::EnemySamples(enemy), orbit, solids, Guns::kAimRange);
    const std::string at = "/enemies/" + std::to_string(i);
    const std::string who = "enemy " + host::Quote(enemy.id);
    if (reach.kind == detail::Reach::Kind::OutOfRange)
      errors.push_back({level.file, at,
                        who + " is " + Distance(reach.nearest) +
                            " units from the nearest point of the orbit, beyond "
                            "the guns' aim range of " +
                            Number(Guns::kAimRange) + ": no shot can reach it"});
    else if (reach.kind == detail::Reach::Kind::Enclosed)
      errors.push_back({level.file, at,
                        who + " is enclosed: every line from the orbit to it crosses a block that never falls "
                              "(a plain block in no structure that can collapse): no shot can reach it"});
  }
}

}  // namespace

// Errors already in the list stay, and new ones follow in the order of the calls. A level of
// exactly kMaxEnemies still gets all three checks.
void CheckPlayable(const LevelData& level, std::vector<LevelError>& errors) {
  CheckCount(level, errors);
  CheckDelays(level, errors);
  // Past the cap the level is refused anyway; its lines of fire are not worth the time.
  if (level.enemies.size() <= kMaxEnemies) CheckReach(level, errors);
}

}  // namespace content
