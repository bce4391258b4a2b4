// SpriteAtlas: one PNG image with a JSON list of named rectangles; the image is decoded when
// first drawn, so headless runs read only the JSON.
//
// JSON: {"image": "atlas.png", "width": 2048, "height": 2048,
//        "sprites": {"coin": {"x": 0, "y": 0, "w": 128, "h": 128, "border": [l, b, r, t]}}}
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/gui/Sprite.h"

namespace engine {

class SpriteAtlas : public std::enable_shared_from_this<SpriteAtlas> {
 public:
  // nullptr with one line naming the file when the JSON is missing or damaged, or its image is
  // missing. `path` is the name sprites are loaded by.
  static std::shared_ptr<SpriteAtlas> LoadAtlas(const std::string& jsonFile, const std::string& path);
  // A whole image as one sprite.
  static std::shared_ptr<SpriteAtlas> LoadImage(const std::string& imageFile, const std::string& path);

  // An empty sprite when the atlas has no such name.
  Sprite Find(const std::string& name);
  std::vector<std::string> Names() const;
  const std::string& ImageFile() const { return imageFile_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The image as drawn. A PNG streams its rows from the file to the GPU when first drawn (it has
  // its size but no CPU pixels; a damaged one is said once, then); any other image is decoded
  // whole here (nullptr, said once, when it is missing or damaged).
  std::shared_ptr<GuiTexture> Texture();
  // The image decoded whole into CPU pixels of its own, for whoever must read them (tests, tools);
  // nullptr, with one error line, when it is missing or damaged.

 private:
  struct Entry {
    GuiRect rect;
    Vec4 border{0.0f};
  };
  std::string path_;
  std::string imageFile_;
  int width_ = 0, height_ = 0;
  std::map<std::string, Entry> entries_;
  std::shared_ptr<GuiTexture> texture_;
  bool textureFailed_ = false;
  bool single_ = false;  // a whole image: its one sprite goes by the image's path
};

}  // namespace engine
