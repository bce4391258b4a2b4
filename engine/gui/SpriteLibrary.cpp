// SpriteLibrary: resolving sprite paths to atlases under the assets folder.
#include "engine/gui/SpriteLibrary.h"

#include <filesystem>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/gui/SpriteAtlas.h"

namespace engine {

// Turns a sprite path into a sprite by choosing an atlas and a name, or a whole image, from the
// path's form. Get looks in the sprite cache first, then asks GetAtlas or loads the image, and
// stores the result. Failures are cached as well, so a missing file is tried and logged once and
// later calls get the same empty answer.
SpriteLibrary::SpriteLibrary(Runtime& runtime) : runtime_(runtime) {}
SpriteLibrary::~SpriteLibrary() = default;

std::shared_ptr<SpriteAtlas> SpriteLibrary::GetAtlas(const std::string& atlasPath) {
  if (auto it = atlases_.find(atlasPath); it != atlases_.end()) return it->second;
  const std::string file = runtime_.GetResources().FullPath(atlasPath + ".json");
  auto atlas = SpriteAtlas::LoadAtlas(file, atlasPath);
  // Stored even when null, so many sprites of one missing atlas cause a single load attempt.
  atlases_[atlasPath] = atlas;
  return atlas;
}

Sprite SpriteLibrary::Get(const std::string& path) {
  if (auto it = sprites_.find(path); it != sprites_.end()) return it->second;
  Sprite sprite;
  std::string atlasPath, name;
  const auto hash = path.find('#');
  const std::string extension = std::filesystem::path(path).extension().string();
  if (hash != std::string::npos) {
    // "Sprites/Extra#Badge" splits into atlas "Sprites/Extra", read from Sprites/Extra.json, and
    // name "Badge".
    atlasPath = path.substr(0, hash);
    name = path.substr(hash + 1);
  } else if (extension.empty()) {
    // "Sprites/Skins/Pet_04": the sprite "Skins/Pet_04" of the game's atlas.
    atlasPath = kDefaultAtlas;
    name = path.rfind(kFolder, 0) == 0 ? path.substr(std::string_view(kFolder).size()) : path;
  }
  if (!atlasPath.empty()) {
    if (auto atlas = GetAtlas(atlasPath)) {
      sprite = atlas->Find(name);
      if (!sprite) Log::Warning("sprite '" + name + "' is not in atlas '" + atlasPath + "'");
    }
  } else {
    // Whole images share the map with atlases; the prefix keeps their keys apart.
    const std::string key = "image:" + path;
    auto it = atlases_.find(key);
    std::shared_ptr<SpriteAtlas> atlas;
    if (it != atlases_.end()) {
      atlas = it->second;
    } else {
      atlas = SpriteAtlas::LoadImage(runtime_.GetResources().FullPath(path), path);
      atlases_[key] = atlas;
    }
    if (atlas) {
      const auto names = atlas->Names();
      // A whole image has exactly one entry, so the first name is its sprite.
      if (!names.empty()) sprite = atlas->Find(names.front());
    }
  }
  sprites_[path] = sprite;
  return sprite;
}

}  // namespace engine
