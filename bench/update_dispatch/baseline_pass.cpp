#include "baseline_pass.h"

void BaselinePass(const std::vector<UpdateSys::IUpdatable*>& objects, float deltaTime) {
  for (UpdateSys::IUpdatable* object : objects) object->OnSystemUpdate(deltaTime);
}
