/*
 * Turns level files into checked LevelData, collecting faults instead of stopping at the first.
 * ReadLevelDir picks files by name, has a few threads run them through ReadLevelFile and
 * ParseLevel, and joins the results in file order. Within one file a Checker first learns the
 * declared ids; the sections are then read through Fields, which turns references into indices.
 * ParseLevel gives out a level only when its file has no fault, and ReadLevelDir gives out levels
 * only when the whole set has none.
 */
#include "content/level_file.h"

#include "content/level_rules.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <map>
#include <set>
#include <system_error>
#include <thread>

#include <nlohmann/json.hpp>

#include "host/json/input_file.h"
#include "host/json/json_document.h"
#include "host/json/json_fields.h"

namespace content {
namespace {

using host::JoinPointer;
using host::JsonFields;
using host::KindOf;
using host::Need;
using host::Quote;
using host::Range;
using nlohmann::json;

// ---- value ranges ---------------------------------------------------------------------------

constexpr Range kWorld{-10000, 10000};
// For offsets measured from an enemy: its muzzle and the origin of its sight ray.
constexpr Range kLocal{-100, 100};
// Degrees, up to a full turn either way, for single yaws and for Euler angles alike.
constexpr Range kAngle{-360, 360};
constexpr Range kSize{0, 1000, true};
constexpr Range kSpeed{0, 1000, true};
constexpr Range kCoins{0, 1000000};

// Spelled by the game's own enumerations, so a file names kinds exactly as the code does.
constexpr std::array<const char*, 4> kProjectileNames{EnumName(EProjType::Bullet), EnumName(EProjType::Grenade),
                                                      EnumName(EProjType::Rocket), EnumName(EProjType::Box)};
// ReadLoot casts the number found for a name straight to UpgradeType, so the order here has to
// follow the enumeration's values.
constexpr std::array<const char*, 4> kArmorNames{EnumName(UpgradeType::head), EnumName(UpgradeType::leg),
                                                 EnumName(UpgradeType::hand), EnumName(UpgradeType::body)};

// ---- ids and references ---------------------------------------------------------------------

enum class IdKind { Block, Structure, Enemy, Hostage, Guard };

// The word for a kind as it appears in fault messages.
const char* IdKindName(IdKind kind) {
  switch (kind) {
    case IdKind::Block: return "block";
    case IdKind::Structure: return "structure";
    case IdKind::Enemy: return "enemy";
    case IdKind::Hostage: return "hostage";
    case IdKind::Guard: return "guard";
  }
  // Not reached for the five kinds above; it gives the function a result on every path.
  return "?";
}

// Of the five words only "enemy" needs "an".
const char* Article(IdKind kind) { return kind == IdKind::Enemy ? "an" : "a"; }

// The ranges are spelled out so that the answer does not depend on the locale. "crate-07" passes;
// an empty string, "a b" or 33 letters do not.
bool IsId(std::string_view s) {
  if (s.empty() || s.size() > 32) return false;
  return std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

// The file's faults and its one set of ids.
struct Checker {
  // Shared by all the Fields of one file, and not owned: the list must outlive the Checker.
  host::JsonFaults& faults;

  struct IdEntry {
    IdKind kind;
    // The place in the kind's own section. For a guard it is the place of its hostage, as guards
    // have no section.
    int index;
    std::string pointer;
  };
  // One map for all kinds, so a block and an enemy cannot share an id either.
  std::map<std::string, IdEntry, std::less<>> ids;

  void Fail(std::string pointer, std::string message) { faults.Add(std::move(pointer), std::move(message)); }

  // On a duplicate, emplace leaves the first entry alone, so references go on resolving to the
  // first use, and the message can point to it.
  void Declare(const std::string& id, IdKind kind, int index, const std::string& pointer) {
    auto [it, fresh] = ids.emplace(id, IdEntry{kind, index, pointer});
    if (!fresh) Fail(pointer, "duplicate id " + Quote(id) + " (first used at " + it->second.pointer + ")");
  }

  /// The index of the thing named by a reference, or -1 (reported).
  int Resolve(const json& value, IdKind kind, const std::string& pointer) {
    // A reference fails in three ways, each with its own message: it is not a string, no such id
    // was declared, or the id belongs to another kind.
    if (!value.is_string()) {
      Fail(pointer,
           std::string("expected the id of ") + Article(kind) + " " + IdKindName(kind) + ", got " + KindOf(value));
      return -1;
    }
    const std::string& id = value.get_ref<const std::string&>();
    auto it = ids.find(id);
    if (it == ids.end()) {
      Fail(pointer, std::string("no ") + IdKindName(kind) + " has the id " + Quote(id));
      return -1;
    }
    // If a loot item's "enemy" names the structure tower, the message says that tower is a
    // structure, expected an enemy.
    if (it->second.kind != kind) {
      Fail(pointer, Quote(id) + " is " + Article(it->second.kind) + " " + IdKindName(it->second.kind) + ", expected " +
                        Article(kind) + " " + IdKindName(kind));
      return -1;
    }
    return it->second.index;
  }
};

// ---- the level format's own kinds of field --------------------------------------------------

class Fields : public JsonFields {
 public:
  // The base gets the Checker's own fault list, so the general faults and those of the level
  // format end up together, in the order found.
  Fields(Checker& check, const json& value, std::string pointer)
      : JsonFields(check.faults, value, std::move(pointer)), check_(check) {}

  Checker& check() const { return check_; }

  // Checks the form and copies the id. Duplicates are not looked for here: DeclareIds has already
  // reported them.
  bool Id(std::string_view key, std::string& out) {
    const json* v = Find(key, Need::Required);
    if (!v) return false;
    if (!v->is_string() || !IsId(v->get_ref<const std::string&>())) {
      check_.Fail(At(key), std::string("expected an id (1 to 32 letters, digits, '_' or '-'), got ") +
                               (v->is_string() ? Quote(v->get_ref<const std::string&>()) : KindOf(*v)));
      return false;
    }
    out = v->get<std::string>();
    return true;
  }

  /// Three numbers, each within range.
  bool Vec3(std::string_view key, host::Vec3& out, Range range, Need need = Need::Optional) {
    // Read into a local first, so on failure `out` keeps the default it came with.
    std::array<float, 3> v{};
    if (!Numbers(key, v, range, need)) return false;
    out = {v[0], v[1], v[2]};
    return true;
  }

  /// [min, max], each within range, min not above max.
  bool Limits(std::string_view key, host::Vec2& out, Range range, Need need = Need::Optional) {
    std::array<float, 2> v{};
    if (!Numbers(key, v, range, need)) return false;
    // Equal ends are allowed: [5, 5] passes, [10, 5] is reported.
    if (v[0] > v[1]) {
      check_.Fail(At(key), "min " + host::FormatNumber(v[0]) + " is above max " + host::FormatNumber(v[1]));
      return false;
    }
    out = {v[0], v[1]};
    return true;
  }

  // The four numbers are kept as written, not divided by 255 as in Rgb; LevelData's default
  // blockColor is on this same scale.
  bool Color(std::string_view key, host::Color& out) {
    std::array<float, 4> v{};
    if (!Numbers(key, v, Range{0, 255})) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
  }

  /// [r, g, b], each 0..255, as an opaque colour.
  bool Rgb(std::string_view key, std::optional<host::Color>& out) {
    std::array<float, 3> v{};
    if (!Numbers(key, v, Range{0, 255})) return false;
    // 51 becomes 0.2 and 255 becomes 1. When the field is absent or faulty, the optional is left
    // as it was, so the game's own colour stays in use.
    out = host::Color(v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, 1.0f);
    return true;
  }

  /// A list of layers (0..31) as a mask.
  bool Layers(std::string_view key, std::uint32_t& out) {
    const json* v = Find(key, Need::Optional);
    if (!v) return false;
    if (!v->is_array()) {
      check_.Fail(At(key), std::string("expected an array of layer numbers, got ") + KindOf(*v));
      return false;
    }
    // Layers 0 and 3 give 1 | 8 = 9. An empty list is valid and gives 0.
    std::uint32_t mask = 0;
    bool good = true;
    for (std::size_t i = 0; i < v->size(); ++i) {
      long long layer = 0;
      // The range 0 to 31 also keeps the shift within the mask's 32 bits.
      if (ReadInteger(check_.faults, (*v)[i], JoinPointer(At(key), i), Range{0, 31}, layer))
        mask |= 1u << layer;
      else
        good = false;
    }
    // One bad entry discards the whole mask, but the loop has still gone through the rest, so
    // their faults are reported too.
    if (good) out = mask;
    return good;
  }

  /// A list of references to one kind of thing, each once.
  std::vector<int> Refs(std::string_view key, IdKind kind) {
    std::vector<int> refs;
    // Only for spotting repeats; `refs` keeps the file's order.
    std::set<int> listed;
    const json* array = Array(key);
    if (!array) return refs;
    for (std::size_t i = 0; i < array->size(); ++i) {
      std::string at = JoinPointer(At(key), i);
      int index = check_.Resolve((*array)[i], kind, at);
      // Resolve has already reported the reason.
      if (index < 0) continue;
      // For a, b, a the third entry is reported and the result holds the indices of a and b.
      if (!listed.insert(index).second) {
        check_.Fail(at, host::Echo((*array)[i]) + " is listed twice");
        continue;
      }
      refs.push_back(index);
    }
    return refs;
  }

 private:
  Checker& check_;
};

// ---- the sections ---------------------------------------------------------------------------

// Ids come first, so a reference may name something further down the file.
void DeclareIds(Checker& check, const json& root) {
  // Says nothing about a missing or malformed id: Fields::Id reports it when the item is read, and
  // a report here would double it.
  auto declare = [&](const json& item, const char* key, IdKind kind, int index, const std::string& at) {
    if (auto id = item.find(key); id != item.end() && id->is_string() && IsId(id->get_ref<const std::string&>()))
      check.Declare(id->get<std::string>(), kind, index, JoinPointer(at, key));
  };
  auto section = [&](const char* key, IdKind kind) {
    auto it = root.find(key);
    // A section of the wrong type is left for ReadSection to deal with.
    if (it == root.end() || !it->is_array()) return;
    for (std::size_t i = 0; i < it->size(); ++i) {
      const json& item = (*it)[i];
      const std::string at = JoinPointer(JoinPointer("", key), i);
      if (!item.is_object()) continue;
      declare(item, "id", kind, static_cast<int>(i), at);
      if (kind != IdKind::Hostage) continue;
      // The guard is filed under its hostage's index, so a reference to a guard yields an index
      // into hostages.
      if (auto guard = item.find("guard"); guard != item.end() && guard->is_object())
        declare(*guard, "id", IdKind::Guard, static_cast<int>(i), JoinPointer(at, "guard"));
    }
  };
  // This order decides which of two equal ids counts as the first use: a block comes before a
  // structure, whatever their order in the file.
  section("blocks", IdKind::Block);
  section("structures", IdKind::Structure);
  section("enemies", IdKind::Enemy);
  section("hostages", IdKind::Hostage);
}

// Each item of a section is read by readItem(fields, item), then appended.
template <class Item, class ReadItem>
void ReadSection(Fields& root, const char* key, std::vector<Item>& out, ReadItem readItem) {
  const json* array = root.Array(key);
  if (!array) return;
  for (std::size_t i = 0; i < array->size(); ++i) {
    Fields fields(root.check(), (*array)[i], JoinPointer(root.At(key), i));
    Item item;
    // An entry that is not usable as an object is not read, but it still goes through to the
    // append below.
    if (fields.ok()) readItem(fields, item);
    fields.Finish();
    // Appended even when faulty. Skipping an item would shift the later ones away from the indices
    // DeclareIds recorded for them.
    out.push_back(std::move(item));
  }
}

// An object field read by readObject(fields) when present.
template <class ReadFields>
void ReadObject(Fields& parent, const char* key, Need need, ReadFields readObject) {
  // When the field is absent readObject is not called, so whatever it would fill or create is left
  // alone.
  const json* v = parent.Find(key, need);
  if (!v) return;
  Fields fields(parent.check(), *v, parent.At(key));
  if (fields.ok()) readObject(fields);
  fields.Finish();
}

// A block must have an id and a position; without size and rotation it is a unit cube with no
// turn, as BlockData sets it.
void ReadBlock(Fields& f, BlockData& b) {
  f.Id("id", b.id);
  f.Vec3("position", b.position, kWorld, Need::Required);
  f.Vec3("size", b.size, kSize);
  f.Vec3("rotation", b.rotation, kAngle);
  f.Bool("destroyable", b.destroyable);
}

// `selfIndex` is this structure's place in its section, the same number that Resolve returns for a
// reference to it.
void ReadStructure(Fields& f, StructureData& s, int selfIndex) {
  f.Id("id", s.id);
  s.blocks = f.Refs("blocks", IdKind::Block);
  f.Integer("blocksToFall", s.blocksToFall, Range{1, 10000});
  s.structures = f.Refs("structures", IdKind::Structure);
  // A structure at index 2 that lists index 2 would be waiting for its own collapse.
  if (std::find(s.structures.begin(), s.structures.end(), selfIndex) != s.structures.end())
    f.check().Fail(f.At("structures"), "a structure cannot count on itself");
  // Compared with the list only when the file gives it: the default of 1 cannot exceed a list that
  // has entries. With three structures listed, 3 passes and 4 is reported.
  bool thresholdGiven = f.Integer("structuresToFall", s.structuresToFall, Range{1, 10000});
  // Each listed structure collapses once, so a larger threshold could never be reached.
  if (thresholdGiven && !s.structures.empty() && static_cast<std::size_t>(s.structuresToFall) > s.structures.size())
    f.check().Fail(f.At("structuresToFall"), "is " + std::to_string(s.structuresToFall) + " but only " +
                                                 std::to_string(s.structures.size()) +
                                                 " structures are listed: the structure could never collapse "
                                                 "through them");
}

void ReadGun(Fields& f, GunData& g) {
  // The name is read through an int that starts at the current kind, and the enumeration is
  // written only on success.
  int kind = static_cast<int>(g.eProjType);
  if (f.Name("eProjType", kind, kProjectileNames)) g.eProjType = static_cast<EProjType>(kind);
  f.Bool("isAnimationShooting", g.isAnimationShooting);
  f.Layers("ignoreWhenAim", g.ignoreWhenAim);
  f.Number("range", g.range, Range{0, 10000, true});
  f.Number("delayBetweenShots", g.delayBetweenShots, Range{0, 60, true});
  f.Number("delayBetweenFirstShot", g.delayBetweenFirstShot, Range{0, 60});
  f.Number("firstShotSpread", g.firstShotSpread, Range{0, 60});
  f.Integer("damage", g.damage, Range{0, 1000});
  f.Vec3("gunHole", g.gunHole, kLocal);
  f.Vec3("aimPosition", g.aimPosition, kLocal);
}

void ReadEnemy(Fields& f, EnemyData& e) {
  f.Id("id", e.id);
  f.Vec3("position", e.position, kWorld, Need::Required);
  f.Number("yaw", e.yaw, kAngle);
  f.Bool("isBoss", e.isBoss);
  f.Integer("reward", e.reward, kCoins);
  f.Number("healthPoints", e.healthPoints, Range{0, 1000000, true});
  ReadObject(f, "gun", Need::Required, [&](Fields& gun) { ReadGun(gun, e.gun); });
}

// An item is either carried by an enemy or lies at a position. Exactly one of the two must be
// given, and both or neither is a fault.
void ReadLoot(Fields& f, LootData& l) {
  int kind = static_cast<int>(l.upgradeType);
  if (f.Name("upgradeType", kind, kArmorNames)) l.upgradeType = static_cast<UpgradeType>(kind);
  const json* enemy = f.Find("enemy");
  bool placed = f.Vec3("position", l.position, kWorld);
  if (enemy) l.enemy = f.check().Resolve(*enemy, IdKind::Enemy, f.At("enemy"));
  // Asks whether "position" is there, not whether it was read. A malformed one thus counts as
  // given and is not reported a second time as missing.
  if (enemy && f.Has("position"))
    f.check().Fail(f.pointer(),
                   "give either \"enemy\" (carried, dropped at its death) or \"position\" (lying free), not both");
  else if (!enemy && !placed && !f.Has("position"))
    f.check().Fail(f.At("position"), "missing required field (or give \"enemy\" for an item an enemy carries)");
  f.Number("speed", l.speed, kSpeed);
}

// The owner is resolved only when exactly one is named; otherwise both indices stay -1 and the
// fault keeps the level from being given out.
void ReadHealthPickup(Fields& f, HealthPickupData& h) {
  const json* enemy = f.Find("enemy");
  const json* guard = f.Find("guard");
  if (enemy && guard)
    f.check().Fail(f.pointer(), "give either \"enemy\" or \"guard\" as the owner, not both");
  else if (!enemy && !guard)
    f.check().Fail(f.At("enemy"), "missing required field (the owner: \"enemy\" or \"guard\")");
  else if (enemy)
    h.enemy = f.check().Resolve(*enemy, IdKind::Enemy, f.At("enemy"));
  else
    h.guard = f.check().Resolve(*guard, IdKind::Guard, f.At("guard"));
  f.Number("speed", h.speed, kSpeed);
  f.Number("healPower", h.healPower, Range{0, 1000});
}

void ReadGuard(Fields& f, GuardData& g) {
  f.Id("id", g.id);
  f.Vec3("position", g.position, kWorld, Need::Required);
  f.Number("yaw", g.yaw, kAngle);
}

// The guard is read as part of its hostage, so the two share one index throughout.
void ReadHostage(Fields& f, HostageData& h) {
  f.Id("id", h.id);
  f.Vec3("position", h.position, kWorld, Need::Required);
  f.Number("yaw", h.yaw, kAngle);
  f.Vec3("jumpPoint", h.jumpPoint, kWorld, Need::Required);
  f.Number("speed", h.speed, Range{0, 100, true});
  f.Integer("rewardForHostage", h.rewardForHostage, kCoins);
  ReadObject(f, "guard", Need::Required, [&](Fields& guard) { ReadGuard(guard, h.guard); });
}

void ReadGlassPane(Fields& f, GlassPaneData& g) {
  f.Vec3("position", g.position, kWorld, Need::Required);
  f.Vec3("size", g.size, Range{0, 100, true});
  f.Vec3("rotation", g.rotation, kAngle);
  // Zero is allowed: with no columns or no rows AddShards makes no shards. The upper limits keep a
  // pane to 100 shard bodies.
  f.Integer("shardColumns", g.shardColumns, Range{0, 10});
  f.Integer("shardRows", g.shardRows, Range{0, 10});
}

void ReadKillZone(Fields& f, KillZoneData& k) {
  f.Vec3("position", k.position, kWorld, Need::Required);
  f.Vec3("size", k.size, Range{0, 100000, true}, Need::Required);
}

void ReadLevel(Checker& check, const json& document, LevelData& level) {
  Fields root(check, document, "");
  // A document that cannot be read as an object has no fields to go through, so reading stops
  // here.
  if (!root.ok()) return;
  // Must run before any section is read: Resolve knows only the ids that are already in the map.
  DeclareIds(check, document);

  root.Number("timeBeforeWinScreen", level.timeBeforeWinScreen, Range{0, 60});
  root.Integer("moneyForLevel", level.moneyForLevel, kCoins);
  root.Integer("_lootLimit", level.lootLimit, Range{0, 100});
  root.Vec3("levelCenter", level.center, kWorld, Need::Required);
  root.Number("distanceFromCenter", level.distanceFromCenter, Range{0, 1000, true});
  root.Limits("rotationLimit", level.rotationLimit, Range{-89, 89});
  root.Limits("heightLimit", level.heightLimit, Range{-1000, 1000});
  bool countGiven = root.Integer("enemyCount", level.enemyCount, Range{0, 1000}, Need::Required);
  root.Color("blockColor", level.blockColor);
  root.Rgb("groundColor", level.groundColor);
  root.Rgb("skyColor", level.skyColor);
  root.Rgb("horizonColor", level.horizonColor);

  ReadSection(root, "blocks", level.blocks, ReadBlock);
  // An item is appended once read, so the section's size is the index of the one being read.
  ReadSection(root, "structures", level.structures,
              [&](Fields& f, StructureData& s) { ReadStructure(f, s, static_cast<int>(level.structures.size())); });
  ReadSection(root, "enemies", level.enemies, ReadEnemy);
  ReadSection(root, "loot", level.loot, ReadLoot);
  ReadSection(root, "healthPickups", level.healthPickups, ReadHealthPickup);
  ReadSection(root, "hostages", level.hostages, ReadHostage);
  ReadSection(root, "glassPanes", level.glassPanes, ReadGlassPane);
  // The kill zone is created inside the callback, so a level without one keeps an empty optional,
  // not a default box.
  ReadObject(root, "killZone", Need::Optional, [&](Fields& f) { ReadKillZone(f, level.killZone.emplace()); });

  // Five needed with four listed is a fault; fewer needed than listed is accepted.
  if (countGiven && static_cast<std::size_t>(level.enemyCount) > level.enemies.size())
    check.Fail(root.At("enemyCount"), "is " + std::to_string(level.enemyCount) + " but only " +
                                          std::to_string(level.enemies.size()) +
                                          " enemies are listed: the level could never be won");
  root.Finish();
}

}  // namespace

// A fault of the whole file has no pointer, and that part is then left out so that no empty pair
// of colons appears.
std::string LevelError::ToString() const {
  return pointer.empty() ? file + ": " + message : file + ": " + pointer + ": " + message;
}

// Returns a level only if there was no fault; otherwise the result is empty and the reasons are
// appended to `errors`, which keeps what it already held.
std::optional<LevelData> ParseLevel(std::string_view text, const std::string& file, const std::string& name,
                                    std::vector<LevelError>& errors) {
  host::JsonFaults faults(kMaxReportedFaults);
  json document;
  std::optional<LevelData> level;
  // Text that does not parse skips the reading, and its faults reach the caller through the same
  // loop as the others.
  if (host::ParseJson(text, document, faults)) {
    Checker check{faults};
    LevelData read;
    read.name = name;
    read.file = file;
    ReadLevel(check, document, read);
    if (faults.empty()) level = std::move(read);
  }
  for (const host::JsonFault& f : faults.kept()) errors.push_back({file, f.pointer, f.message});
  // Faults beyond the limit become one closing entry that carries their number as its count: with
  // 3 dropped there is one more line, but FaultCount grows by 3.
  if (const std::size_t more = faults.dropped(); more > 0)
    errors.push_back({file, "", "\u2026 and " + std::to_string(more) + " more faults", more});
  return level;
}

// A file that cannot be read gives a single error without a pointer. The file name's stem becomes
// the level's name: 01-outpost.json gives "01-outpost".
std::optional<LevelData> ReadLevelFile(const std::filesystem::path& path, std::vector<LevelError>& errors) {
  std::string text;
  if (host::InputFileResult read = host::ReadInputFile(path, kMaxLevelFileBytes, text); !read.ok()) {
    errors.push_back({path.string(), "", "file " + read.message});
    return std::nullopt;
  }
  return ParseLevel(text, path.string(), path.stem().string(), errors);
}

// Adds up the counts and not the entries, as one entry may stand for many dropped faults.
std::size_t LevelSet::FaultCount() const {
  std::size_t count = 0;
  for (const LevelError& e : errors) count += e.count;
  return count;
}

bool IsLevelFileName(std::string_view name) {
  constexpr std::string_view ext = ".json";
  // The shortest name is nine characters, such as 01-a.json. Testing the length first keeps the
  // substr calls and the look at the first three characters in bounds.
  if (name.size() < 3 + 1 + ext.size() || name.substr(name.size() - ext.size()) != ext) return false;
  std::string_view stem = name.substr(0, name.size() - ext.size());
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (!digit(stem[0]) || !digit(stem[1]) || stem[2] != '-') return false;
  // Starts after the dash. Capitals are refused, so 01-Outpost.json is not a level file name.
  return std::all_of(stem.begin() + 3, stem.end(),
                     [&](char c) { return (c >= 'a' && c <= 'z') || digit(c) || c == '-' || c == '_'; });
}

namespace {

// One file's slot. During ReadAll a single thread writes to it, and ReadLevelDir reads it after
// the threads have ended.
struct FileResult {
  bool read = false;                   // a level file name: read and checked
  std::vector<LevelError> nameErrors;  // found from the name, before reading
  std::optional<LevelData> level;      // read, whether or not it passed the checks
  std::vector<LevelError> errors;      // from reading and checking
  std::exception_ptr failure;          // what a reader threw, thrown again by the caller
};

void ReadOne(const std::filesystem::path& path, FileResult& result) {
  // An exception leaving a thread's function would end the program, so it is stored for
  // ReadLevelDir to throw again on the calling thread.
  try {
    result.level = ReadLevelFile(path, result.errors);
    // Runs only on a level that parsed without faults. Its findings join the same errors while the
    // level stays in the slot.
    if (result.level) CheckPlayable(*result.level, result.errors);
  } catch (...) {
    result.failure = std::current_exception();
  }
}

// `results` must already have one slot per file, as the workers write to slots by index and the
// vector must not move under them.
void ReadAll(const std::vector<std::filesystem::path>& files, std::vector<FileResult>& results) {
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    // fetch_add hands each index to exactly one worker, so the slots need no lock.
    for (std::size_t i; (i = next.fetch_add(1)) < files.size();)
      if (results[i].read) ReadOne(files[i], results[i]);
  };
#ifndef __EMSCRIPTEN__  // the browser build has no threads
  constexpr unsigned kMostThreads = 4;
  // hardware_concurrency may return 0 when the number is not known.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const auto helpers = static_cast<unsigned>(std::min<std::size_t>({kMostThreads, cores, files.size()})) - 1;
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < helpers; ++t) {
    try {
      threads.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // no more threads to be had: the ones started and this one do the rest
    }
  }
  // The calling thread takes files as well, so the work gets done even if no helper could be
  // started.
  work();
  // The workers use `next`, `files` and `results` by reference, so they must end before this
  // function returns.
  for (std::thread& thread : threads) thread.join();
#else
  work();
#endif
}

}  // namespace

LevelSet ReadLevelDir(const std::filesystem::path& dir) {
  LevelSet set;
  const std::string dirName = dir.string();
  // The error_code overloads report trouble through ec, so a bad directory becomes an entry in the
  // errors.
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    set.errors.push_back({dirName, "", std::filesystem::exists(dir, ec) ? "not a directory" : "no such directory"});
    return set;
  }

  std::vector<std::filesystem::path> files;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    // Other kinds of file are passed over silently; a .json file with a wrong name is kept, to be
    // reported below.
    if (it->path().extension() != ".json" || it->is_directory(ec)) continue;
    files.push_back(it->path());
  }
  // The files found before the failure are still checked, so their faults show up in the same run.
  if (ec) set.errors.push_back({dirName, "", "cannot list the directory: " + ec.message()});
  // A directory is listed in no particular order; sorting by name sets the order of levels and
  // errors.
  std::sort(files.begin(), files.end(),
            [](const auto& a, const auto& b) { return a.filename().string() < b.filename().string(); });

  // The names are checked in order first; the files are then read and checked on a few
  // threads, each into its own slot, and the slots joined in file order: the same levels and
  // the same errors in the same order as one file after another.
  std::map<std::string, std::string> numbers;  // "01" -> the file that has it
  std::vector<FileResult> results(files.size());
  // Counts files with a proper name, including those whose number is already taken.
  std::size_t named = 0;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::filesystem::path& path = files[i];
    const std::string name = path.filename().string();
    if (!IsLevelFileName(name)) {
      results[i].nameErrors.push_back({path.string(), "",
                                       "not a level file name: expected NN-name.json (two digits, a dash, then "
                                       "lowercase letters, digits, '-' or '_')"});
      // `read` stays false, so the workers pass this file by.
      continue;
    }
    ++named;
    auto [it, fresh] = numbers.emplace(name.substr(0, 2), name);
    // The first file keeps the number. The second is still read, so the faults in its content are
    // reported as well.
    if (!fresh)
      results[i].nameErrors.push_back(
          {path.string(), "", "level number " + it->first + " is also used by " + it->second});
    results[i].read = true;
    ++set.filesRead;
  }
  ReadAll(files, results);
  std::vector<LevelData> levels;
  for (FileResult& result : results) {
    // By now every thread has been joined, and going through the slots in order means the first
    // failing file decides what is thrown.
    if (result.failure) std::rethrow_exception(result.failure);
    set.errors.insert(set.errors.end(), result.nameErrors.begin(), result.nameErrors.end());
    set.errors.insert(set.errors.end(), result.errors.begin(), result.errors.end());
    // A level that failed CheckPlayable is moved here too; its errors are in the set, so the last
    // step leaves it out.
    if (result.level) levels.push_back(std::move(*result.level));
  }
  if (named < kMinLevelCount)
    set.errors.push_back(
        {dirName, "",
         "found " + std::to_string(named) + " level files, the game needs at least " + std::to_string(kMinLevelCount)});
  // All or nothing: one error anywhere leaves set.levels empty, so a caller does not get a partial
  // set.
  if (set.errors.empty()) set.levels = std::move(levels);
  return set;
}

}  // namespace content
