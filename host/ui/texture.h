// Texture ids: images for UI widgets, named by file and loaded by host/render when first
// drawn. The table is static and lives for the run; an id stays valid for the run. A file
// that cannot be read draws as plain colour (host/render says so once).
#pragma once

#include <cstdint>
#include <string>

namespace host {

struct TextureId {
  std::uint32_t value = 0;  ///< 0: no texture
  explicit operator bool() const { return value != 0; }
  bool operator==(const TextureId&) const = default;
};

class Textures {
 public:
  /// The id of a PNG (or any stb_image format) file; the same path gives the same id.
  static TextureId FromFile(const std::string& path);
  /// The file behind an id ("" for none or an unknown id).
  static const std::string& Path(TextureId id);
  /// Ids handed out so far; valid ids are 1..count().
  static std::uint32_t count();
};

}  // namespace host
