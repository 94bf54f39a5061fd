// HurtVignette: a brief red glow at the screen's edges when the player takes damage. The
// images it names (bands along the four edges) are tinted red and fade out over kSeconds.
// Purely visual: it reads Body::sendPlayerHP (a lower value than the one before is a hit) and
// changes only the images' colours. The scene owns the images; they are named by Ref.
#pragma once

#include <vector>

#include "host/core/component.h"
#include "host/core/ref.h"
#include "host/ui/image.h"

class HurtVignette : public host::Component {
 public:
  HOST_COMPONENT(HurtVignette)

  /// The edge bands, each with the alpha it shows at the hit. A band may stand for `layers`
  /// stacked bands of that alpha: it shows as dark as they would, blended once.
  struct Band {
    host::Ref<host::Image> image;
    float alpha = 0.0f;
    int layers = 1;
  };
  std::vector<Band> bands;

  static constexpr float kSeconds = 0.45f;

  bool showing() const { return _left > 0.0f; }

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void OnHealth(float hp);
  void Paint(float strength);

  float _last = 0.0f;
  bool _seen = false;
  float _left = 0.0f;
};
