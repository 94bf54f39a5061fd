// Button: makes a UI object's rectangle clickable. A click (a press that starts on the button
// and ends on it) calls the bound handler once, in the update phase of the next frame (see
// ui_pointer.h); a press that starts on a button never reaches the game as a touch. The
// handler is a member function of a component, named by Ref, so a button copied with its
// template calls the copy of its target.
#pragma once

#include "host/core/component.h"
#include "host/core/ref.h"
#include "host/math/types.h"

namespace host {

class Button : public Component {
 public:
  HOST_COMPONENT(Button)

  /// A disabled component or a non-interactable button ignores presses.
  bool interactable = true;
  /// While held, the object's Image is drawn with its colour multiplied by this.
  Color pressedTint{0.78f, 0.78f, 0.78f, 1.0f};

  /// Binds the click to target.Method(). One handler per button; binding again replaces it.
  template <auto Method, class T>
  void Bind(T& target) {
    target_ = Ref<Component>(static_cast<Component*>(&target));
    call_ = [](Component& c) { (static_cast<T&>(c).*Method)(); };
  }
  bool bound() const { return call_ != nullptr; }

  /// Runs the handler now (scripted presses and the pointer's click delivery). A handler
  /// whose target is gone does nothing. Returns whether a handler ran.
  bool Click();

  /// Called after every click that ran a handler (the game's click sound); none by default.
  static inline void (*clicked)() = nullptr;

  /// The button accepts presses: enabled, interactable, on an object active in the scene.
  bool Accepts() const { return interactable && isActiveAndEnabled(); }

 private:
  Ref<Component> target_;
  void (*call_)(Component&) = nullptr;
};

}  // namespace host
