// PauseMenu: the pause overlay over play (resume, restart the level, the sound and vibration
// settings). The frontend shows it (Esc, the back key, P) and steps no frame while it is up;
// its buttons act at once. Restarting does what the lose screen's retry does. The scene owns
// the overlay's objects; they are named by Ref.
#pragma once

#include "host/core/component.h"
#include "host/core/ref.h"
#include "host/ui/text.h"

class UIManager;

class PauseMenu : public host::Component {
 public:
  HOST_COMPONENT(PauseMenu)

  /// The overlay's root, shown while paused.
  host::Ref<host::GameObject> overlay;
  host::Ref<host::Text> soundText;
  host::Ref<host::Text> vibroText;

  bool shown() const;
  void Show(bool show);

  // Bound to the overlay's buttons.
  void OnResumeClick();
  void OnRestartClick();
  void OnSoundClick();
  void OnVibroClick();

 private:
  void ShowSettings();
  UIManager* Manager() const;
};
