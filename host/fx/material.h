// Material values a renderer draws with, addressed by property ids made from names
// (Material::PropertyToID("_MainTex")): colours and texture scales. A Material belongs to one
// renderer; a MaterialPropertyBlock is shared by many renderers (by shared pointer) and
// overrides their colours. Fixed capacity, so setting a value never allocates.
#pragma once

#include <array>
#include <cstdint>
#include <cstddef>
#include <string_view>

#include "host/math/types.h"

namespace host {

/// A small fixed map from property id to value; a full map drops new ids.
template <class Value, std::size_t Capacity = 4>
class PropertyMap {
 public:
  void Set(int id, const Value& value) {
    for (std::size_t i = 0; i < count_; ++i)
      if (ids_[i] == id) {
        values_[i] = value;
        return;
      }
    if (count_ == Capacity) return;
    ids_[count_] = id;
    values_[count_++] = value;
  }
  /// The value set for id, or fallback.
  Value Get(int id, const Value& fallback) const {
    for (std::size_t i = 0; i < count_; ++i)
      if (ids_[i] == id) return values_[i];
    return fallback;
  }
  bool Has(int id) const {
    for (std::size_t i = 0; i < count_; ++i)
      if (ids_[i] == id) return true;
    return false;
  }

 private:
  std::array<int, Capacity> ids_{};
  std::array<Value, Capacity> values_{};
  std::size_t count_ = 0;
};

/// Shared colour overrides for the renderers it is applied to.
class MaterialPropertyBlock {
 public:
  void SetColor(int id, const Color& color) { colors_.Set(id, color); }
  Color GetColor(int id) const { return colors_.Get(id, Color(0.0f)); }
  bool HasColor(int id) const { return colors_.Has(id); }

 private:
  PropertyMap<Color> colors_;
};

/// One renderer's own material: texture scales (1, 1 until set) by property.
class Material {
 public:
  /// The id of a property name (FNV-1a); the same name gives the same id in every run.
  static int PropertyToID(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) {
      h ^= static_cast<unsigned char>(c);
      h *= 16777619u;
    }
    return static_cast<int>(h);
  }

  void SetTextureScale(int id, const Vec2& scale) { scales_.Set(id, scale); }
  Vec2 GetTextureScale(int id) const { return scales_.Get(id, Vec2(1.0f)); }

 private:
  PropertyMap<Vec2> scales_;
};

}  // namespace host
