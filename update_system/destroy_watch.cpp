#include "update_system/detail/destroy_watch.h"

#include "host/core/object.h"
#include "update_system/detail/flat_map.h"

namespace UpdateSys::detail {
namespace {

void OnObjectDestroyed(host::ObjectId id);

struct WatchTable {
  FlatMap<host::ObjectId, Watched> byId;
};

WatchTable& Table() {
  // Never freed: objects may still die during static destruction at exit and reach us.
  static WatchTable& table = *[] {
    auto* t = new WatchTable;
    host::ObjectRegistry::AddDestroyListener(&OnObjectDestroyed);
    return t;
  }();
  return table;
}

void OnObjectDestroyed(host::ObjectId id) {
  WatchTable& t = Table();
  Watched* found = t.byId.Find(id);
  if (!found) return;
  const Watched dead = *found;
  t.byId.Erase(id);
  ForgetUpdatables(dead);
  if (dead.tick) ForgetTickable(dead.tick);
}

}  // namespace

struct WatchMarks {
  // The record lives as long as the object, and the mark dies with it: once marked, an
  // interface is known until the object goes.
  template <class T>
  static void WatchAs(T* x, T* Watched::*field, std::uint8_t mark) {
    IAnyUpdatable& any = *x;
    if (any.watchedAs_ & mark) return;
    const auto* object = dynamic_cast<const host::Object*>(x);
    if (!object || object->Id().IsNull()) return;  // not the host's: asked again each time
    Table().byId.FindOrInsert(object->Id()).*field = x;
    any.watchedAs_ |= mark;
  }
};

void Watch(IUpdatable* x) { WatchMarks::WatchAs(x, &Watched::update, 1u << 0); }
void Watch(ISecondUpdatable* x) { WatchMarks::WatchAs(x, &Watched::second, 1u << 1); }
void Watch(IFixedUpdatable* x) { WatchMarks::WatchAs(x, &Watched::fixed, 1u << 2); }
void Watch(ILateUpdatable* x) { WatchMarks::WatchAs(x, &Watched::late, 1u << 3); }
void Watch(ITickUpdatable* x) { WatchMarks::WatchAs(x, &Watched::tick, 1u << 4); }

}  // namespace UpdateSys::detail
