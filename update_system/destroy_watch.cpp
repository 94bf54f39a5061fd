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

template <class T>
void WatchAs(T* x, T* Watched::*field) {
  const auto* object = dynamic_cast<const host::Object*>(x);
  if (!object || object->Id().IsNull()) return;
  Table().byId.FindOrInsert(object->Id()).*field = x;
}

}  // namespace

void Watch(IUpdatable* x) { WatchAs(x, &Watched::update); }
void Watch(ISecondUpdatable* x) { WatchAs(x, &Watched::second); }
void Watch(IFixedUpdatable* x) { WatchAs(x, &Watched::fixed); }
void Watch(ILateUpdatable* x) { WatchAs(x, &Watched::late); }
void Watch(ITickUpdatable* x) { WatchAs(x, &Watched::tick); }

}  // namespace UpdateSys::detail
