// FontLibrary: where font files are looked for.
#include "engine/gui/FontLibrary.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/gui/Font.h"

namespace engine {

namespace {
// Caches each lookup by name: the asset folder is tried first, then this system directory, and the
// result is kept even when it is null.
constexpr const char* kSystemFontDir = "/usr/share/fonts/truetype/dejavu";
}

FontLibrary::FontLibrary(Runtime& runtime) : runtime_(runtime) {}
FontLibrary::~FontLibrary() = default;

std::shared_ptr<Font> FontLibrary::Get(const std::string& name) {
  if (auto it = fonts_.find(name); it != fonts_.end()) return it->second;
  const std::string fileName = name + ".ttf";
  std::string file = runtime_.GetResources().FullPath("Fonts/" + fileName);
  // Only a missing file leads to the fallback; a damaged one in the assets does not.
  if (!std::filesystem::exists(file)) file = std::string(kSystemFontDir) + "/" + fileName;
  auto font = Font::LoadFile(file);
  fonts_[name] = font;
  return font;
}

}  // namespace engine
