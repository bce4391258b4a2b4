// SpriteLibrary: sprites by path, with their atlases loaded once and kept.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Runtime.h"
#include "engine/gui/Sprite.h"

namespace engine {

class SpriteAtlas;

class SpriteLibrary : public Service {
 public:
  // The game's atlas, and the folder its sprite names are relative to.
  static constexpr const char* kDefaultAtlas = "Sprites/atlas";
  static constexpr const char* kFolder = "Sprites/";

  explicit SpriteLibrary(Runtime& runtime);
  ~SpriteLibrary() override;

  // "Sprites/Skins/Pet_04" (a sprite of the game's atlas), "Sprites/atlas#Skins/Pet_04" (any
  // atlas, named in full) or "Sprites/logo.png" (a whole image). An empty sprite (said once per
  // path) when the atlas, the image or the name is missing.
  Sprite Get(const std::string& path);
  // The atlas at a path without extension ("Sprites/atlas"); nullptr when it cannot be loaded.
  std::shared_ptr<SpriteAtlas> GetAtlas(const std::string& atlasPath);

 private:
  Runtime& runtime_;
  std::unordered_map<std::string, std::shared_ptr<SpriteAtlas>> atlases_;  // null: failed
  std::unordered_map<std::string, Sprite> sprites_;                        // empty: failed
};

}  // namespace engine
