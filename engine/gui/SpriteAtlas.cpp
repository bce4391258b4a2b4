// SpriteAtlas: reading the rectangle list and decoding the image on first use.
#include "engine/gui/SpriteAtlas.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/gui/GuiTexture.h"
#include "engine/render/PngRows.h"

namespace engine {

namespace {
// 64 rows of the 2048-wide atlas: half a megabyte at a time.
constexpr int kBandRows = 64;

// Reads only the PNG's size, so loading an atlas decodes no pixels. The reader's error text is
// dropped here because both callers log a line of their own.
bool ImageHeader(const std::string& file, int& w, int& h) {
  std::string error;
  return ReadPngSize(file, w, h, error);
}
}  // namespace

// Checks the JSON's shape first, then reads the image size, then takes the rectangles. That order
// matters because each rectangle is tested against width_ and height_, which come from the image
// itself and not from the JSON.
std::shared_ptr<SpriteAtlas> SpriteAtlas::LoadAtlas(const std::string& jsonFile, const std::string& path) {
  std::ifstream in(jsonFile);
  if (!in) {
    Log::Error("sprite atlas '" + jsonFile + "' is missing");
    return nullptr;
  }
  // With exceptions turned off, a syntax error gives a discarded value, which the next test turns
  // into the log line and nullptr.
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("image") || !doc["image"].is_string() ||
      !doc.contains("sprites") || !doc["sprites"].is_object()) {
    Log::Error("sprite atlas '" + jsonFile + "' is damaged (expected {\"image\", \"sprites\"})");
    return nullptr;
  }
  auto atlas = std::shared_ptr<SpriteAtlas>(new SpriteAtlas());
  atlas->path_ = path;
  // The image is named relative to the JSON's own folder: "Sprites/Extra.json" with image
  // "Extra.png" opens "Sprites/Extra.png".
  atlas->imageFile_ =
      (std::filesystem::path(jsonFile).parent_path() / doc["image"].get<std::string>()).string();
  if (!ImageHeader(atlas->imageFile_, atlas->width_, atlas->height_)) {
    Log::Error("sprite image '" + atlas->imageFile_ + "' is missing or damaged");
    return nullptr;
  }
  for (auto it = doc["sprites"].begin(); it != doc["sprites"].end(); ++it) {
    const auto& s = it.value();
    // A missing or non-numeric key reads as -1, which the rectangle test below then rejects.
    auto num = [&](const char* key) {
      return s.contains(key) && s[key].is_number() ? s[key].get<float>() : -1.0f;
    };
    Entry e;
    e.rect = {num("x"), num("y"), num("w"), num("h")};
    // One bad rectangle drops that sprite and the rest still load. Touching the far edge is
    // allowed: x 1920 with w 128 passes in an image 2048 wide.
    if (e.rect.x < 0 || e.rect.y < 0 || e.rect.width <= 0 || e.rect.height <= 0 ||
        e.rect.x + e.rect.width > atlas->width_ || e.rect.y + e.rect.height > atlas->height_) {
      Log::Error("sprite atlas '" + jsonFile + "': sprite '" + it.key() + "' has a bad rectangle");
      continue;
    }
    // A border that is not an array of exactly four leaves all sides at 0; a non-numeric side
    // counts as 0.
    if (s.contains("border") && s["border"].is_array() && s["border"].size() == 4)
      for (int i = 0; i < 4; ++i)
        e.border[i] = s["border"][i].is_number() ? s["border"][i].get<float>() : 0.0f;
    atlas->entries_[it.key()] = e;
  }
  return atlas;
}

// Makes an atlas with one entry covering the image and named by the file's stem, so
// "Sprites/logo.png" is found as "logo".
std::shared_ptr<SpriteAtlas> SpriteAtlas::LoadImage(const std::string& imageFile, const std::string& path) {
  auto atlas = std::shared_ptr<SpriteAtlas>(new SpriteAtlas());
  atlas->path_ = path;
  atlas->imageFile_ = imageFile;
  atlas->single_ = true;
  if (!ImageHeader(imageFile, atlas->width_, atlas->height_)) {
    Log::Error("sprite image '" + imageFile + "' is missing or damaged");
    return nullptr;
  }
  Entry e;
  e.rect = {0, 0, static_cast<float>(atlas->width_), static_cast<float>(atlas->height_)};
  atlas->entries_[std::filesystem::path(imageFile).stem().string()] = e;
  return atlas;
}

// Builds new SpriteData on each call, so two finds of the same name give sprites that compare
// unequal.
Sprite SpriteAtlas::Find(const std::string& name) {
  auto it = entries_.find(name);
  if (it == entries_.end()) return {};
  auto data = std::make_shared<SpriteData>();
  // The sprite shares ownership of its atlas and so keeps it alive. This needs the atlas to be
  // held by a shared_ptr, as both loaders arrange.
  data->atlas = shared_from_this();
  data->name = name;
  data->path = single_ ? path_ : path_ + "#" + name;
  data->rect = it->second.rect;
  data->border = it->second.border;
  return Sprite(std::move(data));
}

std::vector<std::string> SpriteAtlas::Names() const {
  std::vector<std::string> out;
  for (const auto& [name, e] : entries_) out.push_back(name);
  return out;
}

std::shared_ptr<GuiTexture> SpriteAtlas::Texture() {
  // One texture object is made per atlas and handed out from then on, even after its image failed
  // to read.
  if (texture_ || textureFailed_) return texture_;
  // The image goes from its file to the GPU a band of rows at a time when it is first drawn: it is
  // never whole in memory, neither decoded nor on its way up (the atlas is the biggest image).
  texture_ = std::make_shared<GuiTexture>();
  // The atlas owns the texture, so a strong pointer inside the texture's callback could keep both
  // alive for good. The file name and size are captured by value, so reading does not depend on
  // the atlas.
  std::weak_ptr<SpriteAtlas> self = shared_from_this();
  texture_->Stream(width_, height_, GuiTexture::Format::RGBA,
                   [self, file = imageFile_, w = width_, h = height_](const GuiTexture::RowSink& sink) {
                     std::string error;
                     if (ReadPngBands(file, w, h, kBandRows, sink, error)) return true;
                     // The flag limits the log to one line if reading fails again; an atlas that
                     // is already gone logs nothing.
                     if (const auto atlas = self.lock(); atlas && !atlas->textureFailed_) {
                       atlas->textureFailed_ = true;
                       Log::Error("sprite image '" + file + "' is missing or damaged (" + error + ")");
                     }
                     return false;
                   });
  return texture_;
}

}  // namespace engine
