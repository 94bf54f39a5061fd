/*
 * Runs the bound handler first, then the shared clicked hook.
 */
#include "host/ui/button.h"

namespace host {

bool Button::Click() {
  Component* target = target_.Get();
  if (!call_ || !target) return false;
  call_(*target);
  if (clicked) clicked();
  return true;
}

}  // namespace host
