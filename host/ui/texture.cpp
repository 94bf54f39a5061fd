/*
 * Turns image paths into small ids through one list that lives for the run: an id is a path's
 * place in it plus one, leaving 0 for no texture.
 */
#include "host/ui/texture.h"

#include <vector>

namespace host {
namespace {

std::vector<std::string>& Paths() {
  static std::vector<std::string> paths;
  return paths;
}

}  // namespace

TextureId Textures::FromFile(const std::string& path) {
  std::vector<std::string>& paths = Paths();
  for (std::size_t i = 0; i < paths.size(); ++i)
    if (paths[i] == path) return TextureId{static_cast<std::uint32_t>(i + 1)};
  paths.push_back(path);
  return TextureId{static_cast<std::uint32_t>(paths.size())};
}

const std::string& Textures::Path(TextureId id) {
  static const std::string none;
  const std::vector<std::string>& paths = Paths();
  // The lower bound guards id 0, whose value - 1 would wrap to a huge index.
  return id.value >= 1 && id.value <= paths.size() ? paths[id.value - 1] : none;
}

std::uint32_t Textures::count() { return static_cast<std::uint32_t>(Paths().size()); }

}  // namespace host
