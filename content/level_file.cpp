#include "content/level_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace content {
namespace {

using nlohmann::json;

// ---- messages -------------------------------------------------------------------------------

std::string Escape(std::string_view key) {  // one JSON pointer segment
  std::string out;
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

std::string Join(const std::string& path, std::string_view key) { return path + "/" + Escape(key); }
std::string Join(const std::string& path, std::size_t index) { return path + "/" + std::to_string(index); }

const char* KindOf(const json& v) {
  switch (v.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a boolean";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "an array";
    case json::value_t::object: return "an object";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float: return "a number";
    default: return "an unsupported value";
  }
}

std::string Num(double v) {
  if (std::floor(v) == v && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, end);
}

std::string Quote(std::string_view s) { return json(std::string(s)).dump(); }

std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      std::size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = up;
    }
  }
  return row[b.size()];
}

// ---- value ranges ---------------------------------------------------------------------------

struct Range {
  double min;
  double max;
  bool aboveMin = false;  // min itself is excluded

  bool Holds(double v) const { return (aboveMin ? v > min : v >= min) && v <= max; }
  std::string Describe(const char* what) const {
    return std::string(what) + (aboveMin ? " above " : " from ") + Num(min) + (aboveMin ? " up to " : " to ") + Num(max);
  }
};

constexpr Range kWorld{-10000, 10000};
constexpr Range kLocal{-100, 100};
constexpr Range kAngle{-360, 360};
constexpr Range kSize{0, 1000, true};
constexpr Range kSpeed{0, 1000, true};
constexpr Range kCoins{0, 1000000};

// Spelled by the game's own enumerations, so a file names kinds exactly as the code does.
constexpr std::array<const char*, 4> kProjectileNames{EnumName(EProjType::Bullet), EnumName(EProjType::Grenade),
                                                      EnumName(EProjType::Rocket), EnumName(EProjType::Box)};
constexpr std::array<const char*, 4> kArmorNames{EnumName(UpgradeType::head), EnumName(UpgradeType::leg),
                                                 EnumName(UpgradeType::hand), EnumName(UpgradeType::body)};

// ---- the checker ----------------------------------------------------------------------------

enum class Need { Optional, Required };
enum class IdKind { Block, Structure, Enemy, Hostage, Guard };

const char* IdKindName(IdKind kind) {
  switch (kind) {
    case IdKind::Block: return "block";
    case IdKind::Structure: return "structure";
    case IdKind::Enemy: return "enemy";
    case IdKind::Hostage: return "hostage";
    case IdKind::Guard: return "guard";
  }
  return "?";
}

const char* Article(IdKind kind) { return kind == IdKind::Enemy ? "an" : "a"; }

struct Checker {
  std::string file;
  std::vector<LevelError>& errors;
  std::size_t faults = 0;

  struct IdEntry {
    IdKind kind;
    int index;
    std::string pointer;
  };
  std::map<std::string, IdEntry, std::less<>> ids;

  void Fail(const std::string& pointer, std::string message) {
    errors.push_back({file, pointer, std::move(message)});
    ++faults;
  }

  void Declare(const std::string& id, IdKind kind, int index, const std::string& pointer) {
    auto [it, fresh] = ids.emplace(id, IdEntry{kind, index, pointer});
    if (!fresh) Fail(pointer, "duplicate id " + Quote(id) + " (first used at " + it->second.pointer + ")");
  }

  /// The index of the thing named by a reference, or -1 (reported).
  int Resolve(const json& value, IdKind kind, const std::string& pointer) {
    if (!value.is_string()) {
      Fail(pointer, std::string("expected the id of ") + Article(kind) + " " + IdKindName(kind) + ", got " + KindOf(value));
      return -1;
    }
    const std::string& id = value.get_ref<const std::string&>();
    auto it = ids.find(id);
    if (it == ids.end()) {
      Fail(pointer, std::string("no ") + IdKindName(kind) + " has the id " + Quote(id));
      return -1;
    }
    if (it->second.kind != kind) {
      Fail(pointer, Quote(id) + " is " + Article(it->second.kind) + " " + IdKindName(it->second.kind) + ", expected " +
                        Article(kind) + " " + IdKindName(kind));
      return -1;
    }
    return it->second.index;
  }
};

bool IsId(std::string_view s) {
  if (s.empty() || s.size() > 32) return false;
  return std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

// Reads the fields of one JSON object. Every getter leaves `out` unchanged unless the field is
// present and good; faults are reported where they are. Finish() reports the keys no getter
// asked for.
class Fields {
 public:
  Fields(Checker& check, const json& value, std::string pointer) : check_(check), pointer_(std::move(pointer)) {
    if (value.is_object())
      object_ = &value;
    else
      check_.Fail(pointer_, std::string("expected an object, got ") + KindOf(value));
  }

  bool ok() const { return object_ != nullptr; }
  const std::string& pointer() const { return pointer_; }
  std::string At(std::string_view key) const { return Join(pointer_, key); }

  /// The value at key, or nullptr when absent (reported if required).
  const json* Find(std::string_view key, Need need) {
    known_.emplace(key);
    if (!object_) return nullptr;
    auto it = object_->find(key);
    if (it == object_->end()) {
      if (need == Need::Required) check_.Fail(At(key), "missing required field");
      return nullptr;
    }
    return &*it;
  }
  bool Has(std::string_view key) const { return object_ && object_->contains(key); }

  bool Number(std::string_view key, float& out, Range range, Need need = Need::Optional) {
    const json* v = Find(key, need);
    return v && ReadNumber(check_, *v, At(key), range, out);
  }

  bool Int(std::string_view key, int& out, Range range, Need need = Need::Optional) {
    const json* v = Find(key, need);
    if (!v) return false;
    return ReadInt(check_, *v, At(key), range, out);
  }

  bool Bool(std::string_view key, bool& out, Need need = Need::Optional) {
    const json* v = Find(key, need);
    if (!v) return false;
    if (!v->is_boolean()) {
      check_.Fail(At(key), std::string("expected a boolean, got ") + KindOf(*v));
      return false;
    }
    out = v->get<bool>();
    return true;
  }

  template <std::size_t N>
  bool Name(std::string_view key, int& out, const std::array<const char*, N>& names, Need need = Need::Optional) {
    const json* v = Find(key, need);
    if (!v) return false;
    std::string expected = "one of";
    for (std::size_t i = 0; i < N; ++i) expected += std::string(i ? ", " : " ") + names[i];
    if (!v->is_string()) {
      check_.Fail(At(key), std::string("expected a string (") + expected + "), got " + KindOf(*v));
      return false;
    }
    const std::string& s = v->get_ref<const std::string&>();
    for (std::size_t i = 0; i < N; ++i) {
      if (s == names[i]) {
        out = static_cast<int>(i);
        return true;
      }
    }
    check_.Fail(At(key), "unknown value " + Quote(s) + " (expected " + expected + ")");
    return false;
  }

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
    const json* v = Find(key, need);
    if (!v) return false;
    std::array<float, 3> values{};
    if (!ReadNumbers(*v, At(key), range, values)) return false;
    out = {values[0], values[1], values[2]};
    return true;
  }

  /// [min, max], each within range, min not above max.
  bool Limits(std::string_view key, host::Vec2& out, Range range, Need need = Need::Optional) {
    const json* v = Find(key, need);
    if (!v) return false;
    std::array<float, 2> values{};
    if (!ReadNumbers(*v, At(key), range, values)) return false;
    if (values[0] > values[1]) {
      check_.Fail(At(key), "min " + Num(values[0]) + " is above max " + Num(values[1]));
      return false;
    }
    out = {values[0], values[1]};
    return true;
  }

  bool Color(std::string_view key, host::Color& out) {
    const json* v = Find(key, Need::Optional);
    if (!v) return false;
    std::array<float, 4> values{};
    if (!ReadNumbers(*v, At(key), Range{0, 255}, values)) return false;
    out = {values[0], values[1], values[2], values[3]};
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
    std::uint32_t mask = 0;
    bool good = true;
    for (std::size_t i = 0; i < v->size(); ++i) {
      int layer = 0;
      if (ReadInt(check_, (*v)[i], Join(At(key), i), Range{0, 31}, layer))
        mask |= 1u << layer;
      else
        good = false;
    }
    if (good) out = mask;
    return good;
  }

  /// An array (reported when another kind of value is there).
  const json* Array(std::string_view key, Need need = Need::Optional) {
    const json* v = Find(key, need);
    if (v && !v->is_array()) {
      check_.Fail(At(key), std::string("expected an array, got ") + KindOf(*v));
      return nullptr;
    }
    return v;
  }

  void Finish() {
    if (!object_) return;
    for (auto it = object_->begin(); it != object_->end(); ++it) {
      if (known_.count(it.key())) continue;
      std::string message = "unknown key";
      std::size_t best = 3;
      for (const std::string& k : known_) {
        std::size_t d = EditDistance(it.key(), k);
        if (d < best) {
          best = d;
          message = "unknown key (did you mean " + Quote(k) + "?)";
        }
      }
      check_.Fail(At(it.key()), message);
    }
  }

  static bool ReadNumber(Checker& check, const json& v, const std::string& pointer, Range range, float& out) {
    if (!v.is_number()) {
      check.Fail(pointer, std::string("expected a number, got ") + KindOf(v));
      return false;
    }
    double d = v.get<double>();
    if (!range.Holds(d)) {
      check.Fail(pointer, "out of range: " + v.dump() + " (expected " + range.Describe("a number") + ")");
      return false;
    }
    out = static_cast<float>(d);
    return true;
  }

  static bool ReadInt(Checker& check, const json& v, const std::string& pointer, Range range, int& out) {
    bool integral = v.is_number_integer() || (v.is_number_float() && std::floor(v.get<double>()) == v.get<double>());
    if (!integral) {
      check.Fail(pointer, std::string("expected an integer, got ") + (v.is_number() ? v.dump() : KindOf(v)));
      return false;
    }
    double d = v.get<double>();
    if (!range.Holds(d)) {
      check.Fail(pointer, "out of range: " + v.dump() + " (expected " + range.Describe("an integer") + ")");
      return false;
    }
    out = static_cast<int>(d);
    return true;
  }

 private:
  template <std::size_t N>
  bool ReadNumbers(const json& v, const std::string& pointer, Range range, std::array<float, N>& out) {
    const std::string expected = "an array of " + std::to_string(N) + " numbers";
    if (!v.is_array()) {
      check_.Fail(pointer, "expected " + expected + ", got " + KindOf(v));
      return false;
    }
    if (v.size() != N) {
      check_.Fail(pointer, "expected " + expected + ", got " + std::to_string(v.size()) + " values");
      return false;
    }
    bool good = true;
    for (std::size_t i = 0; i < N; ++i) good = ReadNumber(check_, v[i], Join(pointer, i), range, out[i]) && good;
    return good;
  }

  Checker& check_;
  std::string pointer_;
  const json* object_ = nullptr;
  std::set<std::string, std::less<>> known_;
};

// ---- duplicate keys -------------------------------------------------------------------------

// The DOM keeps only the last of two equal keys, so a first pass over the text finds them
// (and the syntax faults, with their line and column).
class KeyScan : public nlohmann::json_sax<json> {
 public:
  explicit KeyScan(Checker& check) : check_(check) {}

  std::string syntaxError;

  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(number_integer_t) override { return Value(); }
  bool number_unsigned(number_unsigned_t) override { return Value(); }
  bool number_float(number_float_t, const string_t&) override { return Value(); }
  bool string(string_t&) override { return Value(); }
  bool binary(binary_t&) override { return Value(); }
  bool start_object(std::size_t) override {
    frames_.push_back({false, 0, {}, {}});
    return true;
  }
  bool key(string_t& k) override {
    Frame& top = frames_.back();
    top.key = k;
    if (!top.keys.insert(k).second) check_.Fail(Pointer(), "duplicate key (only the last one would count)");
    return true;
  }
  bool end_object() override {
    frames_.pop_back();
    return Value();
  }
  bool start_array(std::size_t) override {
    frames_.push_back({true, 0, {}, {}});
    return true;
  }
  bool end_array() override {
    frames_.pop_back();
    return Value();
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    std::string what = e.what();
    if (auto close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
      what = what.substr(close + 2);
    syntaxError = what;
    return false;
  }

 private:
  struct Frame {
    bool array;
    std::size_t index;
    std::string key;
    std::set<std::string> keys;
  };

  bool Value() {
    if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
    return true;
  }
  std::string Pointer() const {
    std::string p;
    for (const Frame& f : frames_) p = f.array ? Join(p, f.index) : Join(p, f.key);
    return p;
  }

  Checker& check_;
  std::vector<Frame> frames_;
};

// ---- the sections ---------------------------------------------------------------------------

// Ids come first, so a reference may name something further down the file.
void DeclareIds(Checker& check, const json& root) {
  auto section = [&](const char* key, IdKind kind) {
    auto it = root.find(key);
    if (it == root.end() || !it->is_array()) return;
    for (std::size_t i = 0; i < it->size(); ++i) {
      const json& item = (*it)[i];
      std::string at = Join(Join("", key), i);
      if (!item.is_object()) continue;
      if (auto id = item.find("id"); id != item.end() && id->is_string() && IsId(id->get_ref<const std::string&>()))
        check.Declare(id->get<std::string>(), kind, static_cast<int>(i), Join(at, "id"));
      if (kind != IdKind::Hostage) continue;
      if (auto guard = item.find("guard"); guard != item.end() && guard->is_object())
        if (auto id = guard->find("id"); id != guard->end() && id->is_string() && IsId(id->get_ref<const std::string&>()))
          check.Declare(id->get<std::string>(), IdKind::Guard, static_cast<int>(i), Join(Join(at, "guard"), "id"));
    }
  };
  section("blocks", IdKind::Block);
  section("structures", IdKind::Structure);
  section("enemies", IdKind::Enemy);
  section("hostages", IdKind::Hostage);
}

template <class Item, class ReadItem>
void ReadSection(Checker& check, Fields& root, const char* key, std::vector<Item>& out, ReadItem readItem) {
  const json* array = root.Array(key);
  if (!array) return;
  for (std::size_t i = 0; i < array->size(); ++i) {
    Fields fields(check, (*array)[i], Join(root.At(key), i));
    Item item;
    if (fields.ok()) readItem(fields, item);
    fields.Finish();
    out.push_back(std::move(item));
  }
}

// A list of references, each once.
std::vector<int> ReadRefs(Checker& check, Fields& fields, const char* key, IdKind kind) {
  std::vector<int> refs;
  const json* array = fields.Array(key);
  if (!array) return refs;
  for (std::size_t i = 0; i < array->size(); ++i) {
    std::string at = Join(fields.At(key), i);
    int index = check.Resolve((*array)[i], kind, at);
    if (index < 0) continue;
    if (std::find(refs.begin(), refs.end(), index) != refs.end()) {
      check.Fail(at, (*array)[i].dump() + " is listed twice");
      continue;
    }
    refs.push_back(index);
  }
  return refs;
}

void ReadBlock(Fields& f, BlockData& b) {
  f.Id("id", b.id);
  f.Vec3("position", b.position, kWorld, Need::Required);
  f.Vec3("size", b.size, kSize);
  f.Vec3("rotation", b.rotation, kAngle);
  f.Bool("destroyable", b.destroyable);
}

void ReadStructure(Checker& check, Fields& f, StructureData& s, int selfIndex) {
  f.Id("id", s.id);
  s.blocks = ReadRefs(check, f, "blocks", IdKind::Block);
  f.Int("blocksToFall", s.blocksToFall, Range{1, 10000});
  s.structures = ReadRefs(check, f, "structures", IdKind::Structure);
  if (std::find(s.structures.begin(), s.structures.end(), selfIndex) != s.structures.end())
    check.Fail(f.At("structures"), "a structure cannot count on itself");
  bool thresholdGiven = f.Int("structuresToFall", s.structuresToFall, Range{1, 10000});
  // Each listed structure collapses once, so a larger threshold could never be reached.
  if (thresholdGiven && !s.structures.empty() && static_cast<std::size_t>(s.structuresToFall) > s.structures.size())
    check.Fail(f.At("structuresToFall"), "is " + std::to_string(s.structuresToFall) + " but only " +
                                              std::to_string(s.structures.size()) +
                                              " structures are listed: the structure could never collapse through them");
}

void ReadGun(Checker& check, Fields& enemy, GunData& g) {
  const json* v = enemy.Find("gun", Need::Required);
  if (!v) return;
  Fields f(check, *v, enemy.At("gun"));
  if (f.ok()) {
    int kind = static_cast<int>(g.eProjType);
    if (f.Name("eProjType", kind, kProjectileNames)) g.eProjType = static_cast<EProjType>(kind);
    f.Bool("isAnimationShooting", g.isAnimationShooting);
    f.Layers("ignoreWhenAim", g.ignoreWhenAim);
    f.Number("range", g.range, Range{0, 10000, true});
    f.Number("delayBetweenShots", g.delayBetweenShots, Range{0, 60, true});
    f.Number("delayBetweenFirstShot", g.delayBetweenFirstShot, Range{0, 60});
    f.Int("damage", g.damage, Range{0, 1000});
    f.Vec3("gunHole", g.gunHole, kLocal);
    f.Vec3("aimPosition", g.aimPosition, kLocal);
  }
  f.Finish();
}

void ReadEnemy(Checker& check, Fields& f, EnemyData& e) {
  f.Id("id", e.id);
  f.Vec3("position", e.position, kWorld, Need::Required);
  f.Number("yaw", e.yaw, kAngle);
  f.Bool("isBoss", e.isBoss);
  f.Int("reward", e.reward, kCoins);
  f.Number("healthPoints", e.healthPoints, Range{0, 1000000, true});
  ReadGun(check, f, e.gun);
}

void ReadLoot(Checker& check, Fields& f, LootData& l) {
  int kind = static_cast<int>(l.upgradeType);
  if (f.Name("upgradeType", kind, kArmorNames)) l.upgradeType = static_cast<UpgradeType>(kind);
  const json* enemy = f.Find("enemy", Need::Optional);
  bool placed = f.Vec3("position", l.position, kWorld);
  if (enemy) l.enemy = check.Resolve(*enemy, IdKind::Enemy, f.At("enemy"));
  if (enemy && f.Has("position"))
    check.Fail(f.pointer(), "give either \"enemy\" (carried, dropped at its death) or \"position\" (lying free), not both");
  else if (!enemy && !placed && !f.Has("position"))
    check.Fail(f.At("position"), "missing required field (or give \"enemy\" for an item an enemy carries)");
  f.Number("speed", l.speed, kSpeed);
}

void ReadHealthPickup(Checker& check, Fields& f, HealthPickupData& h) {
  const json* enemy = f.Find("enemy", Need::Optional);
  const json* guard = f.Find("guard", Need::Optional);
  if (enemy && guard)
    check.Fail(f.pointer(), "give either \"enemy\" or \"guard\" as the owner, not both");
  else if (!enemy && !guard)
    check.Fail(f.At("enemy"), "missing required field (the owner: \"enemy\" or \"guard\")");
  else if (enemy)
    h.enemy = check.Resolve(*enemy, IdKind::Enemy, f.At("enemy"));
  else
    h.guard = check.Resolve(*guard, IdKind::Guard, f.At("guard"));
  f.Number("speed", h.speed, kSpeed);
  f.Number("healPower", h.healPower, Range{0, 1000});
}

void ReadHostage(Checker& check, Fields& f, HostageData& h) {
  f.Id("id", h.id);
  f.Vec3("position", h.position, kWorld, Need::Required);
  f.Number("yaw", h.yaw, kAngle);
  f.Vec3("jumpPoint", h.jumpPoint, kWorld, Need::Required);
  f.Number("speed", h.speed, Range{0, 100, true});
  f.Int("rewardForHostage", h.rewardForHostage, kCoins);
  if (const json* v = f.Find("guard", Need::Required)) {
    Fields g(check, *v, f.At("guard"));
    if (g.ok()) {
      g.Id("id", h.guard.id);
      g.Vec3("position", h.guard.position, kWorld, Need::Required);
      g.Number("yaw", h.guard.yaw, kAngle);
    }
    g.Finish();
  }
}

void ReadGlassPane(Fields& f, GlassPaneData& g) {
  f.Vec3("position", g.position, kWorld, Need::Required);
  f.Vec3("size", g.size, Range{0, 100, true});
  f.Vec3("rotation", g.rotation, kAngle);
  f.Int("shardColumns", g.shardColumns, Range{0, 10});
  f.Int("shardRows", g.shardRows, Range{0, 10});
}

void ReadLevel(Checker& check, const json& document, LevelData& level) {
  Fields root(check, document, "");
  if (!root.ok()) return;
  DeclareIds(check, document);

  root.Number("timeBeforeWinScreen", level.timeBeforeWinScreen, Range{0, 60});
  root.Int("moneyForLevel", level.moneyForLevel, kCoins);
  root.Int("_lootLimit", level.lootLimit, Range{0, 100});
  root.Vec3("levelCenter", level.center, kWorld, Need::Required);
  root.Number("distanceFromCenter", level.distanceFromCenter, Range{0, 1000, true});
  root.Limits("rotationLimit", level.rotationLimit, Range{-89, 89});
  root.Limits("heightLimit", level.heightLimit, Range{-1000, 1000});
  bool countGiven = root.Int("enemyCount", level.enemyCount, Range{0, 1000}, Need::Required);
  root.Color("blockColor", level.blockColor);

  ReadSection(check, root, "blocks", level.blocks, [&](Fields& f, BlockData& b) { ReadBlock(f, b); });
  // An item is appended once read, so the section's size is the index of the one being read.
  ReadSection(check, root, "structures", level.structures, [&](Fields& f, StructureData& s) {
    ReadStructure(check, f, s, static_cast<int>(level.structures.size()));
  });
  ReadSection(check, root, "enemies", level.enemies, [&](Fields& f, EnemyData& e) { ReadEnemy(check, f, e); });
  ReadSection(check, root, "loot", level.loot, [&](Fields& f, LootData& l) { ReadLoot(check, f, l); });
  ReadSection(check, root, "healthPickups", level.healthPickups,
              [&](Fields& f, HealthPickupData& h) { ReadHealthPickup(check, f, h); });
  ReadSection(check, root, "hostages", level.hostages, [&](Fields& f, HostageData& h) { ReadHostage(check, f, h); });
  ReadSection(check, root, "glassPanes", level.glassPanes, [&](Fields& f, GlassPaneData& g) { ReadGlassPane(f, g); });

  if (const json* v = root.Find("killZone", Need::Optional)) {
    Fields f(check, *v, root.At("killZone"));
    KillZoneData zone;
    if (f.ok()) {
      f.Vec3("position", zone.position, kWorld, Need::Required);
      f.Vec3("size", zone.size, Range{0, 100000, true}, Need::Required);
    }
    f.Finish();
    level.killZone = zone;
  }

  if (countGiven && static_cast<std::size_t>(level.enemyCount) > level.enemies.size())
    check.Fail(root.At("enemyCount"), "is " + std::to_string(level.enemyCount) + " but only " +
                                          std::to_string(level.enemies.size()) +
                                          " enemies are listed: the level could never be won");
  root.Finish();
}

}  // namespace

std::string LevelError::ToString() const {
  return pointer.empty() ? file + ": " + message : file + ": " + pointer + ": " + message;
}

std::optional<LevelData> ParseLevel(std::string_view text, const std::string& file, const std::string& name,
                                    std::vector<LevelError>& errors) {
  Checker check{file, errors};
  KeyScan scan(check);
  json::sax_parse(text.begin(), text.end(), &scan);
  if (!scan.syntaxError.empty()) {
    // Duplicate keys found before the syntax fault are still worth showing.
    check.Fail("", "not JSON: " + scan.syntaxError);
    return std::nullopt;
  }
  json document = json::parse(text.begin(), text.end());
  LevelData level;
  level.name = name;
  level.file = file;
  ReadLevel(check, document, level);
  if (check.faults > 0) return std::nullopt;
  return level;
}

std::optional<LevelData> ReadLevelFile(const std::filesystem::path& path, std::vector<LevelError>& errors) {
  const std::string file = path.string();
  std::error_code ec;
  const std::uintmax_t bytes = std::filesystem::file_size(path, ec);
  if (ec) {
    errors.push_back({file, "", "cannot read: " + ec.message()});
    return std::nullopt;
  }
  if (bytes > kMaxLevelFileBytes) {
    errors.push_back({file, "", "file is " + std::to_string(bytes) + " bytes, over the limit of 1 MiB (" +
                                    std::to_string(kMaxLevelFileBytes) + " bytes)"});
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in && !in.eof()) {
    errors.push_back({file, "", "cannot read the file"});
    return std::nullopt;
  }
  return ParseLevel(text.str(), file, path.stem().string(), errors);
}

bool IsLevelFileName(std::string_view name) {
  constexpr std::string_view ext = ".json";
  if (name.size() < 3 + 1 + ext.size() || name.substr(name.size() - ext.size()) != ext) return false;
  std::string_view stem = name.substr(0, name.size() - ext.size());
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (!digit(stem[0]) || !digit(stem[1]) || stem[2] != '-') return false;
  return std::all_of(stem.begin() + 3, stem.end(),
                     [&](char c) { return (c >= 'a' && c <= 'z') || digit(c) || c == '-' || c == '_'; });
}

LevelSet ReadLevelDir(const std::filesystem::path& dir) {
  LevelSet set;
  const std::string dirName = dir.string();
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    set.errors.push_back({dirName, "", std::filesystem::exists(dir, ec) ? "not a directory" : "no such directory"});
    return set;
  }

  std::vector<std::filesystem::path> files;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() != ".json" || it->is_directory(ec)) continue;
    files.push_back(it->path());
  }
  if (ec) set.errors.push_back({dirName, "", "cannot list the directory: " + ec.message()});
  std::sort(files.begin(), files.end(),
            [](const auto& a, const auto& b) { return a.filename().string() < b.filename().string(); });

  std::map<std::string, std::string> numbers;  // "01" -> the file that has it
  std::vector<LevelData> levels;
  std::size_t named = 0;
  for (const std::filesystem::path& path : files) {
    const std::string name = path.filename().string();
    if (!IsLevelFileName(name)) {
      set.errors.push_back({path.string(), "",
                            "not a level file name: expected NN-name.json (two digits, a dash, then lowercase "
                            "letters, digits, '-' or '_')"});
      continue;
    }
    ++named;
    auto [it, fresh] = numbers.emplace(name.substr(0, 2), name);
    if (!fresh) set.errors.push_back({path.string(), "", "level number " + it->first + " is also used by " + it->second});
    ++set.filesRead;
    if (auto level = ReadLevelFile(path, set.errors)) levels.push_back(std::move(*level));
  }
  if (named < kMinLevelCount)
    set.errors.push_back({dirName, "", "found " + std::to_string(named) + " level files, the game needs at least " +
                                           std::to_string(kMinLevelCount)});
  if (set.errors.empty()) set.levels = std::move(levels);
  return set;
}

}  // namespace content
