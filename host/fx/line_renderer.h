// LineRenderer: a polyline as plain data the window draws as a strip facing the camera, its
// width and colour running from the start values to the end values along it. It draws while
// enabled on an active object, with at least two points. The owner object owns it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/core/component.h"
#include "host/fx/material.h"
#include "host/fx/particle_system.h"
#include "host/math/types.h"

namespace host {

class LineRenderer final : public Component {
 public:
  HOST_COMPONENT(LineRenderer)
  LineRenderer() : Component(HostKind::LineRenderer) {}

  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor{1.0f};
  Color endColor{1.0f};
  ParticleBlend blend = ParticleBlend::Alpha;
  /// Points are world positions; otherwise they are in the node's space.
  bool useWorldSpace = true;
  /// Its own material: the texture scales the window stretches along the line.
  Material material;

  int positionCount() const { return static_cast<int>(positions_.size()); }
  /// Sets how many points there are; new points start at the origin.
  void SetPositionCount(int count) { positions_.resize(count > 0 ? static_cast<std::size_t>(count) : 0u, Vec3(0.0f)); }
  /// Sets one point; an index outside 0..positionCount-1 is ignored.
  void SetPosition(int index, const Vec3& position) {
    if (index >= 0 && index < positionCount()) positions_[static_cast<std::size_t>(index)] = position;
  }
  Vec3 GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions_[static_cast<std::size_t>(index)] : Vec3(0.0f);
  }
  const std::vector<Vec3>& positions() const { return positions_; }

  /// The material's texture scale of a property ("_MainTex", "_Noise"); (1, 1) until set.
  /// Setting a property already set allocates nothing.
  void SetTextureScale(std::string_view property, const Vec2& scale) {
    for (TextureScale& t : textureScales_)
      if (t.property == property) {
        t.scale = scale;
        return;
      }
    textureScales_.push_back({std::string(property), scale});
  }
  Vec2 GetTextureScale(std::string_view property) const {
    for (const TextureScale& t : textureScales_)
      if (t.property == property) return t.scale;
    return Vec2(1.0f);
  }

 private:
  struct TextureScale {
    std::string property;
    Vec2 scale;
  };
  std::vector<Vec3> positions_;
  std::vector<TextureScale> textureScales_;
};

}  // namespace host
